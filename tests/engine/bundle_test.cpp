// Resource bundles: damaged and foreign files, asset names, loads over frames, tracking by name, unload,
// and the typed reads (textures, templates).
#include "engine/bundle.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "engine/bundle_service.h"
#include "engine/game_object.h"
#include "engine/game_time.h"
#include "engine/scene_file.h"
#include "engine/texture.h"
#include "support/test_world.h"

using namespace engine;

namespace {

// Builds zip archives in a temporary directory, damages some of them byte by byte, and checks how
// bundles load, find assets, report progress and give up their names. MakeZip turns a list of
// Entry values into archive bytes, which the fixture's Write saves as a file for AssetBundle to
// open. The loads are made while a HeadlessWorld exists, and an async one moves on as that world
// steps, which RunUntilDone does up to a limit. Tests create their worlds themselves, since some
// need several or outlive one.
struct Entry {
    std::string name;
    std::string bytes;
    bool stored = false;  // no compression, so the test can find and damage the data
};

// A zip archive built with libzip, as the packer builds bundles.
std::string MakeZip(const qbtest::TempDir& dir, const std::vector<Entry>& entries) {
    const std::string path = dir / "build.zip";
    // Calls share this one file name, so the archive of the call before is removed first.
    std::remove(path.c_str());
    int code = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    EXPECT_NE(za, nullptr);
    for (const Entry& e : entries) {
        // back() needs a name that is not empty; a trailing slash makes a folder entry, with no
        // data.
        if (e.name.back() == '/') {
            EXPECT_GE(zip_dir_add(za, e.name.c_str(), ZIP_FL_ENC_UTF_8), 0);
            continue;
        }
        // libzip keeps the pointer and reads it only in zip_close, so entries must stay alive and
        // unchanged until then. The final 0 tells it not to free the buffer.
        zip_source_t* src = zip_source_buffer(za, e.bytes.data(), e.bytes.size(), 0);
        zip_int64_t i = zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8);
        EXPECT_GE(i, 0) << e.name;
        zip_set_file_compression(za, zip_uint64_t(i), e.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    // The file is written here, so it can be read back only after this.
    EXPECT_EQ(zip_close(za), 0);
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string RandomBytes(size_t n, unsigned seed) {
    // A fixed seed gives the same bytes on each call, so a test can compute the expected data
    // again instead of keeping it. Random bytes also hardly compress, so entry sizes carry over to
    // the archive.
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = char(rng() & 0xFF);
    return s;
}

std::string PngBytes(int w, int h, Color32 fill) {
    Texture2D t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t.SetPixel(x, y, fill);
    return t.EncodeToPNG();
}

// Steps until the load is done; a load that never finishes fails the test instead of hanging it.
void RunUntilDone(qbtest::HeadlessWorld& world, const AsyncOperation& op, int maxFrames = 1000) {
    for (int i = 0; i < maxFrames && !op.isDone(); ++i) world.Step();
    // ASSERT leaves only this function: the calling test goes on, with a request that may be
    // unfinished.
    ASSERT_TRUE(op.isDone());
}

class Bundles : public ::testing::Test {
protected:
    qbtest::TempDir dir;
    qbtest::LogCapture log;

    std::string Write(const std::string& fileName, const std::string& bytes) {
        std::string path = dir / fileName;
        WriteFile(path, bytes);
        return path;
    }
    // Both entries have the file name Main.bytes, so they can be told apart only by their path.
    std::string GoodBundle(const std::string& fileName) {
        return Write(fileName, MakeZip(dir, {{"Assets/Res/LuaBytes/Main.bytes", "print('main')"},
                                             {"Assets/Res/LuaBytes/ui/Main.bytes", "return {}"}}));
    }
};

// ---- damaged and foreign files ----------------------------------------------------------------------

struct DamageCase {
    const char* label;
    std::function<std::string(const qbtest::TempDir&)> bytes;  // the file's content
    const char* reason;                                        // part of the error line
};

// The damage cases depend on this layout: a.txt comes first and is deflated, so its header is at
// offset 0, and b.bin is stored, so its bytes appear in the file as they are.
std::string Good(const qbtest::TempDir& d) {
    return MakeZip(d, {{"a.txt", std::string(4000, 'a')}, {"b.bin", RandomBytes(3000, 7), true}});
}

// Offset of the first central-directory record.
size_t CentralDirectory(const std::string& zip) {
    // Callers use the result unchecked, so the archive must contain the record; the first match is
    // the one for the first entry, a.txt.
    return zip.find(std::string("PK\x01\x02", 4));
}

TEST_F(Bundles, DamagedOrForeignFilesFailTheirLoadWithOneErrorLineNamingTheFile) {
    const DamageCase cases[] = {
        {"empty file", [](const qbtest::TempDir&) { return std::string(); }, "empty"},
        {"garbage", [](const qbtest::TempDir&) { return RandomBytes(4096, 1); }, "not a zip"},
        {"a text file", [](const qbtest::TempDir&) { return std::string("just some words\n"); }, "not a zip"},
        {"a picture", [](const qbtest::TempDir&) { return PngBytes(4, 4, Color32(1, 2, 3)); }, "not a zip"},
        {"truncated to half",
         [](const qbtest::TempDir& d) {
             // Half the file loses the directory, which a zip keeps at its end.
             std::string z = Good(d);
             return z.substr(0, z.size() / 2);
         },
         "damaged zip"},
        {"truncated by the last byte",
         [](const qbtest::TempDir& d) {
             std::string z = Good(d);
             z.pop_back();
             return z;
         },
         "damaged zip"},
        {"central directory pointing past the file",
         [](const qbtest::TempDir& d) {
             std::string z = Good(d);
             size_t cd = CentralDirectory(z);
             // The offset becomes 7F7F7F7F hex, over 2 billion, far past a file of a few thousand
             // bytes.
             for (int i = 0; i < 4; ++i) z[cd + 42 + i] = char(0x7F);  // local header offset
             return z;
         },
         "damaged zip"},
        {"central directory with a wrong name length",
         [](const qbtest::TempDir& d) {
             std::string z = Good(d);
             // The length of the name a.txt, 5, becomes 240, so the next record is looked for in
             // the wrong place.
             z[CentralDirectory(z) + 28] = char(0xF0);
             return z;
         },
         "damaged zip"},
        // A size is only the directory's claim, but nothing past the limit is read on a phone's memory.
        {"an entry claiming 2 GiB",
         [](const qbtest::TempDir& d) {
             std::string z = Good(d);
             // The low byte comes first, so FF FF FF 7F reads as 2147483647. Both headers get it
             // so that they still agree, and the size itself is what the load objects to.
             for (size_t at : {size_t(22), CentralDirectory(z) + 24})  // uncompressed size, both headers
                 for (size_t i = 0; i < 4; ++i) z[at + i] = char(i == 3 ? 0x7F : 0xFF);
             return z;
         },
         "entry 'a.txt': too large"},
        {"stored entry with a flipped data byte",
         [](const qbtest::TempDir& d) {
             std::string z = Good(d);
             // Same length and seed as in Good, so this is the start of b.bin as stored. Flipping
             // bits with XOR is sure to change the byte, and the checksum no longer fits.
             std::string needle = RandomBytes(3000, 7).substr(0, 64);
             size_t at = z.find(needle);
             z[at + 10] = char(z[at + 10] ^ 0x55);
             return z;
         },
         "entry 'b.bin'"},
        {"deflated entry with damaged data",
         [](const qbtest::TempDir& d) {
             std::string z = Good(d);
             // The deflated stream starts at 35, and bytes 37 to 44 are overwritten. The expected
             // text names only the entry, since bad data may show up while unpacking or at the
             // checksum.
             size_t data = 30 + 5;  // first local header (30 bytes) and the name "a.txt"
             for (int i = 0; i < 8; ++i) z[data + 2 + i] = char(0xFF);
             return z;
         },
         "entry 'a.txt'"},
        {"two entries differing only in case",
         [](const qbtest::TempDir& d) {
             // The archive itself is intact; the names clash because bundles look up assets
             // without regard to case.
             return MakeZip(d, {{"Icon.png", "1"}, {"icon.PNG", "2"}});
         },
         "same name"},
    };
    for (const DamageCase& c : cases) {
        for (bool async : {false, true}) {
            SCOPED_TRACE(std::string(c.label) + (async ? " (async)" : " (sync)"));
            // A new world for each run, so no bundle of the run before holds the name.
            qbtest::HeadlessWorld world;
            const std::string path = Write("damaged.abpack", c.bytes(dir));
            // Cleared after the file is made, so the single error line counted below comes from
            // the load.
            log.Clear();
            std::shared_ptr<AssetBundle> bundle;
            if (async) {
                auto request = AssetBundle::LoadFromFileAsync(path);
                RunUntilDone(world, *request);
                bundle = request->assetBundle();
                EXPECT_FALSE(request->error().empty());
                // A failed load ends with full progress too, so code waiting for 1 does not hang.
                EXPECT_EQ(request->progress(), 1.0f);
            } else {
                bundle = AssetBundle::LoadFromFile(path);
            }
            EXPECT_EQ(bundle, nullptr);
            auto errors = log.messages(LogLevel::Error);
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find("Bundle '" + path + "' failed to load"), std::string::npos) << errors[0];
            EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
            // The failed load does not hold the name.
            EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
            EXPECT_NE(AssetBundle::LoadFromFile(GoodBundle("damaged.abpack")), nullptr);
        }
    }
}

TEST_F(Bundles, PathsThatAreNoFileFailTheLoad) {
    qbtest::HeadlessWorld world;
    EXPECT_EQ(AssetBundle::LoadFromFile(dir / "missing.abpack"), nullptr);
    EXPECT_TRUE(log.Contains("missing.abpack' failed to load: cannot open the file"));
    EXPECT_EQ(AssetBundle::LoadFromFile(dir.path()), nullptr);
    EXPECT_TRUE(log.Contains("failed to load: not a file"));
}

// ---- names ---------------------------------------------------------------------------------------------

TEST_F(Bundles, AssetNamesMatchByPathAnyCaseThenWithoutExtensionThenByFileName) {
    qbtest::HeadlessWorld world;
    const std::string path =
        Write("names.abpack", MakeZip(dir, {
                                               {"Assets/Res/LuaBytes/Main.bytes", "main"},
                                               {"Assets/Res/LuaBytes/ui/Main.bytes", "ui.main"},
                                               {"Assets/Res/Sound/click.mp3", "click"},
                                               {"a/icon.png", "a-icon"},
                                               {"b/icon.jpg", "b-icon"},
                                               {"Spine/hero.atlas.txt", "atlas"},
                                               {"folder/", ""},
                                           }));
    auto bundle = AssetBundle::LoadFromFile(path);
    ASSERT_NE(bundle, nullptr);
    // Names keep the archive's order and spelling, and the folder entry is left out.
    EXPECT_EQ(bundle->GetAllAssetNames(),
              (std::vector<std::string>{"Assets/Res/LuaBytes/Main.bytes", "Assets/Res/LuaBytes/ui/Main.bytes",
                                        "Assets/Res/Sound/click.mp3", "a/icon.png", "b/icon.jpg",
                                        "Spine/hero.atlas.txt"}));
    struct Case {
        const char* name;
        const char* bytes;  // null: nothing found
        bool ambiguous;
    };
    // Two rows traced: CLICK matches no path, with or without extension, and then matches the file
    // name click.mp3 without its extension; hero.atlas is found because only the last extension,
    // .txt, is dropped.
    const Case cases[] = {
        {"Assets/Res/LuaBytes/Main.bytes", "main", false},
        {"assets/res/luabytes/ui/main.BYTES", "ui.main", false},
        {"Assets/Res/Sound/click", "click", false},
        {"click.mp3", "click", false},
        {"CLICK", "click", false},
        {"hero.atlas.txt", "atlas", false},
        {"hero.atlas", "atlas", false},
        {"a/icon", "a-icon", false},
        {"icon.jpg", "b-icon", false},
        {"icon", nullptr, true},                  // a/icon.png and b/icon.jpg
        {"Main.bytes", nullptr, true},            // two folders hold one
        {"Res/Sound/click.mp3", nullptr, false},  // a partial folder path is no rule
        {"folder", nullptr, false},
        {"folder/", nullptr, false},
        {"", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        std::optional<std::string> bytes = bundle->LoadBytes(c.name);
        if (c.bytes) {
            ASSERT_TRUE(bytes.has_value());
            EXPECT_EQ(*bytes, c.bytes);
        } else {
            EXPECT_FALSE(bytes.has_value());
        }
        EXPECT_EQ(bundle->Contains(c.name), c.bytes != nullptr);
        // Contains has run by now too, so an ambiguous name may give one line for both calls
        // together, and a name that is just not found gives none.
        EXPECT_EQ(log.messages(LogLevel::Error).size(), c.ambiguous ? 1u : 0u);
        if (c.ambiguous) {
            EXPECT_TRUE(log.Contains("is ambiguous"));
        }
    }
}

// ---- loads over frames -----------------------------------------------------------------------------

class Loader : public Component {
    ENGINE_COMPONENT("Tests.BundleLoader")
public:
    std::vector<std::pair<long long, float>> seen;  // frame, progress, while waiting
    std::shared_ptr<AssetBundle> bundle;
    long long finishedAt = -1;

    // Polls as the shell's loader does: look, report, wait for the end of the frame, repeat.
    Routine Poll(std::shared_ptr<AssetBundleCreateRequest> request) {
        while (!request->isDone()) {
            seen.emplace_back(Time::frameCount(), request->progress());
            co_await EndOfFrame{};
        }
        bundle = request->assetBundle();
        finishedAt = Time::frameCount();
    }
    // The routine holds its own reference to the request, taken by value, across the wait;
    // co_await returns once the load is done.
    Routine Await(std::shared_ptr<AssetBundleCreateRequest> request) {
        co_await request;
        bundle = request->assetBundle();
        finishedAt = Time::frameCount();
    }
};

TEST_F(Bundles, AnAsyncLoadReportsRisingProgressOncePerFrameAndCompletesLater) {
    qbtest::HeadlessWorld world;
    // The six entries hold 600000 bytes and hardly compress; at 65536 a frame that is more than
    // nine frames' work, well above the five reports asked for below.
    world.Service<BundleService>().settings.bytesPerFrame = 64 * 1024;
    std::vector<Entry> entries;
    for (int i = 0; i < 6; ++i)
        entries.push_back({"big" + std::to_string(i) + ".bin", RandomBytes(100000, i)});
    const std::string path = Write("big.abpack", MakeZip(dir, entries));
    Loader* loader = world.CreateGameObject("L")->AddComponent<Loader>();
    world.Step();
    const long long started = Time::frameCount();
    auto request = AssetBundle::LoadFromFileAsync(path);
    // The routine runs up to its first wait at once, so its first report has this frame's number
    // and progress 0.
    loader->StartCoroutine(loader->Poll(request));
    EXPECT_FALSE(request->isDone());
    RunUntilDone(world, *request);
    // RunUntilDone stops on the step that finishes the load; Poll may see it only on its next
    // turn, so one more step is run.
    world.Step();

    ASSERT_NE(loader->bundle, nullptr);
    EXPECT_EQ(loader->bundle->GetAllAssetNames().size(), 6u);
    EXPECT_EQ(*loader->bundle->LoadBytes("big3.bin"), RandomBytes(100000, 3));
    // One report per frame, rising, always below 1, and the first still at 0 (nothing read yet).
    ASSERT_GE(loader->seen.size(), 5u);
    EXPECT_EQ(loader->seen.front(), std::make_pair(started, 0.0f));
    for (size_t i = 1; i < loader->seen.size(); ++i) {
        EXPECT_EQ(loader->seen[i].first, loader->seen[i - 1].first + 1);
        EXPECT_GE(loader->seen[i].second, loader->seen[i - 1].second);
        EXPECT_LT(loader->seen[i].second, 1.0f);
    }
    EXPECT_GT(loader->seen.back().second, 0.5f);
    EXPECT_EQ(loader->finishedAt, loader->seen.back().first + 1);
    EXPECT_EQ(request->progress(), 1.0f);
}

TEST_F(Bundles, EvenASmallBundleTakesTwoFramesAndAnAwaitingRoutineResumesWhenItIsDone) {
    qbtest::HeadlessWorld world;
    const std::string path = GoodBundle("lua.abpack");
    Loader* loader = world.CreateGameObject("L")->AddComponent<Loader>();
    world.Step();
    auto request = AssetBundle::LoadFromFileAsync("file://" + path);
    loader->StartCoroutine(loader->Await(request));
    // No step has run since the load began, so this is its starting frame; the routine resumes two
    // steps later.
    const long long started = Time::frameCount();
    world.Step();
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->progress(), 0.5f);  // read and opened; the assets are checked next frame
    world.Step();
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(loader->finishedAt, started + 2);
    ASSERT_NE(loader->bundle, nullptr);
    EXPECT_EQ(loader->bundle->name(), "lua.abpack");
    // path() gives back the text as passed in, prefix included, while name() is the file name
    // alone.
    EXPECT_EQ(loader->bundle->path(), "file://" + path);
    EXPECT_EQ(*loader->bundle->LoadBytes("Assets/Res/LuaBytes/Main.bytes"), "print('main')");
}

// ---- tracking by name, unload ------------------------------------------------------------------------

TEST_F(Bundles, ABundleNameIsTakenWhileLoadedOrLoadingAndFreedByUnload) {
    qbtest::HeadlessWorld world;
    const std::string path = GoodBundle("Lua.abpack");
    WriteFile(dir / "other", "");
    std::filesystem::create_directory(dir / "other_dir");
    // Another folder, and the file name differs in case from Lua.abpack; names are compared in
    // lower case, so both are lua.abpack.
    const std::string samePathElsewhere = dir / "other_dir/lua.abpack";
    std::filesystem::copy_file(path, samePathElsewhere);

    auto first = AssetBundle::LoadFromFile(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "lua.abpack");
    log.Clear();
    // Twice, and under another path with the same file name: both refused while the first is loaded.
    EXPECT_EQ(AssetBundle::LoadFromFile(path), nullptr);
    auto again = AssetBundle::LoadFromFileAsync(samePathElsewhere);
    EXPECT_TRUE(again->isDone());
    EXPECT_EQ(again->assetBundle(), nullptr);
    EXPECT_EQ(log.messages(LogLevel::Error).size(), 2u);
    EXPECT_TRUE(log.Contains("a bundle named 'lua.abpack' is already loaded"));
    ASSERT_EQ(AssetBundle::GetAllLoadedAssetBundles().size(), 1u);

    // Unload frees the name; the old object then reads nothing, and says so.
    first->Unload();
    // The second call must do nothing, as the bundle is unloaded already.
    first->Unload();
    EXPECT_FALSE(first->isLoaded());
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
    log.Clear();
    EXPECT_FALSE(first->LoadBytes("Main").has_value());
    EXPECT_TRUE(log.Contains("Bundle 'lua.abpack' is unloaded"));

    // A load under way holds the name too, until it ends.
    auto pending = AssetBundle::LoadFromFileAsync(samePathElsewhere);
    // No step runs between these two loads, so the pending one has not finished and still owns the
    // name.
    EXPECT_EQ(AssetBundle::LoadFromFile(path), nullptr);
    RunUntilDone(world, *pending);
    ASSERT_NE(pending->assetBundle(), nullptr);
    AssetBundle::UnloadAllAssetBundles();
    EXPECT_FALSE(pending->assetBundle()->isLoaded());
    EXPECT_NE(AssetBundle::LoadFromFile(path), nullptr);
}

TEST_F(Bundles, BundlesAndLoadsEndWithTheirWorld) {
    // Declared outside the block so that both handles outlive the world.
    std::shared_ptr<AssetBundle> kept;
    std::shared_ptr<AssetBundleCreateRequest> pending;
    {
        qbtest::HeadlessWorld world;
        kept = AssetBundle::LoadFromFile(GoodBundle("a.abpack"));
        // This load gets no step; the world's end has to finish it, with no bundle, or its waiter
        // would never see isDone.
        pending = AssetBundle::LoadFromFileAsync(GoodBundle("b.abpack"));
    }
    EXPECT_FALSE(kept->isLoaded());
    EXPECT_TRUE(pending->isDone());
    EXPECT_EQ(pending->assetBundle(), nullptr);
    kept->Unload();  // after its world: harmless
    qbtest::HeadlessWorld next;
    // The file is still on disk, and the name is free again in the new world.
    EXPECT_NE(AssetBundle::LoadFromFile(dir / "a.abpack"), nullptr);
}

// ---- typed reads -------------------------------------------------------------------------------------

TEST_F(Bundles, TexturesAndTemplatesAreDecodedOnceAndSurviveUnload) {
    qbtest::HeadlessWorld world;
    const std::string templateJson = R"({ "object": { "name": "Coin", "position": [1, 2, 3] } })";
    const std::string path =
        Write("ui.abpack", MakeZip(dir, {
                                            {"Textures/avatar.png", PngBytes(3, 2, Color32(10, 20, 30, 255))},
                                            {"Textures/not_a_picture.png", "<html>oops</html>"},
                                            {"Templates/Coin.json", templateJson},
                                            {"Templates/Broken.json", "{ \"object\": "},
                                        }));
    auto bundle = AssetBundle::LoadFromFile(path);
    ASSERT_NE(bundle, nullptr);

    std::shared_ptr<Texture2D> avatar = bundle->LoadTexture("avatar");
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->width(), 3);
    EXPECT_EQ(avatar->height(), 2);
    // Pixel (2, 1) is the last corner of a 3 x 2 picture, so this reads the far end of the data.
    EXPECT_EQ(avatar->GetPixel(2, 1), Color32(10, 20, 30, 255));
    EXPECT_EQ(avatar->name, "Textures/avatar.png");
    // The same pointer, not an equal picture: two spellings of a name share one decoded texture,
    // so a change made through one is seen through the other.
    EXPECT_EQ(bundle->LoadTexture("Textures/AVATAR.png"), avatar);

    std::shared_ptr<const SceneFile> coin = bundle->LoadTemplate("Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_TRUE(coin->isTemplate());
    EXPECT_EQ(coin->rootName(), "Coin");
    EXPECT_EQ(bundle->LoadTemplate("Templates/Coin.json"), coin);
    GameObject* built = Instantiate(*coin);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->name(), "Coin");

    log.Clear();
    // The extension says png, but the content decides.
    EXPECT_EQ(bundle->LoadTexture("not_a_picture"), nullptr);
    EXPECT_TRUE(log.Contains("Bundle 'ui.abpack': asset 'Textures/not_a_picture.png' is not an image"));
    EXPECT_EQ(bundle->LoadTemplate("Broken"), nullptr);
    EXPECT_TRUE(log.Contains("ui.abpack/Templates/Broken.json"));
    EXPECT_EQ(bundle->LoadTexture("nothing"), nullptr);

    bundle->Unload();
    // The texture and template are held by shared pointers and do not read from the closed bundle.
    EXPECT_EQ(avatar->GetPixel(0, 0), Color32(10, 20, 30, 255));
    EXPECT_EQ(coin->rootName(), "Coin");
}

}  // namespace
