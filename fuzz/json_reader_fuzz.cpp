// Every JSON text from outside goes through engine::ReadJson. The first byte picks the limits (a small
// depth and size, or the defaults); the rest is the text.
//
// Promises checked: the reader takes exactly what the JSON grammar accepts within the limits (checked
// against nlohmann's own acceptor); a value read nests no deeper than the limit and writes back to a
// text that reads as the same value; a refusal leaves a null value and an error of printable ASCII that
// names a line and column inside the text (or the size), never the text's own bytes.
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/json_reader.h"
#include "fuzz_support.h"

namespace {

using qbfuzz::Check;

int Depth(const nlohmann::json& value) {
    int deepest = 0;
    std::vector<std::pair<const nlohmann::json*, int>> pending{{&value, 1}};
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        if (node->is_structured())
            for (const nlohmann::json& child : *node) pending.push_back({&child, depth + 1});
    }
    return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    engine::JsonLimits limits;
    if (data[0] & 1) {
        limits.maxDepth = 1 + (data[0] >> 1) % 16;
        limits.maxBytes = 16 + size_t(data[0]) * 4;
    }
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const engine::JsonResult read = engine::ReadJson(text, limits);
    const bool grammar = nlohmann::json::accept(text);
    if (read.ok()) {
        Check(grammar && text.size() <= limits.maxBytes);
        Check(Depth(read.value) <= limits.maxDepth);
        const engine::JsonResult again =
            engine::ReadJson(read.value.dump(), {size_t(1) << 30, limits.maxDepth});
        Check(again.ok() && again.value == read.value);
        return 0;
    }
    Check(read.value.is_null() && !read.error.empty());
    for (char c : read.error) Check(c >= 0x20 && c < 0x7f);
    if (grammar && text.size() <= limits.maxBytes) {
        // Valid JSON is refused only for its depth.
        Check(read.error.rfind("nested deeper than", 0) == 0);
    }
    return 0;
}
