// The engine's math types as scripts see them: values with operators, read as copies.
#include <memory>

#include "lua/platform_bindings.h"
#include "luabind/lua_fixture.h"

namespace {

struct Placed {
    engine::Vector3 position{1, 2, 3};
};

class MathBindingsTest : public luatest::LuaTest {
protected:
    MathBindingsTest() {
        lua::RegisterPlatformBindings(lua);
        luabind::Class<Placed>(L(), "Placed").Field<&Placed::position>("position");
    }
};

TEST_F(MathBindingsTest, MathTypesAreValuesWithOperators) {
    struct Case {
        const char* expression;
        bool expected;
    };
    const Case cases[] = {
        {"Vector3(1, 2, 3) + Vector3.New(1, 1, 1) == Vector3(2, 3, 4)", true},
        {"Vector3(1, 2, 3) * 2 == 2 * Vector3(1, 2, 3)", true},
        {"-Vector3(1, 2, 3) == Vector3(-1, -2, -3)", true},
        {"Vector3(4, 0, 0) / 2 == Vector3(2, 0, 0)", true},
        {"Vector3(3, 4, 0).magnitude == 5", true},
        {"Vector3.Dot(Vector3.up, Vector3.right) == 0", true},
        {"Vector3.Cross(Vector3.right, Vector3.up) == Vector3.forward", true},
        {"Quaternion.Euler(0, 90, 0) * Vector3.forward == Vector3.right", true},
        {"Quaternion.identity * Quaternion.identity == Quaternion()", true},
        {"Vector2(1, 2) - Vector2(1, 2) == Vector2.zero", true},
        {"Color(1, 0, 0) == Color.red", true},
        {"Color.red == Color.blue", false},
        {"tostring(Vector3(1, 2.5, -3)) == '(1, 2.5, -3)'", true},
        {"Vector3(1, 2) == Vector3(1, 2, 0)", true},
    };
    for (const Case& c : cases) EXPECT_EQ(Eval<bool>(c.expression), c.expected) << c.expression;

    // A field of math type is read as a copy: changing the copy leaves the owner alone until assigned back.
    auto placed = std::make_shared<Placed>();
    luabind::PushShared(L(), placed);
    lua_setglobal(L(), "placed");
    Run("placed.position.x = 50");
    EXPECT_FLOAT_EQ(placed->position.x, 1);
    Run("local p = placed.position; p.x = 50; placed.position = p");
    EXPECT_FLOAT_EQ(placed->position.x, 50);
    EXPECT_EQ(Eval<engine::Vector3>("placed.position"), engine::Vector3(50, 2, 3));
}

// With a finalizer on every math value a script made, Lua's collector fell behind the game's scripts and
// their memory grew for as long as the game ran.
TEST_F(MathBindingsTest, MathValuesCarryNoFinalizer) {
    for (const char* expression : {"Vector3(1, 2, 3)", "Quaternion.identity", "Color.red"}) {
        Run(std::string("probe = ") + expression);
        lua_getglobal(L(), "probe");
        ASSERT_TRUE(lua_getmetatable(L(), -1)) << expression;
        lua_getfield(L(), -1, "__gc");
        EXPECT_TRUE(lua_isnil(L(), -1)) << expression;
        lua_pop(L(), 3);
    }
}

}  // namespace
