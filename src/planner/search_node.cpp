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

Node* Node::Instantiate(IPlanner* planner, Precondition* newGoal, Node* parent, IActuator* action,
                        const Precondition* settings) {
    Node* node = SharedPool<Node>::Pop();
    if (node)
        node->inPool_ = false;
    else
        node = new Node();
    node->Init(planner, newGoal, parent, action, settings);
    return node;
}

void Node::WarmUp(int count) {
    std::vector<Node*> fresh;
    fresh.reserve(static_cast<size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) {
        fresh.push_back(new Node());
        fresh.back()->inPool_ = true;
    }
    SharedPool<Node>::Replace(std::move(fresh));
}

int Node::PoolCount() {
    return SharedPool<Node>::Count();
}

void Node::Init(IPlanner* planner, Precondition* newGoal, Node* parent, IActuator* action,
                const Precondition* settings) {
    expandList_.clear();
    planner_ = planner;
    parent_ = parent;
    actuator_ = action;
    effects_ = nullptr;
    preconditions_ = nullptr;
    QueueIndex = 0;
    Priority = 0;
    hasSettings_ = settings != nullptr;
    if (settings) settings_.CopyFrom(settings);

    Precondition* world = WorldStateOf(planner);
    effectsApplied_.Clear();
    if (parent) {
        stateMade_ = false;
        g_ = parent->g_;
    } else {
        state_.CopyFrom(world);
        stateMade_ = true;
        g_ = 0;
    }

    goal_.CopyFrom(newGoal);
    if (action) {
        ActuatorStack record;
        // Before this node's action: the state of the node it was expanded from.
        record.CurrentState = parent ? JudgedState::OfNode(parent) : JudgedState(&state_);
        record.GoalState = &goal_;
        record.Brain = planner ? planner->GetCurrentBrain() : nullptr;
        record.Next = action;
        record.Settings = GetSettings();
        preconditions_ = action->GetPrecondition(record);
        effects_ = action->GetEffects(record);
        g_ += action->GetCost(record);
        if (effects_) {
            if (parent)
                effectsApplied_.AddFromOther(*effects_);
            else
                state_.AddFromOther(*effects_);
            goal_.ReplaceWithMissingDifference(*effects_);
        }
        if (preconditions_) goal_.AddFromOther(*preconditions_);
    }

    h_ = static_cast<float>(goal_.Count());
    cost_ = g_ + heuristicMultiplier_ * h_;

    goalMergedWithWorld_.Clear();
    if (world)
        goal_.MissingDifference(*world, &goalMergedWithWorld_);
    else
        goalMergedWithWorld_.AddFromOther(goal_);
}

Precondition* Node::GetState() {
    if (!stateMade_) {
        // A node with an unmade state has a parent: the start node's is made when it is set up.
        state_.CopyFrom(parent_->GetState());
        state_.AddFromOther(effectsApplied_);
        stateMade_ = true;
    }
    return &state_;
}

Precondition* JudgedState::get() const {
    return node_ ? node_->GetState() : state_;
}

const std::vector<Node*>& Node::Expand() {
    expandList_.clear();
    ActuatorStack record;
    record.CurrentState = JudgedState::OfNode(this);
    record.GoalState = &goal_;
    record.Brain = planner_ ? planner_->GetCurrentBrain() : nullptr;
    record.Next = actuator_;
    record.Settings = nullptr;
    if (!record.Brain) return expandList_;
    const std::vector<IActuator*>& actions = record.Brain->GetActionsSet();
    for (size_t a = actions.size(); a-- > 0;) {
        IActuator* action = actions[a];
        action->Precalculate(record);
        settingsScratch_.clear();
        action->GetSettings(record, settingsScratch_);
        for (Precondition* variant : settingsScratch_) {
            record.Settings = variant;
            Precondition* preconditions = action->GetPrecondition(record);
            Precondition* effects = action->GetEffects(record);
            if (!effects || !goal_.AdmitsAction(*effects, preconditions)) continue;
            if (!action->CheckProceduralCondition(record)) continue;
            expandList_.push_back(Instantiate(planner_, &goal_, this, action, variant));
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
    state_.Clear();
    stateMade_ = false;
    effectsApplied_.Clear();
    goal_.Clear();
    settings_.Clear();
    goalMergedWithWorld_.Clear();
    SharedPool<Node>::Push(this);
}

}  // namespace Oruvel
