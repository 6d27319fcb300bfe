/*
 * Checks the two containers that hold an object's variables and methods by id, from declaring and
 * removing entries to sharing them between containers with Combine. Writes to a variable and calls
 * to a method run handlers that may change the container under way, so several tests do exactly
 * that. The fixtures name their container "Box", which becomes the prefix of its storage keys, and
 * they capture the log, because a duplicate or missing id is often reported there instead of
 * thrown. Lookups through a TextId get a test of their own, since it carries a remembered position
 * from one lookup to the next.
 */
#include <gtest/gtest.h>

#include "ecs/method_container.h"
#include "ecs/variable_container.h"
#include "ecs_test_support.h"
#include "support/test_world.h"

using namespace GameMain::ECS;

namespace {

struct VariableContainers : ::testing::Test {
    VariableContainerPtr box = std::make_shared<VariableContainer>("Box");
    qbtest::LogCapture log;
};

TEST_F(VariableContainers, DeclareKeepsTheFirstAndModifyCreatesQuietly) {
    VariablePtr first = box->DeclareVariable("hp", 10);
    // A second declaration hands back the existing variable, keeps the value 10 and leaves a
    // warning, so callers cannot reset a variable by declaring it again.
    EXPECT_EQ(box->DeclareVariable("hp", 20), first);
    EXPECT_EQ(first->GetValue(), Value(10));
    EXPECT_EQ(log.messages(engine::LogLevel::Warning),
              std::vector<std::string>{"[ECS]vId:hp is already exist:"});

    EXPECT_EQ(box->ModifyVariable("mp", 3), nullptr);  // created, yields nothing
    ASSERT_TRUE(box->IsHasVariable("mp"));
    EXPECT_EQ(box->GetVariableValue("mp"), Value(3));
    // Now that the id exists, the variable itself is returned. A null result from ModifyVariable
    // therefore does not mean that the write failed.
    EXPECT_EQ(box->ModifyVariable("mp", 4), box->GetVariable("mp"));
    EXPECT_EQ(box->GetVariableValue("mp"), Value(4));
    EXPECT_EQ(box->GetVariable("none"), nullptr);
    EXPECT_EQ(box->GetVariableValue("none"), Value());
}

TEST_F(VariableContainers, ValueReadsAndTypedAccess) {
    box->DeclareVariable("n", 5);
    // A variable that exists but holds an empty Value gives way to the caller's default, just like
    // one that was never declared.
    box->DeclareVariable("blank", Value());
    EXPECT_EQ(box->GetValue("n", 1), Value(5));
    EXPECT_EQ(box->GetValue("blank", 1), Value(1));
    EXPECT_EQ(box->GetValue("none", "d"), Value("d"));
    EXPECT_EQ(box->GetValueT<int32_t>("n", 0), 5);
    EXPECT_EQ(box->GetValueT<std::string>("blank", "d"), "d");
    // Typed reads want the exact stored type. The 5 is an int32_t, and neither float nor int64_t
    // is converted to, however harmless the widening.
    EXPECT_THROW(box->GetValueT<float>("n", 0.0f), CastError);
    EXPECT_THROW(box->GetValueT<int64_t>("n", 0), CastError);

    box->SetValueT("n", 6);
    EXPECT_EQ(box->GetValue("n", 0), Value(6));
    // Unlike ModifyVariable, SetValueT does not create a missing variable; it logs an error and
    // drops the value.
    box->SetValueT("hp", 1);
    EXPECT_FALSE(box->IsHasVariable("hp"));
    EXPECT_EQ(log.messages(engine::LogLevel::Error), std::vector<std::string>{"[ECS]vId:hp is not declared"});
}

TEST_F(VariableContainers, RemoveDropsListenersAndTheStoredEntry) {
    // The store is not handed to the container: creating it is enough for it to record what the
    // container reads, writes and deletes.
    ecstest::RecordingStore store;
    VariablePtr v = box->DeclareVariable("hp", 1);
    int calls = 0;
    box->Bind("hp", MakeListener([&](std::string_view, const Value&, const Value&) { ++calls; }));
    // Binding to an id that does not exist must be harmless and must not declare it.
    box->Bind("none", MakeListener([&](std::string_view, const Value&, const Value&) { ++calls; }));
    EXPECT_EQ(box->RemoveVariable("hp"), v);
    EXPECT_EQ(box->RemoveVariable("hp"), nullptr);
    EXPECT_FALSE(box->IsHasVariable("hp"));
    // The stored entry goes under "Box.hp" even though Storage was not called on the variable.
    // There is one delete, as the second removal found nothing.
    EXPECT_EQ(store.deletes, std::vector<std::string>{"Box.hp"});
    // The caller's pointer keeps the variable alive and writable after removal, but the listener
    // bound through the container must be gone.
    v->SetValue(2);
    EXPECT_EQ(calls, 0);
}

TEST_F(VariableContainers, CombineSharesTheOthersVariablesAndKeepsItsOwn) {
    auto other = std::make_shared<VariableContainer>("Other");
    VariablePtr mine = box->DeclareVariable("shared", "mine");
    other->DeclareVariable("shared", "theirs");
    VariablePtr theirs = other->DeclareVariable("only", 1);

    // On a clash the receiving container's variable wins, and ids it lacks are filled with the
    // other's own objects, not copies. The owner does not change, and a write through either
    // container is seen in both.
    EXPECT_EQ(box->Combine(other), box);
    EXPECT_EQ(box->GetVariable("shared"), mine);
    EXPECT_EQ(box->GetVariable("only"), theirs);
    EXPECT_EQ(theirs->Owner(), other);
    box->ModifyVariable("only", 2);
    EXPECT_EQ(other->GetVariableValue("only"), Value(2));
    EXPECT_EQ(box->Combine(nullptr), nullptr);
}

// A listener that removes the variable it listens to must not leave the setter holding a dead entry.
TEST_F(VariableContainers, ModifySurvivesAListenerThatRemovesTheVariable) {
    box->DeclareVariable("hp", 1);
    // The removal happens inside the notification that ModifyVariable itself sets off, so the
    // entry it looked up is gone when the listener returns. The expected result is then null, as
    // the id no longer exists.
    box->Bind("hp", MakeListener(
                        [&](std::string_view id, const Value&, const Value&) { box->RemoveVariable(id); }));
    EXPECT_EQ(box->ModifyVariable("hp", 2), nullptr);
    EXPECT_FALSE(box->IsHasVariable("hp"));
}

TEST_F(VariableContainers, WriteAllReadOnlyStored) {
    ecstest::RecordingStore store;
    box->DeclareVariable("a", 1);
    box->DeclareVariable("b", 2)->Storage();
    // Both ids have stored entries, so "a" keeping its 1 shows that reading skips variables
    // without Storage, not that an entry was lacking. Writing does not skip them and covers both.
    store.stored = {{"Box.a", 10}, {"Box.b", 20}};
    auto* storage = dynamic_cast<IStorage*>(box.get());
    storage->ReadFromLocalStorage();
    EXPECT_EQ(box->GetVariableValue("a"), Value(1));
    EXPECT_EQ(box->GetVariableValue("b"), Value(20));
    storage->WriteToLocalStorage();
    EXPECT_EQ(store.writes.size(), 2u);
}

struct Methods : ::testing::Test {
    MethodContainerPtr box = std::make_shared<MethodContainer>("Box");
    qbtest::LogCapture log;
    std::vector<std::string> calls;
    // The name and the result are copied into the handler, but the calls go to the fixture's own
    // list, so a handler must not run after the fixture is gone. Only the first argument is noted:
    // a handler "a" called with 7 records "a:7".
    MethodHandler Recorder(std::string name, Value result = Value()) {
        return MakeHandler([this, name, result](const ValueList& args) {
            calls.push_back(name + (args.empty() ? "" : ":" + args[0].ToString()));
            return result;
        });
    }
};

TEST_F(Methods, CallRunsEveryHandlerAndYieldsTheLastResult) {
    box->DeclareMethod("hit", Recorder("a", 1));
    box->AttachMethod("hit", Recorder("b", "second"));
    // Both handlers get the same arguments, in the order they were attached, and the result of "a"
    // is discarded.
    EXPECT_EQ(box->Call("hit", {7}), Value("second"));
    EXPECT_EQ(calls, (std::vector<std::string>{"a:7", "b:7"}));
    EXPECT_EQ(box->Call("none", {}), Value());
    EXPECT_EQ(box->CallT<std::string>("hit", {}), "second");
    EXPECT_THROW(box->CallT<int32_t>("hit", {}), CastError);

    box->DeclareMethod("quiet", Recorder("q"));
    // An empty result becomes the default of the requested type, here 0, whereas a text where an
    // int32_t is asked for throws CastError.
    EXPECT_EQ(box->CallT<int32_t>("quiet", {}), 0);
    EXPECT_EQ(box->CallT<Value>("quiet", {}), Value());
}

TEST_F(Methods, AttachMovesAHandlerToTheEndOnce) {
    MethodHandler a = Recorder("a"), b = Recorder("b");
    box->DeclareMethod("m", a);
    box->AttachMethod("m", b);
    // The handler is already first in the list, so attaching it again turns a, b into b, a.
    // Appending without taking out the old place would run it twice and make the size 3.
    box->AttachMethod("m", a);
    box->Call("m", {});
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(box->GetMethod("m")->Handler().size(), 2u);
    // Attaching to a missing id declares it without the duplicate error.
    box->AttachMethod("n", a);
    EXPECT_NE(box->GetMethod("n"), nullptr);
    EXPECT_TRUE(log.messages(engine::LogLevel::Error).empty());
}

TEST_F(Methods, DeclareTwiceKeepsTheFirstAndUndeclareClearsIt) {
    const MethodPtr& m = box->DeclareMethod("m", Recorder("a"));
    // A pointer of its own keeps the method alive, so its handler list can still be examined after
    // UndeclareMethod has dropped the container's entry.
    MethodPtr kept = m;
    EXPECT_EQ(box->DeclareMethod("m", Recorder("b")), kept);
    EXPECT_EQ(log.messages(engine::LogLevel::Error),
              std::vector<std::string>{"[ECS]method is already exist, mId=m"});
    // With a null handler the whole method goes. Its list is emptied too, so whoever still holds
    // the method cannot run old handlers through it.
    box->UndeclareMethod("m", nullptr);
    EXPECT_EQ(box->GetMethod("m"), nullptr);
    EXPECT_TRUE(kept->Handler().empty());
    box->UndeclareMethod("m", nullptr);  // absent: nothing
}

// Handlers added or removed by a handler take effect from the next call; a null handler never runs.
TEST_F(Methods, ACallWalksTheHandlersItStartedWith) {
    MethodHandler late = Recorder("late");
    MethodHandler second = Recorder("second");
    // The first handler appends "late" and then replaces the whole list with it, all during the
    // call. "second" must still run and "late" must not, so Call may not walk the live list. The
    // next call sees the replacement only.
    box->DeclareMethod("m", MakeHandler([&](const ValueList&) {
                           calls.push_back("first");
                           box->AttachMethod("m", late);
                           box->GetMethod("m")->SetHandler({late});
                           return Value();
                       }));
    box->AttachMethod("m", second);
    box->Call("m", {});
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    box->Call("m", {});
    EXPECT_EQ(calls, std::vector<std::string>{"late"});

    // The method is declared all the same, but with an empty handler list, so calling it yields an
    // empty value.
    box->DeclareMethod("empty", nullptr);
    EXPECT_TRUE(box->GetMethod("empty")->Handler().empty());
    EXPECT_EQ(box->Call("empty", {}), Value());
}

TEST_F(Methods, HandlerFailuresReachTheCaller) {
    // The exception ends the call at once: it is not swallowed, and the handler after it does not
    // run.
    box->DeclareMethod("m", MakeHandler([](const ValueList&) -> Value { throw std::runtime_error("bad"); }));
    box->AttachMethod("m", Recorder("after"));
    EXPECT_THROW(box->Call("m", {}), std::runtime_error);
    EXPECT_TRUE(calls.empty());
}

// A TextId remembers where it was found; it must still find what the map holds now, whatever was
// declared, undeclared or moved since, and in whichever map it is used.
TEST_F(Methods, ATextIdFindsWhatTheMapHoldsNow) {
    const TextId hit("hit");
    auto other = std::make_shared<MethodContainer>("Other");
    box->DeclareMethod("hit", Recorder("a"));
    other->DeclareMethod("hit", Recorder("theirs"));
    EXPECT_EQ(box->FindMethod(hit), box->GetMethod("hit"));
    // The same TextId alternates between two maps, so the place remembered from one is offered to
    // the other and must be checked before use.
    box->Call(hit, {1});
    other->Call(hit, {2});
    box->Call(hit, {3});
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "theirs:2", "a:3"}));

    calls.clear();
    box->UndeclareMethod("hit", nullptr);
    EXPECT_EQ(box->FindMethod(hit), nullptr);
    EXPECT_EQ(box->Call(hit, {}), Value());
    box->DeclareMethod("hit", Recorder("b"));
    // Forty more entries force the table to move its contents, which makes the remembered place of
    // "hit" stale without touching the entry itself.
    for (int i = 0; i < 40; ++i)
        box->DeclareMethod("m" + std::to_string(i), Recorder("m"));  // the table grows
    box->Call(hit, {4});
    box->UndeclareMethod("m3", nullptr);  // another entry goes: entries of its probe run may move up
    box->Call(hit, {5});
    EXPECT_EQ(calls, (std::vector<std::string>{"b:4", "b:5"}));

    StringMap<int> numbers;
    numbers.emplace("hit", 1);
    EXPECT_EQ(*numbers.lookup(hit), 1);
    // A map whose contents were moved away or cleared must answer null, even though the id
    // remembers a place where it was found before.
    StringMap<int> moved = std::move(numbers);
    EXPECT_EQ(numbers.lookup(hit), nullptr);
    EXPECT_EQ(*moved.lookup(hit), 1);
    moved.clear();
    EXPECT_EQ(moved.lookup(hit), nullptr);
}

TEST_F(Methods, CombineSharesMethodObjects) {
    auto other = std::make_shared<MethodContainer>("Other");
    other->DeclareMethod("m", Recorder("theirs"));
    other->DeclareMethod("n", Recorder("n"));
    box->DeclareMethod("m", Recorder("mine"));
    EXPECT_EQ(box->Combine(other), box);
    EXPECT_EQ(box->GetMethod("n"), other->GetMethod("n"));
    // Handlers of the same id are not merged: only the box's own runs, and "theirs" stays with the
    // other container.
    box->Call("m", {});
    EXPECT_EQ(calls, std::vector<std::string>{"mine"});
    // The owner and the id are reached here through the concrete Method, and both must still be
    // the original container's.
    auto* method = dynamic_cast<Method*>(box->GetMethod("n").get());
    EXPECT_EQ(method->Owner(), other);
    EXPECT_EQ(method->MId(), "n");
    EXPECT_EQ(box->Combine(nullptr), nullptr);
}

}  // namespace
