// Reading the configuration texts the scripts hand the games (and, through them, the backend), through
// the engine's one reader of outside JSON (engine::ReadJson: its nesting limit, a size cap of 1 MiB,
// no exceptions). Each game's reader builds on it and names the key at fault; the caller logs one line
// in the engine's form, JsonFault(operation, key, what), says what it did not do, and keeps its state.
//
//   ConfigFault       the key at fault ("cfgData[2].type") and what is wrong with it ("missing")
//   ParseConfigText   text -> JSON, or false with the fault on the whole text's key
//   ReadInt32         a JSON number that is a 32-bit integer
//   FaultLine         "<operation> '<key>': <what>; <consequence>"
//   JsonData          a JSON value carried in a dynamic value (a card's object in its UserData); its text
//                     form is the compact JSON
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "ecs/value.h"

namespace games {

inline constexpr size_t kMaxConfigText = 1 << 20;

struct ConfigFault {
    std::string key;
    std::string what;
};

bool ParseConfigText(std::string_view text, std::string_view key, nlohmann::json& out, ConfigFault& fault);
// Keeps an object's keys in the order written (the paper sheet's pieces).
bool ParseConfigText(std::string_view text, std::string_view key, nlohmann::ordered_json& out,
                     ConfigFault& fault);

// An integer that fits 32 bits (a JSON integer, or a float with no fraction).
bool ReadInt32(const nlohmann::json& value, int32_t& out);

std::string FaultLine(std::string_view operation, const ConfigFault& fault, std::string_view consequence);

class JsonData final : public GameMain::ECS::ValueObject {
public:
    explicit JsonData(nlohmann::json value) : value_(std::move(value)) {}
    std::string ClassName() const override { return "JsonData"; }
    std::string ToString() const override { return value_.dump(); }
    const nlohmann::json& value() const { return value_; }

private:
    nlohmann::json value_;
};

}  // namespace games
