/*
 * Keeps a module's methods in a map by id and forwards calls to them. Declaring and attaching both
 * end in Create for a new id but differ for a known one: declaring logs an error and ignores the
 * handler, attaching moves it to the end of the list.
 */
#include "ecs/method_container.h"

#include "ecs/module_logs.h"

namespace GameMain::ECS {
namespace {
// Lookups return references, so a miss needs a lasting empty pointer to refer to.
const MethodPtr kNoMethod;
}  // namespace

const MethodPtr& MethodContainer::Create(std::string_view mId, const MethodHandler& m) {
    auto method = std::make_shared<Method>(shared_from_this(), std::string(mId), m);
    return dict_.emplace(std::string(mId), std::move(method)).first->second;
}

MethodContainerPtr MethodContainer::Combine(const MethodContainerPtr& container) {
    if (!container) return nullptr;
    // The Method objects are shared, not copied: a handler attached through one container also
    // runs when the other is called.
    for (const auto& [id, method] : container->Dict())
        if (dict_.find(id) == dict_.end()) dict_.emplace(id, method);
    return shared_from_this();
}

const MethodPtr& MethodContainer::DeclareMethod(std::string_view mId, const MethodHandler& m) {
    auto it = dict_.find(mId);
    if (it != dict_.end()) {
        ECSLog::Inst().Error("method is already exist, mId={0}", {mId});
        return it->second;
    }
    return Create(mId, m);
}

void MethodContainer::UndeclareMethod(std::string_view mId, const MethodHandler&) {
    auto it = dict_.find(mId);
    if (it == dict_.end()) return;
    // Clearing comes before the erase because a combined container or a caller may still hold the
    // method; it then runs nothing.
    it->second->ClearAllHanlder();
    dict_.erase(it);
}

const MethodPtr& MethodContainer::AttachMethod(std::string_view mId, const MethodHandler& m) {
    auto it = dict_.find(mId);
    if (it == dict_.end()) return Create(mId, m);
    it->second->AttachHandler(m);
    return it->second;
}

const MethodPtr& MethodContainer::GetMethod(std::string_view mId) const {
    auto it = dict_.find(mId);
    return it == dict_.end() ? kNoMethod : it->second;
}

const MethodPtr& MethodContainer::FindMethod(const TextId& mId) const {
    const MethodPtr* m = dict_.lookup(mId);
    return m ? *m : kNoMethod;
}

Value MethodContainer::Call(std::string_view mId, const ValueList& arguments) {
    auto it = dict_.find(mId);
    if (it == dict_.end()) return Value();
    return it->second->Invoke(arguments);
}

Value MethodContainer::Call(const TextId& mId, const ValueList& arguments) {
    const MethodPtr* m = dict_.lookup(mId);
    return m ? (*m)->Invoke(arguments) : Value();
}

}  // namespace GameMain::ECS
