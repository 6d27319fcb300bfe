// Enumerations and constant classes: read-only tables of named values.
//
//   Constants(L, "EM_GAME_TYPE").Value("Translate", EM_GAME_TYPE::Translate)
//   Constants(L, "EEVT").Value("OnFire", EEVT::OnFire)        // string constants the same way
//
// Scripts read EM_GAME_TYPE.Translate (an integer for an enumeration member) and may iterate with pairs;
// writing a member is an error, since a script that changes a constant breaks every other reader.
// Enumerations cross to native code as integers (Converter<E> for any enum type).
#pragma once

#include <lua.h>

#include <string_view>

#include "luabind/convert.h"

namespace luabind {

class State;

class Constants {
public:
    // Creates the table at the dotted `fullName`, or reopens it.
    Constants(lua_State* L, std::string_view fullName);
    Constants(State& state, std::string_view fullName);

    template <class V>
    Constants& Value(const char* name, const V& value) {
        PushValues();
        luabind::Push(L_, value);
        lua_setfield(L_, -2, name);
        lua_pop(L_, 1);
        return *this;
    }

private:
    void PushValues();

    lua_State* L_;
    int values_ = LUA_NOREF;  // registry reference of the table holding the values
};

}  // namespace luabind
