// Matchers: which entities a group holds, by the component names (full type names) they carry.
//
//   IMatcher → ICompoundMatcher → INoneOfMatcher → IAnyOfMatcher → IAllOfMatcher   the scripts' views
//   CompoundMatcher     the matcher object: lists, merged names, Matches, text form
//   Matcher             Matcher::AllOf / Matcher::AnyOf start one, then AnyOf / NoneOf chain on the
//                       same object
//   MatcherException    "matcher.indices.Length must be 1 but was N"
//
// Name lists are sorted copies (byte order; duplicates stay). A matcher equals only itself: the context
// keeps one group per matcher object. Main thread only (matcher ids come from one class-wide counter).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ecs/node.h"
#include "ecs/type_number.h"

namespace GameMain::ECS {

class IEntity;
class IMatcher;
class IAnyOfMatcher;
class INoneOfMatcher;
using MatcherPtr = std::shared_ptr<IMatcher>;
using NameList = std::vector<std::string>;
using OptionalNames = std::optional<NameList>;

class IMatcher {
public:
    virtual ~IMatcher() = default;
    virtual int32_t Id() const = 0;
    virtual void SetId(int32_t id) = 0;
    // Every name the matcher mentions, sorted.
    virtual const NameList& Indices() const = 0;
    virtual void SetIndices(NameList indices) = 0;
    virtual bool Matches(const IEntity& entity) const = 0;
    virtual const std::string& ToString() const = 0;
};

class ICompoundMatcher : public IMatcher {
public:
    virtual const OptionalNames& AllOfIndices() const = 0;
    virtual void SetAllOfIndices(OptionalNames names) = 0;
    virtual const OptionalNames& AnyOfIndices() const = 0;
    virtual void SetAnyOfIndices(OptionalNames names) = 0;
    virtual const OptionalNames& NoneOfIndices() const = 0;
    virtual void SetNoneOfIndices(OptionalNames names) = 0;
};

class INoneOfMatcher : public ICompoundMatcher {};

// The initializer-list forms let {"A", "B"} name components (it could also read as a pair of iterators
// building a list of matchers).
class IAnyOfMatcher : public INoneOfMatcher {
public:
    virtual std::shared_ptr<INoneOfMatcher> NoneOf(const NameList& indices) = 0;
    virtual std::shared_ptr<INoneOfMatcher> NoneOf(const std::vector<MatcherPtr>& matchers) = 0;
    std::shared_ptr<INoneOfMatcher> NoneOf(std::initializer_list<std::string> indices) {
        return NoneOf(NameList(indices));
    }
};

class IAllOfMatcher : public IAnyOfMatcher {
public:
    virtual std::shared_ptr<IAnyOfMatcher> AnyOf(const NameList& indices) = 0;
    virtual std::shared_ptr<IAnyOfMatcher> AnyOf(const std::vector<MatcherPtr>& matchers) = 0;
    std::shared_ptr<IAnyOfMatcher> AnyOf(std::initializer_list<std::string> indices) {
        return AnyOf(NameList(indices));
    }
};

class MatcherException : public std::runtime_error {
public:
    explicit MatcherException(int indices)
        : std::runtime_error("matcher.indices.Length must be 1 but was " + std::to_string(indices)) {}
};

// A matcher object; Matcher::AllOf and Matcher::AnyOf below make them.
class CompoundMatcher : public Node, public IAllOfMatcher {
public:
    // Takes the next id of the class-wide counter (the first matcher has id 0).
    CompoundMatcher();

    int32_t Id() const override { return id_; }
    void SetId(int32_t id) override { id_ = id; }
    const NameList& Indices() const override;
    void SetIndices(NameList indices) override { indices_ = std::move(indices); }
    bool Matches(const IEntity& entity) const final;
    const std::string& ToString() const override;
    // Matches for an entity whose present component types below 64 are these bits; only while every
    // name of the three lists has a number below 64 (the entity's other types then cannot matter).
    bool MatchesByBits() const { return bits_.usable; }
    bool MatchesBits(uint64_t bits) const {
        return (bits & bits_.allOf) == bits_.allOf && (!bits_.anyOfListed || (bits & bits_.anyOf) != 0) &&
               (bits & bits_.noneOf) == 0;
    }

    const OptionalNames& AllOfIndices() const override { return allOf_.names; }
    void SetAllOfIndices(OptionalNames names) override { Set(allOf_, std::move(names)); }
    const OptionalNames& AnyOfIndices() const override { return anyOf_.names; }
    void SetAnyOfIndices(OptionalNames names) override { Set(anyOf_, std::move(names)); }
    const OptionalNames& NoneOfIndices() const override { return noneOf_.names; }
    void SetNoneOfIndices(OptionalNames names) override { Set(noneOf_, std::move(names)); }

    // Set this matcher's list, drop the merged names and yield the same matcher.
    using IAllOfMatcher::AnyOf;
    using IAnyOfMatcher::NoneOf;
    std::shared_ptr<IAnyOfMatcher> AnyOf(const NameList& indices) override;
    std::shared_ptr<IAnyOfMatcher> AnyOf(const std::vector<MatcherPtr>& matchers) override;
    std::shared_ptr<INoneOfMatcher> NoneOf(const NameList& indices) override;
    std::shared_ptr<INoneOfMatcher> NoneOf(const std::vector<MatcherPtr>& matchers) override;

    // The sorted copy of a name list, and the first name of each matcher (an error line for a matcher
    // that does not carry exactly one; one without names adds none).
    static NameList Sorted(const NameList& names);
    static NameList MergeNames(const std::vector<MatcherPtr>& matchers);

private:
    std::shared_ptr<CompoundMatcher> Self();

    // A name list (or none) with the names' type numbers, which Matches compares.
    struct Names {
        OptionalNames names;
        TypeNumberList types;
    };
    void Set(Names& list, OptionalNames names);

    // The three lists' numbers as bits, together on one line for the groups that match by them;
    // usable while every number is below 64.
    struct Bits {
        uint64_t allOf = 0, anyOf = 0, noneOf = 0;
        bool anyOfListed = false;
        bool usable = true;
    };

    int32_t id_;
    Bits bits_;
    Names allOf_, anyOf_, noneOf_;
    mutable std::optional<NameList> indices_;
    mutable std::optional<std::string> text_;
};

// The class operations that start a matcher. (A class cannot have a class operation and an instance
// operation of one signature, so the matcher objects are CompoundMatchers.)
class Matcher {
public:
    static std::shared_ptr<IAllOfMatcher> AllOf(const NameList& indices);
    static std::shared_ptr<IAllOfMatcher> AllOf(const std::vector<MatcherPtr>& matchers);
    static std::shared_ptr<IAllOfMatcher> AllOf(std::initializer_list<std::string> indices) {
        return AllOf(NameList(indices));
    }
    static std::shared_ptr<IAnyOfMatcher> AnyOf(const NameList& indices);
    static std::shared_ptr<IAnyOfMatcher> AnyOf(const std::vector<MatcherPtr>& matchers);
    static std::shared_ptr<IAnyOfMatcher> AnyOf(std::initializer_list<std::string> indices) {
        return AnyOf(NameList(indices));
    }
};

}  // namespace GameMain::ECS
