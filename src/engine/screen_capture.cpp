/*
 * Checks the name of a requested picture and queues it in the current world's
 * ScreenCaptureRequests; no drawing or writing happens here.
 */
#include "engine/screen_capture.h"

#include "engine/log.h"

namespace engine {
namespace {

constexpr size_t kMaxNameBytes = 128;

bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

}  // namespace

std::string ScreenCapture::PictureFileName(std::string_view name) {
    // Length is measured before ".png" is added, so 128 bytes can become 132.
    if (name.empty() || name.size() > kMaxNameBytes || name.front() == '.') return {};
    // Read as unsigned so that UTF-8 bytes of 0x80 and up do not turn negative where char is
    // signed and fail c < 0x20.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':') return {};
    std::string file(name);
    // Case matters: "a.PNG" becomes "a.PNG.png".
    if (!EndsWith(file, ".png")) file += ".png";
    return file;
}

bool ScreenCapture::CaptureScreenshot(std::string_view fileName) {
    const std::string file = PictureFileName(fileName);
    if (file.empty()) {
        // Named only when it is printable text: the name comes from a script.
        bool printable = true;
        for (unsigned char c : fileName) printable = printable && c >= 0x20 && c != 0x7f;
        const std::string shown =
            printable && fileName.size() <= kMaxNameBytes ? " '" + std::string(fileName) + "'" : "";
        Log::Error(
            "ScreenCapture.CaptureScreenshot: the name" + shown +
            " is not a plain file name (no folders, no leading '.', at most 128 bytes); no picture is taken");
        return false;
    }
    World::Require().Service<ScreenCaptureRequests>().Add(file);
    return true;
}

}  // namespace engine
