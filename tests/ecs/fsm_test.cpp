/*
 * Tests state machines, the manager that owns and updates them, and procedures, which are states
 * run by one such machine. Recording states append each hook call to a list shared with the
 * fixture, so a test can compare the exact order of calls. Errors are mostly reported through the
 * log and a null result, so the tests read the captured log too. The last test covers the type and
 * name pairs used as keys.
 */
#include <gtest/gtest.h>

#include "ecs/fsm_manager.h"
#include "support/test_world.h"

using namespace GameMain::ECS;

namespace {

using Trace = std::vector<std::string>;

// Writes lines such as "Idle.update". Only OnInit passes the call on to the base class; the other
// hooks just record.
class Recorded : public Procedure {
public:
    Recorded(Trace& trace, std::string type) : Procedure(std::move(type)), trace_(trace) {}
    void OnInit(const FSMPtr& fsm) override {
        Procedure::OnInit(fsm);
        trace_.push_back(StateType() + ".init");
    }
    void OnEnter() override { trace_.push_back(StateType() + ".enter"); }
    void OnExit() override { trace_.push_back(StateType() + ".exit"); }
    void OnDestroy() override { trace_.push_back(StateType() + ".destroy"); }
    void OnUpdate(float dt, float real) override { trace_.push_back(StateType() + ".update"); }

private:
    // Refers to the fixture's list, which therefore has to outlive the states.
    Trace& trace_;
};

struct StateMachines : ::testing::Test {
    qbtest::LogCapture log;
    // Declared before the manager and so destroyed after it, because states held by the manager's
    // machines still refer to this list.
    Trace trace;
    std::shared_ptr<FSMManager> manager = std::make_shared<FSMManager>();
    FSMStatePtr State(const std::string& type) { return std::make_shared<Recorded>(trace, type); }
};

TEST_F(StateMachines, StartSwitchUpdateAndDestroy) {
    std::shared_ptr<FSM> fsm = manager->CreateFSM({State("Idle"), State("Run")});
    ASSERT_NE(fsm, nullptr);
    fsm->SetFSMName("Hero");
    EXPECT_EQ(trace, (Trace{"Idle.init", "Run.init"}));
    EXPECT_EQ(fsm->GetState("Idle")->GetFSM(), fsm);

    // Switching needs a current state, so before the first Start it only logs. Starting an unknown
    // state logs too and leaves the machine without a current state.
    fsm->SwitchState("Run");
    EXPECT_EQ(fsm->CurrentState(), nullptr);
    fsm->Start("Jump");
    EXPECT_EQ(fsm->CurrentState(), nullptr);
    EXPECT_EQ(log.messages(engine::LogLevel::Error),
              (std::vector<std::string>{"Current State is null",
                                        "FSM:Hero cann not start state:Jump which is not exist"}));

    trace.clear();
    fsm->Start("Idle");
    fsm->Update(0.5f, 0.25f);
    fsm->SwitchState("Run");
    fsm->Update(0.25f, 0.25f);
    EXPECT_EQ(fsm->LastState(), fsm->GetState("Idle"));
    EXPECT_EQ(fsm->CurrentState(), fsm->GetState("Run"));
    // The sum of the first arguments, 0.5 + 0.25; the second arguments would give 0.5.
    EXPECT_FLOAT_EQ(fsm->CurrentStateTime(), 0.75f);  // the clock runs on across a switch
    fsm->SwitchState("Fly");
    EXPECT_TRUE(log.Contains("FSM can not switch state which is not exist, stateType="));
    EXPECT_EQ(fsm->CurrentState(), fsm->GetState("Run"));
    // Unlike a switch, Start forgets the previous state and sets the clock back to 0.
    fsm->Start("Idle");
    EXPECT_EQ(fsm->LastState(), nullptr);
    EXPECT_FLOAT_EQ(fsm->CurrentStateTime(), 0.0f);

    fsm->Destroy();
    // Start calls no hook, so Run was never exited; Destroy exits the current state once.
    EXPECT_EQ(trace,
              (Trace{"Idle.update", "Idle.exit", "Run.update", "Idle.exit", "Idle.destroy", "Run.destroy"}));
    EXPECT_EQ(fsm->FSMStateCount(), 0);
    EXPECT_EQ(fsm->CurrentState(), nullptr);
}

TEST_F(StateMachines, ManagerCreationRules) {
    EXPECT_EQ(manager->CreateFSM({}), nullptr);
    // Two states of one type are reported as a logged exception and a null result. Nothing is
    // thrown and no machine is left registered.
    EXPECT_EQ(manager->CreateFSM({State("Idle"), State("Idle")}), nullptr);
    EXPECT_EQ(log.messages(engine::LogLevel::Exception),
              std::vector<std::string>{"FSM:GameMain.ECS.FSM state:Idle is already exist."});
    EXPECT_EQ(manager->FSMCount(), 0);

    // A machine made without a name is registered under its type name alone, so a second unnamed
    // one clashes. That clash does throw.
    auto fsm = manager->CreateFSM({State("Idle")});
    EXPECT_TRUE(manager->IsHasFSM("GameMain.ECS.FSM"));
    EXPECT_THROW(manager->CreateFSM({State("Run")}), DuplicateKeyError);
    fsm->Start("Idle");
    trace.clear();
    manager->Update(0.1f, 0.1f);
    EXPECT_EQ(trace, Trace{"Idle.update"});
    // The test still holds fsm, so the exit and destroy lines come from the manager's call and not
    // from the release of the last pointer.
    manager->DestoryFSM("GameMain.ECS.FSM");
    EXPECT_EQ(manager->FSMCount(), 0);
    EXPECT_EQ(trace, (Trace{"Idle.update", "Idle.exit", "Idle.destroy"}));
}

TEST_F(StateMachines, StatesWithoutAMachineAreRefused) {
    // Never given to a machine, so it has nothing to switch; it only logs. Its type falls back to
    // the class name.
    auto lonely = std::make_shared<FSMState>();
    lonely->SwitchState("Any");
    EXPECT_EQ(log.messages(engine::LogLevel::Error), std::vector<std::string>{"FSM is invalid."});
    EXPECT_EQ(lonely->StateType(), "GameMain.ECS.FSMState");
}

TEST_F(StateMachines, ProceduresAreTheStatesOfOneMachine) {
    ProcedureManager procedures;
    procedures.StartProcedure("Launch");
    EXPECT_TRUE(log.Contains("Procedure FSM is invalid."));
    // A bare state may sit in the same machine, but looking it up as a procedure gives null.
    auto plain = std::make_shared<FSMState>("Plain");
    procedures.Initialize(manager, {State("Launch"), State("Play"), plain});
    EXPECT_TRUE(procedures.IsHasProcedure("Play"));
    EXPECT_EQ(procedures.GetProcedure("Plain"), nullptr);  // not a procedure
    procedures.StartProcedure("Launch");
    ASSERT_NE(procedures.CurrentProcedure(), nullptr);
    EXPECT_EQ(procedures.CurrentProcedure()->StateType(), "Launch");
    procedures.CurrentProcedure()->SwitchState("Play");
    // Updating the manager is enough to move the procedure clock, since the procedures' machine is
    // one of the manager's.
    manager->Update(2.0f, 2.0f);
    EXPECT_EQ(procedures.CurrentProcedure(), procedures.GetProcedure("Play"));
    EXPECT_FLOAT_EQ(procedures.CurrentProcedureTime(), 2.0f);
}

TEST(TypeNamePairs, EqualityHashAndText) {
    qbtest::LogCapture log;
    struct Case {
        TypeNamePair a, b;
        bool equal;
    };
    const Case cases[] = {
        {TypeNamePair("T", "a"), TypeNamePair("T", "a"), true},
        {TypeNamePair("T", "a"), TypeNamePair("T", "b"), false},
        {TypeNamePair("T"), TypeNamePair("U"), false},
        {TypeNamePair("T"), TypeNamePair("T", ""), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.ToString() << " " << c.b.ToString();
        // Equal pairs must hash alike to work as keys. Unequal ones may collide, so their hashes
        // are not compared.
        if (c.equal) EXPECT_EQ(c.a.Hash(), c.b.Hash());
    }
    EXPECT_EQ(TypeNamePair("GameMain.ECS.FSM").ToString(), "GameMain.ECS.FSM");
    EXPECT_EQ(TypeNamePair("GameMain.ECS.FSM", "Hero").ToString(), "GameMain.ECS.FSM.Hero");
    log.Clear();
    EXPECT_EQ(TypeNamePair("").ToString(), "");
    // Making the pair and turning it into text produce two messages between them.
    EXPECT_EQ(log.Count("Type is invalid."), 2);
    FSM fsm;
    fsm.SetFSMName("Hero");
    EXPECT_EQ(fsm.FullName(), "");  // nothing sets the owner type
}

}  // namespace
