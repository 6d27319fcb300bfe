/*
 * Tests the life of an entity inside its Context, from creation through destruction to reuse, and
 * the components attached to it on the way. A context holds one reference on each entity it
 * creates; Destory gives that reference up, and the entity becomes reusable once outside holders
 * have released theirs too. Several tests therefore follow the reference count and the reusable
 * and retained counts together. The component tests rely on the frame: a removed component leaves
 * the entity's view at once, but its object lasts until a frame has run. Refusals are mostly
 * checked by their exact log lines, so clearing the log at the right moment is part of the test.
 */
#include "ecs/context.h"

#include <gtest/gtest.h>

#include "ecs/module_logs.h"

#include "ecs/entity_component.h"
#include "ecs_test_support.h"
#include "engine/type_registry.h"
#include "support/test_world.h"

using namespace GameMain::ECS;

namespace {

// Counts what the entity asks of it.
class Health : public EntityComponent {
    ENGINE_COMPONENT("Tests.Health")

public:
    int loads = 0;
    void Load() override { ++loads; }
};

// A second type beside Health, so that a component can be missing, or be added, without touching
// the first.
class Armor : public EntityComponent {
    ENGINE_COMPONENT("Tests.Armor")
};

// Types of their own for the test of types no entity has seen.
constexpr const char* kUnseenNames[] = {"Tests.Unseen0", "Tests.Unseen1", "Tests.Unseen2", "Tests.Unseen3"};
// Each N is a distinct type with a name of its own, so showing one to an entity leaves the others
// unseen.
template <int N>
class Unseen : public EntityComponent {
public:
    static constexpr const char* kTypeName = kUnseenNames[N];
    const char* TypeName() const override { return kTypeName; }
};
// Adds through the game object, past the entity's own AddComponent. As a plain function template
// its instances fit into a table as function pointers.
template <int N>
engine::Component* PutUnseen(engine::GameObject* go) {
    return go->AddComponent<Unseen<N>>();
}

struct Contexts : ::testing::Test {
    Contexts() {
        // Registration is what lets AddComponent create these types from their names.
        engine::RegisterComponent<Health>();
        engine::RegisterComponent<Armor>();
    }
    // The context is declared after the world and the log, and so is destroyed before them, while
    // the scene its entities live in still exists.
    qbtest::HeadlessWorld world;
    qbtest::LogCapture log;
    std::shared_ptr<Context> ctx = std::make_shared<Context>(4);
    // Only its address matters: holders are told apart by pointer.
    int owner = 0;  // an outside holder
};

// The cast down is unchecked, so this is only for entities made by a Context, which are Entity
// objects.
int InstId(const EntityPtr& e) {
    return std::static_pointer_cast<Entity>(e)->InstId();
}

TEST_F(Contexts, CreationIndicesCountUpAndReuseGetsTheNextOne) {
    EntityPtr first = ctx->CreateEntity();
    EntityPtr second = ctx->CreateEntity(world.CreateGameObject("Given"));
    EXPECT_EQ(InstId(first), 0);
    EXPECT_EQ(InstId(second), 1);
    EXPECT_EQ(first->SceneObject()->name(), "Entity");
    EXPECT_EQ(second->SceneObject()->name(), "Given");
    // The one reference is the context's own, taken on creation.
    EXPECT_EQ(first->RefCount(), 1);
    EXPECT_TRUE(first->IsEnabled());

    // Nobody else holds the entity, so giving up the context's reference takes the count to 0 and
    // the entity becomes reusable at once.
    first->Destory();
    EXPECT_FALSE(first->IsEnabled());
    EXPECT_EQ(ctx->Count(), 1);
    EXPECT_EQ(ctx->ReusableCount(), 1);
    EXPECT_FALSE(ctx->IsHasEntity(first));

    EntityPtr reused = ctx->CreateEntity();
    EXPECT_EQ(reused, first);
    // The object is the old one but the index is new: 0 and 1 are taken, so it gets 2. An index
    // thus tells two lives of the same object apart.
    EXPECT_EQ(InstId(reused), 2);
    EXPECT_TRUE(reused->IsEnabled());
    EXPECT_EQ(reused->RefCount(), 1);  // a fresh counter
    EXPECT_TRUE(ctx->IsHasEntity(reused));
    EXPECT_EQ(ctx->GetEntities()->size(), 2u);  // listed once, not twice
}

TEST_F(Contexts, EntitiesArrayIsKeptUntilTheListChanges) {
    ctx->CreateEntity();
    // Holding the array keeps its address in use, so the comparison below cannot be upset by a new
    // array landing in the same place.
    EntityArray a = ctx->GetEntities();
    EXPECT_EQ(ctx->GetEntities(), a);
    EntityPtr e = ctx->CreateEntity();
    EntityArray b = ctx->GetEntities();
    EXPECT_NE(b, a);
    EXPECT_EQ(b->size(), 2u);
    e->Destory();
    EXPECT_EQ(ctx->GetEntities()->size(), 1u);
    EXPECT_EQ(a->size(), 1u);  // an old array stays as it was
}

// Retaining twice for the same holder counts twice: the context's 1 plus 2 makes 3, and each of
// the two needs its own release. A release by someone who holds nothing leaves the count alone and
// is logged, not thrown.
TEST_F(Contexts, OwnersCountOnceEachAndStrangersAreRefused) {
    EntityPtr e = ctx->CreateEntity();
    e->Retain(&owner);
    e->Retain(&owner);
    EXPECT_EQ(e->RefCount(), 3);
    e->Release(&owner);
    EXPECT_EQ(e->RefCount(), 2);
    int stranger = 0;
    e->Release(&stranger);
    EXPECT_EQ(e->RefCount(), 2);
    EXPECT_EQ(log.messages(engine::LogLevel::Exception),
              std::vector<std::string>{"Entity AutoRefCounter Release exception"});
    e->Release(&owner);
    EXPECT_EQ(e->RefCount(), 1);
}

// The counter keeps its first owners in place and the rest in a list of their own; the order of all
// of them, and which occurrence a release takes, must not depend on where they are kept.
TEST(AutoRefCounters, OwnersKeepTheirOrderHoweverMany) {
    qbtest::LogCapture log;
    // Owners 0 to 11 are retained by the first loop; 12 and 13 are spare and act as strangers.
    int owners[14] = {};
    // There is no entity behind this counter. The count does not fall to zero in this test: five
    // of the thirteen references are released, which leaves eight.
    AutoRefCounter counter(nullptr);
    std::vector<OwnerId> expected;
    for (int i = 0; i < 13; ++i) {
        counter.Retain(&owners[i % 12]);  // the 13th repeats the first
        expected.push_back(&owners[i % 12]);
    }
    ASSERT_EQ(counter.Owners(), expected);
    struct Case {
        int owner;
        int position;  // the occurrence it takes out, or -1 for a stranger
    };
    // A release takes the earliest occurrence. After 5 and 11 are gone, owner 0 stands at
    // positions 0 and 10; releasing it takes position 0, which moves its second entry to position
    // 9, where the next release finds it.
    const Case cases[] = {{5, 5}, {11, 10}, {0, 0}, {0, 9}, {13, -1}, {1, 0}, {12, -1}};
    for (const Case& c : cases) {
        counter.Release(&owners[c.owner]);
        if (c.position >= 0) expected.erase(expected.begin() + c.position);
        EXPECT_EQ(counter.Owners(), expected) << c.owner;
        EXPECT_EQ(counter.Count(), static_cast<int32_t>(expected.size())) << c.owner;
    }
    // One line for each of the two strangers in the table, and none for the valid releases.
    EXPECT_EQ(log.messages(engine::LogLevel::Exception),
              std::vector<std::string>(2, "Entity AutoRefCounter Release exception"));
    // Twenty more references from a single owner grow the list well past its earlier length, and
    // releasing them must bring back the eight others in their old order.
    for (int i = 0; i < 20; ++i) counter.Retain(&owners[13]);
    for (int i = 0; i < 20; ++i) counter.Release(&owners[13]);
    EXPECT_EQ(counter.Owners(), expected);
}

TEST_F(Contexts, AnEnabledEntityReleasedToZeroStaysWhereItIs) {
    EntityPtr e = ctx->CreateEntity();
    e->SetId("hero");
    // Releasing in the context's name takes away the only reference while the entity is still
    // enabled. It is reported, and the entity stays listed instead of becoming reusable, since
    // otherwise CreateEntity could hand out an entity that is still in use.
    e->Release(ctx.get());
    EXPECT_EQ(e->RefCount(), 0);
    EXPECT_TRUE(log.Contains("[ECS]can not release entity, Id=hero"));
    EXPECT_EQ(ctx->ReusableCount(), 0);
    EXPECT_TRUE(ctx->IsHasEntity(e));
}

// A destroyed entity that someone still holds waits; it is reused only after the last release, and a
// release by a stranger afterwards cannot put it on the stack a second time.
TEST_F(Contexts, DestroyedEntitiesWaitForTheirLastHolder) {
    EntityPtr held = ctx->CreateEntity();
    EntityPtr free = ctx->CreateEntity();
    // The entity now has two references. Destroying everything removes the context's one, so it
    // waits with one left, while the other entity goes straight to the reusable ones.
    held->Retain(&owner);
    ctx->DestroyAllEntities();
    EXPECT_EQ(ctx->RetainedCount(), 1);
    EXPECT_EQ(ctx->ReusableCount(), 1);
    EXPECT_EQ(log.messages(engine::LogLevel::Error),
              std::vector<std::string>{"[ECS]Context still Has Retained Entities"});

    held->Release(&owner);
    EXPECT_EQ(ctx->RetainedCount(), 0);
    EXPECT_EQ(ctx->ReusableCount(), 2);
    // The holder has nothing left to release, so this is a stranger's call at a count of 0.
    // Treating that 0 as another last release would stack the entity twice.
    held->Release(&owner);
    EXPECT_EQ(ctx->ReusableCount(), 2);
    // Two of these come from the stack and the third has to be new. Had one entity been stacked
    // twice, two of the three would be the same object. The order in which the two come back is
    // left open.
    EntityPtr a = ctx->CreateEntity(), b = ctx->CreateEntity(), c = ctx->CreateEntity();
    EXPECT_NE(a, b);
    EXPECT_TRUE((a == held && b == free) || (a == free && b == held));
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
}

TEST_F(Contexts, ContextEventsFollowTheEntity) {
    std::vector<std::string> seen;
    // The callbacks refer to the local list, while the context belongs to the fixture and outlives
    // it; RemoveAllEventHandler at the end drops them in time.
    auto record = [&](const char* what) {
        return MakeCallback<void(IContext&, const CtxEntityChangedEvtArgs&)>(
            [&seen, what](IContext& c, const CtxEntityChangedEvtArgs& a) {
                seen.push_back(std::string(what) + (a.Entity->IsEnabled() ? "+" : "-"));
            });
    };
    ctx->OnEntityCreated().Add(record("created"));
    ctx->OnEntityWillDestroyed().Add(record("will"));
    ctx->OnEntityDestroyed().Add(record("destroyed"));
    EntityPtr e = ctx->CreateEntity();
    e->Destory();
    e->Destory();  // once is enough
    // The sign shows whether the entity was enabled when the event fired: it is already disabled
    // when the "will" event arrives. The second Destory adds no events.
    EXPECT_EQ(seen, (std::vector<std::string>{"created+", "will-", "destroyed-"}));
    ctx->RemoveAllEventHandler();
    ctx->CreateEntity();
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(Contexts, AddComponentRefusalsAndLookups) {
    EntityPtr e = ctx->CreateEntity();
    auto* health = e->AddComponent<Health>();
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(health->GetEntity(), e);
    EXPECT_EQ(e->GetComponent("Tests.Health"), health);
    EXPECT_EQ(e->GetComponent<Health>(), health);
    EXPECT_TRUE(e->IsHasComponent("Tests.Health"));
    // The test did not add PropertyComponent itself; an entity that got a component has it as
    // well. This lookup wants all names present, the one two lines down is satisfied with one.
    EXPECT_TRUE(e->IsHasComponents({"Tests.Health", "GameMain.ECS.PropertyComponent"}));
    EXPECT_FALSE(e->IsHasComponents({"Tests.Health", "Tests.Armor"}));
    EXPECT_TRUE(e->IsHasAnyComponent({"Tests.Armor", "Tests.Health"}));

    struct Case {
        // All cases return a component pointer so that one check covers them; the removal has no
        // result of its own and returns null by hand.
        std::function<engine::Component*()> add;
        std::string message;
    };
    EntityPtr dead = ctx->CreateEntity();
    // The pointer keeps the destroyed entity reachable, and it must refuse new components because
    // it is disabled.
    dead->Destory();
    GameMain::ECS::ECSLog::Inst();  // its first line, when this test runs alone, is not one of the cases
    const Case cases[] = {
        {[&] { return e->AddComponent("Tests.Health"); },
         "[ECS]component is already exist, type:Tests.Health"},
        {[&] { return e->AddComponent<Health>(); }, "[ECS]component is already exist, type:Tests.Health"},
        {[&] { return dead->AddComponent("Tests.Armor"); }, "[ECS]component's enabled is false"},
        {[&] { return e->GetComponent("Tests.Armor"); }, "[ECS]Cann not get component type:Tests.Armor"},
        {[&] {
             e->RemoveComponent("Tests.Armor");
             return nullptr;
         },
         "[ECS]component type is not exist, type:Tests.Armor"},
    };
    for (const Case& c : cases) {
        // Cleared for every case, so the comparison below demands exactly one line and not merely
        // that the message occurs.
        log.Clear();
        EXPECT_EQ(c.add(), nullptr) << c.message;
        EXPECT_EQ(log.messages(), std::vector<std::string>{c.message});
    }
    e->Load();
    // One load after one call also shows that adding the component did not load it already.
    EXPECT_EQ(health->loads, 1);
}

TEST_F(Contexts, AddedComponentsReadTheirStoredProperties) {
    ecstest::RecordingStore store;
    engine::GameObject* go = world.CreateGameObject("Saved");
    go->AddComponent<Health>()->AP("gold", 1)->Storage();
    // The entry is supplied after the property was declared with 1, so the 77 can only come from a
    // later read. The stored text must come back as a number.
    store.stored = {{"GameMain.ECS.PropertyComponent.gold", "77"}};
    EntityPtr e = ctx->CreateEntity(go);
    auto* armor = dynamic_cast<Armor*>(e->AddComponent("Tests.Armor"));
    ASSERT_NE(armor, nullptr);
    // The property was declared through Health but is read through Armor: components on one object
    // share their properties.
    EXPECT_EQ(armor->GP("gold")->GetValue(), Value(77));
}

// A removed component is destroyed at the end of the frame; the entity counts it as gone at once and
// can take a new one of the same type.
TEST_F(Contexts, RemovedComponentsAreGoneAtOnce) {
    EntityPtr e = ctx->CreateEntity();
    auto* first = e->AddComponent<Armor>();
    e->RemoveComponent("Tests.Armor");
    EXPECT_FALSE(e->IsHasComponent("Tests.Armor"));
    auto* second = e->AddComponent<Armor>();
    ASSERT_NE(second, nullptr);
    // The first component still exists until the frame ends, so the two addresses really differ.
    // The frame then destroys it, and the lookup must not lose the second one along with it.
    EXPECT_NE(second, first);
    EXPECT_EQ(e->GetComponent("Tests.Armor"), second);
    world.RunFrames(1);
    EXPECT_EQ(e->GetComponent("Tests.Armor"), second);
    EntityPtr other = ctx->CreateEntity();
    other->Destory();
    other->AddComponent<Armor>();
    other->RemoveComponent("Tests.Armor");  // disabled: nothing, not even a line
    // The one error comes from adding to the disabled entity.
    EXPECT_TRUE(log.messages(engine::LogLevel::Error).size() == 1u);
}

// However many are removed in one frame, each is gone at once, and the entity sees them go and new
// ones come after the frame that destroys them.
TEST_F(Contexts, SeveralComponentsRemovedInOneFrame) {
    EntityPtr e = ctx->CreateEntity();
    e->AddComponent<Armor>();
    e->AddComponent<Health>();
    // The last two names were not added by the test. They are removed like the others, and the
    // check at the end of the round expects them back once Armor and Health are added again.
    const std::vector<std::string> names = {"Tests.Armor", "Tests.Health", "GameMain.ECS.PropertyComponent",
                                            "GameMain.ECS.EventComponent"};
    // The second round removes components that were themselves replacements, so anything the
    // entity still remembered from the first round would show.
    for (int round = 0; round < 2; ++round) {
        for (const std::string& name : names) e->RemoveComponent(name);
        for (const std::string& name : names) EXPECT_FALSE(e->IsHasComponent(name)) << name << round;
        EXPECT_FALSE(e->IsHasAnyComponent(names));
        world.RunFrames(1);
        EXPECT_FALSE(e->IsHasAnyComponent(names));
        ASSERT_NE(e->AddComponent<Armor>(), nullptr);
        ASSERT_NE(e->AddComponent<Health>(), nullptr);
        EXPECT_TRUE(e->IsHasComponents(names)) << round;
    }
    EXPECT_TRUE(log.messages(engine::LogLevel::Error).empty());
}

// A component put on the object directly, of a type no entity has seen yet (one type per case), is
// found by name: the entity looks at its object's components before it looks the name up.
TEST_F(Contexts, ComponentsOfUnseenTypesOnTheObjectAreFoundByName) {
    // Only this type is asked for through AddComponent by name. The other three stay unregistered,
    // so they can be found only by looking at the object.
    engine::RegisterComponent<Unseen<2>>();
    struct Case {
        engine::Component* (*put)(engine::GameObject* go);
        const char* name;
        std::function<void(IEntity&, const char*)> ask;
        // The removal is the one case that ends without the component.
        bool present;  // afterwards
        std::string line;
    };
    const Case cases[] = {
        {&PutUnseen<0>, Unseen<0>::kTypeName,
         [](IEntity& e, const char* name) { EXPECT_TRUE(e.IsHasComponent(name)); }, true, ""},
        {&PutUnseen<1>, Unseen<1>::kTypeName,
         [](IEntity& e, const char* name) { EXPECT_NE(e.GetComponent(name), nullptr); }, true, ""},
        {&PutUnseen<2>, Unseen<2>::kTypeName,
         [](IEntity& e, const char* name) { EXPECT_EQ(e.AddComponent(name), nullptr); }, true,
         "[ECS]component is already exist, type:Tests.Unseen2"},
        {&PutUnseen<3>, Unseen<3>::kTypeName, [](IEntity& e, const char* name) { e.RemoveComponent(name); },
         false, ""},
    };
    GameMain::ECS::ECSLog::Inst();  // its first line, when this test runs alone, is not one of the cases
    for (const Case& c : cases) {
        engine::GameObject* go = world.CreateGameObject("Direct");
        c.put(go);
        EntityPtr e = ctx->CreateEntity(go);
        log.Clear();
        c.ask(*e, c.name);
        EXPECT_EQ(e->IsHasComponent(c.name), c.present) << c.name;
        // An empty expected line means that nothing at all may be logged.
        EXPECT_EQ(log.messages(), c.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.line});
    }
}

TEST_F(Contexts, ContextPropertiesAndMethods) {
    VariablePtr id = ctx->AP("MuseumId", 3);
    int notified = 0;
    ctx->BindProperty("MuseumId",
                      MakeListener([&](std::string_view, const Value&, const Value&) { ++notified; }));
    // Setting an existing property returns the same variable and notifies its listener once, for
    // the change from 3 to 4.
    EXPECT_EQ(ctx->AttatchP("MuseumId", 4), id);  // the context sets an existing property
    EXPECT_EQ(id->GetValue(), Value(4));
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(ctx->GP("MuseumId")->GetValue(), Value(4));
    EXPECT_EQ(ctx->GetPropertyContainer()->Module(), "GameMain.ECS.Context");

    // A missing method gives an empty value and an error that names the class and the method; it
    // does not throw.
    EXPECT_EQ(ctx->Call("Event_OnBoxAniOpen", {}), Value());
    EXPECT_EQ(
        log.messages(engine::LogLevel::Error),
        std::vector<std::string>{"[ECS]Class=GameMain.ECS.Context's Method=Event_OnBoxAniOpen is not exist"});
    ctx->DeclareMethod("Event_OnBoxAniOpen", MakeHandler([](const ValueList&) { return Value(true); }));
    EXPECT_TRUE(ctx->IsHasMethod("Event_OnBoxAniOpen"));
    EXPECT_TRUE(ctx->CallT<bool>("Event_OnBoxAniOpen", {}));
    ctx->UndeclareMehtod("Event_OnBoxAniOpen", nullptr);
    EXPECT_FALSE(ctx->IsHasMethod("Event_OnBoxAniOpen"));

    ecstest::RecordingStore store;
    // The mark must be set before Restore, which then finds the entry under the container's module
    // name followed by the id. The text "9" replaces the 4 as a number.
    id->Storage();
    store.stored = {{"GameMain.ECS.Context.MuseumId", "9"}};
    ctx->Restore();
    EXPECT_EQ(id->GetValue(), Value(9));
}

TEST(ContextInfo, DefaultsAndDerivedNames) {
    auto info = ContextInfo::CreateDefaultOne(2);
    EXPECT_EQ(info->Name, "Unnamed Context");
    EXPECT_EQ(info->ComponentNames, (std::vector<std::string>{"Index 0", "Index 1"}));
    // There is no fixture here, so the test brings its own world: CreateEntity further down is
    // given no object and has to make one.
    qbtest::HeadlessWorld world;
    auto named = std::make_shared<Context>(1, nullptr, nullptr, nullptr, "GameMain.GameContext");
    // The last constructor argument names the module of the containers and leaves the name in the
    // context info at its default.
    EXPECT_EQ(named->GetContextInfo()->Name, "Unnamed Context");
    EXPECT_EQ(named->GetMethodContainer()->Module(), "GameMain.GameContext");
    int counters = 0;
    // The context asks this factory for an entity's counter instead of making one itself, and asks
    // once for the one entity created.
    auto counted = std::make_shared<Context>(1, nullptr, [&](IEntity& e) -> AutoRefCounterPtr {
        ++counters;
        return std::make_shared<AutoRefCounter>(&e);
    });
    counted->CreateEntity();
    EXPECT_EQ(counters, 1);
}

}  // namespace
