// The object pools: scene copies handed out and taken back in recycle order, the cached component per
// object, the clear spread over frames, and the plain-object pool's sequence numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/transform.h"
#include "services/class_obj_pool.h"
#include "services/dictionary_errors.h"
#include "services/game_obj_pool.h"
#include "support/test_world.h"

using namespace Scripts;
using engine::GameObject;

namespace {

// A component of pooled objects that records the recycle calls it gets.
std::vector<std::string>* gRecycles = nullptr;

template <int N>
class Recycled : public engine::Component, public IPooledComponent {
    ENGINE_COMPONENT("Test.Recycled")

public:
    void OnUse() override {}
    void OnRecycle() override { gRecycles->push_back("Recycled" + std::to_string(N)); }
};

class ObjectPool : public ::testing::Test {
protected:
    ObjectPool() {
        gRecycles = &recycles;
        pool = world.CreateGameObject("Entry")->AddComponent<GameObjPool>();
        pool->Init();
        coin = world.CreateGameObject("Coin");
        coin->SetActive(false);
        pool->CacheTemplate("Coin", coin);
    }

    // Copies that are alive at the end of the frame just run.
    int LiveCopies() {
        int n = 0;
        world.ForEachObject([&](GameObject* o) { n += o->GetComponent<PooledSceneObject>() != nullptr; });
        return n;
    }

    qbtest::HeadlessWorld world;
    qbtest::LogCapture log;
    std::vector<std::string> recycles;
    GameObjPool* pool;
    GameObject* coin;
};

TEST_F(ObjectPool, CopiesComeBackInTheOrderTheyWereRecycled) {
    GameObject* a = pool->GetPooledObject("Coin");
    GameObject* b = pool->GetPooledObject("Coin");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(a->GetComponent<PooledSceneObject>()->IsUsed());
    EXPECT_EQ(a->GetComponent<PooledSceneObject>()->templatePath(), "Coin");
    EXPECT_EQ(log.Count("[Scripts]创建新的"), 2);

    // A copy placed somewhere in the scene goes back under the pool's root, where it was in the world.
    GameObject* holder = world.CreateGameObject("Holder");
    holder->transform()->set_position({5, 0, 0});
    b->transform()->SetParent(holder->transform(), false);
    b->transform()->set_localPosition({1, 2, 3});
    pool->RecyclePooledObject(b);
    pool->RecyclePooledObject(a);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_FALSE(b->GetComponent<PooledSceneObject>()->IsUsed());
    EXPECT_EQ(b->transform()->parent(), pool->poolRoot()->transform());
    EXPECT_EQ(b->transform()->position(), engine::Vector3(6, 2, 3));

    EXPECT_EQ(pool->GetPooledObject("Coin"), b);
    EXPECT_EQ(pool->GetPooledObject("Coin"), a);
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(log.Count("[Scripts]存下 继续使用"), 2);
    EXPECT_EQ(log.Count("[Scripts]创建新的"), 2);
}

TEST_F(ObjectPool, RecyclingTwiceQueuesOnce) {
    GameObject* a = pool->GetPooledObject("Coin");
    pool->RecyclePooledObject(a);
    pool->RecyclePooledObject(a);
    EXPECT_EQ(pool->IdleCount("Coin"), 1u);
    EXPECT_EQ(pool->GetPooledObject("Coin"), a);
    GameObject* fresh = pool->GetPooledObject("Coin");
    EXPECT_NE(fresh, a);
    EXPECT_NE(fresh, nullptr);
}

TEST_F(ObjectPool, AnUnregisteredTemplateGivesNothingAndIsQueuedForPreload) {
    EXPECT_EQ(pool->GetPooledObject("Gem"), nullptr);
    EXPECT_TRUE(log.Contains("preload it first: Gem"));
    EXPECT_TRUE(pool->IsQueuedForPreload("Gem"));
    pool->PreLoadTemplate("Gem");   // already queued
    pool->PreLoadTemplate("Coin");  // already cached
    EXPECT_FALSE(pool->IsQueuedForPreload("Coin"));
    // The per-frame step takes the path off the queue; nothing loads it.
    world.RunFrames(1);
    EXPECT_FALSE(pool->IsQueuedForPreload("Gem"));
    EXPECT_FALSE(pool->HasTemplate("Gem"));
    EXPECT_EQ(pool->GetPooledObject("Gem"), nullptr);
}

TEST_F(ObjectPool, RegisteringAPathTwiceIsTheCallersErrorUnlessItsTemplateIsGone) {
    EXPECT_THROW(pool->CacheTemplate("Coin", world.CreateGameObject("Other")), ArgumentError);
    world.DestroyImmediate(coin);
    EXPECT_EQ(pool->GetPooledObject("Coin"), nullptr);
    EXPECT_TRUE(log.Contains("the template was destroyed: Coin"));
    GameObject* again = world.CreateGameObject("Coin");
    EXPECT_NO_THROW(pool->CacheTemplate("Coin", again));
    EXPECT_NE(pool->GetPooledObject("Coin"), nullptr);
}

TEST_F(ObjectPool, ObjectsThePoolDidNotMakeAreDestroyedOnRecycle) {
    GameObject* stranger = world.CreateGameObject("Stranger");
    pool->RecyclePooledObject(stranger);
    EXPECT_TRUE(stranger->destroyPending());
    pool->RecyclePooledObject(nullptr);  // nothing to do
}

TEST_F(ObjectPool, AnIdleCopyDestroyedBehindThePoolsBackIsNotHandedOut) {
    GameObject* a = pool->GetPooledObject("Coin");
    GameObject* b = pool->GetPooledObject("Coin");
    pool->RecyclePooledObject(a);
    pool->RecyclePooledObject(b);
    world.DestroyImmediate(a);
    EXPECT_EQ(pool->GetPooledObject("Coin"), b);
    GameObject* c = pool->GetPooledObject("Coin");
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, b);
}

TEST_F(ObjectPool, ClearDestroysOneIdleObjectPerFrame) {
    std::vector<GameObject*> out;
    for (int i = 0; i < 5; ++i) out.push_back(pool->GetPooledObject("Coin"));
    GameObject* inUse = pool->GetPooledObject("Coin");
    for (GameObject* o : out) pool->RecyclePooledObject(o);
    ASSERT_EQ(LiveCopies(), 6);

    pool->Clear();
    EXPECT_FALSE(pool->HasTemplate("Coin"));
    EXPECT_EQ(pool->GetPooledObject("Gem"), nullptr);  // no templates while clearing
    for (int frame = 1; frame <= 5; ++frame) {
        world.RunFrames(1);
        EXPECT_EQ(LiveCopies(), 6 - frame) << "frame " << frame;
        EXPECT_TRUE(pool->isClearing()) << "frame " << frame;
    }
    world.RunFrames(1);
    EXPECT_FALSE(pool->isClearing());
    EXPECT_EQ(pool->IdleCount("Coin"), 0u);

    // The copy that was out when the clear began is destroyed when it comes back during a clear only;
    // afterwards it goes to a new idle queue.
    pool->RecyclePooledObject(inUse);
    EXPECT_FALSE(inUse->destroyPending());
    EXPECT_EQ(pool->IdleCount("Coin"), 1u);
}

TEST_F(ObjectPool, ARecycleDuringAClearDestroysTheCopy) {
    GameObject* a = pool->GetPooledObject("Coin");
    pool->RecyclePooledObject(pool->GetPooledObject("Coin"));
    pool->Clear();
    pool->RecyclePooledObject(a);
    EXPECT_TRUE(a->destroyPending());
}

TEST_F(ObjectPool, OneComponentIsCachedPerObjectWhateverTypeWasAskedFirst) {
    GameObject* a = pool->GetPooledObject("Coin");
    // Without autoAdd a missing component is cached as missing.
    EXPECT_EQ(pool->GetCachedComponent<Recycled<1>>(a, false), nullptr);
    EXPECT_EQ(a->GetComponent<Recycled<1>>(), nullptr);
    // With autoAdd it is added and registered for recycle calls.
    Recycled<1>* first = pool->GetCachedComponent<Recycled<1>>(a, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pool->GetCachedComponent<Recycled<1>>(a, false), first);
    // The entry belongs to the first type: another type finds it and answers none.
    EXPECT_EQ(pool->GetCachedComponent<Recycled<2>>(a, true), nullptr);
    EXPECT_EQ(a->GetComponent<Recycled<2>>(), nullptr);
    EXPECT_EQ(pool->GetCachedComponent(a, "Test.Recycled", false), first);
    EXPECT_EQ(pool->GetCachedComponent(nullptr, "Test.Recycled", true), nullptr);

    // A cached component that is gone is looked up again with autoAdd, and added anew.
    world.DestroyImmediate(first);
    EXPECT_EQ(pool->GetCachedComponent<Recycled<1>>(a, false), nullptr);
    Recycled<1>* again = pool->GetCachedComponent<Recycled<1>>(a, true);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(a->GetComponent<Recycled<1>>(), again);
    pool->RecyclePooledObject(a);
    EXPECT_EQ(recycles, std::vector<std::string>{"Recycled1"});
}

TEST_F(ObjectPool, RecyclingTellsTheRegisteredComponentsInRegistrationOrder) {
    GameObject* b = pool->GetPooledObject("Coin");
    auto* pooled = b->GetComponent<PooledSceneObject>();
    pooled->AddCachedComponent(b->AddComponent<Recycled<2>>());
    pooled->AddCachedComponent(b->AddComponent<Recycled<1>>());
    pooled->AddCachedComponent(b->transform());  // not an IPooledComponent: ignored
    pooled->AddCachedComponent(nullptr);
    pool->RecyclePooledObject(b);
    EXPECT_EQ(recycles, (std::vector<std::string>{"Recycled2", "Recycled1"}));
}

// ---- plain objects ----------------------------------------------------------------------------------

struct Bullet : PooledClassObject {
    int uses = 0, releases = 0;
    void OnUse() override { ++uses; }
    void OnRelease() override { ++releases; }
};

TEST(ClassObjPool, HandOutsAreNumberedAndTheLastReleasedComesBackFirst) {
    Bullet* b[4];
    for (auto& p : b) p = ClassObjPool<Bullet>::Get();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(b[i]->usingSeq, i + 1);
        EXPECT_EQ(b[i]->holder, ClassObjPool<Bullet>::Instance());
        EXPECT_EQ(b[i]->uses, 1);
    }
    b[1]->Release();
    b[3]->Release();
    EXPECT_EQ(b[3]->usingSeq, 0);
    EXPECT_EQ(b[3]->holder, nullptr);
    EXPECT_EQ(b[3]->releases, 1);
    b[3]->Release();  // idle: nothing
    EXPECT_EQ(b[3]->releases, 1);
    EXPECT_EQ(ClassObjPool<Bullet>::Instance()->idleCount(), 2u);

    Bullet* next = ClassObjPool<Bullet>::Get();
    EXPECT_EQ(next, b[3]);
    EXPECT_EQ(next->usingSeq, 5);
    EXPECT_EQ(next->uses, 2);
    EXPECT_GE(ClassObjPool<Bullet>::Instance()->capacity(), 128u);

    for (Bullet* p : {b[0], b[2], next}) p->Release();
    Bullet* last = ClassObjPool<Bullet>::Get();
    EXPECT_EQ(last, next);
    last->Release();  // an object in use belongs to whoever got it
}

}  // namespace
