/*
 * Tests components that keep their properties and methods in two containers found on their scene
 * object, so that what one component declares another can use. The tests go through sharing,
 * moving entries to another object, missing names, inactive objects and storage. The last two
 * cover the per-frame callbacks and creation of components by registered name. Most work through a
 * headless world and check both the returned values and the captured log.
 */
#include "ecs/entity_component.h"

#include <gtest/gtest.h>

#include "ecs/ecs_types.h"
#include "ecs/update_caller.h"
#include "ecs_test_support.h"
#include "engine/type_registry.h"
#include "support/test_world.h"

using namespace GameMain::ECS;

namespace {

// Body and Weapon add nothing of their own. They exist so that one object can carry two different
// component types, and so that log messages have a class name to show.
class Body : public EntityComponent {
    ENGINE_COMPONENT("Tests.Body")
};

class Weapon : public EntityComponent {
    ENGINE_COMPONENT("Tests.Weapon")
};

// Compares the text of the type names, so it also finds components that were created behind the
// test's back, such as the containers.
int CountOf(engine::GameObject* go, std::string_view type) {
    int n = 0;
    for (size_t i = 0; i < go->componentCount(); ++i)
        if (type == go->componentAt(i)->TypeName()) ++n;
    return n;
}

// gtest builds a new fixture for each test, so objects and log messages of one test do not reach
// the next.
struct EntityComponents : ::testing::Test {
    qbtest::HeadlessWorld world;
    qbtest::LogCapture log;
};

TEST_F(EntityComponents, ComponentsOfOneObjectShareItsContainers) {
    engine::GameObject* go = world.CreateGameObject("Hero");
    auto* body = go->AddComponent<Body>();
    auto* weapon = go->AddComponent<Weapon>();
    body->AP("hp", 10);
    body->DeclareMethod("Hit", MakeHandler([](const ValueList& a) { return a.at(0); }));
    // Compares the entries themselves, not their values: two separate entries that both held 10
    // would fail here.
    EXPECT_EQ(weapon->GP("hp"), body->GP("hp"));
    EXPECT_EQ(weapon->Call("Hit", {"ouch"}), Value("ouch"));
    EXPECT_TRUE(weapon->IsHasMethod("Hit"));
    // Two components asked for containers, yet there is one of each; a second one would split the
    // entries between Body and Weapon.
    EXPECT_EQ(CountOf(go, PropertyComponent::kTypeName), 1);
    EXPECT_EQ(CountOf(go, EventComponent::kTypeName), 1);
    EXPECT_EQ(go->GetComponent<PropertyComponent>()->GetVariableContainer()->Module(),
              "GameMain.ECS.PropertyComponent");
    EXPECT_EQ(go->GetComponent<EventComponent>()->GetMethodContainer()->Module(),
              "GameMain.ECS.EventComponent");
    EXPECT_EQ(body->Name(), "Tests.Body");
    body->Property().IsRunning = true;
    EXPECT_TRUE(weapon->Property().IsRunning);
}

TEST_F(EntityComponents, FindBaseComponentMovesEntriesIntoTheOtherObject) {
    engine::GameObject* carrier = world.CreateGameObject("Carrier");
    engine::GameObject* gun = world.CreateGameObject("Gun");
    auto* carrierBody = carrier->AddComponent<Body>();
    auto* gunBody = gun->AddComponent<Body>();
    auto* gunPart = gun->AddComponent<Weapon>();
    carrierBody->AP("ammo", 1);
    // The name clashes with the carrier's ammo on purpose, while range exists only on the gun. The
    // two entries show both outcomes of the move.
    VariablePtr gunAmmo = gunPart->AP("ammo", 30);
    VariablePtr range = gunPart->AP("range", 50);
    gunPart->DeclareMethod("Fire", MakeHandler([](const ValueList&) { return Value("bang"); }));

    // Afterwards gunPart works on the carrier's containers. Its ammo therefore reads 1 instead of
    // 30, and range and Fire can be reached from carrierBody. gunBody was not asked to move and
    // still reads the gun's own entry.
    gunPart->FindBaseComponent(carrier);
    EXPECT_EQ(gunPart->GP("ammo")->GetValue(), Value(1));  // the carrier's own entry stays
    EXPECT_EQ(carrierBody->GP("range"), range);            // shared, not copied
    EXPECT_EQ(carrierBody->Call("Fire", {}), Value("bang"));
    EXPECT_EQ(gunBody->GP("ammo"), gunAmmo);  // the gun's other components keep the gun's containers
    EXPECT_EQ(gunPart->GetPropertyComponent(), carrier->GetComponent<PropertyComponent>());
}

TEST_F(EntityComponents, AttatchPKeepsAnExistingValueWithoutNotifying) {
    auto* body = world.CreateGameObject("Hero")->AddComponent<Body>();
    VariablePtr hp = body->AP("hp", 10);
    int notified = 0;
    body->BindProperty("hp", MakeListener([&](std::string_view, const Value&, const Value&) { ++notified; }));
    // The name is taken, so the existing entry comes back and 99 is dropped. For the new name mp
    // below, the given value is used.
    EXPECT_EQ(body->AttatchP("hp", 99), hp);
    EXPECT_EQ(hp->GetValue(), Value(10));
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(body->AttatchP("mp", 5)->GetValue(), Value(5));

    // The two setters that hit hp notify once each, 10 to 11 and 11 to 12, which makes the count
    // 2. Setting an undeclared name creates no entry, so the later read of it falls back to "d".
    body->SP("hp", 11);
    body->SetPropertyValue("hp", 12);
    body->SetValueT("missing", 1);
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(body->GetValueT<int32_t>("hp", 0), 12);
    EXPECT_EQ(body->GetPropertyValue("missing", "d"), Value("d"));
    EXPECT_TRUE(log.Contains("[ECS]vId:missing is not declared"));
}

TEST_F(EntityComponents, CallOfAMissingMethodNamesTheComponentClass) {
    auto* weapon = world.CreateGameObject("Hero")->AddComponent<Weapon>();
    // Calls by text and by TextId are separate overloads; both must log the readable name, hence
    // two equal messages below.
    const TextId reload("Reload");
    EXPECT_EQ(weapon->Call("Reload", {}), Value());
    EXPECT_EQ(weapon->Call(reload, {}), Value());
    EXPECT_EQ(log.messages(engine::LogLevel::Error),
              std::vector<std::string>(2, "[ECS]Class=Tests.Weapon's Method=Reload is not exist"));
    // Emptied here so that the final check covers only what follows: the typed call on a missing
    // method gives 0 in silence.
    log.Clear();
    EXPECT_EQ(weapon->CallT<int32_t>("Reload", {}), 0);  // the typed call does not log
    weapon->AttachMethod("Reload", MakeHandler([](const ValueList&) { return Value(int32_t{6}); }));
    EXPECT_EQ(weapon->CallT<int32_t>("Reload", {}), 6);
    EXPECT_EQ(weapon->Call(reload, {}), Value(int32_t{6}));
    // A null handler removes the method without naming the handler that was attached.
    weapon->UndeclareMehtod("Reload", nullptr);
    EXPECT_FALSE(weapon->IsHasMethod("Reload"));
    EXPECT_TRUE(log.messages(engine::LogLevel::Error).empty());
}

// A component added to an inactive object has had no Awake yet; it still finds or makes the containers.
TEST_F(EntityComponents, ComponentsOnAnInactiveObjectWorkBeforeTheirAwake) {
    engine::GameObject* go = world.CreateGameObject("Sleeping");
    // Must come before the components are added, or their Awake would already have run.
    go->SetActive(false);
    auto* body = go->AddComponent<Body>();
    body->AP("hp", 3);
    auto* weapon = go->AddComponent<Weapon>();
    EXPECT_EQ(weapon->GP("hp")->GetValue(), Value(3));
    // The late Awake must take up the containers made while the object was inactive. A second
    // property component here would cut body off from weapon's entries.
    go->SetActive(true);
    EXPECT_EQ(CountOf(go, PropertyComponent::kTypeName), 1);
    EXPECT_EQ(body->GP("hp"), weapon->GP("hp"));
}

TEST_F(EntityComponents, StorageReachesTheStoredProperties) {
    ecstest::RecordingStore store;
    auto* body = world.CreateGameObject("Hero")->AddComponent<Body>();
    // Only coins is marked for storage. The read therefore leaves temp at 1 although the store
    // offers "9" for it, and the write skips it.
    body->AP("coins", 1)->Storage();
    body->AP("temp", 1);
    store.stored = {{"GameMain.ECS.PropertyComponent.coins", "40"},
                    {"GameMain.ECS.PropertyComponent.temp", "9"}};
    body->ReadFromLocalStorage();
    // The stored text "40" comes back as the number 40.
    EXPECT_EQ(body->GP("coins")->GetValue(), Value(40));
    EXPECT_EQ(body->GP("temp")->GetValue(), Value(1));
    body->WriteToLocalStorage();
    // Exactly one write means that neither marking the property nor reading it wrote anything.
    ASSERT_EQ(store.writes.size(), 1u);
    EXPECT_EQ(store.writes[0].key, "GameMain.ECS.PropertyComponent.coins");
}

TEST_F(EntityComponents, UpdateCallerCallsOnlyTheCallbacksThatAreSet) {
    auto* caller = world.CreateGameObject("Ticker")->AddComponent<UpdateCaller>();
    int ticks = 0, fixed = 0, late = 0;
    caller->OnTick = [&] { ++ticks; };
    // The fixed and late callbacks are still unset during these frames, so this also shows that
    // empty ones are skipped.
    world.RunFrames(6);  // 0.1 s: five physics steps of 0.02 s
    EXPECT_EQ(ticks, 6);
    caller->OnFixedTick = [&] { ++fixed; };
    caller->OnLateTick = [&] { late += ticks; };
    world.RunFrames(3);
    // Nine frames make 0.15 s, which holds seven whole steps of 0.02 s. Five of them passed before
    // the callback was set, which leaves two.
    EXPECT_EQ(fixed, 2);
    EXPECT_EQ(late, 7 + 8 + 9);  // after that frame's OnTick
}

TEST_F(EntityComponents, RegisteredTypesCanBeAddedByName) {
    RegisterEcsTypes();
    engine::GameObject* go = world.CreateGameObject("Scripted");
    const char* names[] = {"GameMain.ECS.EntityComponent", "Scripts.GlobalComponent",
                           "GameMain.ECS.UpdateCaller", "GameMain.ECS.PropertyComponent",
                           "GameMain.ECS.EventComponent"};
    // The order matters: the entity components come first and so already have a property component
    // when another is added by name.
    for (const char* name : names) {
        engine::Component* c = go->AddComponent(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_STREQ(c->TypeName(), name);
    }
    auto* global = dynamic_cast<Scripts::GlobalComponent*>(go->GetComponent("Scripts.GlobalComponent"));
    ASSERT_NE(global, nullptr);
    global->AP("x", 1);
    // The entity components found the first property component; the one added by name is a second one.
    EXPECT_EQ(dynamic_cast<EntityComponent*>(go->GetComponent("GameMain.ECS.EntityComponent"))->GP("x"),
              global->GP("x"));
}

}  // namespace
