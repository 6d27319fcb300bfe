#include "planner/search_node.h"

#include "planner/oruvel_log.h"
#include "planner/shared_pool.h"

namespace Oruvel {
namespace {

Precondition* WorldStateOf(IPlanner* planner) {
    IBrain* brain = planner ? planner->GetCurrentBrain() : nullptr;
    IMemory* memory = brain ? brain->GetMemory() : nullptr;
    return memory ? memory->GetWorldState() : nullptr;
}

const std::string kNoAction = "NoAction";

}  // namespace

Node* Node::FromPool() {
    Node* node = SharedPool<Node>::Pop();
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

Node::States& Node::Held() {
    if (!states_) {
        states_ = SharedPool<States>::Pop();
        if (!states_) states_ = new States();
    }
    return *states_;
}

void Node::WarmUp(int count) {
    std::vector<Node*> fresh;
    fresh.reserve(static_cast<size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) {
        fresh.push_back(new Node());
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
    const bool parentGoal = parent && parent->states_ && newGoal == &parent->states_->goal;
    Setup(planner, newGoal, parentGoal, parent, action, settings);
}

void Node::Setup(IPlanner* planner, Precondition* newGoal, bool parentGoal, Node* parent, IActuator* action,
                 const Precondition* settings) {
    ReleaseStates();
    expandList_.clear();
    planner_ = planner;
    parent_ = parent;
    actuator_ = action;
    effects_ = nullptr;
    preconditions_ = nullptr;
    QueueIndex = 0;
    Priority = 0;
    hasSettings_ = settings != nullptr;
    // A free node's settings copy is empty already, which is all a copy of most variants is.
    if (settings && !settings->LooksEmpty()) settings_.CopyFrom(settings);

    Precondition* world = WorldStateOf(planner);
    if (parent) {
        g_ = parent->g_;
    } else {
        Held().state.CopyFrom(world);
        stateMade_ = true;
        g_ = 0;
    }

    // The goal starts as a copy of newGoal. When that is the parent's goal held as bits, the copy
    // stays unmade: the parent's goal with nothing dropped or set.
    if (parentGoal && parent->bitGoal_) {
        bitGoal_ = true;
        goalKeys_ = parent->goalKeys_;
        goalValues_ = parent->goalValues_;
    } else {
        Precondition* from = parentGoal ? parent->Goal() : newGoal;
        Held().goal.CopyFrom(from);
        goalMade_ = true;
    }
    if (action) {
        ActuatorStack record;
        // Before this node's action: the state of the node it was expanded from.
        record.CurrentState = parent ? JudgedState::OfNode(parent) : JudgedState(&Held().state);
        record.GoalState = JudgedState::GoalOfNode(this);
        record.Brain = planner ? planner->GetCurrentBrain() : nullptr;
        record.Next = action;
        record.Settings = GetSettings();
        preconditions_ = action->GetPrecondition(record);
        effects_ = action->GetEffects(record);
        g_ += action->GetCost(record);
        if (!ApplyActionAsBits()) ApplyAction();
    }
    if (goalMade_) ReadGoalBits();

    h_ = static_cast<float>(bitGoal_ ? goalKeys_.Count() : states_->goal.Count());
    cost_ = g_ + heuristicMultiplier_ * h_;
    MarkGoalTest(world);
}

bool Node::ApplyActionAsBits() {
    // A goal that an action read is made, and from then on changes as a state.
    if (goalMade_ || !parent_) return false;
    ConditionBits preconditions;
    if (preconditions_) {
        preconditions_->ReadBits(preconditions);
        if (!preconditions.Replayable()) return false;
    }
    if (effects_) {
        ConditionBits effects;
        effects_->ReadBits(effects);
        // What the effects achieve leaves the goal.
        droppedKeys_ = goalKeys_ & effects.bools & ~(goalValues_ ^ effects.values);
        goalKeys_ = AndNot(goalKeys_, droppedKeys_);
        goalValues_ = AndNot(goalValues_, droppedKeys_);
        if (effects.Replayable()) {
            effectsBits_ = effects;
            effectsAsBits_ = true;
        } else {
            Held().effectsApplied.AddFromOther(*effects_);
            effectsCopied_ = true;
        }
    }
    if (preconditions_) {
        goalKeys_ = goalKeys_ | preconditions.keys;
        goalValues_ = AndNot(goalValues_, preconditions.keys) | preconditions.values;
        preconditionBits_ = preconditions;
        hasPreconditionBits_ = true;
    }
    return true;
}

void Node::ApplyAction() {
    Precondition& goal = *Goal();
    bitGoal_ = false;
    if (effects_) {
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
        isGoal_ = GoalMergedWithWorld()->Count() == 0;
        return;
    }
    if (!world) {
        isGoal_ = !goalKeys_.Any();
        return;
    }
    ConditionBits held;
    world->ReadBits(held);
    const KeyBits satisfied = goalKeys_ & held.bools & ~(goalValues_ ^ held.values);
    isGoal_ = !AndNot(goalKeys_, satisfied).Any();
}

Precondition* Node::Goal() {
    if (!goalMade_) {
        // An unmade goal has a parent: the start node's is made when it is set up.
        Precondition& goal = Held().goal;
        goal.CopyFrom(parent_->Goal());
        goal.RemoveKeys(droppedKeys_);
        if (hasPreconditionBits_) goal.SetFromBits(preconditionBits_);
        goalMade_ = true;
    }
    return &states_->goal;
}

Precondition* Node::GoalMergedWithWorld() {
    if (!mergedMade_) {
        Precondition* world = WorldStateOf(planner_);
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
        // A node with an unmade state has a parent: the start node's is made when it is set up.
        Precondition& state = Held().state;
        state.CopyFrom(parent_->GetState());
        if (effectsAsBits_)
            state.SetFromBits(effectsBits_);
        else
            state.AddFromOther(states_->effectsApplied);
        stateMade_ = true;
    }
    return &states_->state;
}

Precondition* JudgedState::get() const {
    if (!node_) return state_;
    return goal_ ? node_->Goal() : node_->GetState();
}

inline bool Node::AchievesAsBits(const ConditionBits& effects) const {
    return (goalKeys_ & effects.bools & ~(goalValues_ ^ effects.values)).Any();
}

inline bool Node::AdmitsAsBits(const ConditionBits& effects, const ConditionBits* preconditions) const {
    // The other two tests of Precondition::AdmitsAction on bits, for effects that achieve some of the
    // goal: the goal's entries are booleans, so an entry of another kind never equals one of them.
    const KeyBits effectsAgree = effects.bools & ~(effects.values ^ goalValues_);
    if ((goalKeys_ & AndNot(effects.keys, effectsAgree)).Any()) return false;
    if (!preconditions) return true;
    const KeyBits against = goalKeys_ & AndNot(preconditions->keys,
                                               preconditions->bools & ~(preconditions->values ^ goalValues_));
    return !AndNot(against, effectsAgree).Any();
}

const std::vector<Node*>& Node::Expand() {
    expandList_.clear();
    ActuatorStack record;
    record.CurrentState = JudgedState::OfNode(this);
    record.GoalState = JudgedState::GoalOfNode(this);
    record.Brain = planner_ ? planner_->GetCurrentBrain() : nullptr;
    record.Next = actuator_;
    record.Settings = nullptr;
    if (!record.Brain) return expandList_;
    const std::vector<IActuator*>& actions = record.Brain->GetActionsSet();
    ConditionBits effectBits, preconditionBits;
    for (size_t a = actions.size(); a-- > 0;) {
        IActuator* action = actions[a];
        action->Precalculate(record);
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
            if (!action->CheckProceduralCondition(record)) continue;
            Node* child = FromPool();
            child->Setup(planner_, nullptr, true, this, action, variant);
            expandList_.push_back(child);
        }
    }
    return expandList_;
}

Plan Node::CalculatePath() const {
    Plan plan;
    CalculatePath(plan);
    return plan;
}

void Node::CalculatePath(Plan& result) const {
    for (const Node* n = this; n && n->parent_; n = n->parent_)
        result.Enqueue(n->actuator_, n->hasSettings_ ? &n->settings_ : nullptr);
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
    if (inPool_) {
        if (OruvelLog::Writes(DebugLevel::Error))
            OruvelLog::Inst().Error("Search node recycled twice; the second recycle is ignored");
        return;
    }
    inPool_ = true;
    expandList_.clear();
    parent_ = nullptr;
    actuator_ = nullptr;
    // Objects held by the states are let go now rather than when the node is next used.
    ReleaseStates();
    SharedPool<Node>::Push(this);
}

void Node::ReleaseStates() {
    if (hasSettings_) settings_.Clear();
    if (states_) {
        if (stateMade_) states_->state.Clear();
        if (effectsCopied_) states_->effectsApplied.Clear();
        if (goalMade_) states_->goal.Clear();
        if (mergedMade_) states_->goalMergedWithWorld.Clear();
        SharedPool<States>::Push(states_);
        states_ = nullptr;
    }
    stateMade_ = effectsAsBits_ = effectsCopied_ = goalMade_ = bitGoal_ = hasPreconditionBits_ = false;
    hasSettings_ = mergedMade_ = false;
    droppedKeys_ = KeyBits();
}

}  // namespace Oruvel
