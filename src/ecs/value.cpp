/*
 * Turns dynamic values into text and text back into typed values. The integer parsers share one
 * template and the floating parsers another; both trim the text, settle the sign and then require
 * std::from_chars to use up every remaining character. A text that fails leaves as a FormatError
 * quoting the untrimmed input. FormatTo fills placeholders through Value::ToString, so a message
 * shows a value in the same form that the parsers read.
 */
#include "ecs/value.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace GameMain::ECS {
namespace {

// Returns a view into the caller's text, not a copy. The casts matter because std::isspace is
// undefined for a negative char, which bytes above 127 may be.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

[[noreturn]] void Bad(std::string_view text, const char* kind) {
    throw FormatError("Input string '" + std::string(text) + "' was not in a correct format for " + kind + ".");
}

template <class T>
T ParseInteger(std::string_view text, const char* kind) {
    std::string_view s = Trim(text);
    // std::from_chars takes a leading '-' but no '+', so the plus is removed here: " +12 " reads
    // as 12.
    bool plus = !s.empty() && s.front() == '+';
    if (plus) s.remove_prefix(1);
    // One sign at most: "+-5" is not a number.
    if (s.empty() || s.front() == '+' || (plus && s.front() == '-')) Bad(text, kind);
    T v{};
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec == std::errc::result_out_of_range)
        throw FormatError("Value '" + std::string(text) + "' was either too large or too small for an " + kind + ".");
    // A prefix is not enough: "12.5" parses as 12 and stops at the '.', so p falls short of the
    // end and the text is refused.
    if (ec != std::errc() || p != s.data() + s.size()) Bad(text, kind);
    return v;
}

template <class T>
T ParseFloating(std::string_view text, const char* kind) {
    std::string_view s = Trim(text);
    bool plus = !s.empty() && s.front() == '+';
    if (plus) s.remove_prefix(1);
    if (s.empty() || s.front() == '+' || (plus && s.front() == '-')) Bad(text, kind);
    // The names the text forms use for the special values.
    std::string lower;
    for (char c : s) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The sign was dealt with above, so "+Inf" arrives here as "inf" and is accepted in any case.
    if (lower == "infinity" || lower == "inf") return std::numeric_limits<T>::infinity();
    if (lower == "-infinity" || lower == "-inf") return -std::numeric_limits<T>::infinity();
    if (lower == "nan") return std::numeric_limits<T>::quiet_NaN();
    T v{};
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Out of range is only an answer for a text that is a number throughout.
    if (ec == std::errc::result_out_of_range && p == s.data() + s.size()) {
        // Too large reads as infinity, too small as zero, as number parsers do.
        bool negative = s.front() == '-';
        // std::strtod needs a terminated string, which a view does not promise, hence the copy.
        std::string digits(s);
        double probe = std::strtod(digits.c_str(), nullptr);
        // The double probe only tells the two directions apart. As a Single, "1e-60" probes below
        // 1 and yields 0, "-1e-60" yields -0, and "1e60" yields infinity.
        if (std::fabs(probe) < 1) return negative ? -T(0) : T(0);
        return negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    }
    if (ec != std::errc() || p != s.data() + s.size()) Bad(text, kind);
    return v;
}

template <class T>
std::string FloatText(T v) {
    // Spelled out by hand because std::to_chars would write "nan" and "inf".
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    // Works at T's own precision: the float 0.1 prints as "0.1", where widening it to double first
    // would print 0.10000000149011612. The shortest form of a double fits in 24 characters, so ec
    // needs no check.
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, p);
}

}  // namespace

const char* KindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::Empty: return "";
        case ValueKind::Int32: return "Int32";
        case ValueKind::Single: return "Single";
        case ValueKind::Double: return "Double";
        case ValueKind::Int64: return "Int64";
        case ValueKind::Boolean: return "Boolean";
        case ValueKind::String: return "String";
        case ValueKind::Object: return "Object";
    }
    return "";
}

std::string Value::KindName() const {
    if (kind() == ValueKind::Object) return std::get<std::shared_ptr<ValueObject>>(data_)->ClassName();
    // The qualifier is needed: inside the class the member KindName hides the free function.
    return ECS::KindName(kind());
}

std::string Value::ToString() const {
    switch (kind()) {
        case ValueKind::Empty: return "";
        case ValueKind::Int32: return std::to_string(std::get<int32_t>(data_));
        case ValueKind::Single: return SingleToString(std::get<float>(data_));
        case ValueKind::Double: return DoubleToString(std::get<double>(data_));
        case ValueKind::Int64: return std::to_string(std::get<int64_t>(data_));
        case ValueKind::Boolean: return std::get<bool>(data_) ? "True" : "False";
        case ValueKind::String: return std::get<std::string>(data_);
        case ValueKind::Object: return std::get<std::shared_ptr<ValueObject>>(data_)->ToString();
    }
    return "";
}

bool Value::operator==(const Value& o) const {
    if (kind() != o.kind()) return false;
    if (kind() == ValueKind::Object) {
        const auto& a = std::get<std::shared_ptr<ValueObject>>(data_);
        const auto& b = std::get<std::shared_ptr<ValueObject>>(o.data_);
        // Comparing the variants alone would compare only the pointers. Two separate boxes of the
        // same colour are equal through Equals, which is asked of the left operand.
        return a == b || a->Equals(*b);
    }
    // Plain payload comparison, so a NaN differs from itself and 0.0 equals -0.0.
    return data_ == o.data_;
}

int32_t ParseInt32(std::string_view text) { return ParseInteger<int32_t>(text, "Int32"); }
int64_t ParseInt64(std::string_view text) { return ParseInteger<int64_t>(text, "Int64"); }
float ParseSingle(std::string_view text) { return ParseFloating<float>(text, "Single"); }
double ParseDouble(std::string_view text) { return ParseFloating<double>(text, "Double"); }

bool ParseBoolean(std::string_view text) {
    std::string_view s = Trim(text);
    // Only a is lowered, so b must be given in lower case. Numbers are no Booleans here: "1"
    // throws.
    auto equalsNoCase = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
        return true;
    };
    if (equalsNoCase(s, "true")) return true;
    if (equalsNoCase(s, "false")) return false;
    throw FormatError("String '" + std::string(text) + "' was not recognized as a valid Boolean.");
}

std::string SingleToString(float v) { return FloatText(v); }
std::string DoubleToString(double v) { return FloatText(v); }

// Appends to out and leaves its earlier content alone. With the single argument 7, "{0}/{1} {{x}}"
// appends "7/{1} {x}". Argument text is copied without another scan, so braces inside an argument
// stay as they are.
void FormatTo(std::string& out, std::string_view format, const ValueList& args) {
    size_t i = 0;
    const size_t n = format.size();
    while (i < n) {
        char c = format[i];
        if (c == '{') {
            if (i + 1 < n && format[i + 1] == '{') {
                out += '{';
                i += 2;
                continue;
            }
            size_t close = format.find('}', i + 1);
            if (close != std::string_view::npos) {
                std::string_view inside = format.substr(i + 1, close - i - 1);
                // "{0}", and "{0,5}" / "{0:F2}" print the plain text form.
                size_t end = inside.find_first_of(",:");
                std::string_view number = Trim(inside.substr(0, end));
                size_t index = 0;
                auto [p, ec] = std::from_chars(number.data(), number.data() + number.size(), index);
                // The whole trimmed part before ',' or ':' must be a number: "{ 0 :F2}" names
                // argument 0, while "{-1}" and "{name}" are plain text.
                if (!number.empty() && ec == std::errc() && p == number.data() + number.size()) {
                    if (index < args.size()) {
                        out += args[index].ToString();
                    } else {
                        out.append(format.substr(i, close - i + 1));
                    }
                    i = close + 1;
                    continue;
                }
            }
            // Not a placeholder: only the brace is copied and scanning resumes right after it, so
            // a later placeholder still counts. With the argument 7, "{a{0}" gives "{a7".
            out += c;
            ++i;
        } else if (c == '}') {
            out += '}';
            // A lone '}' is accepted and prints the same as a doubled one.
            i += (i + 1 < n && format[i + 1] == '}') ? 2 : 1;
        } else {
            // By hand: find_first_of calls memchr once per character.
            size_t next = i + 1;
            while (next < n && format[next] != '{' && format[next] != '}') ++next;
            out.append(format.substr(i, next - i));
            i = next;
        }
    }
}

std::string Format(std::string_view format, const ValueList& args) {
    std::string out;
    out.reserve(format.size() + 16);
    FormatTo(out, format, args);
    return out;
}

}  // namespace GameMain::ECS
