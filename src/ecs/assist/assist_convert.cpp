// Assist's number and colour conversions.
#include <cmath>
#include <cstdio>
#include <limits>

#include "ecs/assist/assist.h"
#include "ecs/value_box.h"

namespace GameMain::ECS {
namespace {

constexpr const char* kUInt32 = "Value was either too large or too small for a UInt32.";
constexpr const char* kInt32 = "Value was either too large or too small for an Int32.";
constexpr const char* kUInt64 = "Value was either too large or too small for a UInt64.";
constexpr const char* kInt64 = "Value was either too large or too small for an Int64.";

// Floats round to the nearest integer, ties to even (the default rounding mode), then must fit.
int32_t CheckedInt32(double v) {
    double r = std::nearbyint(v);
    // The test is negated so that NaN, which fails both comparisons, also throws. It runs on the
    // rounded value: 2147483647.4 passes, but 2147483647.5 rounds to 2147483648 and throws.
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw OverflowError(kInt32);
    return static_cast<int32_t>(r);
}
uint32_t CheckedUInt32(double v) {
    double r = std::nearbyint(v);
    if (!(r >= 0.0 && r <= 4294967295.0)) throw OverflowError(kUInt32);
    return static_cast<uint32_t>(r);
}
int64_t CheckedInt64(double v) {
    double r = std::nearbyint(v);
    // The upper bound is exclusive because 9223372036854775807 has no exact double; it would round
    // up to 2^63, and casting that to int64_t is undefined.
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) throw OverflowError(kInt64);
    return static_cast<int64_t>(r);
}
uint64_t CheckedUInt64(double v) {
    double r = std::nearbyint(v);
    if (!(r >= 0.0 && r < 18446744073709551616.0)) throw OverflowError(kUInt64);
    return static_cast<uint64_t>(r);
}

// A whole number as the standard conversions read a text: white space and a leading sign around
// decimal digits, nothing else.
bool ReadWhole(const std::string& text, bool& negative, uint64_t& magnitude) {
    return TryParseIntegerText(text, NumberStyles::Integer, NumberFormat::Invariant(), negative, magnitude);
}
bool ReadFloat(const std::string& text, double& out) {
    return TryParseDoubleText(text, NumberStyles::Float | NumberStyles::AllowThousands,
                              NumberFormat::Invariant(), out);
}

// Tells whether x survives a cast to T. Negatives are handled first so that none is compared as
// unsigned: -1 fits int32_t but no unsigned type, and 4294967295 fits uint32_t but not int32_t.
template <class T>
bool Fits(int64_t x) {
    if (x < 0)
        return std::numeric_limits<T>::is_signed && x >= static_cast<int64_t>(std::numeric_limits<T>::min());
    return static_cast<uint64_t>(x) <= static_cast<uint64_t>(std::numeric_limits<T>::max());
}

// The standard conversion of a dynamic value to an integer type, with every failure reading as 0.
// Objects other than plain kinds go through their text, with the text rules of the target.
template <class T, class FromDouble, class FromText>
T ValueToInteger(const Value& v, FromDouble fromDouble, FromText fromText) {
    try {
        switch (v.kind()) {
            case ValueKind::Empty:
                return 0;
            case ValueKind::Int32:
                return fromDouble(static_cast<double>(v.AsInt32()));
            case ValueKind::Int64: {
                int64_t x = v.AsInt64();
                // Stays in integers, since a double holds all whole numbers exactly only up to
                // 2^53.
                return Fits<T>(x) ? static_cast<T>(x) : 0;
            }
            case ValueKind::Single:
                return fromDouble(static_cast<double>(v.AsSingle()));
            case ValueKind::Double:
                return fromDouble(v.AsDouble());
            case ValueKind::Boolean:
                return v.AsBoolean() ? 1 : 0;
            case ValueKind::String: {
                bool negative = false;
                uint64_t magnitude = 0;
                if (!ReadWhole(v.AsString(), negative, magnitude)) return 0;
                if (negative) {
                    if (!std::numeric_limits<T>::is_signed || magnitude > uint64_t(1) << 63) return 0;
                    // A magnitude of 2^63 cannot be held as a positive int64_t and then negated,
                    // so it maps straight to the minimum.
                    int64_t x = magnitude == uint64_t(1) << 63 ? std::numeric_limits<int64_t>::min()
                                                               : -static_cast<int64_t>(magnitude);
                    return Fits<T>(x) ? static_cast<T>(x) : 0;
                }
                if (magnitude > static_cast<uint64_t>(std::numeric_limits<T>::max())) return 0;
                return static_cast<T>(magnitude);
            }
            case ValueKind::Object:
                // fromText may throw for text that is out of range, as ToInt does; the catch below
                // turns that into 0.
                return fromText(v.ToString());
        }
    } catch (const std::exception&) {
    }
    return 0;
}

// Unlike ValueToInteger this has no catch, so an exception from a conversion reaches the caller.
// The cast to T may round: 16777217 becomes 16777216 as a float.
template <class T>
T ValueToFloat(const Value& v) {
    switch (v.kind()) {
        case ValueKind::Empty:
            return 0;
        case ValueKind::Int32:
            return static_cast<T>(v.AsInt32());
        case ValueKind::Int64:
            return static_cast<T>(v.AsInt64());
        case ValueKind::Single:
            return static_cast<T>(v.AsSingle());
        case ValueKind::Double:
            return static_cast<T>(v.AsDouble());
        case ValueKind::Boolean:
            return v.AsBoolean() ? 1 : 0;
        case ValueKind::String: {
            double d = 0;
            return ReadFloat(v.AsString(), d) ? static_cast<T>(d) : 0;
        }
        case ValueKind::Object:
            // Vectors are tried before the text fallback and convert to their x component alone.
            if (auto x = Unbox<engine::Vector2>(v)) return x->x;
            if (auto x = Unbox<engine::Vector3>(v)) return x->x;
            if (auto x = Unbox<engine::Vector4>(v)) return x->x;
            return static_cast<T>(Assist::ToDouble(v.ToString()));
    }
    return 0;
}

// Places alpha, red, green and blue from the top byte down: (255, 0, 255, 0) gives 0xFF00FF00. The
// unsigned casts come before the shifts because 255 shifted by 24 does not fit an int.
uint32_t Pack(int a, int r, int g, int b) {
    return (static_cast<uint32_t>(a & 0xFF) << 24) | (static_cast<uint32_t>(r & 0xFF) << 16) |
           (static_cast<uint32_t>(g & 0xFF) << 8) | static_cast<uint32_t>(b & 0xFF);
}

// A channel of a float colour as a byte, rounded; channels outside 0..1 are held to it so that they
// cannot spill into their neighbours' bits.
int RoundChannel(float c) {
    double r = std::nearbyint(static_cast<double>(c) * 255.0);
    // fmax returns the number when its other argument is NaN, so a NaN channel becomes 0.
    return static_cast<int>(std::fmin(255.0, std::fmax(0.0, r)));
}

// Times 255, truncated toward zero, kept to 8 bits.
uint8_t TruncatedByte(float c) {
    // Nothing is clamped: 0.5 gives 127, but 1.5 gives 382, whose low 8 bits are 126.
    double t = std::trunc(static_cast<double>(c) * 255.0);
    // NaN and magnitudes from 2^31 up become 0, which keeps the integer cast below defined.
    if (!(t > -2147483648.0 && t < 2147483648.0)) t = 0;
    return static_cast<uint8_t>(static_cast<int64_t>(t) & 0xFF);
}

// A packed colour read from text: the number the text holds, as 32 bits. An opaque colour written in
// hexadecimal ("#FF00FF00") is above the signed range and still a colour.
uint32_t PackedFromText(std::string_view text) {
    double d = std::nearbyint(Assist::ToDouble(text));
    // Accepts signed and unsigned 32-bit readings alike, so "-1" and "4294967295" both give
    // 0xFFFFFFFF.
    if (!(d >= -2147483648.0 && d <= 4294967295.0)) throw OverflowError(kInt32);
    // Goes through int64_t because casting a negative double straight to an unsigned type is
    // undefined.
    return static_cast<uint32_t>(static_cast<int64_t>(d));
}

}  // namespace

// Falls back to hexadecimal marked by #, 0x or &h when the decimal reading fails, with signs
// allowed before the prefix. Text that fits neither gives 0 rather than an exception, so callers
// cannot tell it from a real zero.
double Assist::ToDouble(std::string_view value, int32_t style, const NumberFormat& provider) {
    if (value.empty()) return 0;
    double d = 0;
    if (TryParseDoubleText(value, style & NumberStyles::Any, provider, d)) return d;

    size_t i = 0;
    bool negative = false;
    // Consumes spaces and signs, each minus flipping the result: "-#10" gives -16 and "- -#10"
    // gives 16.
    for (; i < value.size(); ++i) {
        char c = value[i];
        if (c == ' ' || c == '+') continue;
        if (c != '-') break;
        negative = !negative;
    }
    std::string_view rest = value.substr(i);
    if (rest.size() < 2) return 0;
    size_t prefix = 0;
    if (rest[0] == '#') {
        prefix = 1;
    } else if (rest.substr(0, 2) == "0x" || rest.substr(0, 2) == "0X" || rest.substr(0, 2) == "&h" ||
               rest.substr(0, 2) == "&H") {
        prefix = 2;
    } else {
        return 0;
    }
    std::string_view digits = rest.substr(prefix);
    const int32_t white = style & (NumberStyles::AllowLeadingWhite | NumberStyles::AllowTrailingWhite);
    double result = 0;
    size_t dot = digits.find('.');
    if (dot == std::string_view::npos) {
        uint64_t bits = 0;
        if (!TryParseHexText(digits, white, bits)) return 0;
        // The bits are read as signed 64-bit, so sixteen F digits give -1, while "#FF00FF00" stays
        // positive at 4278255360.
        result = static_cast<double>(static_cast<int64_t>(bits));
    } else {
        uint64_t whole = 0, part = 0;
        if (!TryParseHexText(digits.substr(0, dot), white, whole)) whole = 0;
        std::string_view after = digits.substr(dot + 1);
        // White space must go before after.size() serves as the exponent: in "#A.8 " the 8 has to
        // be divided by 16, not 256, to give 10.5.
        while (!after.empty() && (after.front() == ' ' || (after.front() >= '\t' && after.front() <= '\r')))
            after.remove_prefix(1);
        while (!after.empty() && (after.back() == ' ' || (after.back() >= '\t' && after.back() <= '\r')))
            after.remove_suffix(1);
        if (!TryParseHexText(after, white, part)) part = 0;
        result = static_cast<double>(static_cast<int64_t>(whole)) +
                 static_cast<double>(static_cast<int64_t>(part)) /
                     std::pow(16.0, static_cast<double>(after.size()));
    }
    return negative ? -result : result;
}

// ---- 32-bit unsigned ----------------------------------------------------------------------------------

uint32_t Assist::ToUInt(int8_t value) {
    if (value < 0) throw OverflowError(kUInt32);
    return static_cast<uint32_t>(value);
}
uint32_t Assist::ToUInt(int16_t value) {
    if (value < 0) throw OverflowError(kUInt32);
    return static_cast<uint32_t>(value);
}
uint32_t Assist::ToUInt(int64_t value) {
    if (value < 0 || value > 0xFFFFFFFFll) throw OverflowError(kUInt32);
    return static_cast<uint32_t>(value);
}
uint32_t Assist::ToUInt(uint64_t value) {
    if (value > 0xFFFFFFFFull) throw OverflowError(kUInt32);
    return static_cast<uint32_t>(value);
}
uint32_t Assist::ToUInt(std::string_view value, int32_t style) {
    // Wrapping the double in a Value routes it through ValueToInteger, so "-5" or a number that is
    // too large gives 0, whereas ToInt for text throws when out of range.
    return ToUInt(Value(ToDouble(value, style)));
}
uint32_t Assist::ToUInt(const Value& value) {
    return ValueToInteger<uint32_t>(value, CheckedUInt32, [](const std::string& t) { return ToUInt(t); });
}

// ---- 32-bit signed ------------------------------------------------------------------------------------

int32_t Assist::ToInt(int64_t value) {
    // From 2^31 up, the low 31 bits are kept and 2^31 is subtracted, so the result is negative:
    // 2147483648 gives -2147483648 and 4294967295 gives -1.
    if (value >= 0x80000000ll) return static_cast<int32_t>((value & 0x7FFFFFFFll) - 0x80000000ll);
    if (value < -0x80000000ll) throw OverflowError(kInt32);
    return static_cast<int32_t>(value);
}
int32_t Assist::ToInt(uint64_t value) {
    if (value >= 0x80000000ull)
        return static_cast<int32_t>(static_cast<int64_t>(value & 0x7FFFFFFFull) - 0x80000000ll);
    return static_cast<int32_t>(value);
}
int32_t Assist::ToInt(float value) {
    return CheckedInt32(value);
}
int32_t Assist::ToInt(double value) {
    return CheckedInt32(value);
}
int32_t Assist::ToInt(const engine::Color& c) {
    // Opaque colours come out negative because alpha fills the sign bit: opaque red is 0xFFFF0000,
    // or -65536.
    return static_cast<int32_t>(
        Pack(RoundChannel(c.a), RoundChannel(c.r), RoundChannel(c.g), RoundChannel(c.b)));
}
int32_t Assist::ToInt(const engine::Color32& c) {
    return static_cast<int32_t>(Pack(c.a, c.r, c.g, c.b));
}
int32_t Assist::ToInt(std::string_view value, int32_t style) {
    return CheckedInt32(ToDouble(value, style));
}
int32_t Assist::ToInt(const Value& value) {
    // Colours are unboxed first; otherwise ValueToInteger would treat them as objects and parse
    // their text.
    if (auto c = Unbox<engine::Color>(value)) return ToInt(*c);
    if (auto c = Unbox<engine::Color32>(value)) return ToInt(*c);
    return ValueToInteger<int32_t>(value, CheckedInt32, [](const std::string& t) { return ToInt(t); });
}

// ---- 64-bit unsigned ----------------------------------------------------------------------------------

uint64_t Assist::ToULong(int8_t value) {
    if (value < 0) throw OverflowError(kUInt64);
    return static_cast<uint64_t>(value);
}
uint64_t Assist::ToULong(int16_t value) {
    if (value < 0) throw OverflowError(kUInt64);
    return static_cast<uint64_t>(value);
}
uint64_t Assist::ToULong(int32_t value) {
    // Sign-extends, then clears the top bit, so -1 gives 9223372036854775807 where the 8- and
    // 16-bit overloads throw.
    return static_cast<uint64_t>(static_cast<int64_t>(value)) & 0x7FFFFFFFFFFFFFFFull;
}
uint64_t Assist::ToULong(int64_t value) {
    return static_cast<uint64_t>(value) & 0x7FFFFFFFFFFFFFFFull;
}
uint64_t Assist::ToULong(std::string_view value, int32_t style) {
    // The text passes through a double, so whole numbers above 2^53 may be rounded; a String value
    // is read exactly by ReadWhole instead.
    return ToULong(Value(ToDouble(value, style)));
}
uint64_t Assist::ToULong(const Value& value) {
    return ValueToInteger<uint64_t>(value, CheckedUInt64, [](const std::string& t) { return ToULong(t); });
}

// ---- 64-bit signed ------------------------------------------------------------------------------------

int64_t Assist::ToLong(std::string_view value, int32_t style) {
    return ToLong(Value(ToDouble(value, style)));
}
int64_t Assist::ToLong(const Value& value) {
    return ValueToInteger<int64_t>(value, CheckedInt64, [](const std::string& t) { return ToLong(t); });
}

// ---- floats -------------------------------------------------------------------------------------------

float Assist::ToSingle(const Value& value) {
    return ValueToFloat<float>(value);
}
double Assist::ToDouble(const Value& value) {
    return ValueToFloat<double>(value);
}

// ---- colours ------------------------------------------------------------------------------------------

engine::Color Assist::ToColor(int32_t packed) {
    uint32_t p = static_cast<uint32_t>(packed);
    // The result is ordered red, green, blue, alpha, although alpha is on top in the packed form:
    // 0xFF00FF00 gives (0, 1, 0, 1).
    return {((p >> 16) & 0xFF) / 255.0f, ((p >> 8) & 0xFF) / 255.0f, (p & 0xFF) / 255.0f,
            ((p >> 24) & 0xFF) / 255.0f};
}
engine::Color Assist::ToColor(std::string_view value) {
    return ToColor(static_cast<int32_t>(PackedFromText(value)));
}
engine::Color Assist::ToColor(const Value& value) {
    if (auto c = Unbox<engine::Color>(value)) return *c;
    if (auto c = Unbox<engine::Color32>(value)) return engine::Color(*c);
    if (auto v = Unbox<engine::Vector3>(value)) return ToColor(*v);
    if (auto v = Unbox<engine::Vector4>(value)) return ToColor(*v);
    // Whatever is left is taken as a packed number; a failed conversion reads as 0, which is
    // transparent black.
    return ToColor(ToInt(value));
}

engine::Color32 Assist::ToColor32(int32_t packed) {
    uint32_t p = static_cast<uint32_t>(packed);
    return {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
            static_cast<uint8_t>(p >> 24)};
}
engine::Color32 Assist::ToColor32(std::string_view value) {
    return ToColor32(static_cast<int32_t>(PackedFromText(value)));
}
engine::Color32 Assist::ToColor32(const engine::Color& c) {
    return {TruncatedByte(c.r), TruncatedByte(c.g), TruncatedByte(c.b), TruncatedByte(c.a)};
}
engine::Color32 Assist::ToColor32(const engine::Vector3& v) {
    // With no fourth component to read, alpha is set to opaque.
    return {TruncatedByte(v.x), TruncatedByte(v.y), TruncatedByte(v.z), 255};
}
engine::Color32 Assist::ToColor32(const engine::Vector4& v) {
    return {TruncatedByte(v.x), TruncatedByte(v.y), TruncatedByte(v.z), TruncatedByte(v.w)};
}
engine::Color32 Assist::ToColor32(const Value& value) {
    if (auto c = Unbox<engine::Color32>(value)) return *c;
    // Float colours go through TruncatedByte here, so a channel of 0.5 becomes 127, while ToInt
    // rounds it to 128.
    if (auto c = Unbox<engine::Color>(value)) return ToColor32(*c);
    if (auto v = Unbox<engine::Vector3>(value)) return ToColor32(*v);
    if (auto v = Unbox<engine::Vector4>(value)) return ToColor32(*v);
    return ToColor32(ToInt(value));
}

uint8_t Assist::ToByte(float f) {
    float c = f < 0 ? 0 : (f > 1 ? 1 : f);
    // NaN fails both comparisons above and would otherwise reach the cast, which is undefined for
    // it.
    if (std::isnan(f)) c = 0;
    return static_cast<uint8_t>(c * 255.0f);
}

std::string Assist::ToRGBHex(const engine::Color& c) {
    // Holds the #, six digits and the terminator; ToByte keeps each channel to two digits. Alpha
    // is left out: (1, 0.5, 0) gives "#FF7F00".
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", ToByte(c.r), ToByte(c.g), ToByte(c.b));
    return buf;
}

}  // namespace GameMain::ECS
