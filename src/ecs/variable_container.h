// Variable containers: the variables of one module (a context, a feature, a scene object) by text id.
//
//   IVariableContainer   the operations scripts and the common property surface use
//   VariableContainer    the implementation; also an IStorage over all its variables
//   VariableMap          id -> variable, looked up by std::string_view
//
// Lookups hand back a reference into the map: it stays valid until that id is removed or the container
// goes away, so copy the VariablePtr to keep the variable. Missing ids yield the empty VariablePtr.
// Combine makes two containers share variable objects. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ecs/storage_adapter.h"
#include "ecs/string_map.h"
#include "ecs/variable.h"

namespace GameMain::ECS {

using VariableMap = StringMap<VariablePtr>;
using VariableContainerPtr = std::shared_ptr<IVariableContainer>;

class IVariableContainer : public std::enable_shared_from_this<IVariableContainer> {
public:
    virtual ~IVariableContainer() = default;

    virtual const std::string& Module() const = 0;
    virtual const VariableMap& Dict() const = 0;
    // Adds the other container's variables whose ids are not here yet (shared, not copied); yields
    // this container, or nothing when there is no other container.
    virtual VariableContainerPtr Combine(const VariableContainerPtr& container) = 0;
    virtual bool IsHasVariable(std::string_view vId) const = 0;
    virtual const VariablePtr& GetVariable(std::string_view vId) const = 0;
    // Sets an existing variable and yields it; creates a missing one and yields nothing.
    virtual const VariablePtr& ModifyVariable(std::string_view vId, const Value& value) = 0;
    // Creates the variable; an existing id is kept unchanged with a warning.
    virtual const VariablePtr& DeclareVariable(std::string_view vId, const Value& value) = 0;
    // Drops its listeners and its stored entry; yields the removed variable.
    virtual VariablePtr RemoveVariable(std::string_view vId) = 0;
    virtual const Value& GetVariableValue(std::string_view vId) const = 0;
    // The value when the variable exists and is not empty, else defaultValue.
    virtual Value GetValue(std::string_view vId, const Value& defaultValue) const = 0;
    // As GetValue, read as T: a value of another kind throws CastError.
    template <class T>
    T GetValueT(std::string_view vId, T defaultValue) const {
        Value v = GetValue(vId, Value());
        return v.empty() ? defaultValue : ValueCast<T>(v);
    }
    // Sets an existing variable; a missing one is an error line.
    virtual void SetValueT(std::string_view vId, const Value& value) = 0;
    virtual void Bind(std::string_view vId, const VariableOnValueChanged& conn) = 0;
    virtual void Unbind(std::string_view vId, const VariableOnValueChanged& conn) = 0;
    virtual void Destroy() = 0;
};

class VariableContainer final : public IVariableContainer, public IStorage {
public:
    // Use through std::make_shared: variables keep a weak link to the container that made them.
    explicit VariableContainer(std::string moduleName) : module_(std::move(moduleName)) {}

    const std::string& Module() const override { return module_; }
    const VariableMap& Dict() const override { return dict_; }
    VariableContainerPtr Combine(const VariableContainerPtr& container) override;
    bool IsHasVariable(std::string_view vId) const override { return dict_.find(vId) != dict_.end(); }
    const VariablePtr& GetVariable(std::string_view vId) const override;
    const VariablePtr& ModifyVariable(std::string_view vId, const Value& value) override;
    const VariablePtr& DeclareVariable(std::string_view vId, const Value& value) override;
    VariablePtr RemoveVariable(std::string_view vId) override;
    const Value& GetVariableValue(std::string_view vId) const override;
    Value GetValue(std::string_view vId, const Value& defaultValue) const override;
    void SetValueT(std::string_view vId, const Value& value) override;
    void Bind(std::string_view vId, const VariableOnValueChanged& conn) override;
    void Unbind(std::string_view vId, const VariableOnValueChanged& conn) override;
    void Destroy() override {}

    // Writes every variable, whatever its IsStorage; reads every variable that has storage on.
    void WriteToLocalStorage() override;
    void ReadFromLocalStorage() override;

private:
    VariablePtr Create(std::string_view vId, const Value& value);

    std::string module_;
    VariableMap dict_;
    uint64_t erasures_ = 0;
};

}  // namespace GameMain::ECS
