/*
 * Runs small trees of systems and checks the order in which the phases reach them, using a shared
 * trace to which the test systems append words. Adding a system to a parent hands it a context
 * and, under a feature, that feature, so a tree has to be built before properties, methods or
 * features can be reached through it. Properties and methods called on a system go to its context,
 * while a feature also keeps variables and methods of its own.
 */
#include <gtest/gtest.h>

#include "ecs/feature.h"
#include "support/test_world.h"

using namespace GameMain::ECS;

namespace {

using Trace = std::vector<std::string>;

// Writes its name before and after running its children.
class Traced : public EcsSystem {
public:
    // The trace is held by reference and must outlive the system. The tests pass the fixture's
    // trace, which lives longer than their local systems.
    Traced(Trace& trace, std::string name) : trace_(trace), name_(std::move(name)) {}
    // This name turns up in the error lines that a system writes about itself.
    std::string_view ClassName() const override { return "Tests.Traced"; }
    // The base Execute is what runs the children. Without the call in the middle the two entries
    // would stand side by side and the subtree would be skipped.
    void Execute() override {
        trace_.push_back(name_);
        EcsSystem::Execute();
        trace_.push_back("/" + name_);
    }

protected:
    Trace& trace_;
    std::string name_;
};

// Takes part in the execute phase only.
class ExecuteOnly : public ISystem, public IExecuteSystem {
public:
    // `also` is an optional action run after the name is recorded. The default nullptr makes an
    // empty std::function, which Execute tests before calling.
    ExecuteOnly(Trace& trace, std::string name, std::function<void()> also = nullptr)
        : trace_(trace), name_(std::move(name)), also_(std::move(also)) {}
    // Held weakly, as EcsSystem does: a feature holds its systems.
    void SetFeature(const FeaturePtr& f) override { feature = f; }
    FeaturePtr GetFeature() const override { return feature.lock(); }
    void InitContext(const ContextPtr& c) override { context = c; }
    void Execute() override {
        trace_.push_back(name_);
        if (also_) also_();
    }
    std::weak_ptr<IFeature> feature;
    std::weak_ptr<IContext> context;

private:
    Trace& trace_;
    std::string name_;
    std::function<void()> also_;
};

// Being an EcsSystem puts it in the execute tree, and IReactiveSystem lets a feature find it there
// and switch it on, off or clear it.
class Reactive : public EcsSystem, public IReactiveSystem {
public:
    explicit Reactive(Trace& trace) : trace_(trace) {}
    void Activate() override { trace_.push_back("activate"); }
    void Deactivate() override { trace_.push_back("deactivate"); }
    void Clear() override { trace_.push_back("clear"); }

private:
    Trace& trace_;
};

// Each test gets a fresh context, trace and log capture, so entries do not carry over from one
// test to the next.
struct Systems : ::testing::Test {
    qbtest::HeadlessWorld world;
    qbtest::LogCapture log;
    std::shared_ptr<Context> ctx = std::make_shared<Context>(1);
    Trace trace;
};

TEST_F(Systems, ChildrenRunDepthFirstInTheOrderAdded) {
    auto root = std::make_shared<Traced>(trace, "R");
    auto a = std::make_shared<Traced>(trace, "A");
    a->Add(std::make_shared<ExecuteOnly>(trace, "A1"), ctx);
    a->Add(std::make_shared<ExecuteOnly>(trace, "A2"), ctx);
    root->Add(a, ctx);
    root->Add(std::make_shared<ExecuteOnly>(trace, "B"), ctx);
    root->Execute();
    // "/A" stands before "B": a child's whole subtree finishes before the next sibling starts.
    EXPECT_EQ(trace, (Trace{"R", "A", "A1", "A2", "/A", "B", "/R"}));
    trace.clear();
    auto empty = std::make_shared<EcsSystem>();
    empty->Execute();
    empty->Initialize();
    empty->Cleanup();
    empty->TearDown();
    EXPECT_TRUE(trace.empty());
}

TEST_F(Systems, ASystemAddedDuringAPassRunsInThatPass) {
    auto root = std::make_shared<EcsSystem>();
    // The new system goes to the end of the list that Execute is walking, so it runs after
    // "second". The walk has to notice that the list grew, and must survive its storage moving. A
    // second pass would add one more "late".
    root->Add(std::make_shared<ExecuteOnly>(
                  trace, "first", [&] { root->Add(std::make_shared<ExecuteOnly>(trace, "late"), ctx); }),
              ctx);
    root->Add(std::make_shared<ExecuteOnly>(trace, "second"), ctx);
    root->Execute();
    EXPECT_EQ(trace, (Trace{"first", "second", "late"}));
}

TEST_F(Systems, PhasesReachTheSystemsThatTakePartInThem) {
    struct Phases : EcsSystem {
        explicit Phases(Trace& t) : trace(t) {}
        void Initialize() override { trace.push_back("init"); }
        void Cleanup() override { trace.push_back("cleanup"); }
        void TearDown() override { trace.push_back("teardown"); }
        Trace& trace;
    };
    auto root = std::make_shared<EcsSystem>();
    auto both = std::make_shared<Phases>(trace);
    root->Add(both, ctx);
    root->Add(both, ctx);  // no duplicate check: it runs twice
    root->Add(std::make_shared<ExecuteOnly>(trace, "exec"), ctx);
    // ExecuteOnly has no part in the first three phases and is passed over there. Phases inherits
    // Execute and has no children, so it leaves nothing in the last one.
    root->Initialize();
    root->Cleanup();
    root->TearDown();
    root->Execute();
    EXPECT_EQ(trace, (Trace{"init", "init", "cleanup", "cleanup", "teardown", "teardown", "exec"}));
}

TEST_F(Systems, PropertiesAndMethodsAreTheContexts) {
    auto system = std::make_shared<Traced>(trace, "S");
    auto root = std::make_shared<EcsSystem>();
    root->Add(system, ctx);
    VariablePtr score = system->AP("Score", 1);
    EXPECT_EQ(ctx->GP("Score"), score);
    int notified = 0;
    // Score exists already, so AttatchP below writes 2 to it and the listener hears one change.
    // Lives does not exist, so the same call declares it.
    system->BindProperty("Score",
                         MakeListener([&](std::string_view, const Value&, const Value&) { ++notified; }));
    system->AttatchP("Score", 2);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(system->GetValueT<int32_t>("Score", 0), 2);
    system->AttatchP("Lives", 3);
    EXPECT_TRUE(ctx->IsHasProperty("Lives"));

    // A missing method gives an empty value and an error line. The second call passes an id, yet
    // its line still shows the method's text, so both lines are the same.
    EXPECT_EQ(system->Call("Missing", {}), Value());
    EXPECT_EQ(system->Call(TextId("Missing"), {}), Value());
    EXPECT_EQ(log.messages(engine::LogLevel::Error),
              std::vector<std::string>(2, "[ECS]Class=Tests.Traced's Method=Missing is not exist"));
    ctx->DeclareMethod("Twice", MakeHandler([](const ValueList& a) { return Value(a.at(0).AsInt32() * 2); }));
    EXPECT_EQ(system->Call("Twice", {int32_t{4}}), Value(8));
    EXPECT_EQ(system->Call(TextId("Twice"), {int32_t{3}}), Value(6));
    EXPECT_EQ(system->CallT<int32_t>("Twice", {int32_t{5}}), 10);

    // This system was not added to a parent, so it has no context: GP logs the class name and
    // returns null. The log is cleared first to drop the two lines from above.
    auto orphan = std::make_shared<EcsSystem>();
    log.Clear();
    EXPECT_EQ(orphan->GP("Score"), nullptr);
    EXPECT_EQ(log.messages(engine::LogLevel::Error),
              std::vector<std::string>{"[ECS]Class=GameMain.ECS.EcsSystem has no context"});
}

TEST_F(Systems, FeaturesOwnContainersThatTheirSystemsReach) {
    auto root = std::make_shared<Feature>("Systems");
    auto combat = std::make_shared<Feature>("Combat");
    // `early` joins combat before combat joins root, `late` after. Both must report combat, so the
    // order of building does not matter.
    auto early = std::make_shared<ExecuteOnly>(trace, "early");
    combat->Add(early, ctx);
    root->Add(combat, ctx);
    auto late = std::make_shared<ExecuteOnly>(trace, "late");
    combat->Add(late, ctx);
    auto top = std::make_shared<ExecuteOnly>(trace, "top");
    root->Add(top, ctx);

    // A feature that was added to nothing reports itself, while one inside another reports the
    // outer one.
    EXPECT_EQ(root->GetFeature(), root->AsFeature());
    EXPECT_EQ(top->GetFeature(), root->AsFeature());
    EXPECT_EQ(early->GetFeature(), combat->AsFeature());
    EXPECT_EQ(late->GetFeature(), combat->AsFeature());
    EXPECT_EQ(combat->GetFeature(), root->AsFeature());  // the feature it was added to

    FeaturePtr f = late->GetFeature();
    EXPECT_EQ(f->GetVariableContainer()->Module(), "Combat");
    // Ammo goes into the feature's own container, whose module is the feature's name, and the
    // context does not see it.
    f->DeclareVariable("Ammo", 30);
    EXPECT_FALSE(ctx->IsHasProperty("Ammo"));
    EXPECT_EQ(f->GetValueT<int32_t>("Ammo", 0), 30);
    int calls = 0;
    f->DeclareMethod("Fire", MakeHandler([&](const ValueList&) {
                         ++calls;
                         return Value("bang");
                     }));
    EXPECT_EQ(f->Invoke<std::string>("Fire", {}), "bang");
    f->Invoke("Fire", {});
    EXPECT_EQ(calls, 2);
    // With a null handler the method goes whatever handler it has, and GetMethod gives null
    // afterwards.
    f->UndeclareMethod("Fire", nullptr);
    EXPECT_EQ(f->GetMethod("Fire"), nullptr);
    // The feature itself, as a system, reaches the context.
    combat->AP("Wave", 1);
    EXPECT_TRUE(ctx->IsHasProperty("Wave"));
}

TEST_F(Systems, ReactiveControlWalksTheExecuteTreeDepthFirst) {
    auto root = std::make_shared<Feature>("Systems");
    auto inner = std::make_shared<Feature>("Inner");
    auto deeper = std::make_shared<Feature>("Deeper");
    // One reactive system sits three features down and the other directly under root. Each call on
    // root reaches both once, so every word stands twice before the next one begins.
    deeper->Add(std::make_shared<Reactive>(trace), ctx);
    inner->Add(deeper, ctx);
    root->Add(inner, ctx);
    root->Add(std::make_shared<Reactive>(trace), ctx);
    root->ActivateAllSystem();
    root->DeactiveAllSystems();
    root->ClearSystem();
    EXPECT_EQ(trace, (Trace{"activate", "activate", "deactivate", "deactivate", "clear", "clear"}));
}

}  // namespace
