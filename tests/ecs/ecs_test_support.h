// Small helpers the framework's tests share: storage hooks that record what reaches them.
#pragma once

#include <string>
#include <vector>

#include "ecs/storage_adapter.h"
#include "ecs/value.h"

namespace ecstest {

// Registers write, read and delete hooks for its lifetime and records every call.
class RecordingStore {
public:
    struct Write {
        std::string key, dataType;
        GameMain::ECS::Value value;
    };

    RecordingStore();
    ~RecordingStore();

    std::vector<Write> writes;
    std::vector<std::string> deletes;
    std::vector<std::string> reads;
    // What a read of a key yields; keys not here read as nothing.
    std::vector<std::pair<std::string, GameMain::ECS::Value>> stored;

private:
    GameMain::ECS::StorageWriteHandler write_;
    GameMain::ECS::StorageReadHandler read_;
    GameMain::ECS::StorageDeleteHandler delete_;
};

}  // namespace ecstest
