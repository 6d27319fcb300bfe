// Variables: named, dynamically typed values with change listeners and optional write-through storage.
//
//   VariableOnValueChanged   listener (vId, oldValue, newValue), a shared callback compared by identity
//   IVariable                the operations scripts and containers use
//   Variable                 the one implementation; created by a VariableContainer
//
// A variable remembers the kind of the value it was created with (its recorded kind) for its whole life.
// Typed setters log a kind mismatch and store anyway; typed getters read the value's text as the kind
// asked for and throw FormatError when it does not parse. Writes through SetValue notify every listener
// (also when the value did not change) and, with storage on, write through to the StorageAdapter.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ecs/callback.h"
#include "ecs/value.h"

namespace GameMain::ECS {

class IVariable;
class IVariableContainer;
using VariablePtr = std::shared_ptr<IVariable>;
using VariableOnValueChanged =
    CallbackPtr<void(std::string_view vId, const Value& oldValue, const Value& newValue)>;

// Wraps a callable as a listener.
template <class F>
VariableOnValueChanged MakeListener(F&& fn, uintptr_t identity = 0) {
    return MakeCallback<void(std::string_view, const Value&, const Value&)>(std::forward<F>(fn), identity);
}

class IVariable : public std::enable_shared_from_this<IVariable> {
public:
    virtual ~IVariable() = default;

    virtual const std::string& Id() const = 0;
    // The scripts' `Value` property.
    virtual const Value& GetValue() const = 0;
    virtual void SetValue(const Value& value) = 0;

    // Typed access: setters check the recorded kind, getters convert through text.
    virtual void SetInt(int32_t v) = 0;
    virtual int32_t Int() const = 0;
    virtual void SetFloat(float v) = 0;
    virtual float Float() const = 0;
    virtual void SetDouble(double v) = 0;
    virtual double Double() const = 0;
    virtual void SetLong(int64_t v) = 0;
    virtual int64_t Long() const = 0;
    virtual void SetBool(bool v) = 0;
    virtual bool Bool() const = 0;
    virtual void SetString(const std::string& v) = 0;
    virtual std::string String() const = 0;
    virtual void SetObject(const Value& v) = 0;
    virtual Value Object() const = 0;

    virtual bool IsStorage() const = 0;
    virtual std::shared_ptr<IVariableContainer> Owner() const = 0;

    // Arithmetic with the operator of the recorded kind; each yields the variable.
    virtual VariablePtr Add(const Value& value) = 0;
    virtual VariablePtr Subtract(const Value& value) = 0;
    virtual VariablePtr Multiply(const Value& value) = 0;
    virtual VariablePtr Divide(const Value& value) = 0;
    // Stores without notifying and without writing through.
    virtual VariablePtr SetValueSliently(const Value& value) = 0;
    virtual VariablePtr Storage() = 0;
    virtual VariablePtr Nonstorage() = 0;
    virtual VariablePtr WriteToLocalStorage() = 0;
    virtual VariablePtr ReadFromLocalStorage() = 0;
    virtual VariablePtr DeleteFromLocalStorage() = 0;

    // Bind appends (the same listener may be bound twice); Unbind removes the last occurrence.
    virtual void Bind(const VariableOnValueChanged& conn) = 0;
    virtual void Unbind(const VariableOnValueChanged& conn) = 0;
    virtual void UnbindAll() = 0;
    // Drops every listener; the value stays.
    virtual void Reset() = 0;
};

class Variable final : public IVariable {
public:
    // Use through std::make_shared; the owner names the storage key "<owner module>.<vId>".
    Variable(const std::shared_ptr<IVariableContainer>& owner, std::string vId, Value value);

    const std::string& Id() const override { return id_; }
    const Value& GetValue() const override { return value_; }
    void SetValue(const Value& value) override;

    void SetInt(int32_t v) override;
    int32_t Int() const override;
    void SetFloat(float v) override;
    float Float() const override;
    void SetDouble(double v) override;
    double Double() const override;
    void SetLong(int64_t v) override;
    int64_t Long() const override;
    void SetBool(bool v) override;
    bool Bool() const override;
    void SetString(const std::string& v) override;
    std::string String() const override;
    void SetObject(const Value& v) override;
    Value Object() const override;

    bool IsStorage() const override { return isStorage_; }
    std::shared_ptr<IVariableContainer> Owner() const override { return owner_.lock(); }

    VariablePtr Add(const Value& value) override;
    VariablePtr Subtract(const Value& value) override;
    VariablePtr Multiply(const Value& value) override;
    VariablePtr Divide(const Value& value) override;
    VariablePtr SetValueSliently(const Value& value) override;
    VariablePtr Storage() override;
    VariablePtr Nonstorage() override;
    VariablePtr WriteToLocalStorage() override;
    VariablePtr ReadFromLocalStorage() override;
    VariablePtr DeleteFromLocalStorage() override;

    void Bind(const VariableOnValueChanged& conn) override { listeners_.Add(conn); }
    void Unbind(const VariableOnValueChanged& conn) override { listeners_.Remove(conn); }
    void UnbindAll() override { listeners_.Clear(); }
    void Reset() override { listeners_.Clear(); }

    // Same id, same owning container, equal values.
    bool Equals(const IVariable& other) const;

    // "Int32" ... or the class name of the object it was created with; "" when it was created empty.
    std::string RecordedKindName() const;
    const std::string& StorageKey() const { return storageKey_; }

private:
    enum class Arithmetic { Add, Subtract, Multiply, Divide };
    VariablePtr Apply(Arithmetic op, const Value& value);
    void CheckTypedSet(const char* message, ValueKind kind);
    void Notify(const Value& oldValue) const;

    std::string id_;
    std::string storageKey_;
    std::weak_ptr<IVariableContainer> owner_;
    Value value_;
    ValueKind recordedKind_;
    std::string recordedClassName_;  // for a recorded object kind
    bool isStorage_ = false;
    HandlerList<void(std::string_view, const Value&, const Value&)> listeners_;
};

}  // namespace GameMain::ECS
