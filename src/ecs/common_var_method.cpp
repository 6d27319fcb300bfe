#include "ecs/common_var_method.h"

#include "ecs/module_logs.h"

namespace GameMain::ECS {

const MethodPtr& CommonVarMethod::DeclareMethod(std::string_view mId, const MethodHandler& m) {
    return Methods().DeclareMethod(mId, m);
}
const MethodPtr& CommonVarMethod::GetMethod(std::string_view mId) const {
    return Methods().GetMethod(mId);
}
const MethodPtr& CommonVarMethod::FindMethod(const TextId& mId) const {
    return Methods().FindMethod(mId);
}
void CommonVarMethod::UndeclareMehtod(std::string_view mId, const MethodHandler& m) {
    Methods().UndeclareMethod(mId, m);
}
const MethodPtr& CommonVarMethod::AttachMethod(std::string_view mId, const MethodHandler& m) {
    return Methods().AttachMethod(mId, m);
}

Value CommonVarMethod::MissingMethod(std::string_view mId) const {
    ECSLog::Inst().Error("Class={0}'s Method={1} is not exist", {ClassName(), mId});
    return Value();
}

// The found method's call is the last thing done, so it can take this frame's place.
Value CommonVarMethod::Call(std::string_view mId, const ValueList& arguments) {
    const MethodPtr& m = Methods().GetMethod(mId);
    if (!m) [[unlikely]]
        return MissingMethod(mId);
    return m->Invoke(arguments);
}
Value CommonVarMethod::Call(const TextId& mId, const ValueList& arguments) {
    const MethodPtr& m = Methods().FindMethod(mId);
    if (!m) [[unlikely]]
        return MissingMethod(mId.text());
    return m->Invoke(arguments);
}

bool CommonVarMethod::IsHasProperty(std::string_view vId) const {
    return Vars().IsHasVariable(vId);
}
const VariablePtr& CommonVarMethod::AP(std::string_view vId, const Value& value) {
    return Vars().DeclareVariable(vId, value);
}
const VariablePtr& CommonVarMethod::AttatchP(std::string_view vId, const Value& value) {
    return IsHasProperty(vId) ? SP(vId, value) : AP(vId, value);
}
const VariablePtr& CommonVarMethod::SP(std::string_view vId, const Value& value) {
    return Vars().ModifyVariable(vId, value);
}
const VariablePtr& CommonVarMethod::GP(std::string_view vId) const {
    return Vars().GetVariable(vId);
}
Value CommonVarMethod::GetPropertyValue(std::string_view vId, const Value& defaultValue) const {
    return Vars().GetValue(vId, defaultValue);
}
Value CommonVarMethod::GetValue(std::string_view vId, const Value& defaultValue) const {
    return Vars().GetValue(vId, defaultValue);
}
void CommonVarMethod::SetPropertyValue(std::string_view vId, const Value& value) {
    Vars().SetValueT(vId, value);
}
void CommonVarMethod::SetValueT(std::string_view vId, const Value& value) {
    Vars().SetValueT(vId, value);
}
void CommonVarMethod::BindProperty(std::string_view vId, const VariableOnValueChanged& evt) {
    Vars().Bind(vId, evt);
}
void CommonVarMethod::UnbindProperty(std::string_view vId, const VariableOnValueChanged& evt) {
    Vars().Unbind(vId, evt);
}

}  // namespace GameMain::ECS
