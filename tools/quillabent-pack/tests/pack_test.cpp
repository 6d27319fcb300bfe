// quillabent-pack: the package it builds (bundles the engine loads, copies, a manifest whose digests
// match the files), repeatable output, and refusals of plans that would build a wrong package.
#include "quillabent-pack/pack.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/bundle.h"
#include "support/test_world.h"

namespace fs = std::filesystem;

namespace {

// The temporary stream is closed at the end of the statement, so the bytes are on disk when the
// next line runs.
void Put(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A missing file reads as an empty string, so a test that expects empty content has to check
// separately that the file exists.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Formats the digest without calling pack::Md5Hex, so a mistake in the packer's hex digits would
// show as a mismatch.
std::string Md5(const std::string& bytes) {
    unsigned char d[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(bytes.data(), bytes.size(), d, &n, EVP_md5(), nullptr);
    // Two digits and the terminating zero that snprintf adds.
    char hex[3];
    std::string out;
    for (unsigned int i = 0; i < n; ++i) {
        std::snprintf(hex, sizeof hex, "%02x", d[i]);
        out += hex;
    }
    return out;
}

// Gives each test its own sample tree, since GoogleTest builds a new fixture object for every test
// and runs SetUp on it. Pack sends that tree through ParsePackArgs and RunPack, the same two calls
// the program makes.
class Packer : public ::testing::Test {
protected:
    qbtest::TempDir dir;

    void SetUp() override {
        Put(dir / "game/lua/Main.lua", "require 'ui.Main'");
        Put(dir / "game/lua/ui/Main.lua", "return {}");
        // This file and the one in ".git" cover both skip rules, a hidden file and a hidden
        // folder; neither may turn up among the assets of lua.abpack.
        Put(dir / "game/lua/.Main.lua.swp", "editor junk");
        Put(dir / "game/lua/.git/config", "junk");
        // The length is given because the literal contains a zero byte, at which the plain
        // constructor would stop after "ID3".
        Put(dir / "game/sound/click.mp3", std::string("ID3\0\1\2", 6));
        Put(dir / "game/first_scene.json", "{ \"objects\": [] }");
        Put(dir / "game/extra/a.txt", "a");
        Put(dir / "game/extra/deep/b.txt", "b");
        // A folder without files leads to the empty-archive path of WriteBundle.
        fs::create_directories(dir / "game/nothing");
    }

    // Packs the sample tree into `out`; returns the packer's own error text (empty on success).
    std::string Pack(const std::string& out, std::vector<std::string> extra = {}) {
        // The sample covers several forms at once: a prefix with a trailing '/', a bundle name
        // with a folder in it, a copy without a destination, which lands as "first_scene.json",
        // and a folder copied under another name.
        std::vector<std::string> args = {"--out",    out,
                                         "--bundle", "lua.abpack=" + dir / "game/lua",
                                         "--prefix", "Assets/Res/LuaBytes/",
                                         "--ext",    ".lua=.bytes",
                                         "--bundle", "sound.abpack=" + dir / "game/sound",
                                         "--prefix", "Assets/Res/Sound",
                                         "--bundle", "bundles/empty.abpack=" + dir / "game/nothing",
                                         "--copy",   dir / "game/first_scene.json",
                                         "--copy",   dir / "game/extra=more"};
        // Extra arguments go last, so an extra --ext or --prefix applies to bundles/empty.abpack
        // unless a new --bundle comes before it.
        args.insert(args.end(), extra.begin(), extra.end());
        pack::PackPlan plan;
        std::string error;
        // A parse error comes back bare, while RunPack's errors begin with "quillabent-pack:
        // error:"; the refusal test uses this to tell the two stages apart.
        if (!pack::ParsePackArgs(args, plan, error)) return error;
        std::ostringstream out_, err;
        return pack::RunPack(plan, out_, err) ? "" : err.str();
    }
};

TEST_F(Packer, BuildsBundlesTheEngineLoadsAndAManifestWhoseDigestsMatch) {
    const std::string out = dir / "package";
    ASSERT_EQ(Pack(out), "");

    // One line per written file, sorted, "path|md5|size"; the manifests themselves are not listed.
    std::istringstream manifest(Read(out + "/files.txt"));
    std::vector<std::string> paths;
    for (std::string line; std::getline(manifest, line);) {
        size_t a = line.find('|'), b = line.find('|', a + 1);
        // Also catches a line with no '|' at all: `a` is then npos, a + 1 wraps to 0, and the
        // second search finds nothing either.
        ASSERT_NE(b, std::string::npos) << line;
        const std::string path = line.substr(0, a);
        const std::string bytes = Read(out + "/" + path);
        EXPECT_EQ(line.substr(a + 1, b - a - 1), Md5(bytes)) << path;
        EXPECT_EQ(line.substr(b + 1), std::to_string(bytes.size())) << path;
        paths.push_back(path);
    }
    // The exact list shows that bundle sources are not listed singly and that the copied folder
    // kept its "deep" subfolder.
    EXPECT_EQ(paths, (std::vector<std::string>{"bundles/empty.abpack", "first_scene.json", "lua.abpack",
                                               "more/a.txt", "more/deep/b.txt", "sound.abpack"}));
    // Needed beside the next check, because Read gives "" for a missing file too.
    EXPECT_TRUE(fs::exists(out + "/empty.txt"));
    EXPECT_EQ(Read(out + "/empty.txt"), "");

    qbtest::HeadlessWorld world;
    auto lua = engine::AssetBundle::LoadFromFile(out + "/lua.abpack");
    ASSERT_NE(lua, nullptr);
    // Upper-case letters sort before lower-case ones in a byte comparison, so "Main.bytes"
    // precedes "ui/Main.bytes".
    EXPECT_EQ(lua->GetAllAssetNames(), (std::vector<std::string>{"Assets/Res/LuaBytes/Main.bytes",
                                                                 "Assets/Res/LuaBytes/ui/Main.bytes"}));
    EXPECT_EQ(*lua->LoadBytes("Assets/Res/LuaBytes/ui/Main.bytes"), "return {}");
    auto sound = engine::AssetBundle::LoadFromFile(out + "/sound.abpack");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(*sound->LoadBytes("Assets/Res/Sound/click.mp3"), std::string("ID3\0\1\2", 6));
    auto empty = engine::AssetBundle::LoadFromFile(out + "/bundles/empty.abpack");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->GetAllAssetNames().empty());
}

TEST_F(Packer, TheSameInputGivesTheSameBytes) {
    ASSERT_EQ(Pack(dir / "first"), "");
    // Newer dates and another file mode on the inputs must not show in the output.
    for (const char* f : {"game/lua/Main.lua", "game/sound/click.mp3"}) {
        // Thirty hours is more than a day, so the calendar date changes as well as the time.
        fs::last_write_time(dir / f, fs::file_time_type::clock::now() + std::chrono::hours(30));
        fs::permissions(dir / f, fs::perms::owner_exec, fs::perm_options::add);
    }
    ASSERT_EQ(Pack(dir / "second"), "");
    // Comparing files.txt also covers the copied files, through their digests and sizes.
    for (const char* f : {"lua.abpack", "sound.abpack", "bundles/empty.abpack", "files.txt"}) {
        SCOPED_TRACE(f);
        EXPECT_EQ(Read(dir / "first/" + f), Read(dir / "second/" + f));
    }
}

TEST_F(Packer, PlansThatWouldBuildAWrongPackageAreRefused) {
    // Both names become "icon.png" in lower case, which is what WriteBundle compares.
    Put(dir / "clash/Icon.png", "1");
    Put(dir / "clash/icon.PNG", "2");
    struct Case {
        std::vector<std::string> extra;
        const char* error;
    };
    // Each case is added to a plan that is otherwise valid, and `error` is a fragment the message
    // must contain. The first five parse and fail while building; the rest are refused by
    // ParsePackArgs.
    const Case cases[] = {
        {{"--copy", dir / "game/first_scene.json=lua.abpack"}, "written by both"},
        {{"--copy", dir / "game/extra/a.txt=more/a.txt"}, "written by both"},
        {{"--bundle", "x.abpack=" + dir / "clash"}, "differ only in case"},
        {{"--bundle", "x.abpack=" + dir / "absent"}, "is not a folder"},
        {{"--copy", dir / "absent.txt"}, "neither a file nor a folder"},
        {{"--copy", dir / "game/first_scene.json=../outside.json"}, "'..'"},
        {{"--copy", dir / "game/first_scene.json=/etc/outside.json"}, "relative"},
        {{"--copy", dir / "game/first_scene.json=files.txt"}, "manifest"},
        {{"--bundle", "a/./b.abpack=" + dir / "game/lua"}, "'.'"},
        {{"--bundle", "nofolder"}, "<name>=<folder>"},
        {{"--ext", "lua"}, "<from>=<to>"},
        {{"--bogus", "1"}, "unknown option"},
        {{"--copy"}, "needs a value"},
    };
    for (const Case& c : cases) {
        // The size test is for the lone "--copy" case, which has no second word.
        SCOPED_TRACE(c.extra[0] + " " + (c.extra.size() > 1 ? c.extra[1] : ""));
        const std::string out = dir / "refused";
        // Put back for every case, since a run that started building has removed it.
        Put(out + "/files.txt", "from an earlier run");
        std::string error = Pack(out, c.extra);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // A run that started building takes away the earlier manifest; a malformed command line touches
        // nothing.
        const bool started = error.rfind("quillabent-pack: error:", 0) == 0;
        EXPECT_EQ(fs::exists(out + "/files.txt"), !started);
    }
    // Pack supplies --out and bundles itself, so these two errors can only be reached by calling
    // the parser directly.
    pack::PackPlan plan;
    std::string error;
    EXPECT_FALSE(pack::ParsePackArgs({"--prefix", "x"}, plan, error));
    EXPECT_NE(error.find("must follow a --bundle"), std::string::npos);
    EXPECT_FALSE(pack::ParsePackArgs({"--bundle", "a.abpack=dir"}, plan, error));
    EXPECT_NE(error.find("--out"), std::string::npos);
}

}  // namespace

namespace {

// The command line: both spellings of a value, the order that ties --prefix and --ext to their bundle,
// and the flags that build nothing.
TEST(PackCommandLine, ReadsBothSpellingsAndKeepsEachSettingWithItsBundle) {
    pack::PackPlan plan;
    std::string error;
    // Both spellings are mixed within one command line. "P/Q" follows a.abpack and must stay with
    // it, while the two --ext settings belong to b.abpack.
    ASSERT_TRUE(pack::ParsePackArgs({"--out=pkg", "--bundle", "a.abpack=dirA", "--prefix=P/Q", "--bundle=b.abpack=dirB",
                                     "--ext", ".lua=.bytes", "--ext=.txt=.bytes", "--copy=f.json=x/f.json"},
                                    plan, error))
        << error;
    EXPECT_EQ(plan.out, "pkg");
    ASSERT_EQ(plan.bundles.size(), 2u);
    EXPECT_EQ(plan.bundles[0].folder, "dirA");
    EXPECT_EQ(plan.bundles[0].prefix, "P/Q");
    // Settings written after a later --bundle must not reach back to an earlier one.
    EXPECT_TRUE(plan.bundles[0].extensions.empty());
    EXPECT_EQ(plan.bundles[1].name, "b.abpack");
    EXPECT_EQ(plan.bundles[1].prefix, "");
    // Repeated --ext options add up in the order written, which AssetName relies on when it takes
    // the first match.
    ASSERT_EQ(plan.bundles[1].extensions.size(), 2u);
    EXPECT_EQ(plan.bundles[1].extensions[1].first, ".txt");
    ASSERT_EQ(plan.copies.size(), 1u);
    EXPECT_EQ(plan.copies[0].dest, "x/f.json");

    // No --out is given, so this also shows that these flags lift that requirement. The plan is
    // shared between passes, but the parser resets it, so a flag set by one pass cannot satisfy
    // the next.
    for (const char* flag : {"--help", "-h", "--version"}) {
        SCOPED_TRACE(flag);
        ASSERT_TRUE(pack::ParsePackArgs({flag}, plan, error));
        EXPECT_TRUE(plan.help || plan.version);
    }
    // An unknown option is quoted as it was typed, including "=1", while a stray word gets a
    // different message.
    const std::pair<std::vector<std::string>, const char*> refused[] = {
        {{"--out", "pkg", "stray"}, "unexpected 'stray'"},
        {{"--out=pkg", "--copy"}, "needs a value"},
        {{"--out=pkg", "--bogus=1"}, "unknown option '--bogus=1'"},
    };
    for (const auto& [args, why] : refused) {
        SCOPED_TRACE(args.back());
        EXPECT_FALSE(pack::ParsePackArgs(args, plan, error));
        EXPECT_NE(error.find(why), std::string::npos) << error;
    }
}

}  // namespace
