// The engine's scene classes as scripts use them: objects made, found, arranged and destroyed from Lua,
// components by type name as their own bound class, messages, and time.
#include <string>

#include "engine/game_object.h"
#include "engine/type_registry.h"
#include "lua/platform_bindings.h"
#include "luabind/lua_fixture.h"

namespace {

// Keeps the most recent message as method, colon, argument text, so a script can read back through
// Last what SendMessage delivered. A later message overwrites the earlier one.
class Receiver : public engine::Component {
    ENGINE_COMPONENT("Test.Receiver")
public:
    bool OnMessage(std::string_view method, const engine::MessageArg& arg) override {
        last = std::string(method) + ":" + arg.text();
        return true;
    }
    std::string last;
    std::string Last() const { return last; }
};

// Registered with the engine but never given a luabind::Class, so a script that adds one receives
// it as its bound base, Component.
class Unbound : public engine::Component {
    ENGINE_COMPONENT("Test.Unbound")
};

class EngineBindingsTest : public luatest::LuaTest {
protected:
    EngineBindingsTest() {
        lua::RegisterPlatformBindings(lua);
        // The Base call is what gives a Receiver members such as transform and SendMessage in Lua;
        // only Last is bound here.
        luabind::Class<Receiver>(L(), "Test.Receiver")
            .Base<engine::Component>()
            .Method<&Receiver::Last>("Last");
    }
    // Built after the Lua state in the base fixture and before the constructor body runs, and
    // destroyed before that state closes.
    qbtest::HeadlessWorld world;
};

TEST_F(EngineBindingsTest, ScriptsBuildAndArrangeTheScene) {
    Run("root = GameObject('root'); child = GameObject.New('child')\n"
        "child.transform:SetParent(root.transform)\n"
        "root.transform.position = Vector3(1, 0, 0)\n"
        "child.transform.localPosition = Vector3(0, 2, 0)\n"
        "root.tag = 'Player'");
    // The parent at (1, 0, 0) plus the local offset (0, 2, 0) gives (1, 2, 0).
    EXPECT_EQ(Eval<bool>("child.transform.position == Vector3(1, 2, 0)"), true);
    // rawequal bypasses any __eq metamethod, so these checks hold only if each route to an object
    // yields the very same Lua value.
    EXPECT_EQ(Eval<bool>("rawequal(child.transform.parent, root.transform)"), true);
    EXPECT_EQ(Eval<bool>("rawequal(root.transform:Find('child').gameObject, child)"), true);
    EXPECT_EQ(Eval<bool>("rawequal(GameObject.Find('root/child'), child)"), true);
    EXPECT_EQ(Eval<bool>("rawequal(GameObject.FindWithTag('Player'), root)"), true);
    EXPECT_EQ(Eval<int>("root.transform.childCount"), 1);
    EXPECT_NE(ErrorOf("root.transform:GetChild(3)").find("child index 3"), std::string::npos);
    engine::GameObject* root = world.Find("root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->tag(), "Player");

    Run("root:SetActive(false)");
    // Deactivating the parent leaves the child's own flag set and changes only its state in the
    // hierarchy.
    EXPECT_EQ(Eval<bool>("child.activeSelf and not child.activeInHierarchy"), true);

    Run("Object.Destroy(root)");
    EXPECT_EQ(Eval<bool>("not Object.IsNull(root)"), true);  // destruction waits for the end of the frame
    world.RunFrames(1);
    EXPECT_EQ(world.Find("root"), nullptr);
    // The globals still hold their values after the frame ends, so scripts need IsNull to detect
    // destruction. The child went with its parent, and nil counts as null too.
    EXPECT_EQ(Eval<bool>("Object.IsNull(root) and Object.IsNull(child) and Object.IsNull(nil)"), true);
    EXPECT_NE(ErrorOf("local n = child.name").find("attempt to use a destroyed GameObject"),
              std::string::npos);
}

TEST_F(EngineBindingsTest, ComponentsByTypeNameAndMessages) {
    engine::RegisterComponent<Receiver>();
    engine::RegisterComponent<Unbound>();
    Run("go = GameObject('listener'); r = go:AddComponent('Test.Receiver')");
    EXPECT_EQ(Eval<bool>("rawequal(go:GetComponent('Test.Receiver'), r)"), true);
    EXPECT_EQ(Eval<bool>("go:GetComponent('Missing') == nil"), true);
    // The second send runs only if the first returns a true value. It carries no argument and
    // replaces "Hit:3", which leaves "Hit:" with empty text.
    EXPECT_EQ(Eval<bool>("go:SendMessage('Hit', 3) and go:SendMessage('Hit')"), true);
    EXPECT_EQ(Eval<std::string>("r:Last()"), "Hit:");
    EXPECT_EQ(Eval<bool>("r:SendMessage('Named', 'box') and rawequal(r.transform, go.transform)"), true);
    EXPECT_EQ(Eval<std::string>("r:Last()"), "Named:box");
    // A component whose own class is not bound is a Component.
    EXPECT_EQ(Eval<std::string>("(function() local c = go:AddComponent('Test.Unbound') "
                                "return tostring(c):match('^%a+') .. ':' .. c.gameObject.name end)()"),
              "Component:listener");
}

TEST_F(EngineBindingsTest, TimeFollowsTheWorld) {
    world.RunFrames(3);
    EXPECT_EQ(Eval<int64_t>("Time.frameCount"), 3);
    EXPECT_EQ(Eval<bool>("math.abs(Time.deltaTime - 1 / 60) < 1e-6"), true);
    Run("Time.timeScale = 0.5");
    // 0.5 has an exact binary form, so plain equality works here, while 1 / 60 above needs a
    // tolerance.
    EXPECT_EQ(Eval<double>("Time.timeScale"), 0.5);
}

}  // namespace
