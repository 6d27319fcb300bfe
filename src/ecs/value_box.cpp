/*
 * Supplies the class name and text form of each boxed colour and vector. ValueBox picks the
 * overload by its payload type, so boxing a further type needs both a BoxClassName and a BoxText.
 */
#include "ecs/value_box.h"

#include <cstdio>

namespace GameMain::ECS {

std::string BoxClassName(const engine::Color&) {
    return "Engine.Color";
}
std::string BoxClassName(const engine::Color32&) {
    return "Engine.Color32";
}
std::string BoxClassName(const engine::Vector2&) {
    return "Engine.Vector2";
}
std::string BoxClassName(const engine::Vector3&) {
    return "Engine.Vector3";
}
std::string BoxClassName(const engine::Vector4&) {
    return "Engine.Vector4";
}

std::string BoxText(const engine::Color& c) {
    char buf[96];
    // Fixed at three decimals, so the text is rounded: 0.12345 prints as 0.123.
    std::snprintf(buf, sizeof buf, "RGBA(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a);
    return buf;
}
std::string BoxText(const engine::Color32& c) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "RGBA(%d, %d, %d, %d)", c.r, c.g, c.b, c.a);
    return buf;
}
std::string BoxText(const engine::Vector2& v) {
    // Components take the shortest round-trip form: 1.5 and 2 give "(1.5, 2)".
    return "(" + SingleToString(v.x) + ", " + SingleToString(v.y) + ")";
}
std::string BoxText(const engine::Vector3& v) {
    return "(" + SingleToString(v.x) + ", " + SingleToString(v.y) + ", " + SingleToString(v.z) + ")";
}
std::string BoxText(const engine::Vector4& v) {
    return "(" + SingleToString(v.x) + ", " + SingleToString(v.y) + ", " + SingleToString(v.z) + ", " +
           SingleToString(v.w) + ")";
}

}  // namespace GameMain::ECS
