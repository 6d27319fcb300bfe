/*
 * Gives typed and printable access to the variant inside a JavaArg. kind() casts the variant's
 * index straight to JavaKind, so the enum and the variant's alternatives must keep the same order,
 * or every switch here and the bridge's method matching would go wrong. The typed readers never
 * throw on a mismatch.
 */
#include "host/java_value.h"

#include <charconv>

#include "host/java_bridge.h"

namespace host {

const char* JavaKindName(JavaKind kind) {
    switch (kind) {
        case JavaKind::String:
            return "String";
        case JavaKind::Int:
            return "int";
        case JavaKind::Float:
            return "float";
        case JavaKind::Bool:
            return "boolean";
        case JavaKind::Bytes:
            return "byte[]";
        case JavaKind::Object:
            return "Object";
    }
    return "?";
}

// Defined here because the header only forward-declares JavaObject. The argument shares the
// object's reference, which may be null.
JavaArg::JavaArg(const JavaObject& object) : value(object.ref()) {}

// The view points into this argument and must not outlive it.
std::string_view JavaArg::str() const {
    const std::string* s = std::get_if<std::string>(&value);
    return s ? std::string_view(*s) : std::string_view();
}

int32_t JavaArg::i32() const {
    const int32_t* v = std::get_if<int32_t>(&value);
    return v ? *v : 0;
}

float JavaArg::f32() const {
    const float* v = std::get_if<float>(&value);
    return v ? *v : 0.0f;
}

bool JavaArg::boolean() const {
    const bool* v = std::get_if<bool>(&value);
    return v && *v;
}

const JavaBytes& JavaArg::bytes() const {
    // Shared and static, so the returned reference stays valid even when there are no bytes to
    // refer to.
    static const JavaBytes kNone;
    const JavaBytes* v = std::get_if<JavaBytes>(&value);
    return v ? *v : kNone;
}

std::string JavaArg::Text() const {
    switch (kind()) {
        case JavaKind::String:
            return std::string(str());
        case JavaKind::Int:
            return std::to_string(i32());
        case JavaKind::Float: {
            char buf[32];
            // Writes the shortest digits that read back as the same float: 0.1f gives "0.1", where
            // std::to_string gives "0.100000". No terminator is written, hence the end pointer.
            auto res = std::to_chars(buf, buf + sizeof buf, f32());
            return std::string(buf, res.ptr);
        }
        case JavaKind::Bool:
            return boolean() ? "true" : "false";
        case JavaKind::Bytes:
            return "byte[" + std::to_string(bytes().size()) + "]";
        case JavaKind::Object: {
            const JavaRef& ref = std::get<JavaRef>(value);
            // A null reference is still of kind Object, so it has to be tested before className is
            // read.
            return ref ? "<" + ref->className + ">" : "<null>";
        }
    }
    return {};
}

std::string JavaSignature(const JavaArgs& args) {
    std::string out = "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) out += ", ";
        out += JavaKindName(args[i].kind());
    }
    return out + ")";
}

}  // namespace host
