// Values that cross the Java bridge: arguments of host methods and references to host-side objects.
//
//   JavaKind       the Java type of an argument: String, int, float, boolean, byte[], an object
//   JavaInstance   a host-side object the bridge made (an instance of a host class, the activity)
//   JavaArg        one argument; JavaArgs a whole argument list
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace host {

enum class JavaKind { String, Int, Float, Bool, Bytes, Object };

// The Java spelling: "String", "int", "float", "boolean", "byte[]", "Object".
const char* JavaKindName(JavaKind kind);

// A host-side object. The bridge hands out shared references; the host class decides what it is.
struct JavaInstance {
    std::string className;
    uint64_t id = 0;  // unique for the process, for the call log
};
using JavaRef = std::shared_ptr<const JavaInstance>;
using JavaBytes = std::vector<uint8_t>;

class JavaObject;

// One argument of a host-method call.
struct JavaArg {
    std::variant<std::string, int32_t, float, bool, JavaBytes, JavaRef> value;

    JavaArg(std::string v) : value(std::move(v)) {}
    JavaArg(std::string_view v) : value(std::string(v)) {}
    JavaArg(const char* v) : value(std::string(v)) {}
    JavaArg(int32_t v) : value(v) {}
    JavaArg(float v) : value(v) {}
    JavaArg(double v) : value(static_cast<float>(v)) {}
    JavaArg(bool v) : value(v) {}
    JavaArg(JavaBytes v) : value(std::move(v)) {}
    JavaArg(JavaRef v) : value(std::move(v)) {}
    JavaArg(const JavaObject& object);

    JavaKind kind() const { return static_cast<JavaKind>(value.index()); }
    // The readings below return an empty value when the argument is of another kind.
    std::string_view str() const;
    int32_t i32() const;
    float f32() const;
    bool boolean() const;
    const JavaBytes& bytes() const;
    // The text the call log shows: strings as they are, numbers in decimal, booleans true/false, byte
    // arrays as "byte[N]", objects as "<class name>".
    std::string Text() const;
};
using JavaArgs = std::vector<JavaArg>;

// "(String, int)": the kinds of a list, for error lines that must not show the values.
std::string JavaSignature(const JavaArgs& args);

}  // namespace host
