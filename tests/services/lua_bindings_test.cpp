// The services as the scripts reach them: the touch callbacks set from Lua, the pool handing scene
// objects to Lua, and the sound manager's settings and bundle callback.
#include "services/lua_bindings.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/prefs.h"
#include "engine/transform.h"
#include "lua/platform_bindings.h"
#include "luabind/lua_fixture.h"
#include "services/effect_behaviour.h"
#include "services/game_obj_pool.h"
#include "services/service_types.h"
#include "services/sound_mgr.h"
#include "services/touch_screen.h"

namespace {

// Drives the touch screen, the object pool and the sound manager from Lua chunks and checks the
// results from C++. The constructor registers the service types and then both sets of bindings on
// the Lua state, so a test body can start scripting at once. A test builds its component in the
// headless world, publishes it with SetGlobal, runs a chunk that sets callbacks or calls methods,
// and reads the outcome back with Eval. Where a service works over time, frames have to be run
// between the action and the check.
class ServicesInLua : public luatest::LuaTest {
protected:
    ServicesInLua() {
        services::RegisterServiceTypes();
        lua::RegisterPlatformBindings(lua);
        services::RegisterServicesBindings(lua);
    }
    template <class T>
    void SetGlobal(const char* name, T* object) {
        luabind::Push(L(), object);
        lua_setglobal(L(), name);
    }

    // Members are destroyed in reverse order, so the world goes before the directory, and the Lua
    // state in the base class outlives both.
    qbtest::TempDir dir;
    qbtest::HeadlessWorld world;
};

TEST_F(ServicesInLua, TouchCallbacksSetByTheScriptsGetScenePoints) {
    engine::GameObject* cam = world.CreateGameObject("Main Camera");
    cam->set_tag("MainCamera");
    cam->transform()->set_position({0, 0, -10});
    cam->AddComponent<engine::Camera>();
    SetGlobal("touch", world.CreateGameObject("GameMgr")->AddComponent<Scripts::TouchScreen>());
    Run(R"(
        started = nil
        touch.OnTouchStart = function(pos) started = pos end
        ends = 0
        touch.OnTouchEnd = function() ends = ends + 1 end
    )");
    EXPECT_EQ(Eval<bool>("touch.OnTouchStart and not touch.OnTouchMove"), true);
    world.TouchBegan(0, 540, 960);
    world.RunFrames(1);
    world.TouchEnded(0, 540, 960);
    world.RunFrames(1);
    // A failed evaluation becomes 99, so a start callback that did not run cannot pass as a point
    // whose coordinates add up to zero.
    EXPECT_NEAR(Eval<double>("started.x + started.y + started.z").value_or(99), 0, 1e-3);
    EXPECT_EQ(Eval<bool>("touch.isTouching"), false);
    EXPECT_EQ(Eval<int>("ends"), 1);
    Run("touch.OnTouchEnd = nil");
    EXPECT_EQ(Eval<bool>("touch.OnTouchEnd"), false);
}

TEST_F(ServicesInLua, ThePoolHandsItsCopiesToTheScripts) {
    auto* pool = world.CreateGameObject("Entry")->AddComponent<Scripts::GameObjPool>();
    pool->Init();
    SetGlobal("pool", pool);
    Run(R"(
        local template = GameObject('Boom')
        pool:CacheTemplate('Boom', template)
        a = pool:GetPooledObject('Boom')
        effect = pool:GetCachedComponent(a, 'Scripts.EffectBehaviour', true)
        life = EffectBehaviour.LIFE_TIME
        pool:RecyclePooledObject(a)
        b = pool:GetPooledObject('Boom')
        missing = pool:GetPooledObject('Nothing')
    )");
    EXPECT_EQ(Eval<std::string>("a.name"), "Boom(Clone)");
    // The recycled copy comes back on the next request, and the two Lua values have to compare
    // equal although separate calls returned them.
    EXPECT_EQ(Eval<bool>("a == b and missing == nil"), true);
    EXPECT_EQ(Eval<bool>("effect.gameObject == a"), true);
    EXPECT_FLOAT_EQ(Eval<float>("life").value_or(0), 2.5f);
    EXPECT_EQ(Eval<bool>("a.activeSelf"), true);
}

TEST_F(ServicesInLua, TheSoundSettingsAndTheBundleCallbackWorkFromLua) {
    engine::Prefs::SetStorePath(dir / "prefs.sqlite");
    Scripts::SoundMgr::SetSandBoxPath(dir.path());  // holds no bundle
    SetGlobal("sound", world.CreateGameObject("Entry")->AddComponent<Scripts::SoundMgr>());
    Run(R"(
        sound:Init()
        sound.soundEnable = false
        sound.bgmVolumeRatio = 0.5
        loaded = false
        sound:LoadBundle(function() loaded = true end)
        sound:PlaySound('click')
        sound:PlayBgMusic('day', 'night')
    )");
    world.RunFrames(5);
    EXPECT_EQ(Eval<bool>("loaded"), true);
    EXPECT_EQ(Eval<bool>("sound.soundEnable"), false);
    EXPECT_FLOAT_EQ(Eval<float>("sound.bgmVolumeRatio").value_or(0), 0.5f);
    // The default of -1 tells a setting that was not stored from a stored false, which is 0.
    EXPECT_EQ(engine::Prefs::GetInt("SoundEnable", -1), 0);
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("BGMVolumeRatio"), 0.5f);
    // The sandbox path and the preference store are static and outlive the fixture, so they are
    // reset before the temporary directory goes.
    Scripts::SoundMgr::SetSandBoxPath("");
    engine::Prefs::Close();
}

}  // namespace
