/*
 * Publishes AppConst to Lua as a class of static members. Mutable settings are bound directly to
 * their variables, so a script's write is seen by C++ at once, while constants go through small
 * getter functions and have no setter.
 */
#include "settings/lua_bindings.h"

#include "luabind/luabind.h"
#include "settings/app_const.h"

namespace settings {
namespace {

// The constants reach the scripts as read-only properties.
std::string AppName() {
    // The getters of text constants return std::string, so the binding gets a value of its own and
    // not a bare pointer.
    return AppConst::AppName;
}
bool LuaByteMode() {
    return AppConst::LuaByteMode;
}
bool IsUpdateMode() {
    return AppConst::IsUpdateMode;
}
std::string ResDir() {
    return AppConst::ResDir;
}
std::string LuaTempDir() {
    return AppConst::LuaTempDir;
}
std::string ExtName() {
    return AppConst::ExtName;
}
std::string AssetDir() {
    return AppConst::AssetDir;
}

}  // namespace

void RegisterSettingsBindings(luabind::State& state) {
    lua_State* L = state.L();
    // The quoted names are what scripts use, so renaming a C++ member must leave them alone. A new
    // setting stays invisible to scripts until it is added to this chain.
    luabind::Class<AppConst>(L, "AppConst")
        .StaticField<&AppConst::IsResourceEditorMode>("IsResourceEditorMode")
        .StaticField<&AppConst::IsStandaloneMode>("IsStandaloneMode")
        .StaticField<&AppConst::IsDebugMode>("IsDebugMode")
        .StaticProperty<&AppName>("AppName")
        .StaticProperty<&LuaByteMode>("LuaByteMode")
        .StaticProperty<&IsUpdateMode>("IsUpdateMode")
        .StaticProperty<&ResDir>("ResDir")
        .StaticProperty<&LuaTempDir>("LuaTempDir")
        .StaticProperty<&ExtName>("ExtName")
        .StaticProperty<&AssetDir>("AssetDir")
        .StaticField<&AppConst::AppVersion>("AppVersion")
        .StaticField<&AppConst::ScreenWidth>("ScreenWidth")
        .StaticField<&AppConst::ScreenHeight>("ScreenHeight")
        .StaticField<&AppConst::isAdvertising>("isAdvertising")
        .StaticField<&AppConst::PlayerInfo>("PlayerInfo")
        .StaticField<&AppConst::AvatarUrl>("AvatarUrl")
        .StaticField<&AppConst::ServerTime>("ServerTime")
        .StaticField<&AppConst::isWhite>("isWhite");
}

}  // namespace settings
