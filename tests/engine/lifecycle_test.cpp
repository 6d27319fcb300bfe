// The frame loop's order of calls, deferred destruction and handles.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/game_time.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "support/test_world.h"

using namespace engine;

namespace {

// Points at the running test's journal and is null between tests. Components and services are
// created by the world and have no reference to the fixture, so they write through this.
std::vector<std::string>* gJournal = nullptr;

void Note(const std::string& s) {
    // Without a journal the note is dropped, so calls made outside a running test body are
    // harmless.
    if (gJournal) gJournal->push_back(s);
}

// Notes its calls as "tag.Method". The tag is set after AddComponent returns, so on an active
// object the Awake and OnEnable notes still carry the default "R"; tests that rename a recorder
// either clear the journal afterwards or look at later notes.
class Recorder : public Component {
    ENGINE_COMPONENT("Tests.Recorder")
public:
    std::string tag = "R";
    int fixedSteps = 0;
    void Awake() override { Note(tag + ".Awake"); }
    void OnEnable() override { Note(tag + ".OnEnable"); }
    void Start() override { Note(tag + ".Start"); }
    void FixedUpdate() override {
        ++fixedSteps;
        Note(tag + ".FixedUpdate");
    }
    void Update() override { Note(tag + ".Update"); }
    void LateUpdate() override { Note(tag + ".LateUpdate"); }
    void OnGUI() override { Note(tag + ".OnGUI"); }
    void OnDisable() override { Note(tag + ".OnDisable"); }
    void OnDestroy() override { Note(tag + ".OnDestroy"); }
    Routine EndOfFrameNotes() {
        // Runs until the coroutine is stopped from outside. It waits before its first note, so
        // starting it writes nothing.
        for (;;) {
            co_await EndOfFrame{};
            Note(tag + ".EndOfFrame");
        }
    }
};

// Writes "Phase" notes for the services' phases, to place them among the components' calls.
class PhaseRecorder : public WorldService {
public:
    explicit PhaseRecorder(World&) {}
    void OnPhase(FramePhase phase) override {
        // Indexed by the numeric value of FramePhase, so the names must stand in the enum's order
        // and a new phase needs its name here.
        static const char* names[] = {"Input", "FixedStep", "AsyncPoll", "Tweens", "Animators", "Draw", "EndOfFrame"};
        // Fixed steps are left out, so in the second frame the recorder's FixedUpdate note follows
        // directly after Service.Input.
        if (phase != FramePhase::FixedStep) Note(std::string("Service.") + names[static_cast<int>(phase)]);
    }
};

class Killer : public Component {
    ENGINE_COMPONENT("Tests.Killer")
public:
    Ref<GameObject> victim;
    void Update() override {
        // The handle reads null once the victim is gone, so later updates skip the call.
        if (victim) Destroy(victim.get());
        Note("Killer.Update");
    }
};

class Thrower : public Component {
    ENGINE_COMPONENT("Tests.Thrower")
public:
    void Update() override { throw std::runtime_error("boom"); }
};

class Receiver : public Component {
    ENGINE_COMPONENT("Tests.Receiver")
public:
    std::string got;
    bool OnMessage(std::string_view method, const MessageArg& arg) override {
        // Returning false marks the message as not handled, and SendMessage passes that on to its
        // caller.
        if (method != "OnVideoFinish") return false;
        got = arg.text();
        return true;
    }
};

// Changes the tree from inside its OnEnable or OnDisable, once.
class TreeChanger : public Component {
    ENGINE_COMPONENT("Tests.TreeChanger")
public:
    std::function<void()> onEnable, onDisable;
    void OnEnable() override { RunOnce(onEnable); }
    void OnDisable() override { RunOnce(onDisable); }

private:
    static void RunOnce(std::function<void()>& change) {
        if (!change) return;
        // The function is moved to a local and the member cleared before it runs. The change may
        // switch this object again, which would otherwise run it a second time, or destroy this
        // component, which would destroy the function while it executes. Nothing of the component
        // is touched after the call.
        auto run = std::move(change);
        change = nullptr;
        run();
    }
};

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { gJournal = &journal; }
    // Runs before the fixture's members are destroyed, so whatever the world calls while it is
    // torn down no longer writes to the journal.
    void TearDown() override { gJournal = nullptr; }
    // Declared before the world, so it is destroyed after it.
    std::vector<std::string> journal;
    qbtest::HeadlessWorld world;
};

TEST_F(Lifecycle, FirstFrameRunsCallsInTheDocumentedOrder) {
    world.Service<PhaseRecorder>();
    GameObject* go = world.CreateGameObject("A");
    auto* r = go->AddComponent<Recorder>();
    r->StartCoroutine(r->EndOfFrameNotes());
    // Awake and OnEnable run inside AddComponent itself, while Start waits for the first frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"R.Awake", "R.OnEnable"}));
    journal.clear();

    world.Step();  // frame 1 at t = 1/60: no fixed step is due yet
    EXPECT_EQ(journal, (std::vector<std::string>{"Service.Input", "R.Start", "R.Update", "Service.AsyncPoll",
                                                 "Service.Tweens", "Service.Animators", "R.LateUpdate", "R.OnGUI",
                                                 "Service.Draw", "R.EndOfFrame", "Service.EndOfFrame"}));
    journal.clear();
    world.Step();  // frame 2 at t = 2/60 > 0.02: one fixed step, before Update
    // Entry 0 is Service.Input, so the fixed step comes straight after input and ahead of Update.
    EXPECT_EQ(journal[1], "R.FixedUpdate");
    EXPECT_EQ(journal[2], "R.Update");
}

TEST_F(Lifecycle, FixedStepsFollowGameTime) {
    auto* r = world.CreateGameObject("A")->AddComponent<Recorder>();
    struct Case {
        int frames;
        int expectedSteps;
    };
    // 1/60 s frames and 0.02 s steps: 5 steps every 6 frames, none lost to rounding.
    const Case cases[] = {{1, 0}, {2, 1}, {3, 2}, {6, 5}, {60, 50}, {600, 500}, {6000, 5000}};
    // The frame counts in the table are totals, so each case runs just the difference from the one
    // before, and the step counts are totals as well.
    int run = 0;
    for (const Case& c : cases) {
        world.RunFrames(c.frames - run);
        run = c.frames;
        // The count is the elapsed time divided by the step, rounded down: 3 frames are 0.05 s,
        // which holds 2 steps. After 6 frames, 0.1 s, the fifth step falls due exactly on the
        // frame, so a sum of rounded floats that came out slightly short would run it late.
        EXPECT_EQ(r->fixedSteps, c.expectedSteps) << "after " << c.frames << " frames";
    }
    EXPECT_EQ(Time::frameCount(), 6000);
}

TEST_F(Lifecycle, DestroyWaitsForTheEndOfTheFrameAndHandlesThenReadNull) {
    GameObject* go = world.CreateGameObject("A");
    auto* r = go->AddComponent<Recorder>();
    Ref<GameObject> goRef = go;
    Ref<Recorder> rRef = r;
    Ref<Transform> tRef = go->transform();
    world.Step();
    // The killer is created later than A and updates after it, so R.Update stands before
    // Killer.Update in the expected list. The fixed step appears because this is the second frame.
    journal.clear();

    auto* killer = world.CreateGameObject("K")->AddComponent<Killer>();
    killer->victim = goRef;
    world.Step();  // the killer starts and destroys A in its first Update
    // A still ran its late update and GUI after the Destroy call; then it went away.
    EXPECT_EQ(journal, (std::vector<std::string>{"R.FixedUpdate", "R.Update", "Killer.Update", "R.LateUpdate", "R.OnGUI",
                                                 "R.OnDisable", "R.OnDestroy"}));
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(rRef);
    // Handles to the object's components, its transform included, die along with the object.
    EXPECT_FALSE(tRef);
    EXPECT_TRUE(goRef == nullptr);
    EXPECT_EQ(world.Find("A"), nullptr);
}

TEST_F(Lifecycle, DestroyingAParentTakesItsChildrenAndHandlesOfReusedSlotsStayDead) {
    GameObject* parent = world.CreateGameObject("P");
    GameObject* child = world.CreateGameObject("C", parent->transform());
    child->AddComponent<Recorder>()->tag = "C";
    Ref<GameObject> childRef = child;
    // Destruction is only requested here; the Step below carries it out.
    world.Destroy(parent);
    world.Step();
    EXPECT_FALSE(childRef);
    // New objects may reuse the freed slots; the old handle must not see them.
    for (int i = 0; i < 10; ++i) world.CreateGameObject("new");
    EXPECT_FALSE(childRef);
    // The new objects have no recorder, so the child's OnDestroy remains the last note.
    EXPECT_EQ(journal.back(), "C.OnDestroy");
}

TEST_F(Lifecycle, DelayedDestroyHappensAfterTheDelayInGameTime) {
    Ref<GameObject> go = world.CreateGameObject("A");
    world.Destroy(go.get(), 0.5f);
    world.RunFrames(29);  // 29/60 s < 0.5 s
    EXPECT_TRUE(go);
    // The thirtieth frame brings game time to 30/60 = 0.5 s, and the object goes in that same
    // frame.
    world.RunFrames(1);
    EXPECT_FALSE(go);
}

TEST_F(Lifecycle, DeactivationDisablesAndReactivationEnablesWithoutASecondAwakeOrStart) {
    GameObject* go = world.CreateGameObject("A");
    go->AddComponent<Recorder>();
    world.Step();
    journal.clear();
    go->SetActive(false);
    // A fixed step falls due in this frame, but the inactive object gets no call. The step is not
    // made up later: the third frame, after reactivation, brings the single FixedUpdate that is
    // due then.
    world.Step();
    go->SetActive(true);
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"R.OnDisable", "R.OnEnable", "R.FixedUpdate", "R.Update",
                                                 "R.LateUpdate", "R.OnGUI"}));
}

TEST_F(Lifecycle, ComponentOnInactiveObjectWakesWhenTheObjectDoes) {
    GameObject* parent = world.CreateGameObject("P");
    parent->SetActive(false);
    // The child is active in itself but sits below an inactive parent, which is enough to hold
    // back Awake.
    GameObject* child = world.CreateGameObject("C", parent->transform());
    child->AddComponent<Recorder>();
    world.Step();
    EXPECT_TRUE(journal.empty());
    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"R.Awake", "R.OnEnable"}));
    world.Step();
    // This is the second frame, with a fixed step due, and Start still comes right after OnEnable
    // and so before FixedUpdate.
    EXPECT_EQ(journal[2], "R.Start");
}

TEST_F(Lifecycle, AnExceptionInUpdateIsLoggedAndTheFrameGoesOn) {
    qbtest::LogCapture log;
    // The thrower is created ahead of the recorder, so the recorder's Update shows that the loop
    // went on past the exception. The log entry names the component, the method and the object.
    world.CreateGameObject("T")->AddComponent<Thrower>();
    world.CreateGameObject("A")->AddComponent<Recorder>();
    world.Step();
    EXPECT_TRUE(log.Contains("Tests.Thrower.Update on 'T': boom"));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "R.Update"), journal.end());
}

TEST_F(Lifecycle, SendMessageReachesHandlersByName) {
    GameObject* go = world.CreateGameObject("Entry");
    auto* r = go->AddComponent<Receiver>();
    // The result tells whether a component handled the message; an unknown name gives false and
    // leaves the receiver as it was.
    EXPECT_TRUE(go->SendMessage("OnVideoFinish", "1"));
    EXPECT_FALSE(go->SendMessage("Unknown"));
    EXPECT_EQ(r->got, "1");
}

}  // namespace

namespace {

// R{A{A1}, B{B1}, C}, every object with a Recorder named after it.
struct Tree {
    GameObject *R, *A, *A1, *B, *B1, *C;
};

// Objects are created parent first and siblings from left to right, which fixes the order the
// expected lists rely on. The recorder is each object's first component, so its note is written
// before a TreeChanger added later to the same object changes the tree.
Tree MakeTree(World& world) {
    auto make = [&world](const char* name, GameObject* parent) {
        GameObject* go = world.CreateGameObject(name, parent ? parent->transform() : nullptr);
        go->AddComponent<Recorder>()->tag = name;
        return go;
    };
    Tree t{};
    t.R = make("R", nullptr);
    t.A = make("A", t.R);
    t.A1 = make("A1", t.A);
    t.B = make("B", t.R);
    t.B1 = make("B1", t.B);
    t.C = make("C", t.R);
    return t;
}

TEST_F(Lifecycle, ActivationWalksTheChildrenAsTheyWereWhenItReachedThem) {
    struct Case {
        const char* what;
        bool activate;                        // the walk switches R on (else off)
        // A pointer to member, because the table is built before the trees exist; each case
        // applies it to its own tree.
        GameObject* Tree::*at;                // whose OnEnable/OnDisable changes the tree
        std::function<void(const Tree&)> change;
        std::vector<std::string> expected;
    };
    // The walk goes from parent to child and through siblings in order. In these cases each object
    // is noted exactly once for the switch, even if it is moved ahead of the walk, behind it or
    // below the object being walked. When the root is destroyed midway, the remaining objects are
    // disabled first, then the OnDestroy calls follow from the root down, and the interrupted walk
    // adds nothing more.
    const Case cases[] = {
        {"a later sibling destroyed from a grandchild", false, &Tree::A1,
         [](const Tree& t) { DestroyImmediate(t.B); },
         {"R.OnDisable", "A.OnDisable", "A1.OnDisable", "B.OnDisable", "B1.OnDisable", "B.OnDestroy",
          "B1.OnDestroy", "C.OnDisable"}},
        {"a later sibling moved to the front", true, &Tree::A,
         [](const Tree& t) { t.C->transform()->SetAsFirstSibling(); },
         {"R.OnEnable", "A.OnEnable", "A1.OnEnable", "B.OnEnable", "B1.OnEnable", "C.OnEnable"}},
        {"a visited sibling moved to the back", false, &Tree::B,
         [](const Tree& t) { t.A->transform()->SetAsLastSibling(); },
         {"R.OnDisable", "A.OnDisable", "A1.OnDisable", "B.OnDisable", "B1.OnDisable", "C.OnDisable"}},
        {"a later sibling taken out of the tree is still visited", false, &Tree::A1,
         [](const Tree& t) { t.C->transform()->SetParent(nullptr); },
         {"R.OnDisable", "A.OnDisable", "A1.OnDisable", "B.OnDisable", "B1.OnDisable", "C.OnDisable"}},
        {"a later sibling moved below the object being walked", true, &Tree::A,
         [](const Tree& t) { t.C->transform()->SetParent(t.A->transform()); },
         {"R.OnEnable", "A.OnEnable", "A1.OnEnable", "C.OnEnable", "B.OnEnable", "B1.OnEnable"}},
        {"the walked root destroyed from a grandchild", false, &Tree::A1,
         [](const Tree& t) { DestroyImmediate(t.R); },
         {"R.OnDisable", "A.OnDisable", "A1.OnDisable", "B.OnDisable", "B1.OnDisable", "C.OnDisable", "R.OnDestroy",
          "A.OnDestroy", "A1.OnDestroy", "B.OnDestroy", "B1.OnDestroy", "C.OnDestroy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tree t = MakeTree(world);
        // To test activation the tree is switched off first, so the changer is added to an
        // inactive object and its OnEnable waits for the walk.
        if (c.activate) t.R->SetActive(false);
        // On an active object this call runs OnEnable at once, which does nothing because no
        // change is set yet. The change is attached afterwards, holding its own copy of the tree's
        // pointers.
        auto* changer = (t.*c.at)->AddComponent<TreeChanger>();
        (c.activate ? changer->onEnable : changer->onDisable) = [&c, t] { c.change(t); };
        // Drops the notes from building and switching off the tree, leaving only those of the walk
        // under test.
        journal.clear();
        t.R->SetActive(c.activate);
        EXPECT_EQ(journal, c.expected);
        // The next case starts from an empty scene.
        for (Transform* root : std::vector<Transform*>(world.roots())) DestroyImmediate(root->gameObject());
    }
}

// Bare objects R{A{A1, A2{A21}}, B}: a walk passes over what has nothing to wake below it, so it must
// still find the components that arrive, move or stay behind.
struct BareTree {
    GameObject *R, *A, *A1, *A2, *A21, *B;
};

TEST_F(Lifecycle, ActivationReachesTheComponentsBelowHoweverTheyCameThere) {
    struct Case {
        const char* what;
        // Runs after the bare tree is built and may add, move or destroy parts of it. The returned
        // object is the root of the part where the recorders must be found.
        std::function<GameObject*(World&, const BareTree&)> arrange;  // returns the object to switch
        std::vector<std::string> expected;
    };
    // The tag is set after the component has woken, so the first notes carry the default tag; the
    // journal is cleared before the switch.
    auto record = [](GameObject* go, const char* tag) { go->AddComponent<Recorder>()->tag = tag; };
    const Case cases[] = {
        {"a component added far below",
         [&](World&, const BareTree& t) {
             record(t.A21, "A21");
             return t.R;
         },
         {"A21.OnDisable", "A21.OnEnable"}},
        {"an object moved in from outside",
         [&](World& w, const BareTree& t) {
             // X gets its recorder while it is still a root, so the move itself has to make the
             // new ancestors A1, A and R aware of it.
             GameObject* x = w.CreateGameObject("X");
             record(x, "X");
             x->transform()->SetParent(t.A1->transform());
             return t.R;
         },
         {"X.OnDisable", "X.OnEnable"}},
        {"a subtree moved to another parent",
         [&](World& w, const BareTree& t) {
             record(t.A21, "A21");
             GameObject* y = w.CreateGameObject("Y");
             // Leaves Y{Y1{A2{A21}}}. The recorder sits three levels below Y and came with a
             // subtree whose own root, A2, has no component.
             t.A2->transform()->SetParent(w.CreateGameObject("Y1", y->transform())->transform());
             return y;
         },
         {"A21.OnDisable", "A21.OnEnable"}},
        {"one of two components destroyed",
         [&](World&, const BareTree& t) {
             record(t.A1, "A1a");
             record(t.A1, "A1b");
             // GetComponent finds A1a, the first one added. A1b stays, so removing one component
             // must not mark the object as having nothing to wake.
             DestroyImmediate(t.A1->GetComponent<Recorder>());
             return t.R;
         },
         {"A1b.OnDisable", "A1b.OnEnable"}},
        {"a sibling subtree destroyed",
         [&](World&, const BareTree& t) {
             record(t.A1, "A1");
             record(t.A21, "A21");
             // Takes A21's recorder away along with A2. The one on A1 shares the ancestors A and
             // R, so they must still lead the walk to it.
             DestroyImmediate(t.A2);
             return t.R;
         },
         {"A1.OnDisable", "A1.OnEnable"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BareTree t{};
        t.R = world.CreateGameObject("R");
        t.A = world.CreateGameObject("A", t.R->transform());
        t.A1 = world.CreateGameObject("A1", t.A->transform());
        t.A2 = world.CreateGameObject("A2", t.A->transform());
        t.A21 = world.CreateGameObject("A21", t.A2->transform());
        t.B = world.CreateGameObject("B", t.R->transform());
        GameObject* switched = c.arrange(world, t);
        journal.clear();
        // Switching off and on again walks the tree once each way, so a component that is passed
        // over is missing from the list and one reached twice appears twice.
        switched->SetActive(false);
        switched->SetActive(true);
        EXPECT_EQ(journal, c.expected);
        // The cases share one world, so it is emptied here. The loop runs over a copy of the roots
        // because destroying a root changes the world's own list.
        for (Transform* root : std::vector<Transform*>(world.roots())) DestroyImmediate(root->gameObject());
    }
}

}  // namespace
