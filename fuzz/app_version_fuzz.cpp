// Application versions come from the stored preference "AppVersion" and from the package: their order
// decides whether the packaged resources are extracted again. The input is two version texts, one per
// line.
//
// Promises checked: a text that is taken is two to four fields of at most nine decimal digits joined by
// '.'; its fields written back read to the same version; the order is a total order (a version equals
// itself, swapping the two reverses the answer, and it agrees with the order of the fields).
#include <string>

#include "fuzz_support.h"
#include "shell/app_version.h"

namespace {

using qbfuzz::Check;
using Scripts::AppVersion;

void CheckForm(std::string_view text, const AppVersion& v) {
    int fields = 1;
    size_t run = 0;
    for (char c : text) {
        if (c == '.') {
            Check(run > 0);
            ++fields;
            run = 0;
        } else {
            Check(c >= '0' && c <= '9');
            Check(++run <= 9);
        }
    }
    Check(run > 0 && fields >= 2 && fields <= 4);
    std::string written;
    for (int i = 0; i < fields; ++i) written += (i ? "." : "") + std::to_string(v[i]);
    for (int i = fields; i < 4; ++i) Check(v[i] == -1);
    std::optional<AppVersion> again = Scripts::ParseAppVersion(written);
    Check(again && *again == v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qbfuzz::FuzzReader in(data, size);
    std::string_view first = in.Line();
    std::string_view second = in.Rest();
    std::optional<AppVersion> a = Scripts::ParseAppVersion(first);
    std::optional<AppVersion> b = Scripts::ParseAppVersion(second);
    if (a) {
        CheckForm(first, *a);
        Check(Scripts::CompareAppVersions(*a, *a) == 0);
    }
    if (b) CheckForm(second, *b);
    if (a && b) {
        int ab = Scripts::CompareAppVersions(*a, *b), ba = Scripts::CompareAppVersions(*b, *a);
        Check((ab > 0) == (ba < 0) && (ab == 0) == (ba == 0));
        Check((ab < 0) == (*a < *b) && (ab == 0) == (*a == *b));
    }
    return 0;
}
