#include "planner/search_node.h"

#include <mutex>

#include "planner/oruvel_log.h"

namespace Oruvel {
namespace {

struct NodePool {
    std::mutex lock;
    std::vector<Node*> free;
};

NodePool& Pool() {
    static NodePool* pool = new NodePool();  // outlives every worker thread
    return *pool;
}

Precondition* WorldStateOf(IPlanner* planner) {
    IBrain* brain = planner ? planner->GetCurrentBrain() : nullptr;
    IMemory* memory = brain ? brain->GetMemory() : nullptr;
    return memory ? memory->GetWorldState() : nullptr;
}

const std::string kNoAction = "NoAction";

}  // namespace

Node* Node::Instantiate(IPlanner* planner, Precondition* newGoal, Node* parent, IActuator* action,
                        const Precondition* settings) {
    Node* node = nullptr;
    {
        NodePool& pool = Pool();
        std::lock_guard<std::mutex> guard(pool.lock);
        if (!pool.free.empty()) {
            node = pool.free.back();
            pool.free.pop_back();
            node->inPool_ = false;
        }
    }
    if (!node) node = new Node();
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
    NodePool& pool = Pool();
    {
        std::lock_guard<std::mutex> guard(pool.lock);
        pool.free.swap(fresh);
    }
    for (Node* n : fresh) delete n;
}

int Node::PoolCount() {
    NodePool& pool = Pool();
    std::lock_guard<std::mutex> guard(pool.lock);
    return static_cast<int>(pool.free.size());
}

Node::~Node() { ReleaseStates(); }

void Node::ReleaseStates() {
    for (Precondition** s : {&state_, &goal_, &settings_, &goalMergedWithWorld_}) {
        if (*s) (*s)->Recycle();
        *s = nullptr;
    }
}

void Node::Init(IPlanner* planner, Precondition* newGoal, Node* parent, IActuator* action,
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
    if (settings) settings_ = settings->Clone();

    Precondition* world = WorldStateOf(planner);
    if (parent) {
        state_ = parent->state_->Clone();
        g_ = parent->g_;
    } else {
        state_ = Precondition::Instantiate(world);
        g_ = 0;
    }

    if (action) {
        goal_ = Precondition::Instantiate(newGoal);
        ActuatorStack record;
        record.CurrentState = state_;
        record.GoalState = goal_;
        record.Brain = planner ? planner->GetCurrentBrain() : nullptr;
        record.Next = action;
        record.Settings = settings_;
        preconditions_ = action->GetPrecondition(record);
        effects_ = action->GetEffects(record);
        g_ += action->GetCost(record);
        if (effects_) {
            state_->AddFromOther(*effects_);
            goal_->ReplaceWithMissingDifference(*effects_);
        }
        if (preconditions_) goal_->AddFromOther(*preconditions_);
    } else {
        goal_ = newGoal ? newGoal : Precondition::Instantiate();
    }

    h_ = static_cast<float>(goal_->Count());
    cost_ = g_ + heuristicMultiplier_ * h_;

    goalMergedWithWorld_ = Precondition::Instantiate();
    if (world)
        goal_->MissingDifference(*world, goalMergedWithWorld_);
    else
        goalMergedWithWorld_->AddFromOther(*goal_);
}

const std::vector<Node*>& Node::Expand() {
    expandList_.clear();
    ActuatorStack record;
    record.CurrentState = state_;
    record.GoalState = goal_;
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
            if (!effects || !effects->IsHasAny(*goal_)) continue;
            if (preconditions && goal_->IsHasAnyConflict(*effects, *preconditions)) continue;
            if (goal_->IsHasAnyConflict(*effects)) continue;
            if (!action->CheckProceduralCondition(record)) continue;
            expandList_.push_back(Instantiate(planner_, goal_, this, action, variant));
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
    for (const Node* n = this; n && n->parent_; n = n->parent_) result.Enqueue(n->actuator_, n->settings_);
}

int Node::CompareTo(const Node& other) const {
    if (cost_ < other.cost_) return -1;
    if (cost_ > other.cost_) return 1;
    return 0;
}

const std::string& Node::Name() const { return actuator_ ? actuator_->GetName() : kNoAction; }

void Node::Recycle() {
    ReleaseStates();
    expandList_.clear();
    parent_ = nullptr;
    actuator_ = nullptr;
    NodePool& pool = Pool();
    std::lock_guard<std::mutex> guard(pool.lock);
    if (inPool_) {
        if (OruvelLog::Writes(DebugLevel::Error))
            OruvelLog::Inst().Error("Search node recycled twice; the second recycle is ignored");
        return;
    }
    inPool_ = true;
    pool.free.push_back(this);
}

}  // namespace Oruvel
