// A Lua state with the bridge, a log capture, and helpers that run script text and read results.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "luabind/luabind.h"
#include "support/test_world.h"

namespace luatest {

class LuaTest : public ::testing::Test {
protected:
    lua_State* L() { return lua.L(); }

    // Runs a chunk; the test fails (with the Lua error) when it raises.
    void Run(const std::string& code) {
        luabind::CallError error;
        if (!luabind::RunText(L(), code, "=test", 0, 0, &error)) ADD_FAILURE() << error.message;
    }

    // The error a chunk raises; empty when it runs cleanly.
    std::string ErrorOf(const std::string& code) {
        luabind::CallError error;
        if (luabind::RunText(L(), code, "=test", 0, 0, &error)) return "";
        return error.message;
    }

    // The value of a Lua expression, converted to T.
    template <class T>
    std::optional<T> Eval(const std::string& expression) {
        luabind::CallError error;
        if (!luabind::RunText(L(), "return " + expression, "=test", 0, 1, &error)) {
            ADD_FAILURE() << expression << ": " << error.message;
            return std::nullopt;
        }
        T out{};
        bool ok = luabind::Converter<T>::To(L(), -1, out);
        lua_pop(L(), 1);
        if (!ok) return std::nullopt;
        return out;
    }

    qbtest::LogCapture log;
    luabind::State lua;
};

}  // namespace luatest
