/*
 * Builds the text form of the two bot dictionaries and the lookup that tells a missing fact from a
 * false one. Both ToString methods share Join and differ only in how a value is written.
 */
#include "combat/ai_dictionaries.h"

#include "ecs/value.h"

namespace Scripts {

const AICond::tData AICond::Data{};

namespace {

// Two entries give "IsLiving=True, IsIdling=False"; an empty dictionary gives an empty string. The
// entries stay in scratch until the next call clears it.
template <class D, class F>
std::string Join(const D& d, std::vector<std::string>& scratch, F&& valueText) {
    scratch.clear();
    for (const auto& [k, v] : d)
        scratch.push_back(
            GameMain::ECS::Format("{0}={1}", {GameMain::ECS::Value(k), GameMain::ECS::Value(valueText(v))}));
    std::string out;
    for (size_t i = 0; i < scratch.size(); ++i) {
        if (i) out += ", ";
        out += scratch[i];
    }
    return out;
}

}  // namespace

std::string AIStringBoolDictionary::ToString() const {
    // The method is const but still rewrites listStrings_, which is why the const is cast away.
    auto& scratch = const_cast<std::vector<std::string>&>(listStrings_);
    return Join(*this, scratch, [](bool v) { return std::string(v ? "True" : "False"); });
}

bool AIStringBoolDictionary::Lookup(const std::string& key, bool& found) const {
    bool v = false;
    found = TryGetValue(key, v);
    return v;
}

std::string AIStringObjectDictionary::ToString() const {
    auto& scratch = const_cast<std::vector<std::string>&>(listStrings_);
    return Join(*this, scratch,
                [](const GameMain::ECS::Value& v) { return v.empty() ? std::string("null") : v.KindName(); });
}

}  // namespace Scripts
