#include "quillabent-pack/pack.h"

namespace pack {

namespace {

// A path inside the package folder must stay inside it.
bool CheckPackagePath(const std::string& path, const std::string& what, std::string& error) {
    auto bad = [&](const char* why) {
        error = what + " '" + path + "' " + why;
        return false;
    };
    if (path.empty()) return bad("is empty");
    if (path.front() == '/') return bad("must be relative to the package folder");
    if (path.find('\\') != std::string::npos) return bad("must use '/' between folders");
    size_t start = 0;
    for (;;) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return bad("has an empty, '.' or '..' part");
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    if (path == "files.txt" || path == "empty.txt") return bad("is the manifest's own name");
    return true;
}

bool SplitPair(const std::string& text, std::string& left, std::string& right) {
    size_t eq = text.find('=');
    if (eq == std::string::npos) return false;
    left = text.substr(0, eq);
    right = text.substr(eq + 1);
    return true;
}

}  // namespace

bool ParsePackArgs(const std::vector<std::string>& args, PackPlan& plan, std::string& error) {
    plan = PackPlan{};
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& opt = args[i];
        if (i + 1 >= args.size()) {
            error = opt.rfind("--", 0) == 0 ? "'" + opt + "' needs a value" : "unexpected '" + opt + "'";
            return false;
        }
        const std::string& value = args[++i];
        if (opt == "--out") {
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
                std::string prefix = value;
                while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
                if (!prefix.empty() && !CheckPackagePath(prefix, "prefix", error)) return false;
                entry.prefix = prefix;
            } else {
                std::string from, to;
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
                std::string trimmed = value;
                while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
                size_t slash = trimmed.rfind('/');
                entry.dest = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
            }
            if (entry.source.empty() || !CheckPackagePath(entry.dest, "copy destination", error)) {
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
