// The platform classes as scripts use them: a bundle read from Lua, a UI button whose click reaches a
// script handler, and the objects that must read as empty rather than crash once what they stand for
// is gone.
#include "lua/platform_bindings.h"

#include <gtest/gtest.h>

#include "engine/application.h"
#include "engine/bundle.h"
#include "lua_fixture.h"
#include "luabind/luabind.h"
#include "skeletal/skeleton_animation.h"
#include "support/lua_eval.h"
#include "ui/ui_package.h"
#include "ui/ui_root.h"

namespace {

// Works on a bare Lua state with the platform classes registered, without LuaMgr or its loaders,
// so a failure here points to the bindings. Chunks run through Eval share that state, and a global
// set by one is there for the next.
class PlatformLua : public ::testing::Test {
protected:
    // This runs before each test in the same process, so registering the skeletal types has to
    // tolerate being repeated.
    void SetUp() override {
        skeletal::RegisterSkeletalTypes();
        lua::RegisterPlatformBindings(state);
        L = state.L();
    }
    // Packages and bundles are process-wide and would leak into the next test. The Lua state is
    // still open at this point, because members are destroyed after TearDown.
    void TearDown() override {
        ui::UiPackage::RemoveAllPackages();
        engine::AssetBundle::UnloadAllAssetBundles();
    }

    std::string Eval(const std::string& chunk) { return qbtest::EvalLua(L, chunk); }
    void SetGlobal(const char* name, const std::string& value) {
        // Passes the length, so the value may contain zero bytes, and Lua keeps its own copy.
        lua_pushlstring(L, value.data(), value.size());
        lua_setglobal(L, name);
    }
    // A tap in UI units, down in one frame and up in the next.
    void Tap(float ux, float uy) {
        // Touches are given in screen coordinates, so the point in UI units has to be converted
        // first.
        engine::Vector2 p = ui::UiRoot::inst().UIToScreen({ux, uy});
        world.TouchBegan(0, p.x, p.y);
        world.RunFrames(1);
        world.TouchEnded(0, p.x, p.y);
        world.RunFrames(1);
    }

    qbtest::TempDir dir;
    qbtest::HeadlessWorld world;
    qbtest::LogCapture log;
    // Declared after the world and so destroyed before it: objects that scripts still hold are
    // released while the world they came from exists.
    luabind::State state;
    lua_State* L = nullptr;
};

TEST_F(PlatformLua, AScriptReadsABundle) {
    std::string logo;
    {
        // A real image is read, because the script loads it as a texture and checks its width.
        // Binary mode keeps the bytes unchanged.
        std::ifstream in(std::string(QB_SOURCE_DIR) + "/game/ui/loading/logo.png", std::ios::binary);
        logo.assign(std::istreambuf_iterator<char>(in), {});
    }
    luatest::WriteZip(dir / "things.abpack", {{"data/hello.txt", "hi there"}, {"pics/logo.png", logo}});
    SetGlobal("PATH", dir / "things.abpack");
    // An asset is found by its bare name, hello, as well as by its full path. The names are sorted
    // so the check does not depend on archive order. Missing assets, wrong kinds and reads after
    // Unload all give nil and raise no error.
    EXPECT_EQ(Eval(R"(
        local b = AssetBundle.LoadFromFile(PATH)
        local names = b:GetAllAssetNames()
        table.sort(names)
        local r = b.name .. '|' .. b:LoadBytes('hello') .. '|' .. tostring(b:LoadBytes('missing')) .. '|' ..
                  table.concat(names, ',') .. '|' .. tostring(b:LoadTexture('logo').width > 0) .. '|' ..
                  tostring(b:LoadTemplate('hello'))
        b:Unload()
        return r .. '|' .. tostring(b.isLoaded) .. '|' .. tostring(b:LoadBytes('hello'))
    )"),
              "things.abpack|hi there|nil|data/hello.txt,pics/logo.png|true|nil|false|nil");

    // Request is a global because the next chunk needs it after frames have run. It is not done at
    // first: loading completes while the world advances.
    ASSERT_EQ(Eval("Request = AssetBundle.LoadFromFileAsync(PATH); return Request.isDone"), "false");
    world.RunFrames(3);
    EXPECT_EQ(
        Eval("return tostring(Request.isDone) .. ' ' .. Request.assetBundle:LoadBytes('data/hello.txt')"),
        "true hi there");
}

// The button covers x 100 to 200 and y 100 to 150 of the panel, so (150, 125) is its centre and
// (10, 10) misses it. The JSON sits in a Lua long string, so it must not contain two closing
// square brackets in a row.
constexpr const char* kPanel = R"(
    ui.UiPackage.AddPackage([[{"name": "Test", "components": {
        "Panel": {"width": 400, "height": 400,
                  "controllers": [{"name": "c1", "pages": ["a", "b"], "selected": 0}],
                  "children": [{"src": "Btn", "name": "ok", "x": 100, "y": 100}]},
        "Btn": {"type": "button", "width": 100, "height": 50,
                "children": [{"type": "text", "name": "title", "width": 100, "height": 50}]}}}]])
    Panel = ui.UiPackage.CreateObject('Test', 'Panel')
    ui.UiRoot.inst:AddChild(Panel)
    Ok = Panel:GetChild('ok')
)";

TEST_F(PlatformLua, AButtonClickReachesTheScriptHandler) {
    // The chunk returns nothing, which Eval gives as "nil". An error while building the panel
    // would give another text and stop the test here.
    ASSERT_EQ(Eval(kPanel), "nil");
    // The same function is added twice on purpose. getmetatable returns a string because the bound
    // class hides its metatable behind a name, and that name shows Ok is a button and not a plain
    // object.
    ASSERT_EQ(Eval(R"(
        Clicks = {}
        function OnOk(context)
            Clicks[#Clicks + 1] = context.sender.name .. ':' .. context.type
            Kept = context
        end
        Ok.onClick:Add(OnOk)
        Ok.onClick:Add(OnOk)
        Ok.title = 'Go'
        return getmetatable(Ok) .. ' ' .. Ok:GetChild('title').text
    )"),
              "ui.UiButton Go");
    Tap(150, 125);
    // The script kept the context past the event, when its data is gone: sender reads as nil and
    // type as an empty string, hence the space at the end of the expected text.
    EXPECT_EQ(Eval("return table.concat(Clicks, ',') .. ' ' .. tostring(Kept.sender) .. ' ' .. Kept.type"),
              "ok:onClick nil ")
        << "one handler for a function added twice; the context reads as empty after the call";
    // A single Remove is enough although Add was called twice, so the second tap leaves the count
    // at 1.
    Eval("Ok.onClick:Remove(OnOk)");
    Tap(150, 125);
    EXPECT_EQ(Eval("return #Clicks"), "1");
    Tap(10, 10);
    EXPECT_EQ(Eval("return #Clicks"), "1") << "a tap beside the button";
}

TEST_F(PlatformLua, ControllersAndHandlesOfGoneThings) {
    ASSERT_EQ(Eval(kPanel), "nil");
    // The cases run in order on one state, and the third removes the package that the panel came
    // from. Page indexes start at 0, so index 1 selects "b". The event carries the index as a
    // float, which Lua prints as 1.0.
    const std::pair<const char*, const char*> cases[] = {
        {"local c = Panel:GetController('c1'); local got; c.onChanged:Add(function(ctx) got = ctx.data end)"
         "c.selectedIndex = 1; return c.selectedPage .. ' ' .. got .. ' ' .. tostring(c.parent == Panel)",
         "b 1.0 true"},
        {"return tostring(Panel:GetController('none')) .. ' ' .. tostring(Panel:GetTransition('none'))",
         "nil nil"},
        {"local p = ui.UiPackage.GetByName('Test'); ui.UiPackage.RemovePackage('Test')"
         "return tostring(p.loaded) .. ' ' .. tostring(p:CreateObject('Panel')) .. ' ' .. "
         "tostring(ui.UiPackage.GetByName('Test'))",
         "false nil nil"},
        {"local go = GameObject('Skel'); local s = go:AddComponent('Skeletal.SkeletonAnimation').state; "
         "Object.DestroyImmediate(go); return tostring(s.valid) .. ' ' .. tostring(s:SetAnimation(0, 'run', "
         "true))",
         "false nil"},
    };
    // Printing the chunk on failure shows which case it was, as the expected texts are much alike.
    for (const auto& [chunk, expected] : cases) EXPECT_EQ(Eval(chunk), expected) << chunk;
}

TEST_F(PlatformLua, ScriptSettingsFromTheLauncher) {
    engine::Application::SetScriptSettings({{"autoplay", "0"}, {"start", "combat"}});
    EXPECT_EQ(Eval("return Application.GetScriptSetting('start') .. ' ' .. "
                   "Application.GetScriptSetting('autoplay')"),
              "combat 0");
    EXPECT_EQ(Eval("return tostring(Application.GetScriptSetting('missing'))"), "nil");
    // Setting replaces the whole set, so an empty one removes start as well. It also clears the
    // process-wide settings for the tests that follow.
    engine::Application::SetScriptSettings({});
    EXPECT_EQ(Eval("return tostring(Application.GetScriptSetting('start'))"), "nil");
}

}  // namespace
