/*
 * Queues preference writes in a linked list, oldest at head_, with an index from key to waiting
 * entry, and converts values to and from tagged text. Write changes only the queue; WriteOne takes
 * the head and hands its text to the engine. Entries move between the list and used_, while all_
 * owns them throughout. Index keys are views of an entry's own Key, so an entry must leave the
 * index before its Key is assigned again.
 */
#include "shell/prefs_store.h"

#include "ecs/module_logs.h"
#include "engine/prefs.h"

namespace Scripts {

using GameMain::ECS::Value;

PrefsIO* PrefsIO::Reset(std::string_view key, std::string_view da, const GameMain::ECS::Value& value) {
    Key.assign(key);
    DataType.assign(da);
    Value = value;
    return this;
}

PrefsStore::~PrefsStore() {
    // Goes first because the index keys view strings that the loop below frees.
    pendingByKey_.clear();
    for (PrefsIO* io : all_) delete io;
}

PrefsIO* PrefsStore::Take() {
    if (!used_.empty()) {
        PrefsIO* io = used_.back();
        used_.pop_back();
        return io;
    }
    // Reached only when no recycled object is free, so all_ grows no larger than the most entries
    // ever in use at once.
    all_.push_back(new PrefsIO());
    return all_.back();
}

void PrefsStore::Unlink(PrefsIO* io) {
    (io->prev ? io->prev->next : head_) = io->next;
    (io->next ? io->next->prev : tail_) = io->prev;
    // Write sets prev but not next on a reused object, so the null next left here is what ends the
    // list.
    io->prev = io->next = nullptr;
    auto it = pendingByKey_.find(io->Key);
    // Keeps the node itself for reuse. Its key still views this entry's Key and means nothing
    // until Write sets it again.
    if (it != pendingByKey_.end()) spareNodes_.push_back(pendingByKey_.extract(it));
}

void PrefsStore::Recycle(PrefsIO* io) {
    io->Value = Value();  // let go of a held object now, not when the object is reused
    used_.push_back(io);
}

void PrefsStore::Write(std::string_view key, std::string_view da, const Value& value) {
    auto it = pendingByKey_.find(key);
    if (it != pendingByKey_.end()) {
        // Still waiting: the newer value takes the older one's place. The key text is the same, so the
        // index's view of it stays valid.
        PrefsIO* io = it->second;
        io->DataType.assign(da);
        io->Value = value;
        current_ = io;
        return;
    }
    // Reset fills Key before the index takes its view of it below.
    PrefsIO* io = Take()->Reset(key, da, value);
    io->prev = tail_;
    (tail_ ? tail_->next : head_) = io;
    tail_ = io;
    if (spareNodes_.empty()) {
        pendingByKey_.emplace(io->Key, io);
    } else {
        Index::node_type node = std::move(spareNodes_.back());
        spareNodes_.pop_back();
        // The spare node carries an old view, so the key has to be replaced before insert hashes
        // it.
        node.key() = io->Key;
        node.mapped() = io;
        pendingByKey_.insert(std::move(node));
    }
    current_ = io;
}

bool PrefsStore::WriteOne() {
    PrefsIO* io = head_;
    if (!io) {
        // A write the disk refused waits in the engine's preferences (reads see it); an idle tick
        // offers it to the disk again.
        engine::Prefs::Save();
        return false;
    }
    // Leaves the list before the engine call but is recycled after it, because the stored text is
    // made from its Key, DataType and Value.
    Unlink(io);
    engine::Prefs::SetString(io->Key, FormatPrefsText(io->DataType, io->Value));
    Recycle(io);
    return true;
}

void PrefsStore::Flush() {
    // The last call finds the list empty, saves and returns false, so a flush also ends with a
    // save.
    while (WriteOne()) {
    }
}

void PrefsStore::Delete(std::string_view key) {
    auto it = pendingByKey_.find(key);
    if (it != pendingByKey_.end()) {
        PrefsIO* io = it->second;
        if (current_ == io) current_ = nullptr;
        Unlink(io);
        Recycle(io);
    }
    // Runs even when no write was waiting, since an earlier value may already be stored.
    engine::Prefs::DeleteKey(key);
}

std::string FormatPrefsText(std::string_view da, const Value& value) {
    // Tag "Int" with the value 5 gives "Int|5".
    return GameMain::ECS::Format("{0}|{1}", {Value(da), value});
}

namespace {

bool IsTag(std::string_view tag, const char* shortTag, const char* kindName) {
    return tag == shortTag || tag == kindName;
}

}  // namespace

Value ReadPrefsValue(std::string_view key) {
    ScriptLog& log = ScriptLog::Inst();
    if (!engine::Prefs::HasKey(key)) {
        log.AssistLog("GetPrefsValue Error: key={0} isn't exist", {Value(key)});
        return {};
    }
    std::string text = engine::Prefs::GetString(key);
    if (text.empty()) {
        log.Error("GetPrefsValue Error: key={0}'s value is empty", {Value(key)});
        return {};
    }
    size_t bar = text.find('|');
    if (bar == std::string::npos || text.find('|', bar + 1) != std::string::npos) {
        log.Error("GetPrefsValue Error: key={0}'s format isn't correct", {Value(key)});
        return {};
    }
    // "Int|5" has its bar at 3, giving the tag "Int" and the body "5". Both are views, so text
    // must outlive them. A bar at the very end gives an empty body, which is a valid String.
    std::string_view tag = std::string_view(text).substr(0, bar);
    std::string_view body = std::string_view(text).substr(bar + 1);
    if (IsTag(tag, "Int", "Int32")) return Value(GameMain::ECS::ParseInt32(body));
    if (IsTag(tag, "Float", "Single")) return Value(GameMain::ECS::ParseSingle(body));
    if (tag == "Double") return Value(GameMain::ECS::ParseDouble(body));
    if (IsTag(tag, "Long", "Int64")) return Value(GameMain::ECS::ParseInt64(body));
    if (tag == "String") return Value(body);
    if (IsTag(tag, "Bool", "Boolean")) return Value(GameMain::ECS::ParseBoolean(body));
    return {};
}

}  // namespace Scripts
