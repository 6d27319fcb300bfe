// The sound manager over a real "sound.abpack" of decoded clips: settings in the preferences, effect
// sources reused in the order their clips finished, missing clips, music on one source, the
// alternating two-track form, and the animation-event player.
#include "services/sound_mgr.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/audio_source.h"
#include "engine/game_object.h"
#include "engine/prefs.h"
#include "services/sound_behaviour.h"
#include "support/test_world.h"

using namespace Scripts;
using engine::AudioSource;

namespace {

// A mono 16-bit WAV file of a tone lasting `seconds` at 8 kHz.
std::string WavBytes(float seconds) {
    // The frame count is the length times 8000, so 0.5 s gives 4000 frames. With two bytes per
    // mono sample that is 8000 bytes of data.
    const int rate = 8000;
    const uint32_t frames = static_cast<uint32_t>(seconds * rate);
    std::string out;
    // Both helpers append the value in the host's own byte order. RIFF stores its fields
    // little-endian, so the header is valid on a little-endian host.
    auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    out += "RIFF";
    // The RIFF size leaves out the eight bytes of the tag and of the size itself: 36 remaining
    // header bytes plus the samples, 8036 for a clip of 0.5 s.
    u32(36 + frames * 2);
    out += "WAVEfmt ";
    // The format block is 16 bytes long: format 1 (PCM), one channel, the sample rate, the bytes
    // per second, the bytes per frame and the bits per sample. The byte rate and the frame size
    // must agree with the two-byte mono samples written below.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(frames * 2);
    // Twenty samples high and twenty low make a 200 Hz square wave at 8 kHz. The cast keeps the
    // two's complement bits of the negative samples.
    for (uint32_t i = 0; i < frames; ++i) u16(static_cast<uint16_t>((i % 40) < 20 ? 8000 : -8000));
    return out;
}

// A bundle holding each clip as "Assets/Res/Sound/<name>.mp3".
void WriteSoundBundle(const std::string& path, const std::map<std::string, float>& clips) {
    int code = 0;
    // Truncating starts from an empty archive even when a file of that name exists, so the bundle
    // holds exactly the clips passed in.
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(za, nullptr);
    // libzip does not copy these buffers and reads them only in zip_close, so the strings must
    // live until then. The reserve keeps push_back from reallocating the vector and moving strings
    // whose addresses were already handed over.
    std::vector<std::string> keep;
    keep.reserve(clips.size());
    for (const auto& [name, seconds] : clips) {
        keep.push_back(WavBytes(seconds));
        zip_source_t* src = zip_source_buffer(za, keep.back().data(), keep.back().size(), 0);
        // The entry is named .mp3 although its bytes are WAV, so the clips load by what they
        // contain. The flag marks the name as UTF-8.
        ASSERT_GE(zip_file_add(za, ("Assets/Res/Sound/" + name + ".mp3").c_str(), src, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(za), 0);
}

// The entry object carries the manager and, as the tests show, the effect and music sources too.
// Preferences and the sandbox path are static state, so the fixture sets them for each test and
// undoes them afterwards.
class SoundManager : public ::testing::Test {
protected:
    // The store path, the sandbox path and the bundle are all in place before the component is
    // added. The name is a parameter because the two-track music behaves differently on a level
    // object.
    explicit SoundManager(std::string entryName = "Entry") {
        engine::Prefs::SetStorePath(dir / "prefs.sqlite");
        SoundMgr::SetSandBoxPath(dir.path());
        WriteSoundBundle(dir / "sound.abpack", {{"click", 0.5f},
                                                {"coin", 0.2f},
                                                {"pop", 0.35f},
                                                {"museum", 1.0f},
                                                {"day", 0.4f},
                                                {"night", 0.3f}});
        entry = world.CreateGameObject(entryName);
        mgr = entry->AddComponent<SoundMgr>();
    }
    // This body runs before the members are destroyed, so the preferences are closed while the
    // temporary directory still exists.
    ~SoundManager() override {
        SoundMgr::SetSandBoxPath("");
        engine::Prefs::Close();
    }

    // Init and load; true once the bundle is in.
    bool Load() {
        mgr->Init();
        bool finished = false;
        mgr->LoadBundle([&] { finished = true; });
        // The loop ends in the frame in which the callback ran, or after 20 frames, so a load that
        // never reports gives false instead of hanging. Finishing is not enough for success; the
        // bundle must also count as loaded.
        for (int i = 0; i < 20 && !finished; ++i) world.RunFrames(1);
        return finished && mgr->isBundleLoaded();
    }

    // Music and effects share the entry object, so this count includes the music source once there
    // is one.
    size_t SourceCount() const { return entry->GetComponents<AudioSource>().size(); }
    // Keeps the queue's own order, front first, because the reuse test compares order and not just
    // membership.
    std::vector<AudioSource*> Idle() const {
        std::vector<AudioSource*> out;
        for (const auto& s : mgr->idleEffectSources()) out.push_back(s.get());
        return out;
    }

    qbtest::TempDir dir;
    qbtest::LogCapture log;
    qbtest::HeadlessWorld world;
    engine::GameObject* entry;
    SoundMgr* mgr;
};

TEST_F(SoundManager, SettingsComeFromThePreferencesAndGoBackAtOnce) {
    mgr->Init();
    // Nothing has been stored yet, so these are the defaults: both switches on and both ratios 1.
    EXPECT_TRUE(mgr->soundEnable());
    EXPECT_TRUE(mgr->bgmEnable());
    EXPECT_FLOAT_EQ(mgr->soundVolumeRatio(), 1.0f);
    EXPECT_FLOAT_EQ(mgr->bgmVolumeRatio(), 1.0f);

    mgr->set_soundEnable(false);
    mgr->set_bgmEnable(false);
    mgr->set_soundVolumeRatio(0.25f);
    mgr->set_bgmVolumeRatio(0.5f);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine::Prefs::GetInt("SoundEnable", -1), 0);
    EXPECT_EQ(engine::Prefs::GetInt("BGMEnable", -1), 0);
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("SoundVolumeRatio"), 0.25f);
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("BGMVolumeRatio"), 0.5f);
    EXPECT_EQ(log.Count("[Scripts]停止播放音效False"), 1);
    EXPECT_EQ(log.Count("[Scripts]停止播放音乐"), 1);

    // A restart reads them back.
    engine::Prefs::Close();
    // A second component starts without the first one's values and the store has been closed, so
    // Init has to read the settings again.
    SoundMgr* other = world.CreateGameObject("Other")->AddComponent<SoundMgr>();
    other->Init();
    EXPECT_FALSE(other->soundEnable());
    EXPECT_FALSE(other->bgmEnable());
    EXPECT_FLOAT_EQ(other->soundVolumeRatio(), 0.25f);
    EXPECT_FLOAT_EQ(other->bgmVolumeRatio(), 0.5f);
}

TEST_F(SoundManager, RequestsBeforeTheBundleHasLoadedAreDroppedAndNothingIsCached) {
    mgr->PlaySound("click");
    mgr->PlayBgMusic("museum");
    EXPECT_EQ(mgr->GetClip("click"), nullptr);
    // The early requests are dropped before a clip is looked up; otherwise the missing-clip
    // warning would be logged.
    EXPECT_EQ(log.Count("[Scripts]source is null:False clip is null:True"), 0);
    ASSERT_TRUE(Load());
    // The same name was asked for before the load and gave null. A cached null would be returned
    // again here.
    EXPECT_NE(mgr->GetClip("click"), nullptr);
}

TEST_F(SoundManager, WithEffectsOffNoSourceIsTaken) {
    ASSERT_TRUE(Load());
    mgr->set_soundEnable(false);
    mgr->PlaySound("click");
    // The switch is checked before a source is taken, so not even an idle one is created.
    EXPECT_EQ(SourceCount(), 0u);
}

TEST_F(SoundManager, OverlappingEffectsGetASourceEachAndReuseThemInFinishingOrder) {
    ASSERT_TRUE(Load());
    mgr->set_soundVolumeRatio(0.5f);
    mgr->PlaySound("click");  // 0.5 s
    mgr->PlaySound("coin");   // 0.2 s
    mgr->PlaySound("pop");    // 0.35 s
    ASSERT_EQ(SourceCount(), 3u);
    std::vector<AudioSource*> sources = entry->GetComponents<AudioSource>();
    // All three clips start without a frame in between, so none is idle when the next is requested
    // and every request needs a new source.
    for (AudioSource* s : sources) {
        EXPECT_TRUE(s->isPlaying());
        EXPECT_FALSE(s->loop());
        EXPECT_FLOAT_EQ(s->volume(), 0.5f);
    }
    EXPECT_TRUE(Idle().empty());

    world.RunSeconds(0.6);
    for (AudioSource* s : sources) EXPECT_FALSE(s->isPlaying());
    // The clips end at 0.2 s (coin), 0.35 s (pop) and 0.5 s (click). The sources are listed in the
    // order they were added, so the finishing order is index 1, 2, 0.
    const std::vector<AudioSource*> finishing = {sources[1], sources[2], sources[0]};
    EXPECT_EQ(Idle(), finishing);

    // The next three take them in that order; nothing new is added.
    mgr->PlaySound("pop");
    mgr->PlaySound("pop");
    mgr->PlaySound("pop");
    EXPECT_EQ(SourceCount(), 3u);
    for (AudioSource* s : finishing) EXPECT_EQ(s->clip(), mgr->GetClip("pop"));
    // A fourth overlapping effect grows the queue by one.
    mgr->PlaySound("coin");
    EXPECT_EQ(SourceCount(), 4u);
}

TEST_F(SoundManager, AMissingClipWarnsOnEveryRequestAndKeepsItsSource) {
    ASSERT_TRUE(Load());
    for (int i = 0; i < 3; ++i) mgr->PlaySound("thunder");
    EXPECT_EQ(log.Count("[Scripts]source is null:False clip is null:True"), 3);
    // Each failed request gives its source back, so the next one takes the same source and three
    // requests still need just one.
    EXPECT_EQ(SourceCount(), 1u);
    EXPECT_EQ(Idle().size(), 1u);
    mgr->PlayBgMusic("storm");
    mgr->PlayBgMusic("storm", "rain");
    // Three effects plus one warning for each form of the music call make five.
    EXPECT_EQ(log.Count("[Scripts]source is null:False clip is null:True"), 5);
}

TEST_F(SoundManager, MusicLoopsOnOneSourceAndSwitchingItOnPlaysTheMuseumTrack) {
    ASSERT_TRUE(Load());
    mgr->set_bgmVolumeRatio(0.3f);
    mgr->PlayBgMusic("day");
    AudioSource* music = mgr->musicSource();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop());
    EXPECT_EQ(music->clip(), mgr->GetClip("day"));
    EXPECT_FLOAT_EQ(music->volume(), 0.3f);
    EXPECT_EQ(log.Count("[Scripts]播放背景音乐:day"), 1);

    // A new volume applies to the next track only.
    mgr->set_bgmVolumeRatio(0.9f);
    EXPECT_FLOAT_EQ(music->volume(), 0.3f);
    // The clip lasts 0.4 s, so still playing after a full second is possible only by looping.
    world.RunSeconds(1.0);
    EXPECT_TRUE(music->isPlaying());  // looping

    mgr->set_bgmEnable(false);
    EXPECT_FALSE(music->isPlaying());
    // While music is off a request starts nothing, not even for the track that was playing before.
    mgr->PlayBgMusic("day");
    EXPECT_FALSE(music->isPlaying());

    // Switching on starts "museum", not the last track requested, and this new start picks up the
    // 0.9 set earlier.
    mgr->set_bgmEnable(true);
    EXPECT_EQ(mgr->musicSource(), music);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->clip(), mgr->GetClip("museum"));
    EXPECT_FLOAT_EQ(music->volume(), 0.9f);
    EXPECT_EQ(SourceCount(), 1u);
}

TEST_F(SoundManager, TheTwoTrackFormPlaysOnceOnAnObjectWithoutLevelInItsName) {
    ASSERT_TRUE(Load());
    mgr->PlayBgMusic("day", "night");
    EXPECT_EQ(log.Count("[Scripts]添加背景音乐:day"), 1);
    EXPECT_FALSE(mgr->musicSource()->loop());
    // Both tracks together last 0.7 s. After 1.5 s the source is silent and still holds the first
    // clip, so the second was never started.
    world.RunSeconds(1.5);
    EXPECT_FALSE(mgr->musicSource()->isPlaying());
    EXPECT_EQ(mgr->musicSource()->clip(), mgr->GetClip("day"));
}

// Differs from the base fixture just in the object's name, which is what turns the alternation on.
class SoundManagerOnALevel : public SoundManager {
protected:
    SoundManagerOnALevel() : SoundManager("level_entry") {}
};

TEST_F(SoundManagerOnALevel, TheTwoTracksAlternate) {
    ASSERT_TRUE(Load());
    mgr->PlayBgMusic("day", "night");  // 0.4 s, then 0.3 s
    AudioSource* music = mgr->musicSource();
    EXPECT_EQ(music->clip(), mgr->GetClip("day"));
    // The first track ends at 0.4 s, so at 0.45 s the second is playing. Another 0.3 s leads to
    // 0.75 s, past its end at 0.7 s, and the first is back.
    world.RunSeconds(0.45);
    EXPECT_EQ(music->clip(), mgr->GetClip("night"));
    EXPECT_TRUE(music->isPlaying());
    world.RunSeconds(0.3);
    EXPECT_EQ(music->clip(), mgr->GetClip("day"));
    // A track is logged as added the first time and as existing when it comes round again. "day"
    // started at 0 s and at about 0.7 s, hence two play lines.
    EXPECT_EQ(log.Count("[Scripts]添加背景音乐:day"), 1);
    EXPECT_EQ(log.Count("[Scripts]添加背景音乐:night"), 1);
    EXPECT_EQ(log.Count("[Scripts]存在背景音乐:day"), 1);
    EXPECT_EQ(log.Count("[Scripts]播放背景音乐:day"), 2);

    // Switching the music off ends the alternation; switching it on plays the museum track, looping.
    mgr->set_bgmEnable(false);
    // A second is longer than either track, so a track change still pending would show up here as
    // playing music.
    world.RunSeconds(1.0);
    EXPECT_FALSE(music->isPlaying());
    mgr->set_bgmEnable(true);
    world.RunSeconds(1.0);
    EXPECT_EQ(music->clip(), mgr->GetClip("museum"));
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(SoundManager, AMissingBundleStillFinishesAndEveryRequestDoesNothing) {
    // The fixture has written the bundle elsewhere, so the path must be changed before Load looks
    // for it.
    SoundMgr::SetSandBoxPath(dir / "elsewhere");
    EXPECT_FALSE(Load());
    mgr->PlaySound("click");
    mgr->PlayBgMusic("day");
    EXPECT_EQ(SourceCount(), 1u);  // the music source, made on first use
    EXPECT_FALSE(mgr->musicSource()->isPlaying());
}

TEST_F(SoundManager, AnAnimationEventPlaysANamedClipOnItsObjectsSource) {
    ASSERT_TRUE(Load());
    // The role is a separate object with its own source. The clip still comes from the manager's
    // set, as the comparison with GetClip shows.
    engine::GameObject* role = world.CreateGameObject("Role");
    AudioSource* source = role->AddComponent<AudioSource>();
    role->AddComponent<SoundBehaviour>();
    EXPECT_TRUE(role->SendMessage("OnFrameEvtPlaySound", "coin"));
    EXPECT_EQ(source->clip(), mgr->GetClip("coin"));
    EXPECT_TRUE(source->isPlaying());
    role->SendMessage("OnFrameEvtPlaySound", "nothing");
    EXPECT_TRUE(log.Contains("no sound clip 'nothing' for 'Role'"));
}

}  // namespace
