/*
 * Carries out a plan: bundles first, then copies, then the manifest. Each output path is claimed
 * in one map before it is written, and that map later supplies the manifest's list, so a new kind
 * of output must be claimed too. Bundles are gathered in memory, written by WriteBundle and read
 * back at once; copies go through ReadAll and WriteAll. The first failure ends the run, and the
 * old manifest is removed before any output is written.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/bundle_archive.h"
#include "quillabent-pack/pack.h"

namespace pack {

namespace fs = std::filesystem;

namespace {

// `path` is where the bytes are read from; for copies RunPack rewrites `relative` into the path
// inside the package.
struct Found {
    std::string relative;  // '/'-separated, below the folder
    fs::path path;
};

// Every plain file below `folder`, sorted; names starting with '.' (editor and system files) are
// skipped, and so is everything below a folder whose name does.
bool CollectFiles(const std::string& folder, std::vector<Found>& out, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        error = "'" + folder + "' is not a folder";
        return false;
    }
    fs::recursive_directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.filename().string().front() == '.') {
            // Skipping the entry alone would still let the iterator descend into a folder such as
            // ".git".
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        // Folders are dropped here, so an empty one leaves no trace in the package.
        if (!it->is_regular_file(ec)) continue;
        out.push_back({fs::relative(p, folder, ec).generic_string(), p});
    }
    // An error ends the loop just as the last entry does; this check tells a partial list from a
    // full one.
    if (ec) {
        error = "cannot list '" + folder + "': " + ec.message();
        return false;
    }
    // Directory iteration has no promised order, so sorting keeps the processing order the same
    // from run to run.
    std::sort(out.begin(), out.end(), [](const Found& a, const Found& b) { return a.relative < b.relative; });
    return true;
}

bool ReadAll(const fs::path& path, std::string& out, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    // The test is on `file`, not on `bytes`: inserting an empty file's buffer sets the fail bit on
    // `bytes`, and empty files must still be accepted.
    if (!file) {
        error = "cannot read '" + path.string() + "'";
        return false;
    }
    out = std::move(bytes).str();
    return true;
}

bool WriteAll(const fs::path& path, std::string_view bytes, std::string& error) {
    std::error_code ec;
    // A folder that could not be made shows up as a failed write below.
    fs::create_directories(path.parent_path(), ec);
    // Written beside the target and renamed over it, so a reader never sees half a file.
    fs::path temp = path;
    temp += ".part";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), std::streamsize(bytes.size()));
        // Closing flushes the buffer, so a late write error is seen by the check below, before the
        // rename.
        file.close();
        if (!file) {
            error = "cannot write '" + path.string() + "'";
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        error = "cannot write '" + path.string() + "': " + ec.message();
        return false;
    }
    return true;
}

// Renames the ending, then adds the prefix: with ".lua=.bytes" and "Assets/Res/LuaBytes",
// "ui/Main.lua" becomes "Assets/Res/LuaBytes/ui/Main.bytes". Only the first matching pair applies,
// so the order of --ext counts and a new ending is not renamed again.
std::string AssetName(const BundleEntry& entry, std::string relative) {
    for (const auto& [from, to] : entry.extensions) {
        // The size test comes first because the subtraction would wrap around for a name shorter
        // than `from`.
        if (relative.size() >= from.size() &&
            relative.compare(relative.size() - from.size(), from.size(), from) == 0) {
            relative.replace(relative.size() - from.size(), from.size(), to);
            break;
        }
    }
    return entry.prefix.empty() ? relative : entry.prefix + "/" + relative;
}

// Reads the written bundle back the way the engine will, so a bundle that would not load is caught
// here rather than on a phone.
bool CheckBundle(const fs::path& path, size_t expectedAssets, std::string& error) {
    std::string bytes;
    if (!ReadAll(path, bytes, error)) return false;
    std::unique_ptr<engine::BundleArchive> archive = engine::BundleArchive::Open(std::move(bytes), error);
    if (!archive) return false;
    if (archive->assets().size() != expectedAssets) {
        error = "holds " + std::to_string(archive->assets().size()) + " assets instead of " +
                std::to_string(expectedAssets);
        return false;
    }
    return archive->VerifyStep(UINT64_MAX, error) == engine::BundleArchive::VerifyState::Done;
}

}  // namespace

bool RunPack(const PackPlan& plan, std::ostream& out, std::ostream& err) {
    std::string error;
    auto fail = [&](const std::string& what) {
        err << "quillabent-pack: error: " << what << "\n";
        return false;
    };
    std::error_code ec;
    fs::create_directories(plan.out, ec);
    if (ec || !fs::is_directory(plan.out)) return fail("cannot create the package folder '" + plan.out + "'");
    const fs::path outDir(plan.out);
    // A manifest from an earlier run would make a half-built package look complete.
    fs::remove(outDir / "files.txt", ec);

    // Package path -> what writes it, to refuse two outputs on one file.
    std::map<std::string, std::string> written;
    // emplace leaves the first owner in place on a clash, so the message can name both.
    auto claim = [&](const std::string& rel, const std::string& by) {
        auto [it, fresh] = written.emplace(rel, by);
        if (!fresh) error = "'" + rel + "' is written by both " + it->second + " and " + by;
        return fresh;
    };

    for (const BundleEntry& entry : plan.bundles) {
        if (!claim(entry.name, "--bundle " + entry.name)) return fail(error);
        std::vector<Found> found;
        if (!CollectFiles(entry.folder, found, error)) return fail(entry.name + ": " + error);
        std::vector<BundleFile> files;
        for (const Found& f : found) {
            // Renaming can make two files meet, as "a.lua" and "a.txt" do when both become
            // "a.bytes"; WriteBundle refuses such a pair.
            BundleFile file{AssetName(entry, f.relative), {}};
            if (!ReadAll(f.path, file.bytes, error)) return fail(entry.name + ": " + error);
            files.push_back(std::move(file));
        }
        const fs::path target = outDir / entry.name;
        // A bundle name may contain folders, as in "bundles/empty.abpack", and they must exist
        // before the archive is written.
        fs::create_directories(target.parent_path(), ec);
        // Taken before the list is moved into WriteBundle, because CheckBundle and the progress
        // line still need the number.
        const size_t count = files.size();
        if (!WriteBundle(std::move(files), target.string(), error)) return fail(entry.name + ": " + error);
        if (!CheckBundle(target, count, error)) return fail(entry.name + " does not read back: " + error);
        out << entry.name << ": " << count << " assets\n";
    }

    for (const CopySpec& entry : plan.copies) {
        std::vector<Found> found;
        if (fs::is_directory(entry.source, ec)) {
            if (!CollectFiles(entry.source, found, error)) return fail(error);
            // A copied folder keeps its inner layout: "deep/b.txt" under the destination "more"
            // becomes "more/deep/b.txt".
            for (Found& f : found) f.relative = entry.dest + "/" + f.relative;
        } else if (fs::is_regular_file(entry.source, ec)) {
            found.push_back({entry.dest, entry.source});
        } else {
            return fail("--copy: '" + entry.source + "' is neither a file nor a folder");
        }
        for (const Found& f : found) {
            if (!claim(f.relative, "--copy " + entry.source)) return fail(error);
            std::string bytes;
            if (!ReadAll(f.path, bytes, error) || !WriteAll(outDir / f.relative, bytes, error))
                return fail(error);
        }
        out << entry.dest << ": " << found.size() << (found.size() == 1 ? " file\n" : " files\n");
    }

    // The manifest lists what this run wrote, sorted (std::map order), with digests of the bytes on disk.
    std::string manifest;
    for (const auto& [rel, by] : written) {
        std::string bytes;
        if (!ReadAll(outDir / rel, bytes, error)) return fail(error);
        manifest += ManifestLine(rel, bytes) + "\n";
    }
    // These two come after all other outputs and are not claimed, so the manifest does not list
    // them. CheckPackagePath keeps the plan's own entries off both names.
    if (!WriteAll(outDir / "files.txt", manifest, error) || !WriteAll(outDir / "empty.txt", "", error))
        return fail(error);
    out << "files.txt: " << written.size() << " entries\n";
    return true;
}

}  // namespace pack
