/*
 * Builds matchers and tests entities against their all-of, any-of and none-of name lists. Matcher
 * starts an object with one list, and the chained calls set further lists on that same object and
 * return it. List changes go through Set, which turns names into type numbers for Matches and into
 * bit masks for MatchesBits. The merged names and the text are built on first use and kept.
 */
#include "ecs/matcher.h"

#include <algorithm>

#include "ecs/entity.h"
#include "engine/log.h"

namespace GameMain::ECS {
namespace {

int32_t gNextMatcherId = 0;

std::string Joined(const NameList& names) {
    std::string out;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i) out += ", ";
        out += names[i];
    }
    return out;
}

}  // namespace

CompoundMatcher::CompoundMatcher() : id_(gNextMatcherId++) {}

void CompoundMatcher::Set(Names& list, OptionalNames names) {
    list.names = std::move(names);
    list.types = list.names ? TypeNumbers(*list.names) : TypeNumberList();
    // The masks of all three lists are rebuilt from nothing, so bits of a replaced list do not
    // linger and usable can become true again. Types 3 and 5 in a list give 8 | 32 = 40. A type of
    // 64 or more has no bit, and one such type turns the bit test off.
    Bits bits;
    bits.anyOfListed = anyOf_.names.has_value();
    for (auto [from, to] : {std::pair{&allOf_, &bits.allOf}, {&anyOf_, &bits.anyOf}, {&noneOf_, &bits.noneOf}})
        for (uint32_t type : from->types) {
            if (type < 64) {
                *to |= uint64_t{1} << type;
            } else {
                bits.usable = false;
            }
        }
    bits_ = bits;
}

NameList CompoundMatcher::Sorted(const NameList& names) {
    NameList copy = names;
    std::sort(copy.begin(), copy.end());
    return copy;
}

NameList CompoundMatcher::MergeNames(const std::vector<MatcherPtr>& matchers) {
    NameList names;
    for (const MatcherPtr& m : matchers) {
        // A null matcher counts as one without names: it logs the error and adds nothing.
        const NameList& indices = m ? m->Indices() : NameList();
        if (indices.size() != 1) engine::Log::Error("matcher.Indices.Length != 1");
        if (!indices.empty()) names.push_back(indices.front());
    }
    return names;
}

std::shared_ptr<CompoundMatcher> CompoundMatcher::Self() {
    return std::static_pointer_cast<CompoundMatcher>(shared_from_this());
}

// Names found in several lists stay repeated: all-of {B} with none-of {A, B} gives A, B, B.
const NameList& CompoundMatcher::Indices() const {
    if (!indices_) {
        NameList all;
        for (const Names* list : {&allOf_, &anyOf_, &noneOf_})
            if (list->names) all.insert(all.end(), list->names->begin(), list->names->end());
        indices_ = Sorted(all);
    }
    return *indices_;
}

bool CompoundMatcher::Matches(const IEntity& entity) const {
    // A list that was never set puts no condition on the entity.
    if (allOf_.names && !entity.IsHasComponentTypes(allOf_.types)) return false;
    if (anyOf_.names && !entity.IsHasAnyComponentType(anyOf_.types)) return false;
    if (noneOf_.names && entity.IsHasAnyComponentType(noneOf_.types)) return false;
    return true;
}

const std::string& CompoundMatcher::ToString() const {
    if (!text_) {
        std::string s;
        if (allOf_.names) s += "AllOf(" + Joined(*allOf_.names) + ")";
        if (anyOf_.names) {
            if (allOf_.names) s += ".";
            s += "AnyOf(" + Joined(*anyOf_.names) + ")";
        }
        if (noneOf_.names) s += ".NoneOf(" + Joined(*noneOf_.names) + ")";
        text_ = std::move(s);
    }
    return *text_;
}

std::shared_ptr<IAnyOfMatcher> CompoundMatcher::AnyOf(const NameList& indices) {
    Set(anyOf_, Sorted(indices));
    // Without this, Indices would go on giving the names merged before the change.
    indices_.reset();
    return Self();
}

std::shared_ptr<IAnyOfMatcher> CompoundMatcher::AnyOf(const std::vector<MatcherPtr>& matchers) {
    return AnyOf(MergeNames(matchers));
}

std::shared_ptr<INoneOfMatcher> CompoundMatcher::NoneOf(const NameList& indices) {
    Set(noneOf_, Sorted(indices));
    indices_.reset();
    return Self();
}

std::shared_ptr<INoneOfMatcher> CompoundMatcher::NoneOf(const std::vector<MatcherPtr>& matchers) {
    return NoneOf(MergeNames(matchers));
}

std::shared_ptr<IAllOfMatcher> Matcher::AllOf(const NameList& indices) {
    // Each call makes a new object with its own id, even for equal names.
    auto m = std::make_shared<CompoundMatcher>();
    m->SetAllOfIndices(CompoundMatcher::Sorted(indices));
    return m;
}

std::shared_ptr<IAllOfMatcher> Matcher::AllOf(const std::vector<MatcherPtr>& matchers) {
    return AllOf(CompoundMatcher::MergeNames(matchers));
}

std::shared_ptr<IAnyOfMatcher> Matcher::AnyOf(const NameList& indices) {
    auto m = std::make_shared<CompoundMatcher>();
    m->SetAnyOfIndices(CompoundMatcher::Sorted(indices));
    return m;
}

std::shared_ptr<IAnyOfMatcher> Matcher::AnyOf(const std::vector<MatcherPtr>& matchers) {
    return AnyOf(CompoundMatcher::MergeNames(matchers));
}

}  // namespace GameMain::ECS
