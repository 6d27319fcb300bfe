// Component type numbers: a small number for every component type name, so that matchers compare
// numbers instead of texts on every component change.
//
//   TypeNumber(name)    the name's number; a name seen for the first time gets the next one
//   FindTypeNumber(name) the number if the name has one
//   TypeNumbers(names)  the numbers of a list of names, in the same order
//
// Numbers are never reused and mean nothing outside this process. Main thread only, like the
// entities and matchers that use them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace GameMain::ECS {

using TypeNumberList = std::vector<uint32_t>;

uint32_t TypeNumber(std::string_view name);
// The name's number without making one: kNoTypeNumber for a name never numbered (which no component
// has had).
inline constexpr uint32_t kNoTypeNumber = UINT32_MAX;
uint32_t FindTypeNumber(std::string_view name);
TypeNumberList TypeNumbers(const std::vector<std::string>& names);

}  // namespace GameMain::ECS
