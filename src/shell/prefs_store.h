// The preferences store behind the storage adapter: type-tagged values in the engine's preferences,
// written by a routine at one entry per tick so that a burst of property changes never stalls a frame.
//
//   PrefsIO              one pending write: key, type tag, value
//   PrefsStore           the pending writes in call order and the recycled PrefsIO objects
//   FormatPrefsText      the stored form "{tag}|{value}" (values in their default text form)
//   ReadPrefsValue       a stored entry converted by its tag (the read handler's work)
//
// Pending writes: a second write of a key that is still waiting replaces the waiting value in its place,
// and a delete drops the key's waiting write before it deletes the entry. So the stored result is always
// the latest call's value, and a delete is never undone by a write that was queued before it; the
// oldest waiting write goes first, so no key waits behind a stream of newer ones. Once warm, queuing
// allocates nothing: PrefsIO objects and the index's nodes are reused. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ecs/value.h"

namespace Scripts {

struct PrefsIO {
    std::string Key;
    std::string DataType;
    GameMain::ECS::Value Value;
    PrefsIO* Reset(std::string_view key, std::string_view da, const GameMain::ECS::Value& value);

    // The pending list, in call order.
    PrefsIO* prev = nullptr;
    PrefsIO* next = nullptr;
};

class PrefsStore {
public:
    PrefsStore() = default;
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Queues the write; no preference is touched now.
    void Write(std::string_view key, std::string_view da, const GameMain::ECS::Value& value);
    // Hands the oldest pending write to the engine's preferences; false when none was waiting. A write
    // the disk refuses waits there and is stored with the next one it takes; an idle call retries.
    bool WriteOne();
    // Stores every pending write.
    void Flush();
    // Drops the key's pending write, then deletes the stored entry at once.
    void Delete(std::string_view key);

    size_t pendingCount() const { return pendingByKey_.size(); }
    // The most recently queued write (null before the first).
    const PrefsIO* current() const { return current_; }

private:
    PrefsIO* Take();
    void Unlink(PrefsIO* io);
    void Recycle(PrefsIO* io);

    PrefsIO* head_ = nullptr;  // oldest pending
    PrefsIO* tail_ = nullptr;  // newest pending
    PrefsIO* current_ = nullptr;
    using Index = std::unordered_map<std::string_view, PrefsIO*>;
    Index pendingByKey_;  // keys view the PrefsIO's own Key
    std::vector<Index::node_type> spareNodes_;
    std::vector<PrefsIO*> used_;  // written objects kept for reuse
    std::vector<PrefsIO*> all_;   // every object made, freed with the store
};

// "{0}|{1}" with the tag and the value's default text form.
std::string FormatPrefsText(std::string_view da, const GameMain::ECS::Value& value);
// The entry under `key`, converted by its tag: empty for a missing, empty or malformed entry (each with
// its log line) and, without a line, for an unknown tag. A value that does not parse as its tag's type
// throws GameMain::ECS::FormatError to the caller.
GameMain::ECS::Value ReadPrefsValue(std::string_view key);

}  // namespace Scripts
