/*
 * Turns the command line into an Options in two stages. CLI11 first sorts the arguments: folders,
 * file names and switches go straight into Options, while values that need converting or come in
 * pairs wait as text in RawOptions. Check then converts that text and stops at the first value it
 * refuses. Describe holds the one list of flags, shared by ParseOptions and UsageText, so the help
 * matches what is accepted. A request for help or the version ends the parse early, and Check is
 * not run.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <filesystem>

namespace app {
namespace {

// The values as the command line wrote them; each is checked and converted after the parse, so a
// refusal names the flag and the value in our own words.
struct RawOptions {
    std::string platform, frames, seconds, screen, logLevel, screenshotAt, scriptTimeLimit, luaMemoryLimit;
    std::vector<std::string> scriptSettings, screenshotEvery, statsEvery;
};

// CLI11 keeps references to the fields bound here, so `o` and `raw` must outlive the use of `cli`.
// The defaults named in the texts are only words: the values come from the initialisers of
// Options, or from the Lua host for its two limits, so a changed default has to be edited in both
// places.
void Describe(CLI::App& cli, Options& o, RawOptions& raw) {
    cli.set_version_flag("--version", std::string("quillabent ") + QB_VERSION);
    cli.add_option("--platform", raw.platform,
                   "android (default), linux, iphone, windows-editor, windows-player, macos");
    cli.add_option("--frames", raw.frames, "run N frames, then quit")->type_name("N");
    cli.add_option("--seconds", raw.seconds,
                   "run S seconds of game time, then quit (default: until the game quits)")
        ->type_name("S");
    cli.add_option("--data", o.dataRoot,
                   "data root: persistent data, the installed package, caches (default ./qb-data)")
        ->type_name("DIR");
    cli.add_option("--package", o.package,
                   "the package folder to install (default: ../package next to the executable)")
        ->type_name("DIR");
    cli.add_option("--input", o.inputScript,
                   "an input script to play (see the engine's input.h for the forms)")
        ->type_name("FILE");
    cli.add_option("--log-level", raw.logLevel,
                   "lowest level printed: info, warning, error, exception, none (default info)")
        ->type_name("L");
    cli.add_option("--screen", raw.screen, "screen size in pixels (default 1080x1920)")->type_name("WxH");
    cli.add_option("--script-setting", raw.scriptSettings,
                   "a setting the scripts read with Application.GetScriptSetting (repeatable)")
        ->type_name("KEY=VALUE")
        ->take_all();
    cli.add_flag("--realtime", o.realtime,
                 "pace frames to the wall clock instead of the fixed headless step");
    cli.add_flag("--watch", o.watch,
                 "load changed script files again between frames (identities that read the lua folder, "
                 "not android)");
    cli.add_flag("--window", o.window,
                 "show the game in a window (needs a display); the mouse is a finger, Escape the back key");
    cli.add_option("--screenshot", o.screenshot, "write the last frame to FILE as PNG")->type_name("FILE");
    cli.add_option("--screenshot-every", raw.screenshotEvery,
                   "write every Nth frame to DIR as frame-NNNNNN.png")
        ->type_name("N DIR")
        ->expected(2);
    cli.add_option("--stats-every", raw.statsEvery,
                   "write the run's resource counts (memory, open files, objects, entities, pooled copies, timers) "
                   "every Nth frame to FILE as CSV")
        ->type_name("N FILE")
        ->expected(2);
    cli.add_option("--screenshot-at", raw.screenshotAt,
                   "write the frames F1, F2 ... to the screenshot folder")
        ->type_name("F1,F2,..");
    cli.add_option("--trace", o.traceFile,
                   "write a trace of the run to FILE (Chrome trace-event JSON: Perfetto, chrome://tracing)")
        ->type_name("FILE");
    cli.add_option("--lua-api", o.luaApiFile,
                   "write annotations of every class and function bound for the scripts to FILE (for the Lua "
                   "language server) and stop")
        ->type_name("FILE");
    cli.add_option("--record", o.recordFile,
                   "write the touches and keys of the run (window or --input) to FILE as an input script")
        ->type_name("FILE");
    cli.add_option("--script-time-limit", raw.scriptTimeLimit,
                   "end a script call from native code that runs longer than S seconds (default 5; 0: no limit)")
        ->type_name("S");
    cli.add_option("--lua-memory-limit", raw.luaMemoryLimit,
                   "the scripts' memory limit in MiB (default 512; 0: no limit)")
        ->type_name("MIB");
    cli.add_option("--screenshot-dir", o.screenshotFolder,
                   "the folder of --screenshot-at (default: screenshots under the data root)")
        ->type_name("DIR");
}

// from_chars takes no leading blank or plus sign, and the pointer check refuses a tail: "12x"
// converts to 12 but stops at the x. Empty text and numbers too big for long long come back as an
// error code. `out` may be written even when the result is false.
bool WholeNumber(const std::string& s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// from_chars also reads "inf" and "nan", so the callers test the result with isfinite.
bool Number(const std::string& s, double& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Every check after the parse; false with `error` naming the flag and the value.
bool Check(const CLI::App& cli, const RawOptions& raw, Options& o, std::string& error) {
    // Tells an absent flag from an empty value, which look the same in RawOptions; an absent flag
    // leaves the default in Options alone.
    auto given = [&](const char* flag) { return cli.count(flag) > 0; };
    // Gives back false so that a check can set the message and leave in one return. Fields
    // converted before the refusal stay set, so `o` is of use only after true.
    auto refuse = [&](const std::string& why) {
        error = why;
        return false;
    };
    if (given("--platform") && !engine::ParsePlatform(raw.platform, o.platform))
        return refuse("unknown platform '" + raw.platform + "'");
    // 0 is accepted and ends the run before its first step; a typed -1 is refused, so that value
    // keeps meaning "not given".
    if (given("--frames") && (!WholeNumber(raw.frames, o.frames) || o.frames < 0))
        return refuse("--frames needs a whole number of frames, not '" + raw.frames + "'");
    if (given("--seconds")) {
        double s = 0;
        // A negative zero or a NaN is no length of time; both once slipped through as "no limit".
        if (!Number(raw.seconds, s) || !std::isfinite(s) || std::signbit(s))
            return refuse("--seconds needs a number of seconds, not '" + raw.seconds + "'");
        o.seconds = s;
    }
    if (given("--script-time-limit")) {
        double s = 0;
        // 0 passes and means no limit, while -1 in Options leaves the Lua host's default; refusing
        // negative numbers keeps the two apart.
        if (!Number(raw.scriptTimeLimit, s) || !std::isfinite(s) || std::signbit(s) || s > 86400)
            return refuse("--script-time-limit needs a number of seconds from 0 to 86400, not '" +
                          raw.scriptTimeLimit + "'");
        o.scriptTimeLimitSeconds = s;
    }
    if (given("--lua-memory-limit")) {
        long long mib = 0;
        // Up to 1 TiB: more than any phone holds, and far from overflowing a byte count.
        if (!WholeNumber(raw.luaMemoryLimit, mib) || mib < 0 || mib > (1ll << 20))
            return refuse("--lua-memory-limit needs a whole number of MiB from 0 to 1048576, not '" +
                          raw.luaMemoryLimit + "'");
        // Run shifts this left by 20 to get bytes: 512 becomes 536870912, and the largest accepted
        // value 2^40.
        o.luaMemoryLimitMiB = mib;
    }
    if (given("--input")) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(o.inputScript, ec))
            return refuse("--input needs an input script file, not '" + o.inputScript + "'");
    }
    if (given("--screen")) {
        // For "1080x1920" the x is at 4, which leaves "1080" and "1920". Only the first x splits,
        // so "1x2x3" fails on "2x3"; a capital X or a missing side is refused as well.
        auto x = raw.screen.find('x');
        long long w = 0, h = 0;
        if (x == std::string::npos || !WholeNumber(raw.screen.substr(0, x), w) ||
            !WholeNumber(raw.screen.substr(x + 1), h) || w <= 0 || h <= 0 || w > 16384 || h > 16384)
            return refuse("--screen needs WIDTHxHEIGHT, not '" + raw.screen + "'");
        o.screenWidth = static_cast<int>(w);
        o.screenHeight = static_cast<int>(h);
    }
    if (given("--log-level")) {
        // Run compares the number with LogLevel::Assert; `none` lies above it and so turns the
        // progress line off too.
        static const std::pair<const char*, int> levels[] = {
            {"info", 0}, {"warning", 1}, {"error", 2}, {"exception", 3}, {"none", 5}};
        bool found = false;
        for (auto& [name, level] : levels)
            if (raw.logLevel == name) {
                o.logLevel = level;
                found = true;
            }
        if (!found) return refuse("unknown log level '" + raw.logLevel + "'");
    }
    if (given("--stats-every")) {
        long long n = 0;
        // Zero must not pass: RunStats::AfterStep takes the frame number modulo this value.
        if (raw.statsEvery.size() != 2 || !WholeNumber(raw.statsEvery[0], n) || n <= 0 || raw.statsEvery[1].empty())
            return refuse("--stats-every needs a number of frames above 0 and a file");
        o.statsEvery = n;
        o.statsFile = raw.statsEvery[1];
    }
    if (given("--screenshot-every")) {
        long long n = 0;
        if (raw.screenshotEvery.size() != 2 || !WholeNumber(raw.screenshotEvery[0], n) || n <= 0 ||
            raw.screenshotEvery[1].empty())
            return refuse("--screenshot-every needs a number of frames above 0 and a folder");
        o.screenshotEvery = n;
        o.screenshotEveryFolder = raw.screenshotEvery[1];
    }
    if (given("--screenshot-at")) {
        size_t start = 0;
        // The <= gives the empty piece after a last comma its turn, so "5," is refused rather than
        // read as 5; an empty list fails the same way. For "3,10" start goes 0, 2, 5 and the loop
        // ends, past the size of 4.
        while (start <= raw.screenshotAt.size()) {
            size_t comma = raw.screenshotAt.find(',', start);
            if (comma == std::string::npos) comma = raw.screenshotAt.size();
            long long frame = 0;
            if (!WholeNumber(raw.screenshotAt.substr(start, comma - start), frame) || frame < 0)
                return refuse("--screenshot-at needs frame numbers separated by commas, not '" +
                              raw.screenshotAt + "'");
            o.screenshotFrames.insert(frame);
            start = comma + 1;
        }
    }
    if (given("--screenshot") && o.screenshot.empty()) return refuse("--screenshot needs a file name");
    // Run takes an empty traceFile or luaApiFile to mean the flag was not given, so an empty value
    // would be dropped without a word.
    if (given("--trace") && o.traceFile.empty()) return refuse("--trace needs a file name");
    if (given("--record") && o.recordFile.empty()) return refuse("--record needs a file name");
    if (given("--lua-api") && o.luaApiFile.empty()) return refuse("--lua-api needs a file name");
    // Splits at the first =, so "a=b=c" sets a to "b=c" and "k=" sets k to an empty value; a key
    // given twice keeps its last value.
    for (const std::string& setting : raw.scriptSettings) {
        auto eq = setting.find('=');
        if (eq == std::string::npos || eq == 0)
            return refuse("--script-setting needs KEY=VALUE, not '" + setting + "'");
        o.scriptSettings[setting.substr(0, eq)] = setting.substr(eq + 1);
    }
    return true;
}

}  // namespace

std::string UsageText() {
    Options o;
    RawOptions raw;
    CLI::App cli("The Quillabent runtime: installs the game's package and runs it, headless by default.",
                 "quillabent");
    Describe(cli, o, raw);
    return cli.help();
}

bool ParseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
    RawOptions raw;
    CLI::App cli("", "quillabent");
    Describe(cli, o, raw);
    // CLI11 takes the arguments last one first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    // CLI11 reports --help and --version by throwing, and both types derive from ParseError, so
    // their handlers must come before the general one.
    try {
        cli.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        o.help = true;
        return true;
    } catch (const CLI::CallForVersion&) {
        o.version = true;
        return true;
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return false;
    }
    return Check(cli, raw, o, error);
}

// The pieces join at compile time, so QB_VERSION must be a string literal. The newline is part of
// the text because main prints it with fputs, which adds none.
const char* VersionText() {
    return "quillabent " QB_VERSION "\n";
}

}  // namespace app
