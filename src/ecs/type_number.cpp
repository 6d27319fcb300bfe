/*
 * Hands out dense numbers from one process-wide map whose size before an insertion becomes the new
 * name's number: the first name gets 0, the second 1.
 */
#include "ecs/type_number.h"

#include "ecs/string_map.h"

namespace GameMain::ECS {

namespace {

StringMap<uint32_t>& Numbers() {
    static StringMap<uint32_t> numbers;
    return numbers;
}

}  // namespace

uint32_t TypeNumber(std::string_view name) {
    StringMap<uint32_t>& numbers = Numbers();
    auto it = numbers.find(name);
    if (it != numbers.end()) return it->second;
    // Read before the insertion. No entry is erased here, so a size, and with it a number, never
    // comes twice.
    const auto next = static_cast<uint32_t>(numbers.size());
    numbers.emplace(std::string(name), next);
    return next;
}

uint32_t FindTypeNumber(std::string_view name) {
    const StringMap<uint32_t>& numbers = Numbers();
    auto it = numbers.find(name);
    return it == numbers.end() ? kNoTypeNumber : it->second;
}

TypeNumberList TypeNumbers(const std::vector<std::string>& names) {
    TypeNumberList out;
    out.reserve(names.size());
    for (const std::string& name : names) out.push_back(TypeNumber(name));
    return out;
}

}  // namespace GameMain::ECS
