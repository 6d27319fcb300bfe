#include "ecs/assist/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace GameMain::ECS {
namespace {

bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A number as read: sign, digits before and after the decimal separator, exponent.
struct Digits {
    bool negative = false;
    std::string integer;
    std::string fraction;
    int64_t exponent = 0;
};

class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}
    char at() const { return i_ < text_.size() ? text_[i_] : '\0'; }
    // The length of s when it stands at the current position, else 0.
    size_t match(std::string_view s) const {
        if (s.empty() || i_ + s.size() > text_.size() || text_.substr(i_, s.size()) != s) return 0;
        return s.size();
    }
    void skip(size_t n) { i_ += n; }
    bool done() const { return i_ == text_.size(); }
    size_t pos() const { return i_; }
    void seek(size_t p) { i_ = p; }

private:
    std::string_view text_;
    size_t i_ = 0;
};

enum State { kSign = 1, kParens = 2, kDigits = 4, kDecimal = 16, kCurrency = 32 };

bool ScanNumber(std::string_view text, int32_t style, const NumberFormat& nf, Digits& number) {
    Scanner s(text);
    int state = 0;
    const bool parsingCurrency = (style & NumberStyles::AllowCurrencySymbol) != 0;
    std::string_view currency = parsingCurrency ? std::string_view(nf.CurrencySymbol) : std::string_view();
    std::string_view decimal = parsingCurrency ? nf.CurrencyDecimalSeparator : nf.NumberDecimalSeparator;
    std::string_view group = parsingCurrency ? nf.CurrencyGroupSeparator : nf.NumberGroupSeparator;

    // Leading white space, sign, parenthesis and currency symbol; no white space between a sign and
    // the digits unless a currency symbol came with the sign.
    for (;;) {
        char c = s.at();
        if (IsWhite(c) && (style & NumberStyles::AllowLeadingWhite) &&
            !((state & kSign) && !(state & kCurrency))) {
            s.skip(1);
            continue;
        }
        size_t m;
        if ((style & NumberStyles::AllowLeadingSign) && !(state & kSign)) {
            if ((m = s.match(nf.PositiveSign))) {
                state |= kSign;
                s.skip(m);
                continue;
            }
            if ((m = s.match(nf.NegativeSign))) {
                state |= kSign;
                number.negative = true;
                s.skip(m);
                continue;
            }
        }
        if (c == '(' && (style & NumberStyles::AllowParentheses) && !(state & kSign)) {
            state |= kSign | kParens;
            number.negative = true;
            s.skip(1);
            continue;
        }
        if (!currency.empty() && (m = s.match(currency))) {
            state |= kCurrency;
            currency = {};
            s.skip(m);
            continue;
        }
        break;
    }

    // Digits, the decimal separator and (before it, after a digit) group separators.
    for (;;) {
        char c = s.at();
        if (IsDigit(c)) {
            state |= kDigits;
            (state & kDecimal ? number.fraction : number.integer) += c;
            s.skip(1);
            continue;
        }
        size_t m = 0;
        if ((style & NumberStyles::AllowDecimalPoint) && !(state & kDecimal) &&
            ((m = s.match(decimal)) ||
             (parsingCurrency && !(state & kCurrency) && (m = s.match(nf.NumberDecimalSeparator))))) {
            state |= kDecimal;
            s.skip(m);
            continue;
        }
        if ((style & NumberStyles::AllowThousands) && (state & kDigits) && !(state & kDecimal) &&
            ((m = s.match(group)) ||
             (parsingCurrency && !(state & kCurrency) && (m = s.match(nf.NumberGroupSeparator))))) {
            s.skip(m);
            continue;
        }
        break;
    }
    if (!(state & kDigits)) return false;

    // An exponent, taken back when no digit follows the 'e'.
    if ((style & NumberStyles::AllowExponent) && (s.at() == 'e' || s.at() == 'E')) {
        size_t save = s.pos();
        s.skip(1);
        bool negativeExponent = false;
        size_t m;
        if ((m = s.match(nf.PositiveSign))) {
            s.skip(m);
        } else if ((m = s.match(nf.NegativeSign))) {
            s.skip(m);
            negativeExponent = true;
        }
        if (IsDigit(s.at())) {
            int64_t e = 0;
            while (IsDigit(s.at())) {
                e = std::min<int64_t>(e * 10 + (s.at() - '0'), 1000000000);
                s.skip(1);
            }
            number.exponent = negativeExponent ? -e : e;
        } else {
            s.seek(save);
        }
    }

    // Trailing white space, sign, closing parenthesis and currency symbol.
    for (;;) {
        char c = s.at();
        if (IsWhite(c) && (style & NumberStyles::AllowTrailingWhite)) {
            s.skip(1);
            continue;
        }
        size_t m;
        if ((style & NumberStyles::AllowTrailingSign) && !(state & kSign)) {
            if ((m = s.match(nf.PositiveSign))) {
                state |= kSign;
                s.skip(m);
                continue;
            }
            if ((m = s.match(nf.NegativeSign))) {
                state |= kSign;
                number.negative = true;
                s.skip(m);
                continue;
            }
        }
        if (c == ')' && (state & kParens)) {
            state &= ~kParens;
            s.skip(1);
            continue;
        }
        if (!currency.empty() && (m = s.match(currency))) {
            currency = {};
            s.skip(m);
            continue;
        }
        break;
    }
    return !(state & kParens) && s.done();
}

std::string_view TrimWhite(std::string_view s) {
    while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
    return s;
}

// Too large reads as infinity and too small as zero; the decimal magnitude tells which.
double OutOfRange(const Digits& d) {
    int64_t magnitude;
    size_t lead = d.integer.find_first_not_of('0');
    if (lead != std::string::npos) {
        magnitude = static_cast<int64_t>(d.integer.size() - lead) + d.exponent;
    } else {
        size_t zeros = d.fraction.find_first_not_of('0');
        magnitude = (zeros == std::string::npos ? 0 : -static_cast<int64_t>(zeros)) + d.exponent;
    }
    double v = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return d.negative ? -v : v;
}

}  // namespace

const NumberFormat& NumberFormat::Invariant() {
    static const NumberFormat* invariant = new NumberFormat();
    return *invariant;
}

NumberFormat NumberFormat::WithSeparators(std::string decimalSeparator, std::string groupSeparator) {
    NumberFormat f;
    f.NumberDecimalSeparator = f.CurrencyDecimalSeparator = std::move(decimalSeparator);
    f.NumberGroupSeparator = f.CurrencyGroupSeparator = std::move(groupSeparator);
    return f;
}

bool TryParseDoubleText(std::string_view text, int32_t style, const NumberFormat& format, double& out) {
    Digits d;
    if (!ScanNumber(text, style, format, d)) {
        std::string_view trimmed = TrimWhite(text);
        if (trimmed == format.PositiveInfinitySymbol) {
            out = std::numeric_limits<double>::infinity();
        } else if (trimmed == format.NegativeInfinitySymbol) {
            out = -std::numeric_limits<double>::infinity();
        } else if (trimmed == format.NaNSymbol) {
            out = std::numeric_limits<double>::quiet_NaN();
        } else {
            return false;
        }
        return true;
    }
    std::string canonical;
    canonical.reserve(d.integer.size() + d.fraction.size() + 24);
    if (d.negative) canonical += '-';
    canonical += d.integer.empty() ? "0" : d.integer;
    if (!d.fraction.empty()) canonical += "." + d.fraction;
    if (d.exponent) canonical += "e" + std::to_string(d.exponent);
    double v = 0;
    auto [p, ec] = std::from_chars(canonical.data(), canonical.data() + canonical.size(), v);
    out = ec == std::errc::result_out_of_range ? OutOfRange(d) : v;
    return ec == std::errc() || ec == std::errc::result_out_of_range;
}

bool TryParseIntegerText(std::string_view text, int32_t style, const NumberFormat& format, bool& negative,
                         uint64_t& magnitude) {
    Digits d;
    if (!ScanNumber(text, style, format, d)) return false;
    if (d.fraction.find_first_not_of('0') != std::string::npos || d.exponent != 0) return false;
    uint64_t v = 0;
    for (char c : d.integer) {
        uint64_t digit = static_cast<uint64_t>(c - '0');
        if (v > (std::numeric_limits<uint64_t>::max() - digit) / 10) return false;
        v = v * 10 + digit;
    }
    negative = d.negative && v != 0;
    magnitude = v;
    return true;
}

bool TryParseHexText(std::string_view text, int32_t style, uint64_t& out) {
    size_t i = 0, n = text.size();
    if (style & NumberStyles::AllowLeadingWhite)
        while (i < n && IsWhite(text[i])) ++i;
    uint64_t v = 0;
    size_t digits = 0;
    for (; i < n; ++i, ++digits) {
        char c = text[i];
        int x = IsDigit(c)               ? c - '0'
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                         : -1;
        if (x < 0) break;
        if (v > (std::numeric_limits<uint64_t>::max() >> 4)) return false;
        v = (v << 4) | static_cast<uint64_t>(x);
    }
    if (!digits) return false;
    if (style & NumberStyles::AllowTrailingWhite)
        while (i < n && IsWhite(text[i])) ++i;
    if (i != n) return false;
    out = v;
    return true;
}

}  // namespace GameMain::ECS
