#include "app/options.h"

#include <charconv>

namespace app {
namespace {

bool ToNumber(const std::string& s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool ToNumber(const std::string& s, double& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

const char* UsageText() {
    return "usage: quillabent [options]\n"
           "  --platform P      android (default), linux, iphone, windows-editor, windows-player, macos\n"
           "  --frames N        run N frames, then quit\n"
           "  --seconds S       run S seconds of game time, then quit (default: until the game quits)\n"
           "  --data DIR        data root: persistent data, the installed package, caches (default "
           "./qb-data)\n"
           "  --package DIR     the package folder to install (default: ../package next to the executable)\n"
           "  --input FILE      an input script to play (see the engine's input.h for the forms)\n"
           "  --log-level L     lowest level printed: info, warning, error, exception, none (default info)\n"
           "  --screen WxH      screen size in pixels (default 1080x1920)\n"
           "  --realtime        pace frames to the wall clock instead of the fixed headless step\n"
           "  --window          open a window (not available in this build: runs headless)\n"
           "  --screenshot FILE write the last frame to FILE (headless: not available)\n"
           "  --help            this text\n";
}

bool ParseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--window") {
            o.window = true;
        } else if (a == "--realtime") {
            o.realtime = true;
        } else if (a == "--platform") {
            if (!value(v)) return false;
            if (!engine::ParsePlatform(v, o.platform)) {
                error = "unknown platform '" + v + "'";
                return false;
            }
        } else if (a == "--frames") {
            if (!value(v)) return false;
            if (!ToNumber(v, o.frames) || o.frames < 0) {
                error = "--frames needs a whole number of frames, not '" + v + "'";
                return false;
            }
        } else if (a == "--seconds") {
            if (!value(v)) return false;
            if (!ToNumber(v, o.seconds) || o.seconds < 0) {
                error = "--seconds needs a number of seconds, not '" + v + "'";
                return false;
            }
        } else if (a == "--data") {
            if (!value(o.dataRoot)) return false;
        } else if (a == "--package") {
            if (!value(o.package)) return false;
        } else if (a == "--input") {
            if (!value(o.inputScript)) return false;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (a == "--screen") {
            if (!value(v)) return false;
            auto x = v.find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !ToNumber(v.substr(0, x), w) || !ToNumber(v.substr(x + 1), h) ||
                w <= 0 || h <= 0 || w > 16384 || h > 16384) {
                error = "--screen needs WIDTHxHEIGHT, not '" + v + "'";
                return false;
            }
            o.screenWidth = static_cast<int>(w);
            o.screenHeight = static_cast<int>(h);
        } else if (a == "--log-level") {
            if (!value(v)) return false;
            static const std::pair<const char*, int> levels[] = {
                {"info", 0}, {"warning", 1}, {"error", 2}, {"exception", 3}, {"none", 5}};
            bool found = false;
            for (auto& [name, level] : levels)
                if (v == name) {
                    o.logLevel = level;
                    found = true;
                }
            if (!found) {
                error = "unknown log level '" + v + "'";
                return false;
            }
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    return true;
}

}  // namespace app
