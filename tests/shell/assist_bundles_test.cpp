// Bundle loads polled once per frame, and skeletal animations built from a bundle with their
// completion subscriptions.
#include "lua/lua_mgr.h"
#include "luabind/luabind.h"
#include "shell_fixture.h"
#include "skeletal/skeletal_fixture.h"
#include "skeletal/skeleton_animation.h"

namespace Scripts {
namespace {

using shelltest::ShellTest;

// Each test gets a freshly written bundle with one plain text and the atlas, skeleton and picture
// of "hero". The load tests count callbacks on it, and the skeletal test builds objects from it.
class AssistBundles : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MakeAssist();
        path = dir / "bundles/test.abpack";
        shelltest::WriteZip(
            path,
            {{"hello.txt", "hi"},
             {"hero.atlas.txt", skeletal_fixture::kAtlas},
             {"hero.json", skeletal_fixture::kSkeleton},
             {"hero.png", shelltest::ReadFile(std::string(QB_SOURCE_DIR) + "/game/ui/loading/logo.png")}});
    }
    void TearDown() override {
        // Closes the Lua environment that a test reached through LuaEnv(), while the base fixture
        // is still up.
        lua::LuaMgr::Close();
        ShellTest::TearDown();
    }
    struct Outcome {
        int progressCalls = 0;
        int finishedCalls = 0;
        std::shared_ptr<engine::AssetBundle> bundle;
        std::string userData;
    };
    // Both callbacks write to `out` by reference, so it must outlive the load. `path` is read at
    // the time of the call, which lets a test point it elsewhere first.
    void Load(Outcome& out) {
        Assist::LoadAssetBundleAsync(
            path, [&out](const std::string&, float) { ++out.progressCalls; },
            [&out](const std::string&, std::shared_ptr<engine::AssetBundle> b,
                   const GameMain::ECS::Value& data) {
                ++out.finishedCalls;
                out.bundle = b;
                out.userData = data.ToString();
            },
            GameMain::ECS::Value("tag"));
    }
    std::string path;
};

TEST_F(AssistBundles, ProgressEachFrameThenTheBundle) {
    Outcome first;
    Load(first);
    EXPECT_EQ(first.progressCalls, 1) << "the first poll runs at once";
    world.RunFrames(10);
    EXPECT_GE(first.progressCalls, 2);
    ASSERT_EQ(first.finishedCalls, 1);
    ASSERT_TRUE(first.bundle);
    EXPECT_EQ(first.bundle->LoadBytes("hello.txt"), "hi");
    EXPECT_EQ(first.userData, "tag");

    // Already loaded when the poll starts: done at once, no progress call.
    Outcome again;
    Load(again);
    EXPECT_EQ(again.progressCalls, 0);
    EXPECT_EQ(again.finishedCalls, 1);
    // Both loads hand over the same bundle object, not a second copy of it.
    EXPECT_EQ(again.bundle, first.bundle);
}

TEST_F(AssistBundles, AMissingFileFinishesWithoutABundle) {
    Outcome out;
    path = dir / "bundles/none.abpack";
    Load(out);
    world.RunFrames(10);
    // The finish callback comes even when the load fails, so a caller is not left waiting but has
    // to check the bundle for null.
    ASSERT_EQ(out.finishedCalls, 1);
    EXPECT_FALSE(out.bundle);
}

TEST_F(AssistBundles, SkeletalAnimationsAndTheirCompletionSubscriptions) {
    auto bundle = engine::AssetBundle::LoadFromFile(path);
    ASSERT_TRUE(bundle);
    // An unknown shader and, below, an unknown skeleton name both give null instead of a
    // half-built object.
    EXPECT_EQ(Assist::CreateSkeletalAnimation("hero", "jump", "No/Such Shader", bundle), nullptr);
    EXPECT_TRUE(log.Contains("shader=null"));
    EXPECT_EQ(Assist::CreateSkeletalAnimation("villain", "jump", "Skeleton/Skeleton", bundle), nullptr);

    engine::GameObject* go = Assist::CreateSkeletalAnimation("hero", "jump", "Skeleton/Skeleton", bundle);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->transform()->localScale().x, 100);
    auto* ani = go->GetComponent<skeletal::SkeletonAnimation>();
    ASSERT_NE(ani, nullptr);
    EXPECT_EQ(ani->animationName(), "jump");
    EXPECT_TRUE(ani->calculateTangents);

    lua_State* L = lua::LuaMgr::LuaEnv().L();
    ASSERT_TRUE(luabind::RunText(L, "done = 0; function onDone() done = done + 1 end", "test"));
    lua_getglobal(L, "onDone");
    // Built before the pop, while index -1 still refers to the function.
    luabind::LuaFunction onDone(L, -1);
    lua_pop(L, 1);
    // Reads the script's counter anew on each call and leaves the stack as it found it.
    auto done = [L] {
        lua_getglobal(L, "done");
        int n = static_cast<int>(lua_tointeger(L, -1));
        lua_pop(L, 1);
        return n;
    };

    Assist::CreateSkeletalAniEvent(ani, true, onDone);
    world.RunSeconds(1.1);  // "jump" loops every 0.5 s
    // Loops end at 0.5 s and 1.0 s; the extra 0.1 s keeps the count clear of a frame's lateness.
    EXPECT_EQ(done(), 2);
    // Taking the same function off removes the handler it was added with.
    Assist::CreateSkeletalAniEvent(ani, false, onDone);
    // Two more loops end in this second, so a handler still attached would raise the count to 4.
    world.RunSeconds(1.0);
    EXPECT_EQ(done(), 2);
}

}  // namespace
}  // namespace Scripts
