// The argument of a named message sent to an object's components (animation events, host messages).
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace engine {

class Object;

struct MessageArg {
    std::variant<std::monostate, int64_t, double, std::string> value;

    MessageArg() = default;
    MessageArg(int v) : value(static_cast<int64_t>(v)) {}
    MessageArg(int64_t v) : value(v) {}
    MessageArg(float v) : value(static_cast<double>(v)) {}
    MessageArg(double v) : value(v) {}
    MessageArg(std::string v) : value(std::move(v)) {}
    MessageArg(const char* v) : value(std::string(v)) {}

    bool empty() const { return std::holds_alternative<std::monostate>(value); }
    // The text form: a string as it is, a number in decimal, nothing as "".
    std::string text() const;
};

}  // namespace engine
