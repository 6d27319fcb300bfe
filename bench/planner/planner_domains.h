// The planning domains the planner benchmarks run, built for Oruvel (the test suite's stand-in agents)
// and, for the boolean ones, for the bitfield reference planner too.
//
//   CraftingAgent(k)     the crafting, trading and resting world: 21 actions over 30 conditions, places
//                        as one text-valued condition, twelve conditions no action touches; plans of 4 to 8
//                        steps (four kinds of agent, k mod 4)
//   BooleanCrafting()    the same world with every condition a boolean (a place per condition)
//                        (the boolean worlds' actions declare fixed planning data unless asked not to)
//   BooleanWorkshop()    a larger boolean world: 56 actions over 48 conditions, products made from
//                        products, eight agents whose plans take searches of 150 to 1000 nodes
#pragma once

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bitfield_planner.h"
#include "planner_fixture.h"

namespace benchdomains {

using plannertest::Pairs;
using plannertest::TestBrain;

// ---- the crafting world with a text-valued place ------------------------------------------------------

inline void AddCraftingActions(TestBrain& b) {
    b.Action("GoForest", {}, {{"at", "forest"}}, 2);
    b.Action("GoMine", {}, {{"at", "mine"}}, 2);
    b.Action("GoForge", {}, {{"at", "forge"}}, 2);
    b.Action("GoMarket", {}, {{"at", "market"}}, 2);
    b.Action("GoHome", {}, {{"at", "home"}}, 1);
    b.Action("GatherStone", {{"at", "mine"}}, {{"hasStone", true}});
    b.Action("MakeAxe", {{"hasStone", true}, {"at", "home"}}, {{"hasAxe", true}});
    b.Action("ChopWood", {{"hasAxe", true}, {"at", "forest"}}, {{"hasWood", true}});
    b.Action("MineOre", {{"hasPickaxe", true}, {"at", "mine"}}, {{"hasOre", true}});
    b.Action("MakePickaxe", {{"hasWood", true}, {"hasStone", true}, {"at", "forge"}}, {{"hasPickaxe", true}},
             2);
    b.Action("Smelt", {{"hasOre", true}, {"hasCoal", true}, {"at", "forge"}}, {{"hasIngot", true}});
    b.Action("BurnCoal", {{"hasWood", true}, {"at", "forge"}}, {{"hasCoal", true}});
    b.Action("ForgeSword", {{"hasIngot", true}, {"at", "forge"}}, {{"hasSword", true}, {"isArmed", true}}, 2);
    // Trading comes in three settings variants (which stall to use), each a branch of the search.
    b.Action("SellWood", {{"hasWood", true}, {"at", "market"}}, {{"hasMoney", true}})
        .SetVariants({{{"stall", 1}}, {{"stall", 2}}, {{"stall", 3}}});
    b.Action("BuyBread", {{"hasMoney", true}, {"at", "market"}}, {{"hasBread", true}})
        .SetVariants({{{"stall", 1}}, {{"stall", 2}}});
    b.Action("Eat", {{"hasBread", true}}, {{"isFed", true}});
    b.Action("BuyRod", {{"hasMoney", true}, {"at", "market"}}, {{"hasRod", true}}, 3);
    b.Action("Fish", {{"hasRod", true}, {"at", "forest"}}, {{"hasFish", true}});
    b.Action("CookFish", {{"hasFish", true}, {"at", "home"}}, {{"isFed", true}}, 2);
    b.Action("Sleep", {{"isFed", true}, {"at", "home"}}, {{"isRested", true}});
    b.Action("MakeShield", {{"hasWood", true}, {"hasIngot", true}, {"at", "forge"}},
             {{"hasShield", true}, {"isGuarded", true}}, 2);
}

inline std::unique_ptr<TestBrain> CraftingAgent(int kind) {
    // Conditions that no action touches but every world state carries, as a real agent's memory would.
    Pairs world = {{"weather", "rain"}, {"daytime", 12}, {"enemyNear", false}, {"hp", 100},
                   {"stamina", 80},     {"gold", 3},     {"hasMap", true},     {"knowsRoute", false},
                   {"hasTorch", false}, {"isLit", true}, {"hasWater", true},   {"isClean", false}};
    Pairs goal;
    switch (kind % 4) {
        case 0:  // market, bread, eat, home, sleep
            world.insert(world.end(), {{"at", "forest"}, {"hasMoney", true}});
            goal = {{"isRested", true}};
            break;
        case 1:  // forest, chop, market, sell
            world.insert(world.end(), {{"at", "home"}, {"hasAxe", true}});
            goal = {{"hasMoney", true}};
            break;
        case 2:  // mine, ore, forge, coal, smelt, sword
            world.insert(world.end(), {{"at", "home"}, {"hasPickaxe", true}, {"hasWood", true}});
            goal = {{"isArmed", true}};
            break;
        default:  // mine, stone, home, axe, forest, chop, forge, pickaxe
            world.insert(world.end(), {{"at", "home"}});
            goal = {{"hasPickaxe", true}};
            break;
    }
    auto brain = std::make_unique<TestBrain>(world, "agent" + std::to_string(kind));
    AddCraftingActions(*brain);
    brain->Goal("want", goal, 1);
    // A goal that is already met: passed over after its empty search, as in a real agent.
    brain->Goal("stayLit", {{"isLit", true}}, 5);
    return brain;
}

// ---- boolean worlds ------------------------------------------------------------------------------------

using Conditions = std::vector<std::pair<std::string, bool>>;

struct ActionSpec {
    std::string name;
    Conditions pre, eff;
    float cost = 1;
    int variants = 1;
};

struct GoalSetup {
    std::string name;
    Conditions state;
    float priority = 1;
};

struct AgentSetup {
    Conditions world;
    std::vector<GoalSetup> goals;
};

struct BooleanDomain {
    std::string name;
    std::vector<std::string> conditions;
    std::vector<ActionSpec> actions;
    std::vector<AgentSetup> agents;

    int IndexOf(const std::string& condition) const {
        for (size_t i = 0; i < conditions.size(); ++i)
            if (conditions[i] == condition) return static_cast<int>(i);
        return -1;
    }
    plannertest::BitState Bits(const Conditions& c) const {
        plannertest::BitState s;
        for (const auto& [name, value] : c) s.Set(IndexOf(name), value);
        return s;
    }
    static Pairs PairsOf(const Conditions& c) {
        Pairs out;
        for (const auto& [name, value] : c) out.emplace_back(name.c_str(), value);
        return out;
    }

    // The actions declare their planning data fixed, which it is, unless fixedData is false.
    std::unique_ptr<TestBrain> Brain(size_t agent, bool fixedData = true) const {
        const AgentSetup& setup = agents[agent];
        auto brain = std::make_unique<TestBrain>(PairsOf(setup.world), name + std::to_string(agent));
        for (const ActionSpec& a : actions) {
            plannertest::TestAction& act = brain->Action(a.name, PairsOf(a.pre), PairsOf(a.eff), a.cost);
            act.fixedPlanningData = fixedData;
            if (a.variants > 1) {
                std::vector<Pairs> variants(static_cast<size_t>(a.variants));
                for (int v = 0; v < a.variants; ++v)
                    variants[static_cast<size_t>(v)].emplace_back("variant", int32_t{v});
                act.SetVariants(variants);
            }
        }
        for (const GoalSetup& g : setup.goals) brain->Goal(g.name, PairsOf(g.state), g.priority);
        return brain;
    }

    plannertest::BitAgent BitAgentOf(size_t agent) const {
        const AgentSetup& setup = agents[agent];
        plannertest::BitAgent out;
        out.world = Bits(setup.world);
        for (const ActionSpec& a : actions)
            out.actions.push_back({a.name, Bits(a.pre), Bits(a.eff), a.cost, a.variants});
        for (const GoalSetup& g : setup.goals) out.goals.push_back({g.name, Bits(g.state), g.priority});
        return out;
    }
};

// The crafting world with a boolean per place: going somewhere makes every other place false.
inline BooleanDomain BooleanCrafting() {
    BooleanDomain d;
    d.name = "crafting";
    const std::vector<std::string> places = {"atForest", "atMine", "atForge", "atMarket", "atHome"};
    d.conditions = places;
    for (const char* c : {"hasStone",   "hasAxe",    "hasWood",   "hasPickaxe", "hasOre",    "hasIngot",
                          "hasCoal",    "hasSword",  "isArmed",   "hasMoney",   "hasBread",  "isFed",
                          "hasRod",     "hasFish",   "isRested",  "hasShield",  "isGuarded", "isRaining",
                          "isDay",      "enemyNear", "isHealthy", "hasStamina", "hasGold",   "hasMap",
                          "knowsRoute", "hasTorch",  "isLit",     "hasWater",   "isClean"})
        d.conditions.push_back(c);
    auto go = [&](const std::string& place, float cost) {
        ActionSpec a{"Go" + place.substr(2), {}, {}, cost, 1};
        for (const std::string& p : places) a.eff.push_back({p, p == place});
        return a;
    };
    d.actions = {go("atForest", 2), go("atMine", 2), go("atForge", 2), go("atMarket", 2), go("atHome", 1)};
    const std::vector<ActionSpec> work = {
        {"GatherStone", {{"atMine", true}}, {{"hasStone", true}}},
        {"MakeAxe", {{"hasStone", true}, {"atHome", true}}, {{"hasAxe", true}}},
        {"ChopWood", {{"hasAxe", true}, {"atForest", true}}, {{"hasWood", true}}},
        {"MineOre", {{"hasPickaxe", true}, {"atMine", true}}, {{"hasOre", true}}},
        {"MakePickaxe",
         {{"hasWood", true}, {"hasStone", true}, {"atForge", true}},
         {{"hasPickaxe", true}},
         2},
        {"Smelt", {{"hasOre", true}, {"hasCoal", true}, {"atForge", true}}, {{"hasIngot", true}}},
        {"BurnCoal", {{"hasWood", true}, {"atForge", true}}, {{"hasCoal", true}}},
        {"ForgeSword", {{"hasIngot", true}, {"atForge", true}}, {{"hasSword", true}, {"isArmed", true}}, 2},
        {"SellWood", {{"hasWood", true}, {"atMarket", true}}, {{"hasMoney", true}}, 1, 3},
        {"BuyBread", {{"hasMoney", true}, {"atMarket", true}}, {{"hasBread", true}}, 1, 2},
        {"Eat", {{"hasBread", true}}, {{"isFed", true}}},
        {"BuyRod", {{"hasMoney", true}, {"atMarket", true}}, {{"hasRod", true}}, 3},
        {"Fish", {{"hasRod", true}, {"atForest", true}}, {{"hasFish", true}}},
        {"CookFish", {{"hasFish", true}, {"atHome", true}}, {{"isFed", true}}, 2},
        {"Sleep", {{"isFed", true}, {"atHome", true}}, {{"isRested", true}}},
        {"MakeShield",
         {{"hasWood", true}, {"hasIngot", true}, {"atForge", true}},
         {{"hasShield", true}, {"isGuarded", true}},
         2},
    };
    d.actions.insert(d.actions.end(), work.begin(), work.end());
    const Conditions noise = {{"isRaining", true}, {"isDay", true},       {"enemyNear", false},
                              {"isHealthy", true}, {"hasStamina", true},  {"hasGold", true},
                              {"hasMap", true},    {"knowsRoute", false}, {"hasTorch", false},
                              {"isLit", true},     {"hasWater", true},    {"isClean", false}};
    auto at = [&](const std::string& place) {
        Conditions c = noise;
        for (const std::string& p : places) c.push_back({p, p == place});
        return c;
    };
    auto agent = [&](const std::string& place, Conditions have, Conditions want) {
        AgentSetup a{at(place), {{"want", want, 1}, {"stayLit", {{"isLit", true}}, 5}}};
        a.world.insert(a.world.end(), have.begin(), have.end());
        return a;
    };
    d.agents = {agent("atForest", {{"hasMoney", true}}, {{"isRested", true}}),
                agent("atHome", {{"hasAxe", true}}, {{"hasMoney", true}}),
                agent("atHome", {{"hasPickaxe", true}, {"hasWood", true}}, {{"isArmed", true}}),
                agent("atHome", {}, {{"hasPickaxe", true}})};
    return d;
}

// Products made from products: eight raw materials gathered, forty products each made from two things
// (mostly products just before it, so the last ones stand on long chains; every third one uses up its
// first input), every fifth by a second route. Built from fixed seeds, so every run plans the same
// searches.
inline BooleanDomain BooleanWorkshop() {
    BooleanDomain d;
    d.name = "workshop";
    std::mt19937 rng(97);
    constexpr int kRaw = 8, kProducts = 40;
    for (int i = 0; i < kRaw; ++i) d.conditions.push_back("raw" + std::to_string(i));
    for (int i = 0; i < kProducts; ++i) d.conditions.push_back("item" + std::to_string(i));
    for (int i = 0; i < kRaw; ++i)
        d.actions.push_back({"Gather" + std::to_string(i),
                             {},
                             {{"raw" + std::to_string(i), true}},
                             static_cast<float>(1 + i % 2),
                             i % 3 == 0 ? 2 : 1});
    auto thing = [&](int below) {
        // Something made before product `below`: mostly one of the few products just before it, so
        // that the last products stand on long chains; otherwise a raw material.
        if (below >= 2 && std::bernoulli_distribution(0.7)(rng))
            return "item" +
                   std::to_string(std::uniform_int_distribution<int>(std::max(0, below - 6), below - 1)(rng));
        return "raw" + std::to_string(std::uniform_int_distribution<int>(0, kRaw - 1)(rng));
    };
    for (int p = 0; p < kProducts; ++p) {
        const std::string item = "item" + std::to_string(p);
        const int routes = p % 5 == 4 ? 2 : 1;
        for (int r = 0; r < routes; ++r) {
            std::string a = thing(p), b = thing(p);
            while (b == a) b = thing(p);
            const float cost = static_cast<float>(1 + (p + r) % 3);
            Conditions eff = {{item, true}};
            if (p % 3 == 0) eff.push_back({a, false});  // used up
            d.actions.push_back(
                {"Make" + std::to_string(p) + (r ? "b" : ""), {{a, true}, {b, true}}, eff, cost, 1});
        }
    }
    // Agents whose plans take searches of a few hundred nodes: the first eight of a fixed series.
    plannertest::BitPlanner probe{Oruvel::PlannerSetting()};
    for (int k = 0; k < 400 && d.agents.size() < 8; ++k) {
        AgentSetup agent;
        for (int i = 0; i < kRaw; ++i) agent.world.push_back({"raw" + std::to_string(i), (i + k) % 4 == 0});
        for (int i = 0; i < kProducts; ++i)
            agent.world.push_back({"item" + std::to_string(i), (i + k) % 11 == 0});
        const std::string want = "item" + std::to_string(6 + k % 34);
        agent.goals.push_back({"want", {{want, true}}, 1});
        agent.goals.push_back({"met", {{"raw" + std::to_string((4 - k % 4) % 4), true}}, 5});
        d.agents.push_back(agent);
        const plannertest::BitPlan plan = probe.Plan(d.BitAgentOf(d.agents.size() - 1));
        if (plan.steps.empty() || probe.LastNodeCount() < 150) d.agents.pop_back();
    }
    return d;
}

}  // namespace benchdomains
