/*
 * Gives a system access to its context's methods and properties, and runs the systems added
 * beneath it. The method and property calls get the context from Target(); without one they log an
 * error and return an empty result or the caller's default, so InitContext has to come first,
 * which Add does for each child. Add also sorts the child into phase lists by the interfaces it
 * implements, and Initialize, Execute, Cleanup and TearDown walk those lists in the order of
 * adding.
 */
#include "ecs/system.h"

#include "ecs/module_logs.h"
#include "engine/trace.h"

namespace GameMain::ECS {
namespace {
// The methods return references, so the empty results need objects that outlive the call; const
// keeps callers from filling them.
const MethodPtr kNoMethod;
const VariablePtr kNoVariable;
}  // namespace

void EcsSystem::InitContext(const ContextPtr& context) {
    context_ = context;
    // The cast is done once here, and gives null when the context is null or doesn't implement
    // ICommonVarMethod.
    contextSurface_ = dynamic_cast<ICommonVarMethod*>(context.get());
}

ICommonVarMethod* EcsSystem::Target() const {
    // The raw pointer is used only after context_ confirms that the object still exists. A context
    // without ICommonVarMethod ends in the same error line as a missing one.
    if (contextSurface_ && !context_.expired()) return contextSurface_;
    ECSLog::Inst().Error("Class={0} has no context", {ClassName()});
    return nullptr;
}

const MethodPtr& EcsSystem::DeclareMethod(std::string_view mId, const MethodHandler& m) {
    ICommonVarMethod* c = Target();
    return c ? c->DeclareMethod(mId, m) : kNoMethod;
}
const MethodPtr& EcsSystem::GetMethod(std::string_view mId) const {
    ICommonVarMethod* c = Target();
    return c ? c->GetMethod(mId) : kNoMethod;
}
const MethodPtr& EcsSystem::FindMethod(const TextId& mId) const {
    ICommonVarMethod* c = Target();
    return c ? c->FindMethod(mId) : kNoMethod;
}
void EcsSystem::UndeclareMehtod(std::string_view mId, const MethodHandler& m) {
    if (ICommonVarMethod* c = Target()) c->UndeclareMehtod(mId, m);
}
const MethodPtr& EcsSystem::AttachMethod(std::string_view mId, const MethodHandler& m) {
    ICommonVarMethod* c = Target();
    return c ? c->AttachMethod(mId, m) : kNoMethod;
}

// One line for a missing method, naming this system's class; the context is not asked to say it again.
Value EcsSystem::CallFound(const MethodPtr& m, std::string_view mId, const ValueList& arguments) {
    if (!m) {
        ECSLog::Inst().Error("Class={0}'s Method={1} is not exist", {ClassName(), mId});
        return Value();
    }
    return m->Invoke(arguments);
}
Value EcsSystem::Call(std::string_view mId, const ValueList& arguments) {
    ICommonVarMethod* c = Target();
    return c ? CallFound(c->GetMethod(mId), mId, arguments) : Value();
}
Value EcsSystem::Call(const TextId& mId, const ValueList& arguments) {
    ICommonVarMethod* c = Target();
    // The TextId is passed on whole, so its stored hash can serve the lookup; the plain text is
    // needed just for the error line.
    return c ? CallFound(c->FindMethod(mId), mId.text(), arguments) : Value();
}

bool EcsSystem::IsHasProperty(std::string_view vId) const {
    ICommonVarMethod* c = Target();
    return c && c->IsHasProperty(vId);
}
const VariablePtr& EcsSystem::AP(std::string_view vId, const Value& value) {
    ICommonVarMethod* c = Target();
    return c ? c->AP(vId, value) : kNoVariable;
}
const VariablePtr& EcsSystem::AttatchP(std::string_view vId, const Value& value) {
    ICommonVarMethod* c = Target();
    if (!c) return kNoVariable;
    // Sets the property if it is there and adds it otherwise: attaching an absent id with 10 goes
    // to AP, and attaching it again with 20, once present, goes to SP.
    return c->IsHasProperty(vId) ? c->SP(vId, value) : c->AP(vId, value);
}
const VariablePtr& EcsSystem::SP(std::string_view vId, const Value& value) {
    ICommonVarMethod* c = Target();
    return c ? c->SP(vId, value) : kNoVariable;
}
const VariablePtr& EcsSystem::GP(std::string_view vId) const {
    ICommonVarMethod* c = Target();
    return c ? c->GP(vId) : kNoVariable;
}
Value EcsSystem::GetPropertyValue(std::string_view vId, const Value& defaultValue) const {
    ICommonVarMethod* c = Target();
    return c ? c->GetValue(vId, defaultValue) : defaultValue;
}
Value EcsSystem::GetValue(std::string_view vId, const Value& defaultValue) const {
    ICommonVarMethod* c = Target();
    return c ? c->GetValue(vId, defaultValue) : defaultValue;
}
void EcsSystem::SetPropertyValue(std::string_view vId, const Value& value) {
    if (ICommonVarMethod* c = Target()) c->SetValueT(vId, value);
}
void EcsSystem::SetValueT(std::string_view vId, const Value& value) {
    if (ICommonVarMethod* c = Target()) c->SetValueT(vId, value);
}
void EcsSystem::BindProperty(std::string_view vId, const VariableOnValueChanged& evt) {
    if (ICommonVarMethod* c = Target()) c->BindProperty(vId, evt);
}
void EcsSystem::UnbindProperty(std::string_view vId, const VariableOnValueChanged& evt) {
    if (ICommonVarMethod* c = Target()) c->UnbindProperty(vId, evt);
}

SystemPtr EcsSystem::Add(const SystemPtr& sys, const ContextPtr& context) {
    if (!sys) return sys;
    // Feature and context are set before the system enters a list, so no phase can reach it
    // without them.
    sys->SetFeature(FeatureForChildren());
    sys->InitContext(context);
    // The casts are independent: a system with both Initialize and Execute enters two lists, and
    // one with none of the four interfaces enters none, leaving its ownership to the caller.
    // Adding the same system twice makes it run twice per phase.
    if (auto s = std::dynamic_pointer_cast<IInitializeSystem>(sys)) initializeSystems_.push_back(s);
    if (auto s = std::dynamic_pointer_cast<IExecuteSystem>(sys)) executeSystems_.push_back(s);
    if (auto s = std::dynamic_pointer_cast<ICleanupSystem>(sys)) cleanupSystems_.push_back(s);
    if (auto s = std::dynamic_pointer_cast<ITearDownSystem>(sys)) tearDownSystems_.push_back(s);
    return sys;
}

// Each step holds the system it runs: the list may grow (and move) while that system runs.
void EcsSystem::Initialize() {
    // The size is read again each round, so a system appended during the pass still runs in it: if
    // the first of two adds a third, all three are initialized. An index stays usable when the
    // vector reallocates; an iterator would not.
    for (size_t i = 0; i < initializeSystems_.size(); ++i) {
        std::shared_ptr<IInitializeSystem> s = initializeSystems_[i];
        s->Initialize();
    }
}
void EcsSystem::Execute() {
    for (size_t i = 0; i < executeSystems_.size(); ++i) {
        std::shared_ptr<IExecuteSystem> s = executeSystems_[i];
        // typeid(*s) yields the concrete class of the system, and the span lasts until the end of
        // this round, covering just its Execute.
        engine::TraceSpan span(typeid(*s));
        s->Execute();
    }
}
void EcsSystem::Cleanup() {
    for (size_t i = 0; i < cleanupSystems_.size(); ++i) {
        std::shared_ptr<ICleanupSystem> s = cleanupSystems_[i];
        s->Cleanup();
    }
}
void EcsSystem::TearDown() {
    // Teardown also runs first to last, not in reverse, so a system is torn down before those
    // added after it.
    for (size_t i = 0; i < tearDownSystems_.size(); ++i) {
        std::shared_ptr<ITearDownSystem> s = tearDownSystems_[i];
        s->TearDown();
    }
}

template <class Fn>
void EcsSystem::WalkReactive(Fn fn) {
    // Only the execute list is searched, so a reactive system is reached only if it also
    // implements IExecuteSystem.
    for (size_t i = 0; i < executeSystems_.size(); ++i) {
        std::shared_ptr<IExecuteSystem> s = executeSystems_[i];
        if (auto* reactive = dynamic_cast<IReactiveSystem*>(s.get())) fn(*reactive);
        // Nested systems are walked depth first, after fn has seen the parent. With reactive A, a
        // plain EcsSystem holding reactive B, then reactive C, the order is A, B, C.
        if (auto* system = dynamic_cast<EcsSystem*>(s.get())) system->WalkReactive(fn);
    }
}

void EcsSystem::ActivateAllSystem() {
    WalkReactive([](IReactiveSystem& r) { r.Activate(); });
}
void EcsSystem::DeactiveAllSystems() {
    WalkReactive([](IReactiveSystem& r) { r.Deactivate(); });
}
// Calls Clear on the reactive systems; the phase lists keep their entries.
void EcsSystem::ClearSystem() {
    WalkReactive([](IReactiveSystem& r) { r.Clear(); });
}

}  // namespace GameMain::ECS
