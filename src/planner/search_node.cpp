/*
 * Builds the nodes of a backward search and grows them child by child. A child starts from its
 * parent's goal, loses what its action's effects achieve, gains the preconditions, and is then
 * costed and tested against the world state. Setup does this in general; SetupAsBits is the short
 * route Expand takes when both goal and action are bits. Goals and states left unmade are rebuilt
 * later through the parent pointers, so ancestors must stay intact while a descendant may still be
 * read. Whatever a node made is emptied before its objects return to the pools.
 */
#include "planner/search_node.h"

#include <algorithm>

#include "planner/oruvel_log.h"
#include "planner/shared_pool.h"

namespace Oruvel {
namespace {

// A null at any link of the chain gives null, which the goal test takes as a world that satisfies
// nothing.
Precondition* WorldStateOf(IPlanner* planner) {
    IBrain* brain = planner ? planner->GetCurrentBrain() : nullptr;
    IMemory* memory = brain ? brain->GetMemory() : nullptr;
    return memory ? memory->GetWorldState() : nullptr;
}

// Name returns a reference, so the text for a node without an action needs storage that outlives
// the call.
const std::string kNoAction = "NoAction";

// Bits a node holds on to as its own copy.
const ConditionBits* Keep(const ConditionBits& bits, ConditionBits& copy) {
    // The returned pointer is to the caller's copy, so it stays good after a local source goes out
    // of scope.
    copy = bits;
    return &copy;
}

}  // namespace

Node* Node::FromPool() {
    Node* node = SharedPool<Node>::Pop();
    // Clearing the flag lets a later Recycle accept the node; an empty pool leads to a new node,
    // so the result is not null.
    if (node)
        node->inPool_ = false;
    else
        node = new Node();
    return node;
}

Node* Node::Instantiate(IPlanner* planner, Precondition* newGoal, Node* parent, IActuator* action,
                        const Precondition* settings) {
    Node* node = FromPool();
    node->Init(planner, newGoal, parent, action, settings);
    return node;
}

// With neither parent nor action, Setup takes the goal unchanged and starts the path cost at 0.
Node* Node::StartOf(IPlanner* planner, Precondition* goal, const ActionTable* table, NodeArena& arena) {
    Node* node = arena.Take();
    node->Setup(planner, goal, false, nullptr, nullptr, nullptr, nullptr, table);
    return node;
}

// Filling a state through this sets no flag. The caller must set the matching one (stateMade_,
// effectsCopied_, goalMade_, mergedMade_), or ReleaseStates will pool the states with that one
// still filled.
Node::States& Node::Held() {
    if (!states_) {
        states_ = SharedPool<States>::Pop();
        if (!states_) states_ = new States();
    }
    return *states_;
}

void Node::WarmUp(int count) {
    std::vector<Node*> fresh;
    // A negative count cast straight to size_t would ask for an enormous reservation; clamped to
    // 0, it just leaves the pool empty.
    fresh.reserve(static_cast<size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) {
        fresh.push_back(new Node());
        // Marked as Recycle marks the nodes it pushes, so that recycling a node that is still free
        // is refused.
        fresh.back()->inPool_ = true;
    }
    SharedPool<Node>::Replace(std::move(fresh));
    // As many of the states nodes take when they make one: every node on the general steps does.
    std::vector<States*> states;
    states.reserve(static_cast<size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) states.push_back(new States());
    SharedPool<States>::Replace(std::move(states));
}

int Node::PoolCount() {
    return SharedPool<Node>::Count();
}

void Node::Init(IPlanner* planner, Precondition* newGoal, Node* parent, IActuator* action,
                const Precondition* settings) {
    // Recognised by address: a caller that passes the parent's own made goal lets Setup derive the
    // child from the parent's bits instead of copying the state. The states_ test comes first
    // because a parent on bits may have none.
    const bool parentGoal = parent && parent->states_ && newGoal == &parent->states_->goal;
    Setup(planner, newGoal, parentGoal, parent, action, settings, nullptr, parent ? parent->table_ : nullptr);
}

void Node::Setup(IPlanner* planner, Precondition* newGoal, bool parentGoal, Node* parent, IActuator* action,
                 const Precondition* settings, const ActionTable::Fixed* fixed, const ActionTable* table) {
    // Must precede the assignments below: it reads the previous use's flags to know what to empty,
    // and it resets table_, hasSettings_ and settingsSource_.
    ReleaseStates();
    expandList_.clear();
    planner_ = planner;
    parent_ = parent;
    actuator_ = action;
    table_ = table;
    effects_ = nullptr;
    preconditions_ = nullptr;
    QueueIndex = 0;
    Priority = 0;
    hasSettings_ = settings != nullptr;
    // A fixed action's variant stays as it is during the plan, so the copy waits until it is read.
    settingsSource_ = settings;
    if (settings && !fixed) MakeSettings();

    // World() goes through table_ or planner_, so both have to be set by now.
    Precondition* world = World();
    if (parent) {
        // The path cost so far; this node's own action cost is added further down.
        g_ = parent->g_;
    } else {
        if (!table || !table->DefersStartState()) {
            Held().state.CopyFrom(world);
            stateMade_ = true;
        }
        g_ = 0;
    }

    // The goal starts as a copy of newGoal. When that is the parent's goal held as bits, the copy
    // stays unmade: the parent's goal with nothing dropped or set. When no action is asked, no step
    // is likely to read the start node's goal, so when its bits list every entry it is made from them
    // only if read.
    if (parentGoal && parent->bitGoal_) {
        // droppedKeys_ is empty and no bits are set yet, so if Goal() is called now it yields
        // exactly the parent's goal.
        bitGoal_ = true;
        goalKeys_ = parent->goalKeys_;
        goalValues_ = parent->goalValues_;
    } else if (!parent && table && table->AllFixed() && newGoal &&
               (newGoal->ReadBits(goalSetCopy_), goalSetCopy_.Replayable())) {
        bitGoal_ = true;
        hasGoalSetBits_ = true;
        // The bits were read into the node's own copy by the condition above, so Goal() can build
        // the state later without going back to newGoal.
        goalSetBits_ = &goalSetCopy_;
        goalKeys_ = goalSetCopy_.keys;
        goalValues_ = goalSetCopy_.values;
    } else {
        // Expansion passes a null newGoal with parentGoal set, so the parent has to supply the
        // goal here.
        Precondition* from = parentGoal ? parent->Goal() : newGoal;
        Held().goal.CopyFrom(from);
        goalMade_ = true;
    }
    // The table already holds the action's data, so the action itself is not asked for anything.
    if (fixed) {
        preconditions_ = fixed->preconditions;
        effects_ = fixed->effects;
        g_ += fixed->cost;
        if (!ApplyActionAsBits(&fixed->preconditionBits, &fixed->effectBits)) ApplyAction();
    } else if (action) {
        ActuatorStack record;
        // Before this node's action: the state of the node it was expanded from.
        record.CurrentState = parent ? JudgedState::OfNode(parent) : JudgedState(&Held().state);
        // The action sees the goal as it was before its own effects. Reading it calls Goal(),
        // which sets goalMade_ and so sends this node down the general steps. All three questions
        // must therefore come before the goal's bits change.
        record.GoalState = JudgedState::GoalOfNode(this);
        record.Brain = table ? table->Brain() : planner ? planner->GetCurrentBrain() : nullptr;
        record.Next = action;
        record.Settings = GetSettings();
        preconditions_ = action->GetPrecondition(record);
        effects_ = action->GetEffects(record);
        g_ += action->GetCost(record);
        if (!ApplyActionAsBits(nullptr, nullptr)) ApplyAction();
    }
    // A goal handled as a state may hold nothing but booleans again; reading its bits here lets
    // the children return to the bit route.
    if (goalMade_) ReadGoalBits();

    // The heuristic is the number of entries still required. With a parent path cost of 2, an
    // action cost of 1, three entries left and a multiplier of 1, the total is 3 + 3 = 6.
    h_ = static_cast<float>(bitGoal_ ? goalKeys_.Count() : states_->goal.Count());
    cost_ = g_ + heuristicMultiplier_ * h_;
    MarkGoalTest(world);
}

bool Node::ApplyActionAsBits(const ConditionBits* preconditionBits, const ConditionBits* effectBits) {
    // A goal that an action read is made, and from then on changes as a state.
    if (goalMade_ || !parent_) return false;
    // A fixed action's bits are the table's, which outlives the plan's nodes; an asked action's are
    // read here, and copied.
    const bool inTable = preconditionBits != nullptr;
    ConditionBits read;
    if (preconditions_ && !preconditionBits) {
        preconditions_->ReadBits(read);
        preconditionBits = &read;
    }
    // This refusal has to come before any change to the goal's bits, because ApplyAction then
    // starts from the goal as it was.
    if (preconditions_ && !preconditionBits->Replayable()) return false;
    if (effects_) {
        ConditionBits readEffects;
        if (!effectBits) {
            effects_->ReadBits(readEffects);
            effectBits = &readEffects;
        }
        const ConditionBits& effects = *effectBits;
        // What the effects achieve leaves the goal.
        droppedKeys_ = goalKeys_ & effects.bools & ~(goalValues_ ^ effects.values);
        goalKeys_ = AndNot(goalKeys_, droppedKeys_);
        goalValues_ = AndNot(goalValues_, droppedKeys_);
        if (effects.Replayable()) {
            effectsBits_ = inTable ? &effects : Keep(effects, effectsCopy_);
            effectsAsBits_ = true;
        } else {
            // Effects that bits cannot replay still reduce the goal above; the copy is what
            // GetState adds later.
            Held().effectsApplied.AddFromOther(*effects_);
            effectsCopied_ = true;
        }
    }
    // Preconditions go in after the effects have taken keys out, so a key that the action achieves
    // but also requires returns to the goal with the required value.
    if (preconditions_) {
        const ConditionBits& preconditions = *preconditionBits;
        goalKeys_ = goalKeys_ | preconditions.keys;
        // Old values are cleared under the precondition keys first, so that a required false
        // replaces a true.
        goalValues_ = AndNot(goalValues_, preconditions.keys) | preconditions.values;
        goalSetBits_ = inTable ? &preconditions : Keep(preconditions, goalSetCopy_);
        hasGoalSetBits_ = true;
    }
    return true;
}

void Node::ApplyAction() {
    Precondition& goal = *Goal();
    // From here the goal changes as a state and its bits would be stale; Setup reads them anew
    // afterwards.
    bitGoal_ = false;
    if (effects_) {
        // With a parent, the effects are set aside until GetState lays them over the parent's
        // state; without one they go straight into this node's state.
        if (parent_) {
            Held().effectsApplied.AddFromOther(*effects_);
            effectsCopied_ = true;
        } else {
            Held().state.AddFromOther(*effects_);
        }
        goal.ReplaceWithMissingDifference(*effects_);
    }
    if (preconditions_) goal.AddFromOther(*preconditions_);
}

// Needs a made goal, since it reads states_ unchecked. When some entry is not a boolean, the old
// bits stay behind but bitGoal_ is false, so they go unread.
void Node::ReadGoalBits() {
    ConditionBits bits;
    states_->goal.ReadBits(bits);
    bitGoal_ = bits.AllBoolean();
    if (!bitGoal_) return;
    goalKeys_ = bits.keys;
    goalValues_ = bits.values;
}

void Node::MarkGoalTest(const Precondition* world) {
    if (!bitGoal_) {
        // On this route the unsatisfied part is built for every node, and the goal is reached when
        // it has no entries.
        isGoal_ = GoalMergedWithWorld()->Count() == 0;
        return;
    }
    ConditionBits held;
    if (world) world->ReadSets(held);
    MarkGoalTestAsBits(world ? &held : nullptr);
}

inline void Node::MarkGoalTestAsBits(const ConditionBits* world) {
    if (!world) {
        isGoal_ = !goalKeys_.Any();
        return;
    }
    // A key the world lacks counts as unsatisfied even when the goal wants false. Goal keys 011,
    // values 001, world booleans 001, values 001: only 001 is satisfied, 010 remains, so this is
    // not a goal.
    const KeyBits satisfied = goalKeys_ & world->bools & ~(goalValues_ ^ world->values);
    isGoal_ = !AndNot(goalKeys_, satisfied).Any();
}

// Recurses up to the nearest ancestor whose goal is made, making those in between. Keys are
// dropped before bits are set, the same order as on bits, so the state and the bits agree and
// bitGoal_ can stay true.
Precondition* Node::Goal() {
    if (!goalMade_) {
        Precondition& goal = Held().goal;
        goal.CopyFrom(parent_ ? parent_->Goal() : nullptr);
        goal.RemoveKeys(droppedKeys_);
        if (hasGoalSetBits_) goal.SetFromBits(*goalSetBits_);
        goalMade_ = true;
    }
    return &states_->goal;
}

// Once the node has left its table, this looks up the planner's world state at the time of the
// call.
Precondition* Node::World() const {
    return table_ ? table_->World() : WorldStateOf(planner_);
}

void Node::MakeSettings() {
    // A free node's settings copy is empty already, which is all a copy of most variants is.
    if (!settingsSource_->LooksEmpty()) settings_.CopyFrom(settingsSource_);
    // A null source marks the copy as done; ReleaseStates relies on that to know whether settings_
    // needs emptying.
    settingsSource_ = nullptr;
}

// The link to the parent remains, and an unmade goal or state is still built through the
// ancestors' own pointers. Those ancestors must leave the plan too before the table goes away.
void Node::LeavePlan() {
    if (settingsSource_) MakeSettings();
    if (hasGoalSetBits_ && goalSetBits_ != &goalSetCopy_) goalSetBits_ = Keep(*goalSetBits_, goalSetCopy_);
    if (effectsAsBits_ && effectsBits_ != &effectsCopy_) effectsBits_ = Keep(*effectsBits_, effectsCopy_);
    table_ = nullptr;
}

Precondition* Node::GoalMergedWithWorld() {
    // Made once per use of the node, so later changes to the world state do not show. With no
    // world state the whole goal counts as missing.
    if (!mergedMade_) {
        Precondition* world = World();
        Precondition* goal = Goal();
        Precondition& merged = Held().goalMergedWithWorld;
        merged.Clear();
        if (world)
            goal->MissingDifference(*world, &merged);
        else
            merged.AddFromOther(*goal);
        mergedMade_ = true;
    }
    return &states_->goalMergedWithWorld;
}

Precondition* Node::GetState() {
    if (!stateMade_) {
        Precondition& state = Held().state;
        if (!parent_) {
            // A start node whose state no search step reads (ActionTable::DefersStartState).
            state.CopyFrom(World());
            stateMade_ = true;
            return &state;
        }
        state.CopyFrom(parent_->GetState());
        // An action without effects sets neither flag; effectsApplied is then empty and the state
        // equals the parent's.
        if (effectsAsBits_)
            state.SetFromBits(*effectsBits_);
        else
            state.AddFromOther(states_->effectsApplied);
        stateMade_ = true;
    }
    return &states_->state;
}

// For a node this is more than a getter: the first read makes the goal or state, along with any
// unmade ones it depends on.
Precondition* JudgedState::get() const {
    if (!node_) return state_;
    return goal_ ? node_->Goal() : node_->GetState();
}

// One goal key set to the wanted boolean is enough.
inline bool Node::AchievesAsBits(const ConditionBits& effects) const {
    return (goalKeys_ & effects.bools & ~(goalValues_ ^ effects.values)).Any();
}

inline bool Node::AdmitsAsBits(const ConditionBits& effects, const ConditionBits* preconditions) const {
    // The other two tests of Precondition::AdmitsAction on bits, for effects that achieve some of the
    // goal: the goal's entries are booleans, so an entry of another kind never equals one of them.
    const KeyBits effectsAgree = effects.bools & ~(effects.values ^ goalValues_);
    // An effect that sets a goal key to anything but the wanted value rules the action out: with A
    // and B wanted true, effects A true and B false leave B here.
    if ((goalKeys_ & AndNot(effects.keys, effectsAgree)).Any()) return false;
    if (!preconditions) return true;
    // Preconditions that contradict the goal are tolerated where the effects restore the wanted
    // value: goal A true, precondition A false, effect A true is admitted.
    const KeyBits against = goalKeys_ & AndNot(preconditions->keys,
                                               preconditions->bools & ~(preconditions->values ^ goalValues_));
    return !AndNot(against, effectsAgree).Any();
}

const std::vector<Node*>& Node::Expand() {
    expandList_.clear();
    ConditionBits world;
    const ConditionBits* worldBits = nullptr;
    if (table_ && table_->AllFixed() && bitGoal_) {
        if (table_->World()) {
            table_->World()->ReadSets(world);
            worldBits = &world;
        }
        // Only the actions that achieve some of the goal, last to first, as the walk below meets them.
        const std::vector<ActionTable::Entry>& entries = table_->Entries();
        // Words from high to low, and the highest set bit first within each, give the
        // last-to-first order. For a word 10100, bit 4 comes out, is cleared, then bit 2. The set
        // test also keeps a zero word from giving bit -1. Word 1, bit 3 is entry 67.
        for (int w = table_->ActionWords(); w-- > 0;)
            for (uint64_t set = table_->Achievers(goalKeys_, goalValues_, w); set;) {
                const int bit = 63 - std::countl_zero(set);
                set &= ~(uint64_t{1} << bit);
                const ActionTable::Entry& e = entries[static_cast<size_t>(w) * 64 + static_cast<size_t>(bit)];
                ExpandFixed(e.action, table_->FixedAt(e.fixed), true, worldBits);
            }
        return expandList_;
    }
    ActuatorStack record;
    record.CurrentState = JudgedState::OfNode(this);
    record.GoalState = JudgedState::GoalOfNode(this);
    record.Brain = table_ ? table_->Brain() : planner_ ? planner_->GetCurrentBrain() : nullptr;
    // Searching backwards, this node's action is the one that follows whichever action is asked
    // now.
    record.Next = actuator_;
    record.Settings = nullptr;
    if (!record.Brain) return expandList_;
    ConditionBits effectBits, preconditionBits;
    if (!table_) {
        const std::vector<IActuator*>& actions = record.Brain->GetActionsSet();
        for (size_t a = actions.size(); a-- > 0;)
            ExpandAction(actions[a], record, effectBits, preconditionBits);
        return expandList_;
    }
    const std::vector<ActionTable::Entry>& entries = table_->Entries();
    // Read once for all fixed children; the bits are used only when this node's goal is bits as
    // well.
    if (bitGoal_ && table_->World() && table_->HasFixed()) {
        table_->World()->ReadSets(world);
        worldBits = &world;
    }
    for (size_t a = entries.size(); a-- > 0;) {
        const ActionTable::Entry& e = entries[a];
        // A negative index means the action has no table data and must be asked.
        if (e.fixed < 0) {
            ExpandAction(e.action, record, effectBits, preconditionBits);
            continue;
        }
        const ActionTable::Fixed& f = table_->FixedAt(e.fixed);
        // The record an asked action gets next carries the variant this one would have been asked with
        // last.
        if (f.variantCount) record.Settings = table_->Variant(f.firstVariant + f.variantCount - 1);
        ExpandFixed(e.action, f, false, worldBits);
    }
    return expandList_;
}

inline void Node::ExpandAction(IActuator* action, ActuatorStack& record, ConditionBits& effectBits,
                               ConditionBits& preconditionBits) {
    action->Precalculate(record);
    // Leftover variants of the previous action would otherwise be offered to this one.
    settingsScratch_.clear();
    action->GetSettings(record, settingsScratch_);
    for (Precondition* variant : settingsScratch_) {
        record.Settings = variant;
        Precondition* preconditions = action->GetPrecondition(record);
        Precondition* effects = action->GetEffects(record);
        if (!effects) continue;
        if (bitGoal_) {
            effects->ReadSets(effectBits);
            if (!AchievesAsBits(effectBits)) continue;
            if (preconditions) preconditions->ReadSets(preconditionBits);
            if (!AdmitsAsBits(effectBits, preconditions ? &preconditionBits : nullptr)) continue;
        } else if (!Goal()->AdmitsAction(*effects, preconditions)) {
            continue;
        }
        // Asked last, so that the action checks only variants that already passed the goal filter.
        if (!action->CheckProceduralCondition(record)) continue;
        Node* child = NewChild();
        // A null newGoal with parentGoal true makes the child start from this node's goal. Setup
        // asks the action again, this time with the child's own settings copy in the record.
        child->Setup(planner_, nullptr, true, this, action, variant, nullptr, table_);
        expandList_.push_back(child);
    }
}

inline void Node::ExpandFixed(IActuator* action, const ActionTable::Fixed& f, bool achieving,
                              const ConditionBits* world) {
    // Without effects nothing can be achieved, and without a variant there is no child to make.
    if (!f.effects || !f.variantCount) return;
    if (bitGoal_) {
        if (!achieving && !AchievesAsBits(f.effectBits)) return;
        if (!AdmitsAsBits(f.effectBits, f.preconditions ? &f.preconditionBits : nullptr)) return;
    } else if (!Goal()->AdmitsAction(*f.effects, f.preconditions)) {
        return;
    }
    // Effects and preconditions are shared by all variants, so the filter above runs once and the
    // children differ only in their settings.
    const bool asBits = bitGoal_ && f.asBits;
    for (uint32_t v = 0; v < f.variantCount; ++v) {
        Node* child = NewChild();
        const Precondition* variant = table_->Variant(f.firstVariant + v);
        if (asBits)
            child->SetupAsBits(this, action, f, variant, world);
        else
            child->Setup(planner_, nullptr, true, this, action, variant, &f, table_);
        expandList_.push_back(child);
    }
}

inline void Node::SetupAsBits(Node* parent, IActuator* action, const ActionTable::Fixed& f,
                              const Precondition* settings, const ConditionBits* world) {
    // Setup's steps for this case, less what a free node already is (no states, no children, every
    // flag clear).
    planner_ = parent->planner_;
    parent_ = parent;
    actuator_ = action;
    table_ = parent->table_;
    preconditions_ = f.preconditions;
    effects_ = f.effects;
    QueueIndex = 0;
    Priority = 0;
    hasSettings_ = settings != nullptr;
    settingsSource_ = settings;
    g_ = parent->g_ + f.cost;
    bitGoal_ = true;
    // Word by word in plain registers: built as whole sets, the compiler stores the words one by one
    // and reads them back as one wide value, which stalls on every node.
    const ConditionBits& effects = f.effectBits;
    const ConditionBits& preconditions = f.preconditionBits;
    const bool hasEffects = f.effects != nullptr, hasPreconditions = f.preconditions != nullptr;
    int count = 0;
    for (int i = 0; i < kKeyWords; ++i) {
        uint64_t keys = parent->goalKeys_.w[i], values = parent->goalValues_.w[i];
        if (hasEffects) {
            // The same drop rule as in ApplyActionAsBits, one word at a time, with droppedKeys_
            // kept for a later Goal().
            const uint64_t dropped = keys & effects.bools.w[i] & ~(values ^ effects.values.w[i]);
            droppedKeys_.w[i] = dropped;
            keys &= ~dropped;
            values &= ~dropped;
        }
        if (hasPreconditions) {
            keys |= preconditions.keys.w[i];
            values = (values & ~preconditions.keys.w[i]) | preconditions.values.w[i];
        }
        goalKeys_.w[i] = keys;
        goalValues_.w[i] = values;
        // Counting here gives the heuristic without a second pass over the keys.
        count += PopCount(keys);
    }
    if (hasEffects) {
        // Points into the table without copying, so the table must outlive this use unless
        // LeavePlan is called first.
        effectsBits_ = &effects;
        effectsAsBits_ = true;
    }
    if (hasPreconditions) {
        goalSetBits_ = &preconditions;
        hasGoalSetBits_ = true;
    }
    h_ = static_cast<float>(count);
    cost_ = g_ + heuristicMultiplier_ * h_;
    MarkGoalTestAsBits(world);
}

Plan Node::CalculatePath() const {
    Plan plan;
    CalculatePath(plan);
    return plan;
}

void Node::CalculatePath(Plan& result) const {
    // Stops before the node without a parent, so the start node adds no step and a path taken from
    // it adds nothing.
    for (const Node* n = this; n && n->parent_; n = n->parent_) {
        // Reads an uncopied variant at its source, since a const method cannot make the copy.
        const Precondition* settings = n->settingsSource_ ? n->settingsSource_ : &n->settings_;
        result.Enqueue(n->actuator_, n->hasSettings_ ? settings : nullptr);
    }
}

int Node::CompareTo(const Node& other) const {
    if (cost_ < other.cost_) return -1;
    if (cost_ > other.cost_) return 1;
    return 0;
}

const std::string& Node::Name() const {
    return actuator_ ? actuator_->GetName() : kNoAction;
}

void Node::Recycle() {
    // Checked before anything changes: pushing a free node again could hand the same node to two
    // takers.
    if (inPool_ || arena_) {
        if (OruvelLog::Writes(DebugLevel::Error))
            OruvelLog::Inst().Error(
                inPool_ ? "Search node recycled twice; the second recycle is ignored"
                        : "Search node of a search engine recycled; it goes back with its engine");
        return;
    }
    inPool_ = true;
    expandList_.clear();
    // Just the links are dropped; neither the parent nor the children are recycled with the node.
    parent_ = nullptr;
    actuator_ = nullptr;
    // Objects held by the states are let go now rather than when the node is next used.
    ReleaseStates();
    // Must come last: the push may move the node to the shared stack, where another thread can
    // take it at once.
    SharedPool<Node>::Push(this);
}

void Node::ReleaseStates() {
    // A copy that was never made left settings_ empty.
    if (hasSettings_ && !settingsSource_) settings_.Clear();
    if (states_) {
        // The flags say which states were filled, so untouched ones cost nothing. All must be
        // empty before the push, because Held() hands pooled states out without clearing them.
        if (stateMade_) states_->state.Clear();
        if (effectsCopied_) states_->effectsApplied.Clear();
        if (goalMade_) states_->goal.Clear();
        if (mergedMade_) states_->goalMergedWithWorld.Clear();
        SharedPool<States>::Push(states_);
        states_ = nullptr;
    }
    stateMade_ = effectsAsBits_ = effectsCopied_ = goalMade_ = bitGoal_ = hasGoalSetBits_ = false;
    hasSettings_ = mergedMade_ = false;
    settingsSource_ = nullptr;
    table_ = nullptr;
    // Goal() applies the dropped keys without checking a flag, so leftovers would remove entries
    // from the next use's goal. The goal's bits need no reset, as bitGoal_ guards them.
    droppedKeys_ = KeyBits();
}

}  // namespace Oruvel
