// What the entity framework's binding files share (not for other subsystems).
//
//   Converter<shared_ptr<INode>>     every framework node, whatever interface its class is bound under
//   Converter<shared_ptr<ILogger>>   shared loggers, and the process-wide ones the scripts reach by Inst
//   NamedTable<V>                    a Dict read as a Lua table id -> entry
//   ScriptArgs / ArgsOf              an argument list as scripts pass it: a sequence table, or nothing
//   ArgsFrom(L, first)               the arguments of a variadic call (a logger's "{0}" arguments)
//   TypedAs(value, default)          GetValueT / CallT for scripts: the default's kind is the type asked for
//   AddNodeOps, AddPrinterOps, AddCommonVarMethod, LoggerThunk   members several classes share
//   Bind...                          one function per area, called by RegisterEcsBindings in base-first order
//
// Every binding file of the framework includes this header first, so each conversion has one meaning.
#pragma once

#include <lauxlib.h>
#include <lua.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ecs/common_var_method.h"
#include "ecs/entity.h"
#include "ecs/logger.h"
#include "ecs/lua/lua_callback.h"
#include "ecs/lua/lua_value.h"
#include "ecs/node.h"
#include "ecs/value.h"
#include "luabind/luabind.h"

namespace GameMain::ECS {

template <class V>
struct NamedTable {
    std::vector<std::pair<std::string, V>> entries;
};

using ScriptArgs = std::optional<std::vector<Value>>;
inline ValueList ArgsOf(const ScriptArgs& args) {
    return args ? ValueList(*args) : ValueList();
}

// From index `first` on: each argument as a value, or the elements of a single plain table.
ValueList ArgsFrom(lua_State* L, int first);

// `value` read as the kind of `defaultValue`: the default when value is empty; value itself when the
// default is empty (no kind asked for) or of the same kind; a CastError otherwise.
Value TypedAs(const Value& value, const Value& defaultValue);

// Members of the node base, for classes bound under another interface than INode.
template <class T>
void AddNodeOps(luabind::Class<T>& c);
// The four log operations of a Printer (a node's own output), variadic as the loggers'.
template <class T>
void AddPrinterOps(luabind::Class<T>& c);
// The property-and-method surface of contexts, systems and entity components.
template <class T>
void AddCommonVarMethod(luabind::Class<T>& c);

void BindLoggers(lua_State* L);
void BindNodes(lua_State* L);
void BindProperties(lua_State* L);
void BindEntities(lua_State* L);
void BindSystems(lua_State* L);
void BindStateMachines(lua_State* L);
void BindAssist(lua_State* L);

// obj:Log(format, ...) and the like: a format text and the arguments that fill it.
template <class T, auto Fn>
int LoggerThunk(lua_State* L) {
    using C = typename luabind::FnTraits<decltype(Fn)>::Class;
    T* self = luabind::CheckSelf<T>(L);
    size_t size = 0;
    const char* text = luaL_tolstring(L, 2, &size);
    std::string format(text, size);
    lua_pop(L, 1);
    ValueList args = ArgsFrom(L, 3);
    return luabind::GuardNative(L, [&]() -> int {
        (static_cast<C*>(self)->*Fn)(format, args);
        return 0;
    });
}

// The same for a class-wide operation (Printer.sException).
template <auto Fn>
int StaticLoggerThunk(lua_State* L) {
    size_t size = 0;
    const char* text = luaL_tolstring(L, 1, &size);
    std::string format(text, size);
    lua_pop(L, 1);
    ValueList args = ArgsFrom(L, 2);
    return luabind::GuardNative(L, [&]() -> int {
        Fn(format, args);
        return 0;
    });
}

}  // namespace GameMain::ECS

namespace luabind {

template <>
struct Converter<std::shared_ptr<GameMain::ECS::INode>> {
    using Pointee = GameMain::ECS::INode;
    static void Push(lua_State* L, const std::shared_ptr<GameMain::ECS::INode>& node);
    static bool Is(lua_State* L, int index);
    static bool To(lua_State* L, int index, std::shared_ptr<GameMain::ECS::INode>& out);
};

// SetLogger's argument: shared loggers, and the process-wide ones (ECSLog.Inst ...), which are not owned.
template <>
struct Converter<std::shared_ptr<GameMain::ECS::ILogger>> {
    using Pointee = GameMain::ECS::ILogger;
    static bool Is(lua_State* L, int index) {
        std::shared_ptr<GameMain::ECS::ILogger> unused;
        return To(L, index, unused);
    }
    static bool To(lua_State* L, int index, std::shared_ptr<GameMain::ECS::ILogger>& out);
};

template <class V>
struct Converter<GameMain::ECS::NamedTable<V>> {
    static constexpr const char* kName = "table";
    static void Push(lua_State* L, const GameMain::ECS::NamedTable<V>& t) {
        lua_createtable(L, 0, static_cast<int>(t.entries.size()));
        for (const auto& [name, value] : t.entries) {
            Converter<V>::Push(L, value);
            lua_setfield(L, -2, name.c_str());
        }
    }
};

}  // namespace luabind

namespace GameMain::ECS {

namespace detail {

inline Value CommonCall(ICommonVarMethod& self, std::string_view mId, ScriptArgs args) {
    return self.Call(mId, ArgsOf(args));
}
// As CallT: no missing-method line; the result read as the kind of `typed` when one is given.
inline Value CommonCallT(ICommonVarMethod& self, std::string_view mId, ScriptArgs args, Value typed) {
    const MethodPtr& m = self.GetMethod(mId);
    Value r = m ? m->Invoke(ArgsOf(args)) : Value();
    return TypedAs(r, typed);
}
inline Value CommonGetValueT(ICommonVarMethod& self, std::string_view vId, Value defaultValue) {
    return TypedAs(self.GetValue(vId, Value()), defaultValue);
}

inline void RemoveChildNode(INode& n, const std::shared_ptr<INode>& child) {
    n.RemoveChild(child);
}
inline void RemoveChildAt(INode& n, int index) {
    n.RemoveChild(index);
}
inline void RemoveChildNamed(INode& n, std::string_view name) {
    n.RemoveChild(name);
}
inline void SetVariableOf(INode& n, const std::shared_ptr<IVariable>& v) {
    n.SetVariable(v);
}
inline void SetVariableValue(INode& n, const Value& v) {
    n.SetVariable(v);
}
inline std::shared_ptr<IVariable> GetVariableOf(const INode& n) {
    return n.GetVariable();
}

}  // namespace detail

template <class T>
void AddNodeOps(luabind::Class<T>& c) {
    c.template Property<&INode::Name, &INode::SetName>("Name")
        .template Property<&INode::FullPath>("FullPath")
        .template Property<&INode::Parent, &INode::SetParent>("Parent")
        .template Property<&INode::ChildCount>("ChildCount")
        .template Property<&INode::Children>("Children")
        .template Method<&INode::SetLogger>("SetLogger")
        .template Method<&INode::AddChild>("AddChild")
        .template Overloaded<&detail::RemoveChildAt, &detail::RemoveChildNamed, &detail::RemoveChildNode>(
            "RemoveChild")
        .template Method<&INode::RemoveFromParent>("RemoveFromParent")
        .template Method<&detail::GetVariableOf>("GetVariable")
        .template Overloaded<&detail::SetVariableOf, &detail::SetVariableValue>("SetVariable")
        .template Method<&INode::IsHasChild>("IsHasChild")
        .template Method<&INode::GetChild>("GetChild")
        .template Method<&INode::GetAllChild>("GetAllChild");
}

template <class T>
void AddPrinterOps(luabind::Class<T>& c) {
    c.RawMethod("Log", &LoggerThunk<T, &Printer::Log>)
        .RawMethod("Warn", &LoggerThunk<T, &Printer::Warn>)
        .RawMethod("Error", &LoggerThunk<T, &Printer::Error>)
        .RawMethod("Exception", &LoggerThunk<T, &Printer::Exception>)
        .RawStaticMethod("sException", &StaticLoggerThunk<&Printer::sException>);
}

template <class T>
void AddCommonVarMethod(luabind::Class<T>& c) {
    using I = ICommonVarMethod;
    c.template Method<&I::DeclareMethod>("DeclareMethod")
        .template Method<&I::GetMethod>("GetMethod")
        .template Method<&I::IsHasMethod>("IsHasMethod")
        .template Method<&I::UndeclareMehtod>("UndeclareMehtod")
        .template Method<&I::AttachMethod>("AttachMethod")
        .template Method<&detail::CommonCallT>("CallT")
        .template Method<&detail::CommonCall>("Call")
        .template Method<&I::IsHasProperty>("IsHasProperty")
        .template Method<&I::AP>("AP")
        .template Method<&I::AttatchP>("AttatchP")
        .template Method<&I::SP>("SP")
        .template Method<&I::GP>("GP")
        .template Method<&I::GetPropertyValue>("GetPropertyValue")
        .template Method<&detail::CommonGetValueT>("GetValueT")
        .template Method<&I::GetValue>("GetValue")
        .template Method<&I::SetPropertyValue>("SetPropertyValue")
        .template Method<&I::SetValueT>("SetValueT")
        .template Method<&I::BindProperty>("BindProperty")
        .template Method<&I::UnbindProperty>("UnbindProperty");
}

}  // namespace GameMain::ECS
