/*
 * Connects the device bridge to Lua: script arguments are turned into C++ values, handed to the
 * bridge's functions, and results are pushed back. Most functions bind through luabind's typed
 * templates; the three that take a varying number of arguments are raw Lua functions built on
 * ArgList, which reads each value through TextArg or JavaArgOf. The StoreCommand converter moves a
 * request between a Lua table and a C++ struct. RegisterSdkBindings has to run before scripts use
 * these names.
 */
#include "sdk/lua_bindings.h"

#include <limits>

#include "luabind/luabind.h"
#include "sdk/atsdk.h"
#include "sdk/login_controller.h"
#include "sdk/sdk_assist.h"
#include "sdk/sdk_listener.h"

namespace sdk {

namespace {

// The arguments from `first` on, as the scripts may give them: one table, or the values themselves.
// `read` turns the value at an index into an element, or raises.
template <class T, class Read>
std::vector<T> ArgList(lua_State* L, int first, Read read) {
    std::vector<T> out;
    int top = lua_gettop(L);
    // The table form counts only when the table is the sole argument from `first` on;
    // umEvent({"start"}, "2") falls to the loop below, where `read` rejects the table.
    if (top == first && lua_type(L, first) == LUA_TTABLE) {
        lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, first));
        for (lua_Integer i = 1; i <= n; ++i) {
            lua_rawgeti(L, first, i);
            // The element just pushed is on top of the stack, but an error names argument `first`,
            // the table, since the script did not pass the element by itself. For
            // umEvent({"start", "3"}) both elements are read at stack index 2 and popped again, so
            // a long table does not grow the stack.
            out.push_back(read(L, lua_gettop(L), first));
            lua_pop(L, 1);
        }
        return out;
    }
    // CallStaticMethod("A", "b") has top 2 and `first` 3, so the loop does not run and the list is
    // empty.
    for (int i = first; i <= top; ++i) out.push_back(read(L, i, i));
    return out;
}

std::string TextArg(lua_State* L, int index, int argument) {
    if (lua_type(L, index) != LUA_TSTRING && lua_type(L, index) != LUA_TNUMBER)
        luaL_argerror(L, argument, "strings expected");
    size_t size = 0;
    // Converts a number in place on the stack, which for a table element changes the pushed copy
    // and leaves the table as it was. The size keeps zero bytes inside the text.
    const char* text = lua_tolstring(L, index, &size);
    return std::string(text, size);
}

host::JavaArg JavaArgOf(lua_State* L, int index, int argument) {
    switch (lua_type(L, index)) {
        case LUA_TSTRING:
            return host::JavaArg(std::string(lua_tostring(L, index)));
        case LUA_TBOOLEAN:
            return host::JavaArg(lua_toboolean(L, index) != 0);
        case LUA_TNUMBER:
            if (lua_isinteger(L, index)) {
                lua_Integer v = lua_tointeger(L, index);
                // Lua integers are usually 64 bits wide; 2147483648 raises an error here instead
                // of wrapping to a negative int in the cast.
                if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
                    luaL_argerror(L, argument, "integer out of the int range");
                return host::JavaArg(static_cast<int32_t>(v));
            }
            // A Lua float goes over as a float even when it is whole: 6 / 2 is 3.0 in Lua and
            // arrives as a float, while 6 // 2 arrives as an int.
            return host::JavaArg(static_cast<float>(lua_tonumber(L, index)));
        default:
            luaL_argerror(L, argument, "strings, numbers or booleans expected");
    }
    return host::JavaArg(std::string());
}

void PushText(lua_State* L, const std::string& text) {
    lua_pushlstring(L, text.data(), text.size());
}

int UmEvent(lua_State* L) {
    PushText(L, SDKAssist::umEvent(ArgList<std::string>(L, 1, TextArg)));
    return 1;
}

int UmEventObject(lua_State* L) {
    PushText(L, SDKAssist::umEventObject(ArgList<std::string>(L, 1, TextArg)));
    return 1;
}

int CallStaticMethod(lua_State* L) {
    std::string className = luaL_checkstring(L, 1), methodName = luaL_checkstring(L, 2);
    // Script arguments 3 and up become the method's arguments. Each is converted and checked
    // first; the limit of two is applied later, in SDKAssist::CallStaticMethod.
    host::JavaArgs args = ArgList<host::JavaArg>(L, 3, JavaArgOf);
    PushText(L, SDKAssist::CallStaticMethod(className, methodName, args));
    return 1;
}

}  // namespace

}  // namespace sdk

void luabind::Converter<sdk::StoreCommand>::Push(lua_State* L, const sdk::StoreCommand& command) {
    lua_createtable(L, 0, 3);
    sdk::PushText(L, command.name);
    lua_setfield(L, -2, "name");
    sdk::PushText(L, command.cmd);
    lua_setfield(L, -2, "cmd");
    sdk::PushText(L, command.args);
    lua_setfield(L, -2, "args");
}

bool luabind::Converter<sdk::StoreCommand>::To(lua_State* L, int index, sdk::StoreCommand& out) {
    // Answers false instead of raising. One free slot is enough, because lua_rawget replaces the
    // key with its value and each value is popped before the next key.
    if (lua_type(L, index) != LUA_TTABLE || !lua_checkstack(L, 1)) return false;
    // A relative index such as -1 would point at the key once it is pushed.
    index = lua_absindex(L, index);
    // `fields` and `names` run in parallel and the loop counts to 3, so a new entry has to go into
    // both and into the count.
    std::string sdk::StoreCommand::*fields[] = {&sdk::StoreCommand::name, &sdk::StoreCommand::cmd,
                                                &sdk::StoreCommand::args};
    const char* names[] = {"name", "cmd", "args"};
    sdk::StoreCommand command;
    for (int i = 0; i < 3; ++i) {
        lua_pushstring(L, names[i]);
        // Raw access runs no __index metamethod, so reading the table cannot start script code.
        lua_rawget(L, index);
        int type = lua_type(L, -1);
        bool ok = type == LUA_TNIL || type == LUA_TSTRING || type == LUA_TNUMBER;
        if (ok && type != LUA_TNIL) {
            size_t size = 0;
            // The pointer is good only while the value is on the stack, so the text is copied
            // before the pop.
            const char* text = lua_tolstring(L, -1, &size);
            (command.*fields[i]).assign(text, size);
        }
        lua_pop(L, 1);
        if (!ok) return false;
    }
    // `out` changes only when all three entries fit: {name="a", cmd=5} gives "a", "5" and an empty
    // args, while {name="a", cmd=true} returns false and leaves it alone.
    out = std::move(command);
    return true;
}

namespace sdk {

void RegisterSdkBindings(luabind::State& state) {
    lua_State* L = state.L();
    luabind::Class<SDKAssist>(L, "SDKAssist")
        .StaticMethod<&SDKAssist::initVideo>("initVideo")
        .StaticMethod<&SDKAssist::LoadInteractionAd>("LoadInteractionAd")
        .StaticMethod<&SDKAssist::ShowInteractionAd>("ShowInteractionAd")
        .StaticMethod<&SDKAssist::LoadBanner>("LoadBanner")
        .StaticMethod<&SDKAssist::ShowBanner>("ShowBanner")
        .StaticMethod<&SDKAssist::HideBanner>("HideBanner")
        .StaticMethod<&SDKAssist::LoadNative>("LoadNative")
        .StaticMethod<&SDKAssist::showNative>("showNative")
        .StaticMethod<&SDKAssist::CloseNative>("CloseNative")
        .StaticMethod<&SDKAssist::showVideo>("showVideo")
        .RawStaticMethod("umEvent", &UmEvent)
        .RawStaticMethod("umEventObject", &UmEventObject)
        .StaticMethod<&SDKAssist::initUM>("initUM")
        .StaticMethod<&SDKAssist::login>("login")
        .StaticMethod<&SDKAssist::nebulaFirstEvent>("nebulaFirstEvent")
        .StaticMethod<&SDKAssist::nebulaActiveEvent>("nebulaActiveEvent")
        .StaticMethod<&SDKAssist::wxPay>("wxPay")
        .StaticMethod<&SDKAssist::wxZoblPay>("wxZoblPay")
        .StaticMethod<&SDKAssist::setPlayerInfo>("setPlayerInfo")
        .StaticMethod<&SDKAssist::ShowAndroidToastMessage>("ShowAndroidToastMessage")
        .StaticMethod<&SDKAssist::SetVibrator>("SetVibrator")
        .RawStaticMethod("CallStaticMethod", &CallStaticMethod);

    // AppKey is left out on purpose: it is a credential and the scripts have no use for it.
    luabind::Class<ATSDK>(L, "ATSDK")
        .StaticField<&ATSDK::AppID>("AppID")
        .StaticField<&ATSDK::isNativeShowing>("isNativeShowing")
        .StaticField<&ATSDK::isRewardVideoShowing>("isRewardVideoShowing")
        .StaticField<&ATSDK::isInterstitialShowing>("isInterstitialShowing")
        .StaticField<&ATSDK::isBannerShowing>("isBannerShowing")
        .StaticField<&ATSDK::isSplashShowing>("isSplashShowing")
        .StaticField<&ATSDK::curLoadVideoAd>("curLoadVideoAd")
        .StaticProperty<&ATSDK::GetPayHandle, &ATSDK::SetPayHandle>("PayHandle")
        .StaticMethod<&ATSDK::LoadBannerAd>("LoadBannerAd")
        .StaticMethod<&ATSDK::ShowBannerAd>("ShowBannerAd")
        .StaticMethod<&ATSDK::HideBannerAd>("HideBannerAd")
        .StaticMethod<&ATSDK::LoadInteractionAd>("LoadInteractionAd")
        .StaticMethod<&ATSDK::ShowInteractionAd>("ShowInteractionAd")
        .StaticMethod<&ATSDK::LoadNativeAd>("LoadNativeAd")
        .StaticMethod<&ATSDK::ShowNativeAd>("ShowNativeAd")
        .StaticMethod<&ATSDK::ShowNative>("ShowNative")
        .StaticMethod<&ATSDK::CleanNativeAd>("CleanNativeAd")
        .StaticMethod<&ATSDK::ShowRewardVideoAd>("ShowRewardVideoAd")
        .StaticMethod<&ATSDK::SetRewardVideoAction>("SetRewardVideoAction")
        .StaticMethod<&ATSDK::setLoginHandle>("setLoginHandle")
        .StaticMethod<&ATSDK::setPayHandle>("setPayHandle")
        .StaticMethod<&ATSDK::setEcpmHandle>("setEcpmHandle")
        .StaticMethod<&ATSDK::setLoginAction>("setLoginAction")
        .StaticMethod<&ATSDK::OnSplashFinish>("OnSplashFinish")
        .StaticMethod<&ATSDK::OnRewardVideoSuc>("OnRewardVideoSuc")
        .StaticMethod<&ATSDK::OnRewardVideoFail>("OnRewardVideoFail")
        .StaticMethod<&ATSDK::OnLogin>("OnLogin")
        .StaticMethod<&ATSDK::OnPay>("OnPay")
        .StaticMethod<&ATSDK::OnEcpm>("OnEcpm")
        .StaticMethod<&ATSDK::Init>("Init")
        .StaticMethod<&ATSDK::InitSplashAd>("InitSplashAd")
        .StaticMethod<&ATSDK::LoadSplashAd>("LoadSplashAd")
        .StaticMethod<&ATSDK::ShowSplash>("ShowSplash")
        .StaticMethod<&ATSDK::ReShowBanner>("ReShowBanner")
        .StaticMethod<&ATSDK::LoadRewardVideoAd>("LoadRewardVideoAd")
        .StaticMethod<&ATSDK::OnRewardVideoLoaded>("OnRewardVideoLoaded")
        .StaticMethod<&ATSDK::OnNativeLoaded>("OnNativeLoaded")
        .StaticMethod<&ATSDK::OnNativeLoadFail>("OnNativeLoadFail")
        .StaticMethod<&ATSDK::HasSplashAd>("HasSplashAd");

    luabind::Class<SDKListener>(L, "SDKListener")
        .Base<engine::Component>()
        .Method<&SDKListener::OnSplashFinish>("OnSplashFinish")
        .Method<&SDKListener::OnVideoFinish>("OnVideoFinish")
        .Method<&SDKListener::OnWxLogin>("OnWxLogin")
        .Method<&SDKListener::OnLogin>("OnLogin")
        .Method<&SDKListener::OnPay>("OnPay")
        .Method<&SDKListener::OnCallVideoShow>("OnCallVideoShow")
        .Method<&SDKListener::OnEventEcpm>("OnEventEcpm")
        .StaticMethod<&SDKListener::GetSDCardSandBoxDirPath>("GetSDCardSandBoxDirPath");

    // SendWxLogin and the three token methods have empty bodies; binding them keeps script calls
    // to them from failing on a nil value.
    luabind::Class<LoginController>(L, "LoginController")
        .Base<engine::Component>()
        .Method<&LoginController::SendWxLogin>("SendWxLogin")
        .Method<&LoginController::LoginCallBack>("LoginCallBack")
        .Method<&LoginController::isAccessTokenIsInvalid>("isAccessTokenIsInvalid")
        .Method<&LoginController::wxOpenIdLogin>("wxOpenIdLogin")
        .Method<&LoginController::refreshAccessToken>("refreshAccessToken");
}

}  // namespace sdk
