// Variables, methods and their containers for the scripts.
#include <limits>

#include "ecs/lua/lua_bindings_support.h"
#include "ecs/method_container.h"
#include "ecs/variable_container.h"

namespace GameMain::ECS {
namespace {

// ---- variables ---------------------------------------------------------------------------------------

// The typed setters take what scripts hold: plain numbers, and the boxed Int64 and Single numbers.
int64_t LongOf(const Value& v) {
    switch (v.kind()) {
        case ValueKind::Int32:
            return v.AsInt32();
        case ValueKind::Int64:
            return v.AsInt64();
        case ValueKind::Double: {
            double d = v.AsDouble();
            if (d == static_cast<double>(static_cast<int64_t>(d)) && d >= -9.2233720368547758e18 &&
                d < 9.2233720368547758e18)
                return static_cast<int64_t>(d);
            break;
        }
        default:
            break;
    }
    throw CastError("Long needs an integer, not a " + (v.empty() ? std::string("nil") : v.KindName()));
}

double NumberOf(const Value& v) {
    switch (v.kind()) {
        case ValueKind::Int32:
            return v.AsInt32();
        case ValueKind::Int64:
            return static_cast<double>(v.AsInt64());
        case ValueKind::Single:
            return v.AsSingle();
        case ValueKind::Double:
            return v.AsDouble();
        default:
            break;
    }
    throw CastError("a number is needed, not a " + (v.empty() ? std::string("nil") : v.KindName()));
}

void SetLong(IVariable& var, Value v) {
    var.SetLong(LongOf(v));
}
void SetFloat(IVariable& var, Value v) {
    var.SetFloat(static_cast<float>(NumberOf(v)));
}
void SetDouble(IVariable& var, Value v) {
    var.SetDouble(NumberOf(v));
}
void SetInt(IVariable& var, Value v) {
    int64_t i = LongOf(v);
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
        throw CastError("Int needs a 32-bit integer, not " + std::to_string(i));
    var.SetInt(static_cast<int32_t>(i));
}
bool VariableEquals(const Variable& var, const std::shared_ptr<IVariable>& other) {
    return other && var.Equals(*other);
}

// ---- containers --------------------------------------------------------------------------------------

template <class Map>
auto TableOf(const Map& map) {
    NamedTable<typename Map::value_type::second_type> table;
    table.entries.reserve(map.size());
    for (const auto& [id, entry] : map) table.entries.emplace_back(id, entry);
    return table;
}

NamedTable<VariablePtr> VariableDict(const IVariableContainer& c) {
    return TableOf(c.Dict());
}
NamedTable<MethodPtr> MethodDict(const IMethodContainer& c) {
    return TableOf(c.Dict());
}
Value ContainerGetValueT(const IVariableContainer& c, std::string_view vId, Value defaultValue) {
    return TypedAs(c.GetValue(vId, Value()), defaultValue);
}
Value ContainerCall(IMethodContainer& c, std::string_view mId, ScriptArgs args) {
    return c.Call(mId, ArgsOf(args));
}
Value ContainerCallT(IMethodContainer& c, std::string_view mId, ScriptArgs args, Value typed) {
    return TypedAs(c.Call(mId, ArgsOf(args)), typed);
}
std::shared_ptr<VariableContainer> MakeVariableContainer(std::string module) {
    return std::make_shared<VariableContainer>(std::move(module));
}
std::shared_ptr<MethodContainer> MakeMethodContainer(std::string module) {
    return std::make_shared<MethodContainer>(std::move(module));
}

// ---- methods -----------------------------------------------------------------------------------------

Value MethodInvoke(const IMethod& m, ScriptArgs args) {
    return m.Invoke(ArgsOf(args));
}
std::shared_ptr<IMethodContainer> MethodOwner(const Method& m) {
    return m.Owner();
}

}  // namespace

void BindProperties(lua_State* L) {
    luabind::Class<IVariable>(L, "GameMain.ECS.IVariable")
        .Property<&IVariable::Id>("Id")
        .Property<&IVariable::GetValue, &IVariable::SetValue>("Value")
        .Property<&IVariable::Int, &SetInt>("Int")
        .Property<&IVariable::Float, &SetFloat>("Float")
        .Property<&IVariable::Double, &SetDouble>("Double")
        .Property<&IVariable::Long, &SetLong>("Long")
        .Property<&IVariable::Bool, &IVariable::SetBool>("Bool")
        .Property<&IVariable::String, &IVariable::SetString>("String")
        .Property<&IVariable::Object, &IVariable::SetObject>("Object")
        .Property<&IVariable::IsStorage>("IsStorage")
        .Property<&IVariable::Owner>("Owner")
        .Method<&IVariable::Add>("Add")
        .Method<&IVariable::Subtract>("Subtract")
        .Method<&IVariable::Multiply>("Multiply")
        .Method<&IVariable::Divide>("Divide")
        .Method<&IVariable::SetValueSliently>("SetValueSliently")
        .Method<&IVariable::Storage>("Storage")
        .Method<&IVariable::Nonstorage>("Nonstorage")
        .Method<&IVariable::WriteToLocalStorage>("WriteToLocalStorage")
        .Method<&IVariable::ReadFromLocalStorage>("ReadFromLocalStorage")
        .Method<&IVariable::DeleteFromLocalStorage>("DeleteFromLocalStorage")
        .Method<&IVariable::Bind>("Bind")
        .Method<&IVariable::Unbind>("Unbind")
        .Method<&IVariable::UnbindAll>("UnbindAll")
        .Method<&IVariable::Reset>("Reset");
    luabind::Class<Variable>(L, "GameMain.ECS.Variable")
        .Base<IVariable>()
        .Method<&VariableEquals>("Equals")
        .Property<&Variable::RecordedKindName>("RecordedKind")
        .Property<&Variable::StorageKey>("StorageKey");

    luabind::Class<IVariableContainer>(L, "GameMain.ECS.IVariableContainer")
        .Property<&IVariableContainer::Module>("Module")
        .Property<&VariableDict>("Dict")
        .Method<&IVariableContainer::Combine>("Combine")
        .Method<&IVariableContainer::IsHasVariable>("IsHasVariable")
        .Method<&IVariableContainer::GetVariable>("GetVariable")
        .Method<&IVariableContainer::ModifyVariable>("ModifyVariable")
        .Method<&IVariableContainer::DeclareVariable>("DeclareVariable")
        .Method<&IVariableContainer::RemoveVariable>("RemoveVariable")
        .Method<&IVariableContainer::GetVariableValue>("GetVariableValue")
        .Method<&ContainerGetValueT>("GetValueT")
        .Method<&IVariableContainer::GetValue>("GetValue")
        .Method<&IVariableContainer::SetValueT>("SetValueT")
        .Method<&IVariableContainer::Bind>("Bind")
        .Method<&IVariableContainer::Unbind>("Unbind")
        .Method<&IVariableContainer::Destroy>("Destroy");
    luabind::Class<VariableContainer>(L, "GameMain.ECS.VariableContainer")
        .Base<IVariableContainer>()
        .Constructor<&MakeVariableContainer>()
        .Method<&VariableContainer::WriteToLocalStorage>("WriteToLocalStorage")
        .Method<&VariableContainer::ReadFromLocalStorage>("ReadFromLocalStorage");

    luabind::Class<IMethod>(L, "GameMain.ECS.IMethod")
        .Property<&IMethod::Handler, &IMethod::SetHandler>("Handler")
        .Method<&IMethod::ClearAllHanlder>("ClearAllHanlder")
        .Method<&MethodInvoke>("Invoke")
        .Method<&IMethod::AttachHandler>("AttachHandler");
    luabind::Class<Method> method(L, "GameMain.ECS.Method");
    method.Base<IMethod>().Property<&MethodOwner>("Owner").Property<&Method::MId>("MId");
    AddNodeOps(method);
    AddPrinterOps(method);

    luabind::Class<IMethodContainer>(L, "GameMain.ECS.IMethodContainer")
        .Property<&IMethodContainer::Module>("Module")
        .Property<&MethodDict>("Dict")
        .Method<&IMethodContainer::Combine>("Combine")
        .Method<&IMethodContainer::DeclareMethod>("DeclareMethod")
        .Method<&IMethodContainer::UndeclareMethod>("UndeclareMethod")
        .Method<&IMethodContainer::AttachMethod>("AttachMethod")
        .Method<&IMethodContainer::GetMethod>("GetMethod")
        .Method<&ContainerCallT>("CallT")
        .Method<&ContainerCall>("Call");
    luabind::Class<MethodContainer>(L, "GameMain.ECS.MethodContainer")
        .Base<IMethodContainer>()
        .Constructor<&MakeMethodContainer>();
}

}  // namespace GameMain::ECS
