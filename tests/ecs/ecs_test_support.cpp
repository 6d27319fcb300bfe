/*
 * Ties a test object into the process-wide storage adapter from its construction to its
 * destruction, so that a test can see which keys were written, read or deleted and can choose what
 * reads return.
 */
#include "ecs_test_support.h"

namespace ecstest {

using namespace GameMain::ECS;

RecordingStore::RecordingStore() {
    write_ = MakeCallback<void(std::string_view, std::string_view, const Value&)>(
        [this](std::string_view k, std::string_view t, const Value& v) {
            writes.push_back({std::string(k), std::string(t), v});
        });
    read_ = MakeCallback<Value(std::string_view)>([this](std::string_view k) {
        reads.emplace_back(k);
        // The first entry with the key wins when there are duplicates.
        for (auto& [key, value] : stored)
            if (key == k) return value;
        return Value();
    });
    delete_ = MakeCallback<void(std::string_view)>([this](std::string_view k) { deletes.emplace_back(k); });
    StorageAdapter::AddWriteObjectHandler(write_);
    StorageAdapter::AddReadObjectHandler(read_);
    StorageAdapter::AddDeleteObjectHandler(delete_);
}

RecordingStore::~RecordingStore() {
    // The handlers hold this object's address, so they must go before its vectors do.
    StorageAdapter::RemoveWriteObjectHandler(write_);
    StorageAdapter::RemoveReadObjectHandler(read_);
    StorageAdapter::RemoveDeleteObjectHandler(delete_);
}

}  // namespace ecstest
