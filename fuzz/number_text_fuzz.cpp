// Number texts reach the framework from the scripts, configuration texts, stored preferences and the
// backend. The first byte picks the format (the invariant one, one with other separators, or one whose
// separators, signs and symbols are the next five lines of the input), the next two bytes the number
// styles; the rest is the text, read by every text reader of the framework.
//
// Promises checked: a whole number read under a style is the same number as a decimal read of it; the
// tolerant reader gives what the decimal reader gives whenever that one succeeds; range-checked
// conversions fail only with OverflowError; the strict readers accept only the kind's own form and
// fail only with FormatError; what they read writes back (integers in decimal, floats in their
// shortest text, booleans as True/False) and reads again to the same value.
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "ecs/assist/assist.h"
#include "ecs/assist/number_text.h"
#include "ecs/value.h"
#include "fuzz_support.h"

namespace {

using namespace GameMain::ECS;
using qbfuzz::Check;

bool SameDouble(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

std::string_view Trim(std::string_view s) {
    auto white = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!s.empty() && white(s.front())) s.remove_prefix(1);
    while (!s.empty() && white(s.back())) s.remove_suffix(1);
    return s;
}

// The strict readers' form, independently: white space around one optional '+' or '-' and a number
// that the standard reader takes whole (or the names of the special values).
template <class T>
bool IsNumberForm(std::string_view text) {
    std::string_view s = Trim(text);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.front() == '+') return false;
    std::string lower;
    for (char c : s) lower += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    for (const char* special : {"infinity", "inf", "-infinity", "-inf", "nan"})
        if (lower == special) return true;
    T v{};
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return (ec == std::errc() || ec == std::errc::result_out_of_range) && p == s.data() + s.size();
}

void StrictReaders(std::string_view text) {
    try {
        int32_t v = ParseInt32(text);
        Check(ParseInt32(Value(v).ToString()) == v);
        Check(ParseInt64(text) == v);
    } catch (const FormatError&) {
    }
    try {
        int64_t v = ParseInt64(text);
        Check(ParseInt64(Value(v).ToString()) == v);
    } catch (const FormatError&) {
    }
    try {
        double v = ParseDouble(text);
        Check(IsNumberForm<double>(text));
        Check(SameDouble(ParseDouble(DoubleToString(v)), v));
        Check(SameDouble(ParseDouble(Value(v).ToString()), v));
    } catch (const FormatError&) {
    }
    try {
        float v = ParseSingle(text);
        Check(IsNumberForm<float>(text));
        Check(SameDouble(ParseSingle(SingleToString(v)), v));
    } catch (const FormatError&) {
    }
    try {
        bool v = ParseBoolean(text);
        Check(ParseBoolean(Value(v).ToString()) == v);
    } catch (const FormatError&) {
    }
}

void StyledReaders(std::string_view text, int32_t style, const NumberFormat& format) {
    double d = 0;
    bool isDouble = TryParseDoubleText(text, style, format, d);
    bool negative = false;
    uint64_t magnitude = 0;
    if (TryParseIntegerText(text, style, format, negative, magnitude)) {
        Check(isDouble);
        double whole = static_cast<double>(magnitude);
        Check(d == (negative ? -whole : whole));
        Check(!negative || magnitude != 0);
    }
    uint64_t bits = 0;
    (void)TryParseHexText(text, style, bits);

    double tolerant = Assist::ToDouble(text, style, format);
    if (isDouble && !text.empty()) Check(SameDouble(tolerant, d));
    if (text.empty()) Check(tolerant == 0);
    (void)Assist::ToSingle(text, style);
    try {
        (void)Assist::ToInt(text, style);
    } catch (const OverflowError&) {
    }
    try {
        (void)Assist::ToUInt(text, style);
    } catch (const OverflowError&) {
    }
    try {
        (void)Assist::ToLong(text, style);
    } catch (const OverflowError&) {
    }
    try {
        (void)Assist::ToULong(text, style);
    } catch (const OverflowError&) {
    }
    try {
        (void)Assist::ToColor(text);
        (void)Assist::ToColor32(text);
    } catch (const OverflowError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qbfuzz::FuzzReader in(data, size);
    const uint8_t which = in.Byte();
    int32_t style = in.Byte();
    style |= static_cast<int32_t>(in.Byte()) << 8;
    NumberFormat format = NumberFormat::Invariant();
    if (which % 3 == 1) {
        format = NumberFormat::WithSeparators(",", ".");
    } else if (which % 3 == 2) {
        format.NumberDecimalSeparator = format.CurrencyDecimalSeparator = std::string(in.Line());
        format.NumberGroupSeparator = format.CurrencyGroupSeparator = std::string(in.Line());
        format.CurrencySymbol = std::string(in.Line());
        format.PositiveSign = std::string(in.Line());
        format.NegativeSign = std::string(in.Line());
    }
    std::string_view text = in.Rest();
    StyledReaders(text, style, format);
    StrictReaders(text);
    return 0;
}
