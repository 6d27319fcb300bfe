/*
 * Turns the argument list into a PackPlan in two stages, without looking at the disk.
 * ReadOrderedPairs lets CLI11 check option names and missing values, then hands back (option,
 * value) pairs in the order written. ParsePackArgs replays those pairs from left to right, and
 * --prefix and --ext change the bundle added last, so the order of the pairs carries meaning.
 * Names that will become paths in the package go through CheckPackagePath before they enter the
 * plan.
 */
#include <CLI/CLI.hpp>

#include <map>

#include "quillabent-pack/pack.h"

namespace pack {

namespace {

// A path inside the package folder must stay inside it.
bool CheckPackagePath(const std::string& path, const std::string& what, std::string& error) {
    // Returns false each time, so a check can set the error and leave in one statement.
    auto bad = [&](const char* why) {
        error = what + " '" + path + "' " + why;
        return false;
    };
    if (path.empty()) return bad("is empty");
    if (path.front() == '/') return bad("must be relative to the package folder");
    if (path.find('\\') != std::string::npos) return bad("must use '/' between folders");
    // Checks the path part by part: "lua/ui.abpack" gives "lua", then "ui.abpack". Both "a//b" and
    // "a/" give an empty part and are refused.
    size_t start = 0;
    for (;;) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return bad("has an empty, '.' or '..' part");
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // Only the whole path is compared, so "sub/files.txt" passes; RunPack writes its own two files
    // at the top of the package.
    if (path == "files.txt" || path == "empty.txt") return bad("is the manifest's own name");
    return true;
}

// Splits at the first '=', so "a=b=c" gives "a" and "b=c". Without an '=' both outputs stay
// untouched, and either side may come back empty, which callers have to check.
bool SplitPair(const std::string& text, std::string& left, std::string& right) {
    size_t eq = text.find('=');
    if (eq == std::string::npos) return false;
    left = text.substr(0, eq);
    right = text.substr(eq + 1);
    return true;
}

// The command line as (option, value) pairs in the order written: a --prefix or --ext belongs to the
// --bundle before it, an order a plain option table does not keep.
bool ReadOrderedPairs(const std::vector<std::string>& args, PackPlan& plan,
                      std::vector<std::pair<std::string, std::string>>& pairs, std::string& error) {
    CLI::App cli("", "quillabent-pack");
    cli.set_help_flag("-h,--help");
    cli.set_version_flag("--version", "");
    for (const char* name : {"--out", "--bundle", "--prefix", "--ext", "--copy"})
        cli.add_option(name)->expected(1)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last one first
    // ParseError is the base class of the others, so its handler must stay last; placed first it
    // would turn --help into an error.
    try {
        cli.parse(reversed);
    } catch (const CLI::ExtrasError&) {
        const std::vector<std::string> extras = cli.remaining();
        const std::string first = extras.empty() ? std::string() : extras.front();
        error = first.rfind("--", 0) == 0 ? "unknown option '" + first + "'" : "unexpected '" + first + "'";
        return false;
    } catch (const CLI::ArgumentMismatch& e) {
        const std::string what = e.what();
        // Keeps the text before the first colon, where CLI11 puts the option's name; a message
        // without a colon is kept whole.
        error = "'" + what.substr(0, what.find(':')) + "' needs a value";
        return false;
    } catch (const CLI::CallForHelp&) {
        plan.help = true;
        return true;
    } catch (const CLI::CallForVersion&) {
        plan.version = true;
        return true;
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return false;
    }
    // Counts how many values of each option were used so far. For "--bundle a=x --copy f --bundle
    // b=y" the order is bundle, copy, bundle, and the indexes are 0, 0, 1.
    std::map<const CLI::Option*, size_t> taken;
    for (const CLI::Option* option : cli.parse_order()) {
        const size_t index = taken[option]++;
        pairs.emplace_back(option->get_name(), option->results().at(index));
    }
    return true;
}

}  // namespace

bool ParsePackArgs(const std::vector<std::string>& args, PackPlan& plan, std::string& error) {
    // Starting from an empty plan lets a caller reuse one; after a failure it may hold the
    // settings read so far.
    plan = PackPlan{};
    std::vector<std::pair<std::string, std::string>> pairs;
    if (!ReadOrderedPairs(args, plan, pairs, error)) return false;
    if (plan.help || plan.version) return true;
    for (const auto& [opt, value] : pairs) {
        if (opt == "--out") {
            // A repeated --out overwrites the earlier value, so the last one wins.
            plan.out = value;
        } else if (opt == "--bundle") {
            BundleEntry entry;
            if (!SplitPair(value, entry.name, entry.folder) || entry.folder.empty()) {
                error = "--bundle wants <name>=<folder>, got '" + value + "'";
                return false;
            }
            if (!CheckPackagePath(entry.name, "bundle name", error)) return false;
            plan.bundles.push_back(std::move(entry));
        } else if (opt == "--prefix" || opt == "--ext") {
            if (plan.bundles.empty()) {
                error = opt + " must follow a --bundle";
                return false;
            }
            BundleEntry& entry = plan.bundles.back();
            if (opt == "--prefix") {
                // "Assets/Res/" becomes "Assets/Res", and "/" becomes empty, which means no
                // prefix.
                std::string prefix = value;
                while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
                if (!prefix.empty() && !CheckPackagePath(prefix, "prefix", error)) return false;
                entry.prefix = prefix;
            } else {
                std::string from, to;
                // An empty <to> is accepted: ".lua=" strips the ending.
                if (!SplitPair(value, from, to) || from.empty()) {
                    error = "--ext wants <from>=<to>, got '" + value + "'";
                    return false;
                }
                entry.extensions.emplace_back(from, to);
            }
        } else if (opt == "--copy") {
            CopySpec entry;
            if (!SplitPair(value, entry.source, entry.dest)) {
                entry.source = value;
                // Without a destination the last part of the source is used: "game/extra/" gives
                // "extra". A lone "/" is left as it is and gives an empty destination, which is
                // refused below.
                std::string trimmed = value;
                while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
                size_t slash = trimmed.rfind('/');
                entry.dest = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
            }
            if (entry.source.empty() || !CheckPackagePath(entry.dest, "copy destination", error)) {
                // With an empty source the path check was skipped and set no error, so the text is
                // set here.
                if (entry.source.empty()) error = "--copy wants <file-or-folder>[=<dest>]";
                return false;
            }
            plan.copies.push_back(std::move(entry));
        } else {
            error = "unknown option '" + opt + "'";
            return false;
        }
    }
    if (plan.out.empty()) {
        error = "--out <package-folder> is required";
        return false;
    }
    return true;
}

}  // namespace pack
