/*
 * Keeps variables in a map from id to shared pointer and forwards reads, writes, bindings and
 * storage requests to the entry found there. Ids come in through DeclareVariable, ModifyVariable
 * or Combine and leave through RemoveVariable. Setting a value runs listeners, which may call back
 * into the container and change the map, so code that uses the map after such a call must allow
 * for that.
 */
#include "ecs/variable_container.h"

#include <vector>

#include "ecs/module_logs.h"

namespace GameMain::ECS {
namespace {
// Lookups that return a reference need an object that outlives the call, so a missing id is
// answered with these shared empties.
const VariablePtr kNoVariable;
const Value kNoValue;
}  // namespace

VariablePtr VariableContainer::Create(std::string_view vId, const Value& value) {
    return std::make_shared<Variable>(shared_from_this(), std::string(vId), value);
}

// Ids already here win: with "hp" here and "hp" and "mp" there, only "mp" is added. An added
// variable keeps the owner and storage key it was created with.
VariableContainerPtr VariableContainer::Combine(const VariableContainerPtr& container) {
    if (!container) return nullptr;
    for (const auto& [id, variable] : container->Dict())
        if (dict_.find(id) == dict_.end()) dict_.emplace(id, variable);
    return shared_from_this();
}

const VariablePtr& VariableContainer::GetVariable(std::string_view vId) const {
    auto it = dict_.find(vId);
    return it == dict_.end() ? kNoVariable : it->second;
}

const VariablePtr& VariableContainer::ModifyVariable(std::string_view vId, const Value& value) {
    auto it = dict_.find(vId);
    if (it != dict_.end()) {
        // References into the map survive inserts; only an erase (a listener removing the variable)
        // can take the entry away, and then the id is looked up again.
        const VariablePtr& slot = it->second;
        // Any removal during SetValue changes this count, even of another id; the second lookup
        // then simply finds the same entry again.
        const uint64_t erasures = erasures_;
        slot->SetValue(value);
        return erasures == erasures_ ? slot : GetVariable(vId);
    }
    dict_.emplace(std::string(vId), Create(vId, value));
    return kNoVariable;
}

const VariablePtr& VariableContainer::DeclareVariable(std::string_view vId, const Value& value) {
    auto it = dict_.find(vId);
    if (it != dict_.end()) {
        ECSLog::Inst().Warn("vId:{0} is already exist:", {vId});
        return it->second;
    }
    return dict_.emplace(std::string(vId), Create(vId, value)).first->second;
}

// The local copy keeps the variable alive once the map entry is gone, so its stored entry can
// still be deleted and the caller can receive it. Reset acts on the variable itself, so listeners
// bound through a container that shares it go too.
VariablePtr VariableContainer::RemoveVariable(std::string_view vId) {
    auto it = dict_.find(vId);
    if (it == dict_.end()) return nullptr;
    VariablePtr removed = it->second;
    removed->Reset();
    dict_.erase(it);
    ++erasures_;
    removed->DeleteFromLocalStorage();
    return removed;
}

// The reference points at the variable's own value and shows later writes; GetValue hands out a
// copy.
const Value& VariableContainer::GetVariableValue(std::string_view vId) const {
    auto it = dict_.find(vId);
    return it == dict_.end() ? kNoValue : it->second->GetValue();
}

Value VariableContainer::GetValue(std::string_view vId, const Value& defaultValue) const {
    auto it = dict_.find(vId);
    if (it == dict_.end() || it->second->GetValue().empty()) return defaultValue;
    return it->second->GetValue();
}

void VariableContainer::SetValueT(std::string_view vId, const Value& value) {
    auto it = dict_.find(vId);
    if (it == dict_.end()) {
        ECSLog::Inst().Error("vId:{0} is not declared", {vId});
        return;
    }
    it->second->SetValue(value);
}

void VariableContainer::Bind(std::string_view vId, const VariableOnValueChanged& conn) {
    auto it = dict_.find(vId);
    if (it != dict_.end()) it->second->Bind(conn);
}

void VariableContainer::Unbind(std::string_view vId, const VariableOnValueChanged& conn) {
    auto it = dict_.find(vId);
    if (it != dict_.end()) it->second->Unbind(conn);
}

// Over a copy: a storage handler may add or remove variables.
void VariableContainer::WriteToLocalStorage() {
    std::vector<VariablePtr> all;
    all.reserve(dict_.size());
    for (const auto& entry : dict_) all.push_back(entry.second);
    // The copied pointers keep a variable alive if a handler removes it midway; one added
    // meanwhile waits for the next call.
    for (const auto& v : all) v->WriteToLocalStorage();
}

void VariableContainer::ReadFromLocalStorage() {
    if (dict_.empty()) return;  // every entity component's first use asks, mostly of an empty container
    std::vector<VariablePtr> all;
    all.reserve(dict_.size());
    for (const auto& entry : dict_) all.push_back(entry.second);
    for (const auto& v : all) v->ReadFromLocalStorage();
}

}  // namespace GameMain::ECS
