/*
 * Tests how groups keep track of the entities whose components fit a matcher. A matcher lists
 * component type names, and a context makes one group for each matcher object. Component changes
 * made through an entity are passed to the groups concerned, which add or drop it and raise
 * events; observers collect entities from those events. Contexts, groups and observers each retain
 * the entities they hold, so many tests check the reference count: 1 for the context and 1 for
 * each holder beyond it. Destroyed entities become reusable only when the last holder lets go.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ecs/context.h"
#include "ecs/entity_component.h"
#include "ecs/group_observer.h"
#include "engine/type_registry.h"
#include "support/test_world.h"

using namespace GameMain::ECS;

namespace {

// Empty components, told apart by their registered names, which is also how the matchers below
// refer to them.
class A : public EntityComponent {
    ENGINE_COMPONENT("Tests.A")
};
class B : public EntityComponent {
    ENGINE_COMPONENT("Tests.B")
};
class C : public EntityComponent {
    ENGINE_COMPONENT("Tests.C")
};
// A type whose number comes after many others (the test makes sure), past the entity's bit mask.
class Numbered : public EntityComponent {
    ENGINE_COMPONENT("Tests.Numbered")
};

struct Groups : ::testing::Test {
    // Registration lets the tests add these types by name. Numbered is left out because it is only
    // ever added by class.
    Groups() {
        engine::RegisterComponent<A>();
        engine::RegisterComponent<B>();
        engine::RegisterComponent<C>();
    }
    qbtest::HeadlessWorld world;
    qbtest::LogCapture log;
    // Declared last and so destroyed first: the context lets go of its entities while the world
    // with their scene objects still exists.
    std::shared_ptr<Context> ctx = std::make_shared<Context>(3);
};

// A group's events as "+id comType" and "-id comType".
struct EventLog {
    std::vector<std::string> lines;
    void Attach(IGroup& g) {
        // The handlers keep this object's address, so it must not move or end while the group can
        // still raise events.
        g.OnEntityAdded().Add(MakeCallback<void(IGroup&, const GroupChangedEvtArgs&)>(
            [this](IGroup&, const GroupChangedEvtArgs& a) {
                lines.push_back("+" + a.Entity->Id() + " " + std::string(a.ComType));
            }));
        g.OnEntityRemoved().Add(MakeCallback<void(IGroup&, const GroupChangedEvtArgs&)>(
            [this](IGroup&, const GroupChangedEvtArgs& a) {
                lines.push_back("-" + a.Entity->Id() + " " + std::string(a.ComType));
            }));
    }
};

// A set of plain pointers: comparisons do not depend on the group's order, and reference counts
// stay as they are.
std::set<IEntity*> Members(IGroup& g) {
    std::set<IEntity*> out;
    for (const EntityPtr& e : *g.GetEntities()) out.insert(e.get());
    return out;
}

TEST(Matchers, NamesAreSortedAndTheTextIsKept) {
    EXPECT_EQ(*Matcher::AllOf({"B", "A"})->AllOfIndices(), (NameList{"A", "B"}));
    // Sorting does not remove duplicates.
    EXPECT_EQ(*Matcher::AllOf({"A", "A"})->AllOfIndices(), (NameList{"A", "A"}));
    auto chained = Matcher::AllOf({"B", "A"})->AnyOf({"C"})->NoneOf({"D"});
    EXPECT_EQ(chained->Indices(), (NameList{"A", "B", "C", "D"}));

    struct Case {
        std::shared_ptr<IMatcher> matcher;
        std::string text;
    };
    // Has no AllOf or AnyOf part. Its text therefore starts with the dot that otherwise joins the
    // parts.
    auto noneOnly = std::make_shared<CompoundMatcher>();
    noneOnly->NoneOf(NameList{"X"});
    const Case cases[] = {
        {chained, "AllOf(A, B).AnyOf(C).NoneOf(D)"},
        {Matcher::AnyOf({"Q", "P"}), "AnyOf(P, Q)"},
        {Matcher::AnyOf({"P"})->NoneOf({"R"}), "AnyOf(P).NoneOf(R)"},
        {noneOnly, ".NoneOf(X)"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.matcher->ToString(), c.text);
    // Made once: later changes to the lists do not change the text.
    noneOnly->NoneOf(NameList{"Y"});
    EXPECT_EQ(noneOnly->ToString(), ".NoneOf(X)");
    // Setting the names again replaces the list, so only Y is left, while the text above still
    // shows X.
    EXPECT_EQ(noneOnly->Indices(), NameList{"Y"});

    auto later = std::make_shared<CompoundMatcher>();
    // Ids go up by one with each matcher made, so nothing may create another matcher between these
    // two.
    EXPECT_EQ(later->Id(), std::make_shared<CompoundMatcher>()->Id() - 1);
}

TEST(Matchers, MergingMatchersTakesTheirFirstNames) {
    qbtest::LogCapture log;
    // One name is taken from each matcher: B from the first and A from the second, sorted to A, B.
    // C is dropped, and the matcher with two names causes the one error.
    auto merged = Matcher::AllOf(std::vector<MatcherPtr>{Matcher::AllOf({"B"}), Matcher::AllOf({"A", "C"})});
    EXPECT_EQ(*merged->AllOfIndices(), (NameList{"A", "B"}));
    EXPECT_EQ(log.messages(engine::LogLevel::Error), std::vector<std::string>{"matcher.Indices.Length != 1"});
    auto empty = std::make_shared<CompoundMatcher>();
    // A matcher without names adds nothing, and the result has an empty list rather than none.
    auto fromEmpty = Matcher::AnyOf(std::vector<MatcherPtr>{empty});
    EXPECT_TRUE(fromEmpty->AnyOfIndices()->empty());
    EXPECT_STREQ(MatcherException(2).what(), "matcher.indices.Length must be 1 but was 2");
}

// The steps build on each other and their order counts. Adding Tests.B, for instance, puts the
// entity into the first group and takes it out of the third, and Tests.C keeps it in the second
// after Tests.A has gone.
TEST_F(Groups, MembershipFollowsComponentChanges) {
    // What each matcher holds after each step, for one entity.
    struct Step {
        std::function<void(IEntity&)> change;
        bool allOfAB, anyOfAC, aButNotB;
    };
    MatcherPtr allOfAB = Matcher::AllOf({"Tests.A", "Tests.B"});
    MatcherPtr anyOfAC = Matcher::AnyOf({"Tests.A", "Tests.C"});
    MatcherPtr aButNotB = Matcher::AllOf({"Tests.A"})->NoneOf({"Tests.B"});
    GroupPtr g1 = ctx->GetGroup(allOfAB), g2 = ctx->GetGroup(anyOfAC), g3 = ctx->GetGroup(aButNotB);
    EntityPtr e = ctx->CreateEntity();
    const Step steps[] = {
        {[](IEntity& e) { e.AddComponent("Tests.A"); }, false, true, true},
        {[](IEntity& e) { e.AddComponent("Tests.B"); }, true, true, false},
        {[](IEntity& e) { e.AddComponent("Tests.C"); }, true, true, false},
        {[](IEntity& e) { e.RemoveComponent("Tests.A"); }, false, true, false},
        {[](IEntity& e) { e.RemoveComponent("Tests.B"); }, false, true, false},
        {[](IEntity& e) { e.RemoveComponent("Tests.C"); }, false, false, false},
    };
    int step = 0;
    for (const Step& s : steps) {
        s.change(*e);
        EXPECT_EQ(Members(*g1).count(e.get()), s.allOfAB ? 1u : 0u) << step;
        EXPECT_EQ(Members(*g2).count(e.get()), s.anyOfAC ? 1u : 0u) << step;
        EXPECT_EQ(Members(*g3).count(e.get()), s.aButNotB ? 1u : 0u) << step;
        // One reference from the context and one from each group that holds the entity. After the
        // first step that is 1 + 0 + 1 + 1 = 3, and after the last it is back to 1.
        EXPECT_EQ(e->RefCount(), 1 + int(s.allOfAB) + int(s.anyOfAC) + int(s.aButNotB)) << step;
        ++step;
    }
}

// The entity follows its object's component list by the list's version, reading only what changed:
// changes made on the object itself, several between two asks, and late type numbers all count.
TEST_F(Groups, ComponentChangesMadeOnTheObjectAreSeen) {
    // Each new name takes up a number, so these have to come before anything asks for the number
    // of Tests.Numbered.
    for (int i = 0; i < 70; ++i) TypeNumber("Tests.Filler" + std::to_string(i));
    EntityPtr e = ctx->CreateEntity();
    engine::GameObject* go = e->SceneObject();
    GroupPtr numbered = ctx->GetGroup(Matcher::AllOf({"Tests.Numbered"}));
    auto* a = go->AddComponent<A>();
    go->AddComponent<Numbered>();
    EXPECT_TRUE(e->IsHasComponents({"Tests.A", "Tests.Numbered"}));
    // The components were added on the scene object, not through the entity, so the group is asked
    // directly.
    numbered->HandleEntitySilently(e);
    EXPECT_EQ(Members(*numbered).size(), 1u);

    // One component goes and another comes before the entity is asked again. It has to notice
    // which types changed, not just how many components there are.
    world.Destroy(a);
    go->AddComponent<B>();
    world.RunFrames(1);
    EXPECT_FALSE(e->IsHasComponent("Tests.A"));
    EXPECT_TRUE(e->IsHasComponents({"Tests.B", "Tests.Numbered"}));
    EXPECT_FALSE(e->IsHasAnyComponent({"Tests.A", "Tests.C"}));

    e->RemoveComponent("Tests.Numbered");
    // Removal through the entity counts at once, for the group and for the entity's own answers,
    // before the next frame has run.
    EXPECT_TRUE(Members(*numbered).empty());
    EXPECT_FALSE(e->IsHasAnyComponent({"Tests.Numbered"}));
    world.RunFrames(1);
    EXPECT_TRUE(e->IsHasComponent("Tests.B"));
    ASSERT_NE(e->AddComponent<Numbered>(), nullptr);
    EXPECT_EQ(Members(*numbered).size(), 1u);
    // Removing a type with a low number must not disturb the one past the mask.
    e->RemoveComponent("Tests.B");
    world.RunFrames(1);
    EXPECT_TRUE(e->IsHasComponent("Tests.Numbered"));
    EXPECT_FALSE(e->IsHasComponent("Tests.B"));
}

TEST_F(Groups, EventsOnlyWhenMembershipChanges) {
    GroupPtr g = ctx->GetGroup(Matcher::AllOf({"Tests.A"}));
    EventLog events;
    events.Attach(*g);
    EntityPtr e = ctx->CreateEntity();
    // Set before the first change, because the event lines are built from the Id when the event is
    // raised.
    e->SetId("e");
    e->AddComponent("Tests.A");
    e->AddComponent("Tests.B");              // not a name of this group: no event
    g->HandleEntity(e, "Tests.A", nullptr);  // already a member: nothing
    e->RemoveComponent("Tests.A");
    e->RemoveComponent("Tests.B");
    EXPECT_EQ(events.lines, (std::vector<std::string>{"+e Tests.A", "-e Tests.A"}));
    // Only the context's reference is left, so the group gave back the one it took.
    EXPECT_EQ(e->RefCount(), 1);
}

// The groups of one change are asked in turn; what a group event's subscriber does to the entity
// counts for the groups asked after it.
TEST_F(Groups, LaterGroupsSeeWhatAnEventSubscriberChanged) {
    GroupPtr first = ctx->GetGroup(Matcher::AllOf({"Tests.A"}));
    GroupPtr second = ctx->GetGroup(Matcher::AllOf({"Tests.A"})->NoneOf({"Tests.B"}));
    GroupPtr third = ctx->GetGroup(Matcher::AllOf({"Tests.A", "Tests.C"}));
    first->OnEntityAdded().Add(MakeCallback<void(IGroup&, const GroupChangedEvtArgs&)>(
        [](IGroup&, const GroupChangedEvtArgs& a) {
            a.Entity->AddComponent("Tests.B");
            a.Entity->AddComponent("Tests.C");
        }));
    EntityPtr e = ctx->CreateEntity();
    // Adding Tests.A puts the entity into the first group, whose subscriber adds B and C before
    // the call returns. The second group then finds B and refuses. The third finds both A and C.
    e->AddComponent("Tests.A");
    EXPECT_EQ(Members(*first), std::set<IEntity*>{e.get()});
    EXPECT_TRUE(Members(*second).empty());
    EXPECT_EQ(Members(*third), std::set<IEntity*>{e.get()});
    // The context, the first group and the third. The third can be asked during the nested change
    // and again afterwards, but must retain the entity only once.
    EXPECT_EQ(e->RefCount(), 3);
}

// Two components of one type: removing one leaves the type, and the entity in its groups.
TEST_F(Groups, ATypeStaysWhileAnotherComponentOfItIsThere) {
    GroupPtr g = ctx->GetGroup(Matcher::AllOf({"Tests.A"}));
    EntityPtr e = ctx->CreateEntity();
    e->AddComponent("Tests.A");
    // Added on the object itself, so that it carries two components of the type.
    e->SceneObject()->AddComponent<A>();
    // Takes away one of the two. Only the second removal ends the membership.
    e->RemoveComponent("Tests.A");
    EXPECT_TRUE(e->IsHasComponent("Tests.A"));
    EXPECT_EQ(Members(*g), std::set<IEntity*>{e.get()});
    e->RemoveComponent("Tests.A");
    EXPECT_FALSE(e->IsHasComponent("Tests.A"));
    EXPECT_TRUE(Members(*g).empty());
}

// Members are kept alive by their groups when nothing else holds them: while a destroyed entity is
// taken out of its groups, and after their context is gone. (Entity components hold their entity, so
// the members here have none.)
TEST_F(Groups, GroupsHoldMembersTheirContextNoLongerHolds) {
    // Made before the group, so that it fills itself with them.
    ctx->CreateEntity();
    std::weak_ptr<IEntity> weak = ctx->CreateEntity();
    // Every scene object has a transform, so both entities match without any component being
    // added.
    GroupPtr g = ctx->GetGroup(Matcher::AllOf({"Engine.Transform"}));
    size_t seenWhileLeaving = 0;
    ctx->OnEntityWillDestroyed().Add(MakeCallback<void(IContext&, const CtxEntityChangedEvtArgs&)>(
        [&](IContext&, const CtxEntityChangedEvtArgs& a) {
            // Counts the leaving entity only. A total of 1 shows that the event came once and that
            // the group still held the entity at that moment.
            for (const EntityPtr& m : *g->GetEntities()) seenWhileLeaving += m.get() == a.Entity;
        }));
    ctx->GetEntities()->front()->Destory();
    EXPECT_EQ(seenWhileLeaving, 1u);

    // From here on the group alone keeps the remaining entity alive.
    ctx.reset();
    ASSERT_FALSE(weak.expired());
    EntityArray members = g->GetEntities();
    ASSERT_EQ(members->size(), 1u);
    EXPECT_EQ(members->front(), weak.lock());
    // The array holds its entities too, so both it and the group must be released before the weak
    // pointer can expire.
    members.reset();
    g.reset();
    EXPECT_TRUE(weak.expired());
}

TEST_F(Groups, DisabledEntitiesNeverJoin) {
    GroupPtr g = ctx->GetGroup(Matcher::AnyOf({"Tests.A"}));
    EntityPtr e = ctx->CreateEntity();
    e->AddComponent("Tests.A");
    EntityPtr outside = std::make_shared<Entity>();
    // Shares the object of e, which has Tests.A. The matcher alone would accept this entity, so
    // only its being disabled can keep it out.
    outside->SetSceneObject(e->SceneObject());
    outside->Initialize(0, 0, nullptr);
    outside->InternalDestroy();
    // Both ways into a group are tried, with and without events.
    g->HandleEntity(outside, "Tests.A", nullptr);
    g->HandleEntitySilently(outside);
    EXPECT_EQ(g->GetEntities()->size(), 1u);
    EXPECT_EQ(Members(*g).count(outside.get()), 0u);
}

TEST_F(Groups, OneGroupPerMatcherObjectAndLateGroupsFillSilently) {
    EntityPtr e = ctx->CreateEntity();
    e->AddComponent("Tests.A");
    int created = 0;
    ctx->OnGroupCreated().Add(MakeCallback<void(IContext&, const CtxGroupChangedEvtArgs&)>(
        [&](IContext&, const CtxGroupChangedEvtArgs&) { ++created; }));
    MatcherPtr m = Matcher::AllOf({"Tests.A"});
    GroupPtr g = ctx->GetGroup(m);
    EXPECT_EQ(ctx->GetGroup(m), g);
    // Groups are looked up by matcher object, not by content. An equal matcher gets its own group,
    // which makes the count of created groups 2.
    EXPECT_NE(ctx->GetGroup(Matcher::AllOf({"Tests.A"})), g);
    EXPECT_EQ(created, 2);
    EXPECT_EQ(Members(*g), std::set<IEntity*>{e.get()});
    // The matcher's lists may change later; the group stays registered under the names it had.
    std::dynamic_pointer_cast<ICompoundMatcher>(m)->SetAllOfIndices(NameList{"Tests.B"});
    e->AddComponent("Tests.B");
    // The entity stays a member because the changed matcher now asks for Tests.B, which it has.
    e->RemoveComponent("Tests.A");
    EXPECT_EQ(Members(*g), std::set<IEntity*>{e.get()});
}

TEST_F(Groups, ArraysAndFirstMemberAreKeptUntilMembershipChanges) {
    auto g = std::static_pointer_cast<Group>(ctx->GetGroup(Matcher::AllOf({"Tests.A"})));
    EXPECT_EQ(g->GetFirstEntity(), nullptr);
    std::vector<EntityPtr> all;
    for (int i = 0; i < 6; ++i) {
        all.push_back(ctx->CreateEntity());
        all.back()->AddComponent("Tests.A");
    }
    // While the membership stays the same, each call returns the same array. A component the
    // matcher does not name, such as Tests.B below, leaves it valid.
    EntityArray a = g->GetEntities();
    EXPECT_EQ(g->GetEntities(), a);
    EntityPtr first = g->GetFirstEntity();
    all[0]->AddComponent("Tests.B");
    EXPECT_EQ(g->GetEntities(), a);
    // Members leave from the middle, the end and the front; the rest stay members.
    for (int i : {2, 5, 0}) all[i]->RemoveComponent("Tests.A");
    // The old array is still held by a, so the new one cannot happen to have the same address.
    EXPECT_NE(g->GetEntities(), a);
    EXPECT_EQ(Members(*g), (std::set<IEntity*>{all[1].get(), all[3].get(), all[4].get()}));
    EXPECT_EQ(g->Count(), 3);
    EXPECT_TRUE(Members(*g).count(g->GetFirstEntity().get()));
    // Looks up each remaining member by itself, since removals from different positions must not
    // break the group's record of the others.
    for (int i : {1, 3, 4}) EXPECT_TRUE(g->ContainsEntity(*all[i]));
    EXPECT_FALSE(g->ContainsEntity(*all[0]));
}

TEST_F(Groups, UpdateEntityRaisesRemovedAddedUpdatedForMembersOnly) {
    GroupPtr g = ctx->GetGroup(Matcher::AllOf({"Tests.A"}));
    EntityPtr member = ctx->CreateEntity(), stranger = ctx->CreateEntity();
    member->SetId("m");
    member->AddComponent("Tests.A");
    EventLog events;
    events.Attach(*g);
    int updated = 0;
    // Adds 100 if the new component is missing, so a total of 1 means one event that carried a
    // component.
    g->OnEntityUpdated().Add(MakeCallback<void(IGroup&, const GroupUpdatedEvtArgs&)>(
        [&](IGroup&, const GroupUpdatedEvtArgs& a) { updated += a.NewComponent ? 1 : 100; }));
    engine::Component* before = member->GetComponent("Tests.A");
    // Any component other than the old one will do here; the transform is at hand.
    engine::Component* after = member->SceneObject()->transform();
    g->UpdateEntity(member, "Tests.A", before, after);
    // The stranger was never a member, so this call must raise no event and must not let it in.
    g->UpdateEntity(stranger, "Tests.A", before, after);
    EXPECT_EQ(events.lines, (std::vector<std::string>{"-m Tests.A", "+m Tests.A"}));
    EXPECT_EQ(updated, 1);
    EXPECT_EQ(g->GetEntities()->size(), 1u);
}

TEST_F(Groups, DestroyedEntitiesLeaveTheirGroups) {
    GroupPtr g = ctx->GetGroup(Matcher::AllOf({"Tests.A"}));
    EventLog events;
    events.Attach(*g);
    EntityPtr e = ctx->CreateEntity();
    e->SetId("e");
    e->AddComponent("Tests.A");
    e->Destory();
    EXPECT_TRUE(g->GetEntities()->empty());
    // The entity leaves because it is destroyed, not because a component changed, so the event
    // carries an empty type name after the space.
    EXPECT_EQ(events.lines, (std::vector<std::string>{"+e Tests.A", "-e "}));
    // The test's own pointer does not count as a reference, so the entity can be reused although e
    // still points to it.
    EXPECT_EQ(ctx->ReusableCount(), 1);
}

// The same fixture under another name, so that the observer tests form a suite of their own.
struct Observers : Groups {};

TEST_F(Observers, CollectRetainAndReleaseOnClear) {
    GroupPtr g = ctx->GetGroup(Matcher::AllOf({"Tests.A"}));
    auto observer = std::static_pointer_cast<Group>(g)->CreateObserver(GroupEventType::OnEntityAdded);
    EntityPtr named = ctx->CreateEntity(), twin = ctx->CreateEntity(), anon1 = ctx->CreateEntity(),
              anon2 = ctx->CreateEntity();
    // Both get the same Id on purpose: the observer takes the first and passes over the second.
    named->SetId("n");
    twin->SetId("n");
    for (const EntityPtr& e : {named, twin, anon1, anon2}) e->AddComponent("Tests.A");
    // One per Id, and every entity without an Id.
    EXPECT_EQ(observer->CollectedCount(), 3);
    EXPECT_EQ(named->RefCount(), 3);  // context, group, observer
    // Context and group only. An entity that was not collected must not be retained either, or
    // clearing would never give that reference back.
    EXPECT_EQ(twin->RefCount(), 2);
    EXPECT_EQ(anon2->RefCount(), 3);

    observer->ClearCollecetedEntities();
    EXPECT_EQ(observer->CollectedCount(), 0);
    EXPECT_EQ(named->RefCount(), 2);
    EXPECT_EQ(anon1->RefCount(), 2);
}

TEST_F(Observers, RemovedEventsDropAndDestroyedEntitiesWaitForTheObserver) {
    GroupPtr g = ctx->GetGroup(Matcher::AllOf({"Tests.A"}));
    auto added = std::make_shared<GroupObserver>(std::vector<GroupPtr>{g},
                                                 std::vector<GroupEventType>{GroupEventType::OnEntityAdded});
    EntityPtr e = ctx->CreateEntity();
    e->AddComponent("Tests.A");
    // The observer listens only for additions, so it does not drop the entity when the group does.
    // Its reference keeps the entity out of reuse until the observer is deactivated.
    e->Destory();
    EXPECT_EQ(ctx->RetainedCount(), 1);  // still collected
    EXPECT_EQ(ctx->ReusableCount(), 0);
    added->Deactivate();  // lets go of what it collected
    EXPECT_EQ(ctx->RetainedCount(), 0);
    EXPECT_EQ(ctx->ReusableCount(), 1);

    // An observer of both events drops an entity when it leaves.
    auto both = std::make_shared<GroupObserver>(
        std::vector<GroupPtr>{g, g},
        std::vector<GroupEventType>{GroupEventType::OnEntityAdded, GroupEventType::OnEntityRemoved});
    EntityPtr f = ctx->CreateEntity();
    f->AddComponent("Tests.A");
    EXPECT_EQ(both->CollectedCount(), 1);
    f->RemoveComponent("Tests.A");
    EXPECT_EQ(both->CollectedCount(), 0);
    EXPECT_EQ(f->RefCount(), 1);
    both.reset();  // detaches itself
    f->AddComponent("Tests.A");
    // Context and group. An observer that was still attached would make this 3.
    EXPECT_EQ(f->RefCount(), 2);
}

TEST_F(Observers, UnpairedListsAndOtherEventTypesAreReported) {
    GroupPtr first = ctx->GetGroup(Matcher::AllOf({"Tests.A"}));
    GroupPtr second = ctx->GetGroup(Matcher::AllOf({"Tests.B"}));
    // The second group has no event type to go with it. The mismatch is logged, and the complete
    // pair still works.
    auto observer = std::make_shared<GroupObserver>(
        std::vector<GroupPtr>{first, second}, std::vector<GroupEventType>{GroupEventType::OnEntityAdded});
    EXPECT_EQ(log.messages(engine::LogLevel::Error),
              std::vector<std::string>{"Unbalanced count with groups (2) and event types (1)"});
    EntityPtr e = ctx->CreateEntity();
    e->AddComponent("Tests.B");
    EXPECT_EQ(observer->CollectedCount(), 0);  // only the first group is observed
    e->AddComponent("Tests.A");
    EXPECT_EQ(observer->CollectedCount(), 1);

    // None matches no event to listen for, so it gives a warning, not an error.
    auto none = std::make_shared<GroupObserver>(std::vector<GroupPtr>{first},
                                                std::vector<GroupEventType>{GroupEventType::None});
    EXPECT_EQ(log.messages(engine::LogLevel::Warning),
              std::vector<std::string>{"group eventType not pair logic, eventType:None"});
}

TEST_F(Groups, CollisionPairsTestEveryPairInOrder) {
    struct Recorder : ICollisionHandler {
        std::vector<std::string> hits;
        bool CollisionExists(const EntityPtr& a, const EntityPtr& b) override {
            // Turns down the pair a2 and b1 only, so that the filter's effect can be seen.
            return a->Id() != "a2" || b->Id() != "b1";
        }
        void HandleCollision(const EntityPtr& a, const EntityPtr& b) override {
            hits.push_back(a->Id() + b->Id());
        }
    };
    GroupPtr ga = ctx->GetGroup(Matcher::AllOf({"Tests.A"})), gb = ctx->GetGroup(Matcher::AllOf({"Tests.B"}));
    for (const char* id : {"a1", "a2"}) {
        EntityPtr e = ctx->CreateEntity();
        e->SetId(id);
        e->AddComponent("Tests.A");
    }
    EntityPtr b = ctx->CreateEntity();
    b->SetId("b1");
    b->AddComponent("Tests.B");
    auto recorder = std::make_shared<Recorder>();
    CollisionPair pair(ga, gb, recorder);
    // The pairs tried are a1 with b1 and a2 with b1. The recorder refuses the second, so only the
    // first gets to HandleCollision.
    pair.CheckCollisions();
    std::sort(recorder->hits.begin(), recorder->hits.end());
    EXPECT_EQ(recorder->hits, std::vector<std::string>{"a1b1"});
}

}  // namespace
