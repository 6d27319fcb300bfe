// Assist: the framework's loose conversions and scene lookups, all class operations.
//
//   ToDouble(text, style, format)   the tolerant number reader: a decimal number under the style, else
//                                   hexadecimal after "#", "0x" or "&h" (with '-' signs before), else 0
//   ToUInt ToInt ToULong ToLong ToSingle ToDouble   conversions from every numeric kind, booleans,
//                                   characters, vectors, texts and dynamic values
//   ToColor ToColor32 ToByte ToRGBHex               colours from packed ARGB integers, texts, vectors
//   MaskSet MaskClr MaskTst, Vector3Multiply        bit masks and a component-wise product
//   StripHTML ToBase64 GetDevicesInfo               texts
//   FindTransform(X), FindSceneObject(X), FindSceneObjectComponent(X), GetAllChildren   scene lookups
//
// Conversions that are range-checked throw OverflowError ("Value was either too large or too small for
// a UInt32." ...); those from a dynamic value never throw and yield 0 instead. A packed colour is ARGB:
// alpha in bits 24-31, then red, green, blue. The conversions may run on any thread; the lookups on the
// main thread. Assist is also a component ("GameMain.ECS.Assist"), the base of Scripts.Assist.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ecs/assist/number_text.h"
#include "ecs/value.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/transform.h"

namespace GameMain::ECS {

class OverflowError : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};

// What the device report lists.
struct DeviceFacts {
    std::string operatingSystem, processorType;
    int processorCount = 0;
    int systemMemorySize = 0, graphicsMemorySize = 0;  // MB
    std::string graphicsDeviceName, graphicsDeviceVendor;
    int graphicsDeviceID = 0, graphicsDeviceVendorID = 0;
    std::string graphicsDeviceVersion;
    int graphicsShaderLevel = 0;
    bool supportsShadows = false, supportsImageEffects = false;
    std::string deviceUniqueIdentifier, deviceName, deviceModel;

    // This device, as the engine reports it.
    static DeviceFacts Current();
};

class Assist : public engine::Component {
    ENGINE_COMPONENT("GameMain.ECS.Assist")

public:
    Assist() { SetCallbacks(0); }

    // ---- the number reader -------------------------------------------------------------------------
    // An empty text is 0; so is a text that is neither a number under the style nor a hex number.
    static double ToDouble(std::string_view value, int32_t style, const NumberFormat& provider);
    static double ToDouble(std::string_view value, int32_t style) {
        return ToDouble(value, style, NumberFormat::Invariant());
    }
    static double ToDouble(std::string_view value) { return ToDouble(value, NumberStyles::Any); }
    static double ToDouble(const char* value) { return ToDouble(std::string_view(value ? value : "")); }
    static double ToDouble(const std::string& value) { return ToDouble(std::string_view(value)); }

    // ---- 32-bit unsigned -----------------------------------------------------------------------------
    static uint32_t ToUInt(int8_t value);
    static uint32_t ToUInt(int16_t value);
    static uint32_t ToUInt(uint8_t value) { return value; }
    static uint32_t ToUInt(uint16_t value) { return value; }
    static uint32_t ToUInt(char16_t value) { return value; }
    static uint32_t ToUInt(int32_t value) { return static_cast<uint32_t>(value); }
    static uint32_t ToUInt(uint32_t value) { return value; }
    static uint32_t ToUInt(int64_t value);
    static uint32_t ToUInt(uint64_t value);
    static uint32_t ToUInt(bool value) { return value ? 1 : 0; }
    static uint32_t ToUInt(std::string_view value, int32_t style);
    static uint32_t ToUInt(std::string_view value) { return ToUInt(value, NumberStyles::Any); }
    static uint32_t ToUInt(const char* value) { return ToUInt(std::string_view(value ? value : "")); }
    static uint32_t ToUInt(const std::string& value) { return ToUInt(std::string_view(value)); }
    static uint32_t ToUInt(const Value& value);

    // ---- 32-bit signed -------------------------------------------------------------------------------
    static int32_t ToInt(int8_t value) { return value; }
    static int32_t ToInt(int16_t value) { return value; }
    static int32_t ToInt(uint8_t value) { return value; }
    static int32_t ToInt(uint16_t value) { return value; }
    static int32_t ToInt(char16_t value) { return value; }
    static int32_t ToInt(int32_t value) { return value; }
    static int32_t ToInt(uint32_t value) { return static_cast<int32_t>(value); }
    static int32_t ToInt(int64_t value);
    static int32_t ToInt(uint64_t value);
    static int32_t ToInt(float value);
    static int32_t ToInt(double value);
    static int32_t ToInt(bool value) { return value ? 1 : 0; }
    static int32_t ToInt(const engine::Color& color);
    static int32_t ToInt(const engine::Color32& color);
    static int32_t ToInt(std::string_view value, int32_t style);
    static int32_t ToInt(std::string_view value) { return ToInt(value, NumberStyles::Any); }
    static int32_t ToInt(const char* value) { return ToInt(std::string_view(value ? value : "")); }
    static int32_t ToInt(const std::string& value) { return ToInt(std::string_view(value)); }
    static int32_t ToInt(const Value& value);

    // ---- 64-bit unsigned -----------------------------------------------------------------------------
    static uint64_t ToULong(int8_t value);
    static uint64_t ToULong(int16_t value);
    static uint64_t ToULong(uint8_t value) { return value; }
    static uint64_t ToULong(uint16_t value) { return value; }
    static uint64_t ToULong(char16_t value) { return value; }
    static uint64_t ToULong(int32_t value);
    static uint64_t ToULong(uint32_t value) { return value; }
    static uint64_t ToULong(int64_t value);
    static uint64_t ToULong(uint64_t value) { return value; }
    static uint64_t ToULong(bool value) { return value ? 1 : 0; }
    static uint64_t ToULong(std::string_view value, int32_t style);
    static uint64_t ToULong(std::string_view value) { return ToULong(value, NumberStyles::Any); }
    static uint64_t ToULong(const char* value) { return ToULong(std::string_view(value ? value : "")); }
    static uint64_t ToULong(const std::string& value) { return ToULong(std::string_view(value)); }
    static uint64_t ToULong(const Value& value);

    // ---- 64-bit signed -------------------------------------------------------------------------------
    static int64_t ToLong(int8_t value) { return value; }
    static int64_t ToLong(int16_t value) { return value; }
    static int64_t ToLong(uint8_t value) { return value; }
    static int64_t ToLong(uint16_t value) { return value; }
    static int64_t ToLong(char16_t value) { return value; }
    static int64_t ToLong(int32_t value) { return value; }
    static int64_t ToLong(uint32_t value) { return value; }
    static int64_t ToLong(int64_t value) { return value; }
    // From 2^63 on: the low 63 bits minus 2^63 (the bits read as signed), as ToInt does from 2^31.
    static int64_t ToLong(uint64_t value) { return static_cast<int64_t>(value); }
    static int64_t ToLong(bool value) { return value ? 1 : 0; }
    static int64_t ToLong(std::string_view value, int32_t style);
    static int64_t ToLong(std::string_view value) { return ToLong(value, NumberStyles::Any); }
    static int64_t ToLong(const char* value) { return ToLong(std::string_view(value ? value : "")); }
    static int64_t ToLong(const std::string& value) { return ToLong(std::string_view(value)); }
    static int64_t ToLong(const Value& value);

    // ---- 32-bit float --------------------------------------------------------------------------------
    static float ToSingle(int8_t value) { return value; }
    static float ToSingle(int16_t value) { return value; }
    static float ToSingle(uint8_t value) { return value; }
    static float ToSingle(uint16_t value) { return value; }
    static float ToSingle(char16_t value) { return value; }
    static float ToSingle(int32_t value) { return static_cast<float>(value); }
    static float ToSingle(uint32_t value) { return static_cast<float>(value); }
    static float ToSingle(int64_t value) { return static_cast<float>(value); }
    static float ToSingle(uint64_t value) { return static_cast<float>(value); }
    static float ToSingle(float value) { return value; }
    static float ToSingle(double value) { return static_cast<float>(value); }
    static float ToSingle(bool value) { return value ? 1.0f : 0.0f; }
    static float ToSingle(const engine::Vector2& value) { return value.x; }
    static float ToSingle(const engine::Vector3& value) { return value.x; }
    static float ToSingle(const engine::Vector4& value) { return value.x; }
    static float ToSingle(std::string_view value, int32_t style) {
        return static_cast<float>(ToDouble(value, style));
    }
    static float ToSingle(std::string_view value) { return ToSingle(value, NumberStyles::Any); }
    static float ToSingle(const char* value) { return ToSingle(std::string_view(value ? value : "")); }
    static float ToSingle(const std::string& value) { return ToSingle(std::string_view(value)); }
    static float ToSingle(const Value& value);

    // ---- 64-bit float (the text forms are above) -----------------------------------------------------
    static double ToDouble(int8_t value) { return value; }
    static double ToDouble(int16_t value) { return value; }
    static double ToDouble(uint8_t value) { return value; }
    static double ToDouble(uint16_t value) { return value; }
    static double ToDouble(char16_t value) { return value; }
    static double ToDouble(int32_t value) { return value; }
    static double ToDouble(uint32_t value) { return value; }
    static double ToDouble(int64_t value) { return static_cast<double>(value); }
    static double ToDouble(uint64_t value) { return static_cast<double>(value); }
    static double ToDouble(float value) { return value; }
    static double ToDouble(double value) { return value; }
    static double ToDouble(bool value) { return value ? 1.0 : 0.0; }
    static double ToDouble(const engine::Vector2& value) { return value.x; }
    static double ToDouble(const engine::Vector3& value) { return value.x; }
    static double ToDouble(const engine::Vector4& value) { return value.x; }
    static double ToDouble(const Value& value);

    // ---- colours -------------------------------------------------------------------------------------
    static engine::Color ToColor(int32_t packed);
    static engine::Color ToColor(std::string_view value);
    static engine::Color ToColor(const char* value) { return ToColor(std::string_view(value ? value : "")); }
    static engine::Color ToColor(const std::string& value) { return ToColor(std::string_view(value)); }
    static engine::Color ToColor(const engine::Color32& value) { return engine::Color(value); }
    static engine::Color ToColor(const engine::Vector3& value) { return {value.x, value.y, value.z, 1}; }
    static engine::Color ToColor(const engine::Vector4& value) {
        return {value.x, value.y, value.z, value.w};
    }
    static engine::Color ToColor(const Value& value);
    static engine::Color32 ToColor32(int32_t packed);
    static engine::Color32 ToColor32(std::string_view value);
    static engine::Color32 ToColor32(const char* value) {
        return ToColor32(std::string_view(value ? value : ""));
    }
    static engine::Color32 ToColor32(const std::string& value) { return ToColor32(std::string_view(value)); }
    static engine::Color32 ToColor32(const engine::Color& value);
    static engine::Color32 ToColor32(const engine::Vector3& value);
    static engine::Color32 ToColor32(const engine::Vector4& value);
    static engine::Color32 ToColor32(const Value& value);
    // f clamped to 0..1, times 255, truncated.
    static uint8_t ToByte(float f);
    // "#RRGGBB"; alpha is left out.
    static std::string ToRGBHex(const engine::Color& c);

    // ---- bits and vectors ----------------------------------------------------------------------------
    // Only the low five bits of val count.
    static uint32_t MaskSet(uint32_t mask, int32_t val) { return mask | (1u << (val & 31)); }
    static uint32_t MaskClr(uint32_t mask, int32_t val) { return mask & ~(1u << (val & 31)); }
    static bool MaskTst(uint32_t mask, int32_t val) { return (mask & (1u << (val & 31))) != 0; }
    static engine::Vector3 Vector3Multiply(const engine::Vector3& lhs, const engine::Vector3& rhs) {
        return engine::Vector3::Scale(lhs, rhs);
    }

    // ---- texts ---------------------------------------------------------------------------------------
    // Tags removed, each line break turned into "<br/>" and a newline.
    static std::string StripHTML(std::string_view htmlString);
    // The UTF-8 bytes in standard Base64 with padding.
    static std::string ToBase64(std::string_view strCont);
    static std::string GetDevicesInfo();
    static std::string GetDevicesInfo(const DeviceFacts& facts);

    // ---- scene lookups (main thread) -----------------------------------------------------------------
    // The direct child of that name (or '/' path) first, then each child's subtree in scene order.
    static engine::Transform* FindTransform(engine::Transform* root, std::string_view name);
    static engine::Transform* FindTransform(engine::GameObject* root, std::string_view name);
    // A '.'-separated path, one FindTransform per segment; the last one found must carry the last name.
    static engine::Transform* FindTransformX(engine::Transform* root, std::string_view path);
    static engine::Transform* FindTransformX(engine::GameObject* root, std::string_view path);
    static engine::GameObject* FindSceneObject(engine::Transform* root, std::string_view name);
    static engine::GameObject* FindSceneObject(engine::GameObject* root, std::string_view name);
    static engine::GameObject* FindSceneObjectX(engine::Transform* root, std::string_view path);
    static engine::GameObject* FindSceneObjectX(engine::GameObject* root, std::string_view path);
    // The component of that full type name on the object found.
    static engine::Component* FindSceneObjectComponent(engine::Transform* root, std::string_view name,
                                                       std::string_view componentType);
    static engine::Component* FindSceneObjectComponentX(engine::Transform* root, std::string_view path,
                                                        std::string_view componentType);
    template <class T>
    static T* FindSceneObjectComponent(engine::Transform* root, std::string_view name) {
        engine::GameObject* go = FindSceneObject(root, name);
        return go ? go->GetComponent<T>() : nullptr;
    }
    template <class T>
    static T* FindSceneObjectComponentX(engine::Transform* root, std::string_view path) {
        engine::GameObject* go = FindSceneObjectX(root, path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    static std::vector<engine::Transform*> GetAllChildren(engine::Transform* root);
    static std::vector<engine::Transform*> GetAllChildren(engine::GameObject* root);
};

}  // namespace GameMain::ECS
