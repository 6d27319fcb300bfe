// The stack machine of the player and the bots, and the component state machine for walking.
#include "combat/ai_state_machine.h"
#include "combat/fps_fsm.h"
#include "combat_fixture.h"

using namespace Scripts;

namespace {

class StateMachines : public combattest::CombatTest {};

// The machine compares states by identity, and 0 does not count as one: the last check expects a
// fresh wrapper to match only if the identity of top is not zero.
TEST_F(StateMachines, AnEmptyStackDoesNothingAndAStateUnderTheTopStillRunsOnCheck) {
    FPSFsm fsm;
    fsm.Update(nullptr);
    EXPECT_EQ(fsm.PeekState(), nullptr);
    EXPECT_EQ(fsm.PopState(), nullptr);
    std::vector<std::string> ran;
    StateHandler under = MakeState([&](FPSFsm&, engine::GameObject*) { ran.push_back("under"); });
    StateHandler top = MakeState([&](FPSFsm&, engine::GameObject*) { ran.push_back("top"); });
    fsm.PushState(under);
    fsm.PushState(top);
    // CheckStateRun finds a state anywhere on the stack and runs it, whereas Update runs just the
    // top one; hence "under" and then "top". IsInState also looks at the top alone.
    fsm.CheckStateRun(under, nullptr);
    fsm.Update(nullptr);
    EXPECT_EQ(ran, (std::vector<std::string>{"under", "top"}));
    EXPECT_TRUE(fsm.IsInState(top));
    EXPECT_FALSE(fsm.IsInState(under));
    // Two wrappers with the same identity are the same state.
    EXPECT_TRUE(fsm.IsInState(MakeState([](FPSFsm&, engine::GameObject*) {}, top->identity())) ==
                (top->identity() != 0));
}

TEST_F(StateMachines, AStateHandsOverByPoppingItselfAndTheNextRunsFromTheNextUpdate) {
    FPSFsm fsm;
    int secondRuns = 0;
    StateHandler second = MakeState([&](FPSFsm&, engine::GameObject*) { ++secondRuns; });
    // The handler changes the stack while it is being run. Update must not go on to the new top in
    // the same call: secondRuns is 0 after the first Update and 1 after the second.
    StateHandler first = MakeState([&](FPSFsm& f, engine::GameObject*) {
        f.PopState();
        f.PushState(second);
    });
    fsm.PushState(first);
    fsm.Update(nullptr);
    EXPECT_EQ(secondRuns, 0);
    fsm.Update(nullptr);
    EXPECT_EQ(secondRuns, 1);
}

// A walker with an idle and a go-to state on a machine that has started.
class Walking : public combattest::CombatTest {
protected:
    void SetUp() override {
        walker = Actor<StateMachine, AiStateIdle, AiStateGoto>("Walker", {0, 0, 0});
        sm = walker->GetComponent<StateMachine>();
        go = walker->GetComponent<AiStateGoto>();
        // With no speed the walker stays where it is put, so arrival and the stuck check depend
        // only on the positions a test chooses.
        go->Speed = 0;
        world.Step();  // Start stores the states and enters idle
        // Comes after the step, because the machine collects its states in Start.
        go->SetSM(sm);
    }
    // The machine reports to the fixture when it goes away: before the fixture does.
    void TearDown() override { world.DestroyImmediate(walker); }
    // The callbacks capture the fixture, so the walker holding them must not outlive it. They add
    // to counters instead of setting flags, which lets a test detect a second report.
    void Walk(engine::Vector3 to) {
        go->GoTo(
            std::optional<engine::Vector3>(to), [this] { ++done; }, [this] { ++failed; });
    }
    engine::GameObject* walker = nullptr;
    StateMachine* sm = nullptr;
    AiStateGoto* go = nullptr;
    int done = 0, failed = 0;
};

TEST_F(Walking, ASwitchToTheCurrentTypeRunsItsExitAndEnterAgainUnlessLoopsAreOff) {
    Walk({10, 0, 0});
    sm->Switch(AiStateGoto::kTypeName);
    ASSERT_EQ(go->currentState_, EM_GOTO_STATE::Active);
    // Success is forced by hand so that leaving the state has a result to report. Switching to the
    // same type then runs the exit, making done 1, and the enter, which sets Active again.
    go->currentState_ = EM_GOTO_STATE::Success;
    sm->Switch(AiStateGoto::kTypeName);
    EXPECT_EQ(done, 1);                                   // the exit reported
    EXPECT_EQ(go->currentState_, EM_GOTO_STATE::Active);  // the enter ran
    // With loops off the same switch is ignored: the forced Success stays, since no enter resets
    // it, and the component remains enabled.
    sm->permitLoopTransition = false;
    go->currentState_ = EM_GOTO_STATE::Success;
    sm->Switch(AiStateGoto::kTypeName);
    EXPECT_EQ(go->currentState_, EM_GOTO_STATE::Success);
    EXPECT_TRUE(go->enabled());
}

TEST_F(Walking, ATargetWithinTheSquaredArrivalDistanceIsReachedAndReportedOnce) {
    struct Case {
        float distance;
        bool arrives;
    };
    // The squares are 0.49 and 0.5184, so the limit on the squared distance lies between them.
    // Comparing plain distances with that limit would turn the first case into a miss.
    for (Case c : {Case{0.70f, true}, Case{0.72f, false}}) {
        SCOPED_TRACE(c.distance);
        done = failed = 0;
        // Starts each pass from idle, whatever state the previous walk ended in.
        sm->Switch(AiStateIdle::kTypeName);
        Walk({c.distance, 0, 0});
        world.RunFrames(4);  // idle → go-to (physics step), the go-to tick, back to idle
        EXPECT_EQ(done, c.arrives ? 1 : 0);
        EXPECT_EQ(failed, 0);
    }
}

TEST_F(Walking, AWalkerThatDoesNotMoveFailsAtTheSecondStuckCheckOneSecondApart) {
    go->IsCheckForStruct = true;
    Walk({10, 0, 0});
    // At 0.9 seconds the second check is not due yet. At 1.2 seconds in all it has run, found the
    // walker in the same place and reported the failure once.
    world.RunSeconds(0.9);
    EXPECT_EQ(failed, 0);
    world.RunSeconds(0.3);
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(log.Contains("CheckForStruct() "));
    EXPECT_EQ(done, 0);
}

TEST_F(Walking, ASecondGoToWhileMovingRetargetsAndReportsOnlyOnce) {
    go->Speed = 5;
    int firstDone = 0;
    go->GoTo(
        std::optional<engine::Vector3>(engine::Vector3{20, 0, 0}), [&] { ++firstDone; }, nullptr);
    // The switch to the go-to state happens in a physics step, so a few frames must pass before
    // the second GoTo can count as a new target for a running walk.
    world.RunFrames(5);
    ASSERT_EQ(sm->CurrentState(), go);
    // Replaces the callbacks along with the target, so the first walk never reports. Pulsed marks
    // the walk as retargeted, and no new switch is made.
    Walk({-3, 0, 0});
    EXPECT_EQ(go->currentState_, EM_GOTO_STATE::Pulsed);
    // Without a navigation agent the walker does not move itself: bring it there.
    walker->transform()->set_position({-3, 0, 0.1f});
    // The walker is now 0.1 from the new target, 0.01 squared, so it arrives. The further five
    // frames below show that the arrival is not reported again.
    world.RunFrames(5);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(firstDone, 0);
    world.RunFrames(5);
    EXPECT_EQ(done, 1);
}

TEST_F(Walking, PoppingIsRefusedWithoutStackingAndForTheLastState) {
    sm->PopState();
    EXPECT_TRUE(log.Contains(
        "[StateMachine] Error: Trying to pop a state from a state machine with disable stacked states."));
    sm->EnableStackedState = true;
    // Idle is already the current state, so this leaves nothing beneath it to return to and the
    // pop is refused. Go-to, in contrast, is stacked over idle, and popping it brings idle back.
    sm->Switch(AiStateIdle::kTypeName);
    sm->PopState();
    EXPECT_TRUE(log.Contains("Trying to pop the last state"));
    EXPECT_EQ(sm->CurrentState(), walker->GetComponent<AiStateIdle>());
    sm->Switch(AiStateGoto::kTypeName);
    sm->PopState();
    EXPECT_EQ(sm->CurrentState(), walker->GetComponent<AiStateIdle>());
    // An unknown type name is reported in the log with the name that was asked for.
    sm->Switch("Scripts.NoSuchState");
    EXPECT_TRUE(log.Contains("no state of the type Scripts.NoSuchState"));
}

}  // namespace
