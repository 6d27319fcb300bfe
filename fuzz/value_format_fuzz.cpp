// Format texts come from the scripts (every logger and message takes one) with arguments of every kind.
// The input is the format text, then argument lines: the first byte of each picks its kind (Int32,
// Single, Double, Int64, Boolean or String) and the rest of the line is read as that kind.
//
// Promises checked: "{n}" prints argument n's text form; a text whose braces are all doubled prints as
// the text itself, whatever the arguments; a text without braces is printed unchanged; FormatTo
// appends exactly what Format returns.
#include <string>

#include "ecs/value.h"
#include "fuzz_support.h"

namespace {

using namespace GameMain::ECS;
using qbfuzz::Check;

Value ArgumentFrom(std::string_view line) {
    if (line.empty()) return Value();
    std::string_view text = line.substr(1);
    try {
        switch (static_cast<uint8_t>(line[0]) % 6) {
            case 0:
                return Value(ParseInt32(text));
            case 1:
                return Value(ParseSingle(text));
            case 2:
                return Value(ParseDouble(text));
            case 3:
                return Value(ParseInt64(text));
            case 4:
                return Value(ParseBoolean(text));
            default:
                break;
        }
    } catch (const FormatError&) {
    }
    return Value(text);
}

std::string DoubleBraces(std::string_view s) {
    std::string out;
    for (char c : s) {
        out += c;
        if (c == '{' || c == '}') out += c;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qbfuzz::FuzzReader in(data, size);
    std::string_view format = in.Line();
    ValueList args;
    while (!in.empty() && args.size() < 64) args.push_back(ArgumentFrom(in.Line()));

    std::string out = Format(format, args);
    std::string appended = "prefix";
    FormatTo(appended, format, args);
    Check(appended == "prefix" + out);
    if (format.find_first_of("{}") == std::string_view::npos) Check(out == format);
    Check(Format(DoubleBraces(format), args) == format);
    for (size_t i = 0; i < args.size(); ++i)
        Check(Format("{" + std::to_string(i) + "}", args) == args[i].ToString());
    Check(Format("{" + std::to_string(args.size()) + "}", args) == "{" + std::to_string(args.size()) + "}");
    return 0;
}
