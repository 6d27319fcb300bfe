// Maps keyed by text that look up by std::string_view without building a key string.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace GameMain::ECS {

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

template <class V>
using StringMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;

}  // namespace GameMain::ECS
