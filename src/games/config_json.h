// Reading the configuration texts the scripts hand the games (and, through them, the backend): JSON
// with the engine's nesting limit and a size cap, read without exceptions. Each game's reader builds
// on it and names the key at fault; the caller logs one line with its operation and keeps its state.
//
//   ParseConfigText   text -> JSON, or false with the reason
//   ReadInt32         a JSON number that is a 32-bit integer
//   JsonData          a JSON value carried in a dynamic value (a card's object in its UserData); its text
//                     form is the compact JSON
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "ecs/value.h"

namespace games {

inline constexpr size_t kMaxConfigText = 1 << 20;

// The ordered form keeps an object's keys in the order written (the paper sheet's pieces).
bool ParseConfigText(std::string_view text, nlohmann::json& out, std::string& error);
bool ParseConfigText(std::string_view text, nlohmann::ordered_json& out, std::string& error);

// An integer that fits 32 bits (a JSON integer, or a float with no fraction).
bool ReadInt32(const nlohmann::json& value, int32_t& out);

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
