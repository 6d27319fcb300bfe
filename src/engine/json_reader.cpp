#include "engine/json_reader.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

using json = nlohmann::json;

// "line L, column C" of a byte offset (columns count bytes, from 1).
std::string Where(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

// The offset of the first value nested deeper than `limit`, found without the parser (only after the
// parser refused the text for its depth, so the text is well-formed up to there).
size_t FirstTooDeep(std::string_view text, int limit) {
    std::vector<char> open;  // '{' or '[' for each container around the current place
    bool expectKey = false;  // after '{' or ',' in an object a string is a key, not a value
    bool inString = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        const int depth = static_cast<int>(open.size());
        if (c == '[' || c == '{') {
            if (depth + 1 > limit) return i;
            open.push_back(c);
            expectKey = c == '{';
        } else if (c == ']' || c == '}') {
            if (!open.empty()) open.pop_back();
            expectKey = false;
        } else if (c == ',') {
            expectKey = !open.empty() && open.back() == '{';
        } else if (c == ':') {
            expectKey = false;
        } else if (c == '"' && expectKey) {
            inString = true;
        } else if (c == '"' || c == '-' || (c >= '0' && c <= '9') || c == 't' || c == 'f' || c == 'n') {
            if (depth + 1 > limit) return i;
            inString = c == '"';
            // The rest of a number or literal holds none of the characters above that matter.
        }
    }
    return text.size();
}

// nlohmann's description of a parse error without its prefix, its position and the text it had read
// (which would quote the input).
std::string Describe(const nlohmann::detail::exception& e) {
    if (e.id == 406) return "a number out of range";
    std::string what = e.what();
    const size_t close = what.find("] ");
    if (close != std::string::npos) what.erase(0, close + 2);
    const std::string at = "parse error at line ";
    if (what.compare(0, at.size(), at) == 0) {
        const size_t colon = what.find(": ");
        if (colon != std::string::npos) what.erase(0, colon + 2);
    }
    const size_t lastRead = what.find("; last read: '");
    if (lastRead != std::string::npos) what.erase(lastRead);
    return what;
}

// Builds the value as the parser reads it and stops the parse at the first value past the depth limit
// (a value sits one level below the container that holds it), before it is built.
class Builder {
public:
    Builder(json& root, int maxDepth) : root_(root), maxDepth_(maxDepth) {}

    bool null() { return Add(nullptr) != nullptr; }
    bool boolean(bool v) { return Add(v) != nullptr; }
    bool number_integer(json::number_integer_t v) { return Add(v) != nullptr; }
    bool number_unsigned(json::number_unsigned_t v) { return Add(v) != nullptr; }
    bool number_float(json::number_float_t v, const json::string_t&) { return Add(v) != nullptr; }
    bool string(json::string_t& v) { return Add(std::move(v)) != nullptr; }
    bool binary(json::binary_t& v) { return Add(json::binary(std::move(v))) != nullptr; }
    bool start_object(std::size_t) { return Open(json::value_t::object); }
    bool key(json::string_t& k) {
        pendingSlot_ = &(*stack_.back())[k];
        return true;
    }
    bool end_object() {
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return Open(json::value_t::array); }
    bool end_array() {
        stack_.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        errorAt_ = position > 0 ? position - 1 : 0;
        description_ = Describe(e);
        return false;
    }

    bool tooDeep() const { return tooDeep_; }
    size_t errorAt() const { return errorAt_; }
    const std::string& description() const { return description_; }

private:
    template <class V>
    json* Add(V&& v) {
        if (static_cast<int>(stack_.size()) >= maxDepth_) {
            tooDeep_ = true;
            return nullptr;
        }
        if (stack_.empty()) {
            root_ = json(std::forward<V>(v));
            return &root_;
        }
        json& parent = *stack_.back();
        if (parent.is_array()) {
            parent.emplace_back(std::forward<V>(v));
            return &parent.back();
        }
        *pendingSlot_ = json(std::forward<V>(v));
        return pendingSlot_;
    }
    bool Open(json::value_t kind) {
        json* container = Add(kind);
        if (!container) return false;
        stack_.push_back(container);
        return true;
    }

    json& root_;
    const int maxDepth_;
    std::vector<json*> stack_;
    json* pendingSlot_ = nullptr;
    bool tooDeep_ = false;
    size_t errorAt_ = 0;
    std::string description_;
};

}  // namespace

JsonResult ReadJson(std::string_view text, const JsonLimits& limits) {
    JsonResult result;
    if (text.size() > limits.maxBytes) {
        result.error =
            "larger than " + std::to_string(limits.maxBytes) + " bytes (" + std::to_string(text.size()) + ")";
        return result;
    }
    json value;
    Builder builder(value, limits.maxDepth);
    if (json::sax_parse(text, &builder, json::input_format_t::json, true, false)) {
        result.value = std::move(value);
        return result;
    }
    if (builder.tooDeep()) {
        result.error = "nested deeper than " + std::to_string(limits.maxDepth) + " levels at " +
                       Where(text, FirstTooDeep(text, limits.maxDepth));
    } else {
        result.error = "not valid JSON at " + Where(text, builder.errorAt()) + ": " + builder.description();
    }
    return result;
}

std::string JsonFault(std::string_view operation, std::string_view key, std::string_view error) {
    std::string line(operation);
    line += " '";
    line += key;
    line += "': ";
    line += error;
    return line;
}

}  // namespace engine
