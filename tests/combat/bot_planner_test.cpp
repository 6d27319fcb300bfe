// The bots' planner: a differential table of small action sets with the plan each must give, written
// from the planning rules by hand, and the pools around it.
#include <map>
#include <string>
#include <vector>

#include "combat/fps_actions.h"
#include "combat/fps_planner.h"
#include "combat_fixture.h"

using namespace Scripts;

namespace {

// A step whose conditions are only its tables: usable whenever the planner asks.
class TableAction : public FPSAction {
    ENGINE_COMPONENT("Tests.TableAction")
public:
    bool CheckPrecondition(engine::GameObject*, BlackBoard*) override { return true; }
    bool Perform(engine::GameObject*, BlackBoard*) override { return true; }
    bool RequireInRange() override { return false; }
    bool MoveAgent(engine::GameObject*, BlackBoard*) override { return true; }
};

using Facts = std::vector<std::pair<std::string, bool>>;

struct Step {
    const char* name;
    Facts pre, eff;
    // Weight is ret * (1 - risk), so a step left at these defaults weighs 1 and costs 1, and a
    // chain of two weighs 2 and costs 2.
    float cost = 1, risk = 0, ret = 1;
};

struct PlanCase {
    const char* what;
    std::vector<Step> actions;
    Facts world;
    const char* expected;  // the plan's steps joined by ' ', or "none"
};

// Turns a table row into a planner run. Plan adds one TableAction for each step, asks for the goal
// G = true from the row's world facts, and joins the names of the chosen steps so that a test can
// compare plain text.
class BotPlanner : public combattest::CombatTest {
protected:
    std::string Plan(const PlanCase& c) {
        engine::GameObject* bot = world.CreateGameObject("Bot");
        FPSActionSet actions;
        // The steps all share one component type, so the pointer is the only way back from a
        // planned action to its name in the table.
        std::map<FPSAction*, std::string> names;
        for (const Step& s : c.actions) {
            auto* a = bot->AddComponent<TableAction>();
            for (auto [k, v] : s.pre) a->AddPrecondition(k, v);
            for (auto [k, v] : s.eff) a->AddEffect(k, v);
            a->Cost = s.cost;
            a->Risk = s.risk;
            a->Return = s.ret;
            // The set keeps the order of the table. That order decides between equal plans, so
            // swapping two steps in a row can change its expected result.
            actions.push_back(a);
            names[a] = s.name;
        }
        AIStringBoolDictionary state;
        for (auto [k, v] : c.world) state.Set(k, v);
        FPSPlanner planner;
        // The blackboard may be null here because TableAction never reads it.
        auto plan = planner.MakePlan(bot, actions, state, {"G", true}, nullptr);
        // No plan and a plan without steps give different words, so neither can pass for the
        // other.
        if (!plan) return "none";
        std::string out;
        for (FPSAction* a : *plan) out += (out.empty() ? "" : " ") + names[a];
        return out.empty() ? "empty" : out;
    }
};

TEST_F(BotPlanner, EachSmallActionSetGivesThePlanTheRulesDemand) {
    // The goal is tested on the state after a step, not before the first, so a world where G is
    // already true still yields one step. A step follows another only if it needs something the
    // one before makes. In the first ratio case, B gives up a quarter of the weight (2 to 1.5) to
    // save half the cost (2 to 1), so B wins; the reverse order keeps the same choice.
    const PlanCase cases[] = {
        {"one step reaches the goal", {{"A", {}, {{"G", true}}}}, {}, "A"},
        {"a goal already true still needs a step that makes it",
         {{"A", {}, {{"G", true}}}},
         {{"G", true}},
         "A"},
        {"a goal already true makes any usable step a plan of one",
         {{"A", {}, {{"X", true}}}},
         {{"G", true}},
         "A"},
        {"a chain through a shared fact",
         {{"A", {}, {{"X", true}}}, {"B", {{"X", true}}, {{"G", true}}}},
         {},
         "A B"},
        {"a step without preconditions never follows another",
         {{"A", {}, {{"X", true}}}, {"B", {}, {{"G", true}}}},
         {},
         "B"},
        {"a follower needs a precondition the step before makes",
         {{"A", {}, {{"X", true}}}, {"B", {{"Y", true}}, {{"G", true}}}},
         {{"Y", true}},
         "B"},
        {"an absent fact fails a precondition", {{"A", {{"X", false}}, {{"G", true}}}}, {}, "none"},
        {"a false fact fails a true precondition",
         {{"A", {{"X", true}}, {{"G", true}}}},
         {{"X", false}},
         "none"},
        {"equal leaves: the later wins", {{"A", {}, {{"G", true}}}, {"B", {}, {{"G", true}}}}, {}, "B"},
        {"more weight for less cost wins whatever the order",
         {{"A", {}, {{"G", true}}, 2, 0, 1}, {"B", {}, {{"G", true}}, 1, 0, 2}},
         {},
         "B"},
        {"less weight for more cost never replaces the best",
         {{"A", {}, {{"G", true}}, 1, 0, 2}, {"B", {}, {{"G", true}}, 2, 0, 1}},
         {},
         "A"},
        {"the ratio rule: a smaller relative loss of weight than of cost wins",
         {{"A", {}, {{"G", true}}, 2, 0, 2}, {"B", {}, {{"G", true}}, 1, 0, 1.5f}},
         {},
         "B"},
        {"the ratio rule the other way keeps the first",
         {{"A", {}, {{"G", true}}, 1, 0, 1.5f}, {"B", {}, {{"G", true}}, 2, 0, 2}},
         {},
         "A"},
        {"risk 1 weighs nothing: a later leaf of any weight wins",
         {{"A", {}, {{"G", true}}, 1, 1, 5}, {"B", {}, {{"G", true}}, 1, 0, 1}},
         {},
         "B"},
        {"risk 1 weighs nothing: it never replaces a weighted leaf",
         {{"B", {}, {{"G", true}}, 1, 0, 1}, {"A", {}, {{"G", true}}, 1, 1, 5}},
         {},
         "B"},
        {"zero costs compare undefined: the first leaf stays",
         {{"A", {}, {{"G", true}}, 0, 0, 1}, {"B", {}, {{"G", true}}, 0, 0, 1}},
         {},
         "A"},
        {"the chain's summed weight beats a direct step of less weight and more cost",
         {{"A", {}, {{"X", true}}}, {"B", {{"X", true}}, {{"G", true}}}, {"C", {}, {{"G", true}}, 3, 0, 1}},
         {},
         "A B"},
        {"a cheap direct step beats a chain of the same weight per step",
         {{"C", {}, {{"G", true}}, 1, 0, 2},
          {"A", {}, {{"X", true}}, 1, 0, 1},
          {"B", {{"X", true}}, {{"G", true}}, 1, 0, 1}},
         {},
         "C"},
        {"a step is used once on a path", {{"A", {{"G", false}}, {{"G", true}}}}, {{"G", false}}, "A"},
        {"a three-step chain",
         {{"A", {}, {{"X", true}}}, {"B", {{"X", true}}, {{"Y", true}}}, {"C", {{"Y", true}}, {{"G", true}}}},
         {},
         "A B C"},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Plan(c), c.expected);
    }
}

TEST_F(BotPlanner, ThePoolsStopGrowingOnceWarmWhetherPlansAreFoundOrNot) {
    const PlanCase found{
        "",
        {{"A", {}, {{"X", true}}}, {"B", {{"X", true}}, {{"G", true}}}, {"C", {}, {{"G", true}}}},
        {},
        ""};
    // Nothing makes Y, so B is never usable and the search ends without a leaf. This covers the
    // path on which the planner has no plan to hand back.
    const PlanCase missing{"", {{"A", {}, {{"X", true}}}, {"B", {{"Y", true}}, {{"G", true}}}}, {}, ""};
    // One run of each kind fills the pools before the counts are taken. The counts are static and
    // outlive each planner, so they are compared with this snapshot and not with fixed numbers.
    Plan(found);
    Plan(missing);
    size_t nodes = FPSNodeManager::NodeCount(), states = FPSNodeManager::StateCount(),
           sets = FPSNodeManager::SubsetCount();
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(Plan(missing), "none");
        // The chain A B weighs 2 for a cost of 2, and C weighs 1 for a cost of 1. C loses half the
        // weight and saves half the cost, and on this tie the later leaf wins.
        EXPECT_EQ(Plan(found), "C");
    }
    EXPECT_EQ(FPSNodeManager::NodeCount(), nodes);
    EXPECT_EQ(FPSNodeManager::StateCount(), states);
    EXPECT_EQ(FPSNodeManager::SubsetCount(), sets);
}

// Risk is a share of the return, not an amount taken off it: 7 * (1 - 1) = 0 and 7 * (1 - 0.25) =
// 5.25, where plain subtraction would give 6 and 6.75.
TEST_F(BotPlanner, TheWeightIsTheReturnLessTheRisk) {
    auto* a = world.CreateGameObject("Bot")->AddComponent<TableAction>();
    a->Return = 7;
    a->Risk = 1;
    EXPECT_FLOAT_EQ(a->GetWeight(), 0);
    a->Risk = 0.25f;
    EXPECT_FLOAT_EQ(a->GetWeight(), 5.25f);
}

}  // namespace
