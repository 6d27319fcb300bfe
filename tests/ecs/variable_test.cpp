/*
 * Checks variables held in containers: how writes reach listeners, how typed access and arithmetic
 * treat values of another kind, and how values pass to and from a store. A variable records a kind
 * when it is declared, and later setters, operators and storage calls compare against or convert
 * to that kind, not the kind of the value now held. Tables of cases declare a fresh variable for
 * each row, because a kind left by one row would change the next. Storage hooks are shared by the
 * whole process, so whatever a test adds it must also remove.
 */
#include <gtest/gtest.h>

#include <limits>

#include "ecs/variable_container.h"
#include "ecs_test_support.h"
#include "support/test_world.h"

using namespace GameMain::ECS;

namespace {

// The container's name is also the first part of a storage key, as in "Box.coins". The aliases
// below reuse this fixture under other suite names.
struct Fixture : ::testing::Test {
    VariableContainerPtr box = std::make_shared<VariableContainer>("Box");
    qbtest::LogCapture log;
};

using VariableListeners = Fixture;

TEST_F(VariableListeners, EveryWriteNotifiesEvenWhenTheValueIsUnchanged) {
    const VariablePtr& v = box->DeclareVariable("hp", 5);
    std::vector<std::string> seen;
    v->Bind(MakeListener([&](std::string_view id, const Value& o, const Value& n) {
        seen.push_back(std::string(id) + ":" + o.ToString() + "->" + n.ToString());
    }));
    // A listener gets the id, the old value and the new one. Writing 5 over 5 still calls it, so a
    // listener that cares only about changes must compare the two itself.
    v->SetValue(5);
    v->SetValue(7);
    EXPECT_EQ(seen, (std::vector<std::string>{"hp:5->5", "hp:5->7"}));
}

// The list is read once per notification: changes made by a listener apply from the next write.
TEST_F(VariableListeners, NotificationWalksASnapshotAndSurvivesAFailingListener) {
    const VariablePtr& v = box->DeclareVariable("hp", 1);
    std::vector<std::string> calls;
    // `late` and `third` are made before the first listener because its lambda captures them by
    // reference.
    auto late = MakeListener([&](std::string_view, const Value&, const Value&) { calls.push_back("late"); });
    auto third =
        MakeListener([&](std::string_view, const Value&, const Value&) { calls.push_back("third"); });
    v->Bind(MakeListener([&](std::string_view, const Value&, const Value&) {
        calls.push_back("first");
        v->Bind(late);
        v->Unbind(third);
    }));
    v->Bind(MakeListener(
        [](std::string_view, const Value&, const Value&) { throw std::runtime_error("listener broke"); }));
    v->Bind(third);

    // The first listener binds `late` and unbinds `third` during this write. The list was fixed
    // when the write began, so `third` is still called and `late` is not. The second listener's
    // exception is caught and logged, and does not keep `third` from its turn.
    v->SetValue(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(log.messages(engine::LogLevel::Exception), (std::vector<std::string>{"[ECS]listener broke"}));
    calls.clear();
    // The first listener is still bound and would bind `late` again on the next write, so the list
    // is emptied and `late` alone put back.
    v->UnbindAll();
    v->Bind(late);
    v->SetValue(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

TEST_F(VariableListeners, UnbindMatchesByIdentityAndTakesOneOccurrence) {
    const VariablePtr& v = box->DeclareVariable("hp", 1);
    int calls = 0;
    auto l = MakeListener([&](std::string_view, const Value&, const Value&) { ++calls; });
    // Bound twice and unbound once leaves one binding, so the next write counts 1 and not 2 or 0.
    v->Bind(l);
    v->Bind(l);
    v->Unbind(l);
    // Another listener object with no identity key is another listener.
    v->Unbind(MakeListener([](std::string_view, const Value&, const Value&) {}));
    v->SetValue(2);
    EXPECT_EQ(calls, 1);
    // Two wrappers of one script function carry the same identity key and count as one listener.
    v->Bind(MakeListener([&](std::string_view, const Value&, const Value&) { calls += 10; }, 0x1234));
    // The two objects differ but share a key, so this removes the one bound above. If it did not,
    // the next write would bring calls to 1 + 1 + 10 = 12 instead of 2.
    v->Unbind(MakeListener([](std::string_view, const Value&, const Value&) {}, 0x1234));
    v->SetValue(3);
    EXPECT_EQ(calls, 2);
    // Reset drops the listeners and leaves the variable usable: the write of 4 is stored, and
    // calls stays at 2.
    v->Reset();
    v->SetValue(4);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(v->GetValue(), Value(4));
}

using TypedAccess = Fixture;

TEST_F(TypedAccess, SettersLogAKindMismatchAndStoreAnyway) {
    // One typed setter call on a variable declared with `initial`, the value it should hold
    // afterwards, and the error line expected.
    struct Case {
        Value initial;
        std::function<void(IVariable&)> set;
        Value stored;
        std::string error;  // empty: no line
    };
    // A mismatch is reported but not refused. SetFloat(2.5f) on an Int32 variable logs its line,
    // and the variable then holds the float 2.5.
    const Case cases[] = {
        {int32_t{1}, [](IVariable& v) { v.SetInt(4); }, int32_t{4}, ""},
        {int32_t{1}, [](IVariable& v) { v.SetFloat(2.5f); }, 2.5f,
         "[ECS]SetFloat Wrong:Local Type=Int32, Value Type=Single Id=x"},
        {2.5f, [](IVariable& v) { v.SetDouble(1.0); }, 1.0,
         "[ECS]SetDouble Wrong:Local Type=Single, Value Type=Double Id=x"},
        {"a", [](IVariable& v) { v.SetLong(9); }, int64_t{9},
         "[ECS]SetLong Wrong:Local Type=String, Value Type=Int64 Id=x"},
        {int64_t{1}, [](IVariable& v) { v.SetBool(true); }, true,
         "[ECS]SetBool Wrong:Local Type=Int64, Value Type=Boolean Id=x"},
        {true, [](IVariable& v) { v.SetString("s"); }, "s",
         "[ECS]SetString Wrong:Local Type=Boolean, Value Type=String Id=x"},
        {true, [](IVariable& v) { v.SetInt(3); }, int32_t{3},
         "[ECS]SetInt Wrong:Local Type=Boolean, Value Type=Int32 Id=x"},
        {int32_t{1}, [](IVariable& v) { v.SetObject("s"); }, "s",
         "[ECS]SetObject Wrong:Local Type=Int32, Value Type=String Id=x"},
        // The object setter checks only a non-empty value; a variable created empty takes any kind.
        {int32_t{1}, [](IVariable& v) { v.SetObject(Value()); }, Value(), ""},
        {Value(), [](IVariable& v) { v.SetFloat(1.5f); }, 1.5f, ""},
    };
    for (const Case& c : cases) {
        // A fresh container makes each row's `initial` set the recorded kind anew.
        auto local = std::make_shared<VariableContainer>("T");
        VariablePtr v = local->DeclareVariable("x", c.initial);
        log.Clear();
        c.set(*v);
        EXPECT_EQ(v->GetValue(), c.stored) << c.stored.ToString();
        auto errors = log.messages(engine::LogLevel::Error);
        if (c.error.empty()) {
            EXPECT_TRUE(errors.empty()) << c.stored.ToString();
        } else {
            EXPECT_EQ(errors, std::vector<std::string>{c.error});
        }
    }
}

TEST(VariableGetters, ReadTheTextOfTheValueAsTheKindAsked) {
    auto box = std::make_shared<VariableContainer>("T");
    // Writes the value to one variable, creating it the first time, and hands it back, so each
    // line below tests a single conversion.
    auto make = [&](const Value& v) {
        box->ModifyVariable("x", v);
        return box->GetVariable("x");
    };
    EXPECT_EQ(make("12")->Int(), 12);
    // The float's text is "3", which reads as an integer. The text of 2.5 does not, and so it is
    // among the unreadable ones below.
    EXPECT_EQ(make(3.0f)->Int(), 3);
    EXPECT_EQ(make(int32_t{-5})->Long(), -5);
    EXPECT_EQ(make(0.1f)->Double(), 0.1);  // the float's text, not its binary value
    // A number too large for a float becomes infinity without an exception, unlike an integer out
    // of range.
    EXPECT_EQ(make(1e300)->Float(), std::numeric_limits<float>::infinity());
    // Spaces around the word and its case are ignored. Digits are not accepted: the number 1
    // throws when asked for as a Bool.
    EXPECT_TRUE(make(" TRUE ")->Bool());
    EXPECT_FALSE(make("false")->Bool());
    EXPECT_EQ(make(int64_t{7})->String(), "7");
    // An empty value reads as the zero, false or empty text of the kind asked for, and does not
    // throw.
    EXPECT_EQ(make(Value())->Int(), 0);
    EXPECT_FALSE(make(Value())->Bool());
    EXPECT_EQ(make(Value())->String(), "");
    EXPECT_EQ(make(2.5f)->Object(), Value(2.5f));

    // A fraction, a word, a double sign and a number above the int32 limit of 2147483647 all end
    // in the same exception.
    const Value unreadable[] = {2.5, "abc", "+-1", "5000000000"};
    for (const Value& v : unreadable) EXPECT_THROW(make(v)->Int(), FormatError) << v.ToString();
    EXPECT_THROW(make(int32_t{1})->Bool(), FormatError);
    // Out of range and then more text is not a number either (it once read as infinity or zero).
    for (const char* text : {"1.5.2", "1e999x", "-1e-999 5"}) {
        EXPECT_THROW(make(text)->Double(), FormatError) << text;
        EXPECT_THROW(make(text)->Float(), FormatError) << text;
    }
}

using Arithmetic = Fixture;

TEST_F(Arithmetic, OperatorsByRecordedKind) {
    using Op = VariablePtr (IVariable::*)(const Value&);
    struct Case {
        Value initial;
        Op op;
        Value operand;
        Value result;
    };
    // Overflow, division by zero and minimum / -1 are undefined for plain signed integers in C++,
    // so the operators must handle them explicitly to give the results below.
    const int32_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
    // Integer division drops the fraction towards zero, so -7 / 2 is -3. Dividing by integer zero
    // gives 0, and overflow wraps from one limit to the other. Floats follow IEEE rules, where 1 /
    // 0 is infinity. For strings, Add joins the texts.
    const Case cases[] = {
        {int32_t{7}, &IVariable::Divide, int32_t{2}, int32_t{3}},
        {int32_t{-7}, &IVariable::Divide, int32_t{2}, int32_t{-3}},
        {int32_t{7}, &IVariable::Divide, int32_t{0}, int32_t{0}},
        {kMin, &IVariable::Divide, int32_t{-1}, kMin},
        {kMax, &IVariable::Add, int32_t{1}, kMin},
        {kMin, &IVariable::Subtract, int32_t{1}, kMax},
        {int32_t{6}, &IVariable::Multiply, int32_t{7}, int32_t{42}},
        {1.5f, &IVariable::Multiply, 2.0f, 3.0f},
        {1.0f, &IVariable::Divide, 0.0f, std::numeric_limits<float>::infinity()},
        {1.0, &IVariable::Subtract, 0.25, 0.75},
        {"ab", &IVariable::Add, "c", "abc"},
    };
    for (const Case& c : cases) {
        auto local = std::make_shared<VariableContainer>("T");
        VariablePtr v = local->DeclareVariable("x", c.initial);
        int notified = 0;
        v->Bind(MakeListener([&](std::string_view, const Value&, const Value&) { ++notified; }));
        // Each operator returns the variable itself, so calls can be chained.
        EXPECT_EQ(((*v).*c.op)(c.operand), v);
        EXPECT_EQ(v->GetValue(), c.result) << c.initial.ToString() << " " << c.operand.ToString();
        // There is one notification for each operation, even where minimum / -1 leaves the value
        // as it was.
        EXPECT_EQ(notified, 1);
    }
    EXPECT_TRUE(log.messages(engine::LogLevel::Error).empty());
}

// A refused operation is an error line and leaves the value and the listeners alone.
TEST_F(Arithmetic, RefusedOperationsLogAndKeepTheValue) {
    struct Case {
        Value initial;
        std::function<void(IVariable&)> op;
        std::string error;
    };
    // There are two grounds for refusal. The operand's kind may differ from the recorded one, as
    // with a float added to an Int32; or the kinds agree but the kind has no such operator, as
    // with Add on Int64.
    const Case cases[] = {
        {int32_t{1}, [](IVariable& v) { v.Add(1.5f); },
         "[ECS]FuncName=Add Wrong:Local Type=Int32, Value Type=Single"},
        {"ab", [](IVariable& v) { v.Subtract("b"); },
         "[ECS]FuncName=Subtract Wrong:Value Type's Opterator not exist. LocalType=String, ValueType=String"},
        {int64_t{1}, [](IVariable& v) { v.Add(int64_t{1}); },
         "[ECS]FuncName=Add Wrong:Value Type's Opterator not exist. LocalType=Int64, ValueType=Int64"},
        {true, [](IVariable& v) { v.Divide(true); },
         "[ECS]FuncName=Divide Wrong:Value Type's Opterator not exist. LocalType=Boolean, ValueType=Boolean"},
    };
    for (const Case& c : cases) {
        auto local = std::make_shared<VariableContainer>("T");
        VariablePtr v = local->DeclareVariable("x", c.initial);
        int notified = 0;
        v->Bind(MakeListener([&](std::string_view, const Value&, const Value&) { ++notified; }));
        // Cleared after the declaration, so that only lines from the operation itself are
        // compared.
        log.Clear();
        c.op(*v);
        EXPECT_EQ(v->GetValue(), c.initial);
        EXPECT_EQ(notified, 0);
        EXPECT_EQ(log.messages(engine::LogLevel::Error), std::vector<std::string>{c.error});
    }
    // An untyped write can leave a value of another kind than the recorded one; arithmetic refuses it.
    VariablePtr v = box->DeclareVariable("n", int32_t{1});
    // SetValue does not check kinds, so the variable is still recorded as Int32 while it holds
    // text. The operand below matches the recorded kind, and it is the stored value that makes Add
    // refuse.
    v->SetValue("text");
    v->Add(int32_t{1});
    EXPECT_EQ(v->GetValue(), Value("text"));
}

// The store notes each write in `writes` and answers reads from `stored`, so a test can look at
// both directions.
struct VariableStorage : Fixture {
    ecstest::RecordingStore store;
};

TEST_F(VariableStorage, WritesThroughOnValueWritesButNotOnSilentOnes) {
    VariablePtr v = box->DeclareVariable("coins", int32_t{1});
    // Storage is off until Storage() is called, so this write stays in memory.
    v->SetValue(2);
    EXPECT_TRUE(store.writes.empty());
    EXPECT_EQ(v->Storage(), v);
    v->SetValue(3);
    // The silent write changes the value but not the store. The Add that follows starts from 4 and
    // stores 14, so the store goes from 3 straight to 14.
    v->SetValueSliently(4);
    v->Add(int32_t{10});
    v->SetValue("oops");  // the recorded kind names the data, whatever is stored
    ASSERT_EQ(store.writes.size(), 3u);
    EXPECT_EQ(store.writes[0].key, "Box.coins");
    EXPECT_EQ(store.writes[0].dataType, "Int32");
    EXPECT_EQ(store.writes[0].value, Value(3));
    EXPECT_EQ(store.writes[1].value, Value(14));
    EXPECT_EQ(store.writes[2].dataType, "Int32");
    // This turns automatic writing off again, so the value 5 does not reach the store when it is
    // set.
    v->Nonstorage();
    v->SetValue(5);
    EXPECT_EQ(store.writes.size(), 3u);
    // An explicit write does not look at IsStorage.
    v->WriteToLocalStorage();
    EXPECT_EQ(store.writes.size(), 4u);
}

TEST_F(VariableStorage, ReadParsesTheStoredTextAsTheRecordedKind) {
    struct Case {
        Value initial;
        Value stored;  // empty: the store has nothing
        Value result;
    };
    // The stored value is read through its text as the recorded kind: the float 2.5 becomes a
    // double, and the number 5 becomes "5" for a string variable. A variable created empty has no
    // kind to convert to and takes the value as it is. With nothing stored, the current value
    // stays.
    const Case cases[] = {
        {int32_t{0}, "42", int32_t{42}},
        {0.0f, "0.1", 0.1f},
        {0.0, Value(2.5f), 2.5},
        {int64_t{0}, "-9000000000", int64_t{-9000000000}},
        {false, "True", true},
        {"", int32_t{5}, "5"},
        {int32_t{8}, Value(), int32_t{8}},
        {Value(), "raw", "raw"},
        // Damaged store: the error line and the current value stay.
        {int32_t{8}, "eight", int32_t{8}},
    };
    for (const Case& c : cases) {
        auto local = std::make_shared<VariableContainer>("M");
        VariablePtr v = local->DeclareVariable("k", c.initial);
        // The key is the container's name, a dot and the variable's id. The whole map is replaced,
        // so one row does not see the entry of another.
        store.stored = {{"M.k", c.stored}};
        int notified = 0;
        v->Bind(MakeListener([&](std::string_view, const Value&, const Value&) { ++notified; }));
        // The same read is tried twice, first with storage off and then with it on, so the flag
        // alone decides whether the value changes.
        v->ReadFromLocalStorage();
        EXPECT_EQ(v->GetValue(), c.initial) << "storage off: nothing is read";
        v->Storage()->ReadFromLocalStorage();
        EXPECT_EQ(v->GetValue(), c.result) << c.stored.ToString();
        // Reading back is silent: listeners are not called even when the value changed.
        EXPECT_EQ(notified, 0);
    }
    EXPECT_TRUE(store.writes.empty());
    // The log is not cleared between rows, so one line for the whole table means that only "eight"
    // was reported.
    EXPECT_EQ(log.messages(engine::LogLevel::Error).size(), 1u);
}

TEST(StorageAdapter, HooksRunInOrderAndTheLastReadWins) {
    qbtest::LogCapture log;
    // With no hooks added, a read gives an empty value, and writes and deletes do nothing and log
    // nothing.
    EXPECT_EQ(StorageAdapter::ReadObject("any"), Value());
    StorageAdapter::WriteObject("any", "Int32", 1);
    StorageAdapter::DeleteObject("any");
    EXPECT_TRUE(log.messages().empty());

    auto first = MakeCallback<Value(std::string_view)>([](std::string_view) { return Value("first"); });
    auto second =
        MakeCallback<Value(std::string_view)>([](std::string_view k) { return Value(std::string(k)); });
    // Both hooks run for a read and the later result replaces the earlier one, so the key comes
    // back. Once `second` is removed, `first` answers.
    StorageAdapter::AddReadObjectHandler(first);
    StorageAdapter::AddReadObjectHandler(second);
    EXPECT_EQ(StorageAdapter::ReadObject("key"), Value("key"));
    StorageAdapter::RemoveReadObjectHandler(second);
    EXPECT_EQ(StorageAdapter::ReadObject("key"), Value("first"));
    StorageAdapter::RemoveReadObjectHandler(first);
    EXPECT_EQ(StorageAdapter::ReadObject("key"), Value());

    // An exception from a hook reaches the caller, unlike one from a variable's listener, which is
    // caught and logged.
    auto failing =
        MakeCallback<void(std::string_view)>([](std::string_view) { throw std::runtime_error("disk"); });
    StorageAdapter::AddDeleteObjectHandler(failing);
    EXPECT_THROW(StorageAdapter::DeleteObject("key"), std::runtime_error);
    // The hook lists are static, so a failing hook left behind would throw in any later test that
    // deletes a key.
    StorageAdapter::RemoveDeleteObjectHandler(failing);
}

TEST(VariableEquality, SameIdSameOwnerEqualValues) {
    auto a = std::make_shared<VariableContainer>("A");
    // The same name as the first container, but another object. Equality goes by the owning
    // object, so its x with the same id and value is not equal.
    auto b = std::make_shared<VariableContainer>("A");
    // A plain pointer is enough here because container `a` keeps the variable alive to the end of
    // the test.
    auto* x = dynamic_cast<Variable*>(a->DeclareVariable("x", 1).get());
    EXPECT_TRUE(x->Equals(*a->GetVariable("x")));
    // y has the same owner and value as x, so the id alone makes them differ.
    a->DeclareVariable("y", 1);
    EXPECT_FALSE(x->Equals(*a->GetVariable("y")));
    b->DeclareVariable("x", 1);
    EXPECT_FALSE(x->Equals(*b->GetVariable("x")));
    auto c = std::make_shared<VariableContainer>("C");
    c->Combine(a);
    EXPECT_TRUE(x->Equals(*c->GetVariable("x")));  // the same object, owned by a
}

}  // namespace
