// The property-and-method surface shared by contexts, systems and entity components.
//
//   ICommonVarMethod    DeclareMethod, GetMethod, UndeclareMehtod, AttachMethod, CallT, Call,
//                       IsHasProperty, AP, AttatchP, SP, GP, GetPropertyValue, GetValueT, GetValue,
//                       SetPropertyValue, SetValueT, BindProperty, UnbindProperty (+ IsHasMethod);
//                       FindMethod and Call by TextId: ids that carry their hash, for code that calls
//                       the same ids again and again
//   CommonVarMethod     that surface over one variable container and one method container
//   EM_PROPERTY_TYPE    Add = 1, Attach = 2
//   PROPERTY, METHOD    integer identifiers offered to the scripts
//
// The scripts call these names as written here, misspellings included.
#pragma once

#include <string_view>

#include "ecs/method_container.h"
#include "ecs/variable_container.h"

namespace GameMain::ECS {

class ICommonVarMethod {
public:
    virtual ~ICommonVarMethod() = default;

    virtual const MethodPtr& DeclareMethod(std::string_view mId, const MethodHandler& m) = 0;
    virtual const MethodPtr& GetMethod(std::string_view mId) const = 0;
    // GetMethod by an id that carries its hash.
    virtual const MethodPtr& FindMethod(const TextId& mId) const = 0;
    virtual void UndeclareMehtod(std::string_view mId, const MethodHandler& m) = 0;
    virtual const MethodPtr& AttachMethod(std::string_view mId, const MethodHandler& m) = 0;
    // The method's result read as T, without the missing-method line of Call.
    template <class T>
    T CallT(std::string_view mId, const ValueList& arguments) {
        const MethodPtr& m = GetMethod(mId);
        Value r = m ? m->Invoke(arguments) : Value();
        return r.empty() ? T() : ValueCast<T>(r);
    }
    // A missing method is an error line naming the implementer's class, and yields nothing.
    virtual Value Call(std::string_view mId, const ValueList& arguments) = 0;
    virtual Value Call(const TextId& mId, const ValueList& arguments) = 0;
    bool IsHasMethod(std::string_view mId) const { return GetMethod(mId) != nullptr; }

    virtual bool IsHasProperty(std::string_view vId) const = 0;
    // Add property: the variable container's DeclareVariable.
    virtual const VariablePtr& AP(std::string_view vId, const Value& value) = 0;
    // The existing property or a new one; always yields the variable.
    virtual const VariablePtr& AttatchP(std::string_view vId, const Value& value) = 0;
    // Set property: the variable container's ModifyVariable.
    virtual const VariablePtr& SP(std::string_view vId, const Value& value) = 0;
    // Get property: the variable container's GetVariable.
    virtual const VariablePtr& GP(std::string_view vId) const = 0;
    virtual Value GetPropertyValue(std::string_view vId, const Value& defaultValue) const = 0;
    template <class T>
    T GetValueT(std::string_view vId, T defaultValue) const {
        Value v = GetValue(vId, Value());
        return v.empty() ? defaultValue : ValueCast<T>(v);
    }
    virtual Value GetValue(std::string_view vId, const Value& defaultValue) const = 0;
    virtual void SetPropertyValue(std::string_view vId, const Value& value) = 0;
    virtual void SetValueT(std::string_view vId, const Value& value) = 0;
    virtual void BindProperty(std::string_view vId, const VariableOnValueChanged& evt) = 0;
    virtual void UnbindProperty(std::string_view vId, const VariableOnValueChanged& evt) = 0;
};

// The surface over two containers, as contexts and entity components offer it. AttatchP here sets an
// existing property (SP) and adds a missing one (AP).
class CommonVarMethod : public ICommonVarMethod {
public:
    const MethodPtr& DeclareMethod(std::string_view mId, const MethodHandler& m) override;
    const MethodPtr& GetMethod(std::string_view mId) const override;
    const MethodPtr& FindMethod(const TextId& mId) const override;
    void UndeclareMehtod(std::string_view mId, const MethodHandler& m) override;
    const MethodPtr& AttachMethod(std::string_view mId, const MethodHandler& m) override;
    Value Call(std::string_view mId, const ValueList& arguments) override;
    Value Call(const TextId& mId, const ValueList& arguments) override;

    bool IsHasProperty(std::string_view vId) const override;
    const VariablePtr& AP(std::string_view vId, const Value& value) override;
    const VariablePtr& AttatchP(std::string_view vId, const Value& value) override;
    const VariablePtr& SP(std::string_view vId, const Value& value) override;
    const VariablePtr& GP(std::string_view vId) const override;
    Value GetPropertyValue(std::string_view vId, const Value& defaultValue) const override;
    Value GetValue(std::string_view vId, const Value& defaultValue) const override;
    void SetPropertyValue(std::string_view vId, const Value& value) override;
    void SetValueT(std::string_view vId, const Value& value) override;
    void BindProperty(std::string_view vId, const VariableOnValueChanged& evt) override;
    void UnbindProperty(std::string_view vId, const VariableOnValueChanged& evt) override;

    // The class name with namespace that Call's missing-method line names.
    virtual std::string_view ClassName() const = 0;

protected:
    // The missing-method line naming this class; yields nothing.
    Value MissingMethod(std::string_view mId) const;
    // Called when a container is needed and not set yet; must set both.
    virtual void BindContainers() const {}
    IVariableContainer& Vars() const {
        if (!variables_) BindContainers();
        return *variables_;
    }
    IMethodContainer& Methods() const {
        if (!methods_) BindContainers();
        return *methods_;
    }

    mutable VariableContainerPtr variables_;
    mutable MethodContainerPtr methods_;
};

enum class EM_PROPERTY_TYPE { Add = 1, Attach = 2 };

class PROPERTY {
public:
    PROPERTY() = default;
    static constexpr int32_t None = 0;
    static constexpr int32_t AniIdle = 1;
    static constexpr int32_t AniAttack = 2;
    static constexpr int32_t AniRun = 3;
};

class METHOD {
public:
    METHOD() = default;
    static constexpr int32_t None = 0;
    static constexpr int32_t OnBodyChanged = 1;
    static constexpr int32_t OnTransformChanged = 2;
    static constexpr int32_t OnWeaponChanged = 3;
    static constexpr int32_t OnAttachCapsuleCollider = 4;
};

}  // namespace GameMain::ECS
