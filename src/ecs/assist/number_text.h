// Reading numbers from text with number-style flags and a format (the locale's separators and signs).
//
//   NumberStyles        the flags: leading/trailing white space, leading/trailing sign, parentheses,
//                       decimal point, thousands separators, exponent, currency symbol, hex digits
//   NumberFormat        separators, signs, currency and special-value symbols; Invariant() is the default
//   TryParseDoubleText  a decimal number under a style; also the infinity and NaN symbols
//   TryParseIntegerText a whole number under a style, as a sign and a magnitude
//   TryParseHexText     hexadecimal digits as a 64-bit pattern, white space as the style allows
//
// These are pure functions of their arguments and may run on any thread. Texts are ASCII-compatible
// (UTF-8 symbols compare byte by byte).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace GameMain::ECS {

struct NumberStyles {
    enum : int32_t {
        None = 0,
        AllowLeadingWhite = 0x1,
        AllowTrailingWhite = 0x2,
        AllowLeadingSign = 0x4,
        AllowTrailingSign = 0x8,
        AllowParentheses = 0x10,
        AllowDecimalPoint = 0x20,
        AllowThousands = 0x40,
        AllowExponent = 0x80,
        AllowCurrencySymbol = 0x100,
        AllowHexSpecifier = 0x200,
        Integer = 0x7,
        HexNumber = 0x203,
        Number = 0x6F,
        Float = 0xA7,
        Currency = 0x17F,
        Any = 0x1FF,
    };
};

struct NumberFormat {
    std::string NumberDecimalSeparator = ".";
    std::string NumberGroupSeparator = ",";
    std::string CurrencyDecimalSeparator = ".";
    std::string CurrencyGroupSeparator = ",";
    std::string CurrencySymbol = "\xC2\xA4";  // ¤
    std::string PositiveSign = "+";
    std::string NegativeSign = "-";
    std::string PositiveInfinitySymbol = "Infinity";
    std::string NegativeInfinitySymbol = "-Infinity";
    std::string NaNSymbol = "NaN";

    // '.' for decimals, ',' between thousands.
    static const NumberFormat& Invariant();
    // The invariant format with other separators, for numbers and amounts alike.
    static NumberFormat WithSeparators(std::string decimalSeparator, std::string groupSeparator);
};

bool TryParseDoubleText(std::string_view text, int32_t style, const NumberFormat& format, double& out);
bool TryParseIntegerText(std::string_view text, int32_t style, const NumberFormat& format, bool& negative,
                         uint64_t& magnitude);
// Only the white-space flags of style count. More than 16 significant digits do not fit.
bool TryParseHexText(std::string_view text, int32_t style, uint64_t& out);

}  // namespace GameMain::ECS
