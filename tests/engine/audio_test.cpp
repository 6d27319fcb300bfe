// Audio: clips decoded from bytes made here (libsndfile writing to memory, and a WAV header by hand),
// refused garbage, and sources keeping time, ending, looping, one-shots and the mix.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio_clip.h"
#include "engine/audio_output.h"
#include "engine/audio_service.h"
#include "engine/audio_source.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/type_registry.h"
#include "support/test_world.h"

using namespace engine;

namespace {

// ---- making audio files in memory ---------------------------------------------------------------------

struct MemoryFile {
    std::string bytes;
    // MemSeek may put this past the end of bytes; MemRead then gives 0 bytes, and MemWrite grows
    // the string, filling the gap with zeros.
    sf_count_t position = 0;
};

sf_count_t MemLength(void* u) {
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(u)->bytes.size());
}
// Returns the new position counted from the start, or -1 with the position left alone when the
// target lies before the start. In a 100-byte file, SEEK_END with -4 gives 96.
sf_count_t MemSeek(sf_count_t offset, int whence, void* u) {
    auto* m = static_cast<MemoryFile*>(u);
    sf_count_t base = whence == SEEK_CUR ? m->position : (whence == SEEK_END ? MemLength(u) : 0);
    if (base + offset < 0) return -1;
    m->position = base + offset;
    return m->position;
}
sf_count_t MemRead(void* out, sf_count_t count, void* u) {
    auto* m = static_cast<MemoryFile*>(u);
    // Cut the count to what is left: with 10 bytes and position 8, a read of 4 gives 2. The outer
    // max turns the negative remainder of a position past the end into 0.
    sf_count_t n = std::max<sf_count_t>(0, std::min(count, MemLength(u) - m->position));
    std::memcpy(out, m->bytes.data() + m->position, static_cast<size_t>(n));
    m->position += n;
    return n;
}
sf_count_t MemWrite(const void* in, sf_count_t count, void* u) {
    auto* m = static_cast<MemoryFile*>(u);
    size_t end = static_cast<size_t>(m->position + count);
    // Grow only when the write passes the end. An encoder goes back to fill in sizes in its
    // header, and that must overwrite a few bytes without cutting off the data behind them.
    if (end > m->bytes.size()) m->bytes.resize(end);
    std::memcpy(m->bytes.data() + m->position, in, static_cast<size_t>(count));
    m->position += count;
    return count;
}
sf_count_t MemTell(void* u) {
    return static_cast<MemoryFile*>(u)->position;
}

// A 440 Hz tone at half scale; empty when libsndfile cannot write the format here.
std::string Encode(int format, int channels, int rate, int frames) {
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = format;
    if (!sf_format_check(&info)) return {};
    MemoryFile file;
    // The callbacks go in by position, in the order libsndfile declares them, and the last
    // argument of sf_open_virtual comes back to each of them as u.
    SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
    SNDFILE* sf = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (!sf) return {};
    std::vector<float> data(static_cast<size_t>(frames) * channels);
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            data[static_cast<size_t>(f) * channels + c] =
                0.5f * std::sin(2.0f * 3.14159265f * 440.0f * f / rate);
    // This call counts frames, not single samples, so a stereo buffer is passed with half its
    // element count.
    sf_writef_float(sf, data.data(), frames);
    // Closing writes out what the encoder still holds and the final header, so bytes may only be
    // copied after it.
    sf_close(sf);
    return file.bytes;
}

// A canonical 16-bit PCM WAV file, header written field by field.
std::string HandWrittenWav(int channels, int rate, const std::vector<int16_t>& samples) {
    std::string out;
    // Least significant byte first, as WAV wants it, whatever the machine's own order: 36 becomes
    // 24 00 00 00 in hex.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<char>(v & 0xff));
        out.push_back(static_cast<char>(v >> 8));
    };
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out += "RIFF";
    // The RIFF size leaves out the first 8 bytes of the file: 36 covers the rest of the 44-byte
    // header. Three stereo frames are 12 data bytes, so 48 is written in a file of 56.
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * channels * 2));
    u16(static_cast<uint16_t>(channels * 2));
    u16(16);
    out += "data";
    u32(dataBytes);
    for (int16_t s : samples) u16(static_cast<uint16_t>(s));
    return out;
}

// A mono clip of `seconds` at 8 kHz holding one constant value (so mixed levels are easy to read).
AudioClipPtr Constant(float seconds, float value = 0.5f) {
    int frames = static_cast<int>(std::lround(seconds * 8000));
    auto clip = AudioClip::Create("constant", frames, 1, 8000);
    std::vector<float> data(static_cast<size_t>(frames), value);
    clip->SetData(data.data(), data.size(), 0);
    return clip;
}

// ---- clips --------------------------------------------------------------------------------------------

TEST(AudioClip, DecodesFilesMadeInMemory) {
    const struct {
        const char* name;
        int format;
        int channels, rate, frames;
        bool exactLength;  // lossy coders may pad the end
    } cases[] = {
        {"wav pcm16 mono", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 4000, true},
        {"wav float stereo", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 44100, 22050, true},
        {"ogg vorbis stereo", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100, 44100, true},
        {"flac mono", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 22050, 11025, true},
        {"mp3 mono", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 1, 44100, 44100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = Encode(c.format, c.channels, c.rate, c.frames);
        // An empty result is accepted only for the mp3 row, the one with exactLength false; for
        // the others it fails the test.
        if (bytes.empty()) {
            ASSERT_FALSE(c.exactLength) << "this build of libsndfile should write " << c.name;
            continue;  // no encoder for it here; decoding is what the game needs
        }
        AudioClipPtr clip = AudioClip::Decode(bytes, c.name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), c.name);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.rate);
        float seconds = static_cast<float>(c.frames) / c.rate;
        if (c.exactLength) {
            EXPECT_EQ(clip->samples(), c.frames);
            EXPECT_FLOAT_EQ(clip->length(), seconds);
            // The tone's peak survives: somewhere near 0.5 in the first 10 ms.
            float peak = 0;
            // 10 ms hold 4.4 periods of 440 Hz, and even at 8 kHz that is 80 frames, enough for a
            // sample to fall near a peak.
            for (int f = 0; f < c.rate / 100; ++f) peak = std::max(peak, std::fabs(clip->Sample(f, 0)));
            EXPECT_NEAR(peak, 0.5f, 0.05f);
        } else {
            EXPECT_NEAR(clip->length(), seconds, 0.1f);
        }
    }
}

TEST(AudioClip, DecodesAHandWrittenWavHeader) {
    std::vector<int16_t> samples = {0, 16384, -16384, 32767, 0, 0};  // three stereo frames
    AudioClipPtr clip = AudioClip::Decode(HandWrittenWav(2, 11025, samples), "hand");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 11025);
    EXPECT_EQ(clip->samples(), 3);
    // Sample takes frame, then channel. 16384 / 32768 is 0.5, and in the flat buffer below,
    // data[3] is frame 1, channel 1: 32767 / 32768, just under 1.
    EXPECT_NEAR(clip->Sample(0, 1), 0.5f, 1e-3f);
    EXPECT_NEAR(clip->Sample(1, 0), -0.5f, 1e-3f);
    std::vector<float> data(6);
    EXPECT_TRUE(clip->GetData(data.data(), data.size(), 0));
    EXPECT_NEAR(data[3], 1.0f, 1e-3f);
    EXPECT_FALSE(clip->GetData(data.data(), data.size(), 1)) << "past the end";
}

TEST(AudioClip, AFileThatDoesNotSayItsLengthIsReadToItsEnd) {
    std::string flac = Encode(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 8000, 1000);
    ASSERT_GT(flac.size(), 26u);
    // STREAMINFO's 36-bit sample count, 0 for "unknown" as a streamed file has it (the header's frame
    // count then reads as the largest there is, which once overflowed when it was multiplied).
    flac[21] = static_cast<char>(flac[21] & 0xF0);
    // The count's top 4 bits share byte 21 with the end of the bits-per-sample field, which the
    // mask keeps; the other 32 bits fill bytes 22 to 25.
    for (int i = 22; i < 26; ++i) flac[i] = 0;
    AudioClipPtr clip = AudioClip::Decode(flac, "streamed");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples(), 1000);
}

TEST(AudioClip, SamplesThatAreNotANumberAreSilence) {
    std::string wav = Encode(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 8000, 4);
    ASSERT_FALSE(wav.empty());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The patch relies on the sample data being the last thing in the file.
    std::memcpy(&wav[wav.size() - sizeof nan], &nan, sizeof nan);  // the last sample
    AudioClipPtr decoded = AudioClip::Decode(wav, "nan");
    ASSERT_TRUE(decoded);
    // A NaN is unequal to everything, so an exact comparison with 0 shows that it was replaced.
    EXPECT_EQ(decoded->Sample(3, 0), 0.0f);
    AudioClipPtr made = AudioClip::Create("made", 2, 1, 8000);
    const float data[] = {nan, 0.5f};
    ASSERT_TRUE(made->SetData(data, 2, 0));
    EXPECT_EQ(made->Sample(0, 0), 0.0f);
    EXPECT_NEAR(made->Sample(1, 0), 0.5f, 1e-3f);
}

TEST(AudioClip, GarbageIsRefusedWithAnErrorLine) {
    std::string wav = HandWrittenWav(1, 8000, std::vector<int16_t>(100, 1000));
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "this is not a sound file at all, just words in a bundle asset"},
        {"noise", std::string(4096, '\x5a')},
        {"cut header", wav.substr(0, 20)},
        {"bad channels",
         [&] {
             // The channel count stands at offset 22, after 12 bytes of RIFF header, 8 of chunk
             // header and 2 of format tag. Its high byte is 0 already.
             std::string b = wav;
             b[22] = 0;  // channel count 0
             return b;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qbtest::LogCapture log;
        EXPECT_EQ(AudioClip::Decode(c.bytes, c.name), nullptr);
        auto errors = log.messages(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(std::string("'") + c.name + "'"), std::string::npos) << errors[0];
    }
}

// ---- sources ------------------------------------------------------------------------------------------

class Audio : public ::testing::Test {
protected:
    // Members are built in this order and host and source use world, so world has to stay first.
    // The capture is running before the source exists.
    qbtest::HeadlessWorld world;
    qbtest::LogCapture log;
    GameObject* host = world.CreateGameObject("host");
    AudioSource* source = host->AddComponent<AudioSource>();
};

TEST_F(Audio, NonLoopingClipStopsAtItsEnd) {
    source->set_clip(Constant(0.5f));
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    world.RunFrames(15);
    EXPECT_NEAR(source->time(), 0.25f, 1e-4f);
    // The clip lasts 30 frames: after 15 + 14 = 29 it still plays, and the next one ends it and
    // puts time back to 0.
    world.RunFrames(14);
    EXPECT_TRUE(source->isPlaying());
    world.RunFrames(1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_EQ(world.Service<AudioService>().playingCount(), 0);

    source->Play();  // the same source plays again from the start
    world.RunFrames(1);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(Audio, LoopingClipWrapsAround) {
    source->set_clip(Constant(0.5f));
    source->set_loop(true);
    source->Play();
    // 45 frames are 0.75 s, one pass of 0.5 s and 0.25 s of the next.
    world.RunFrames(45);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.25f, 1e-4f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(Audio, PitchAndPauseChangeHowTimePasses) {
    source->set_clip(Constant(0.5f));
    source->set_pitch(2.0f);
    source->Play();
    // Six frames are 0.1 s, and pitch 2 makes that 0.2 s of clip. The remaining 0.3 s takes 0.15
    // s, or 9 frames, which the 8 + 1 after UnPause check to the frame.
    world.RunFrames(6);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    world.RunFrames(30);
    EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
    source->UnPause();
    world.RunFrames(8);
    EXPECT_TRUE(source->isPlaying());
    world.RunFrames(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(Audio, OneShotsPlayOverTheClipAndEndOnTheirOwn) {
    source->set_clip(Constant(1.0f));
    source->Play();
    source->PlayOneShot(Constant(0.25f), 0.5f);
    world.RunFrames(20);
    source->Stop();  // ends the clip, and the one-shot with it
    EXPECT_FALSE(source->isPlaying());

    // No clip is playing here, so isPlaying answers for the one-shots alone; they last 15 and 30
    // frames.
    source->PlayOneShot(Constant(0.25f));
    source->PlayOneShot(Constant(0.5f));
    EXPECT_TRUE(source->isPlaying());
    world.RunFrames(15);
    EXPECT_TRUE(source->isPlaying()) << "the longer one-shot still sounds";
    EXPECT_EQ(source->time(), 0.0f) << "one-shots do not move the clip's time";
    world.RunFrames(15);
    EXPECT_FALSE(source->isPlaying());

    source->PlayOneShot(nullptr);
    source->set_clip(nullptr);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(log.messages(LogLevel::Warning).size(), 2u);
}

TEST_F(Audio, PlayOnAwakeAndDeactivation) {
    GameObject* speaker = world.CreateGameObject("speaker");
    // Inactive before the source is added, so that it does not wake until its clip is set.
    // playOnAwake is left at its default, which this test takes to be on.
    speaker->SetActive(false);
    auto* s = speaker->AddComponent<AudioSource>();
    s->set_clip(Constant(1.0f));
    EXPECT_FALSE(s->isPlaying());
    speaker->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    speaker->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(Audio, ClipPlayedAtAPointCleansUpAfterItself) {
    AudioSource::PlayClipAtPoint(Constant(0.25f), {1, 2, 3});
    GameObject* shot = world.Find("One shot audio");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->transform()->position(), Vector3(1, 2, 3));
    EXPECT_TRUE(shot->GetComponent<AudioSource>()->isPlaying());
    world.RunFrames(16);
    EXPECT_EQ(world.Find("One shot audio"), nullptr);
}

TEST_F(Audio, MixScalesByVolumeAndMute) {
    const struct {
        const char* name;
        float volume;
        bool mute;
        float listener;
        float expected;  // mixed level of a 0.5 clip
    } cases[] = {
        {"full", 1.0f, false, 1.0f, 0.5f},
        {"half volume", 0.5f, false, 1.0f, 0.25f},
        {"muted", 1.0f, true, 1.0f, 0.0f},
        {"quiet listener", 1.0f, false, 0.2f, 0.1f},
    };
    AudioService& audio = world.Service<AudioService>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto device = std::make_unique<BufferAudioOutput>(8000, 2);
        // Taken before the move, after which the service owns the device. It is not used once the
        // next SetOutput has replaced that device.
        BufferAudioOutput* out = device.get();
        audio.SetOutput(std::move(device));
        audio.set_volume(c.listener);
        source->set_volume(c.volume);
        source->set_mute(c.mute);
        source->set_clip(Constant(0.5f));
        source->Play();
        world.RunFrames(60);
        // 8000 output frames over 60 steps is 133.33 a step, not a whole number, hence the
        // tolerance of 2.
        EXPECT_NEAR(out->frames(), 8000u, 2u);  // one second of output
        // The clip fills the first 4000 output frames; both checks stay 100 away from that edge.
        // The level is 0.5 x volume x listener: 0.5 x 1 x 0.2 = 0.1 in the last case.
        EXPECT_NEAR(out->Peak(0, 3900), c.expected, 1e-3f);
        EXPECT_EQ(out->Peak(4100, out->frames()), 0.0f) << "silence after the clip";
    }

    // Two sources add up.
    auto device = std::make_unique<BufferAudioOutput>(8000, 1);
    BufferAudioOutput* out = device.get();
    audio.SetOutput(std::move(device));
    audio.set_volume(1.0f);
    source->set_volume(1.0f);
    source->set_mute(false);
    // The source still has the 0.5 clip of the last case, and the one-shot at 0.25 brings the sum
    // to 0.75. Ten frames are well inside both.
    source->Play();
    host->AddComponent<AudioSource>()->PlayOneShot(Constant(0.5f, 0.25f));
    world.RunFrames(10);
    EXPECT_NEAR(out->Peak(0, out->frames()), 0.75f, 1e-3f);
}

TEST(AudioTypes, SourceIsRegisteredWithItsFields) {
    RegisterAudioTypes();
    const TypeRegistry::Entry* entry = TypeRegistry::Find("Engine.AudioSource");
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->factory);
    std::unique_ptr<Component> made = entry->factory();
    auto* s = dynamic_cast<AudioSource*>(made.get());
    ASSERT_NE(s, nullptr);
    const struct {
        const char* field;
        nlohmann::json value;
    } fields[] = {{"volume", 0.25}, {"pitch", 1.5}, {"loop", true}, {"mute", true}, {"playOnAwake", false}};
    std::string error;
    for (const auto& f : fields) {
        const TypeRegistry::FieldEntry* field = entry->FindField(f.field);
        ASSERT_NE(field, nullptr) << f.field;
        // An empty context will do, as these are plain values that refer to nothing else. Both
        // 0.25 and 1.5 are exact in a float, so the equality checks below can ask for the exact
        // number.
        EXPECT_TRUE(field->read(*s, f.value, FieldContext{}, error)) << f.field << ": " << error;
    }
    EXPECT_EQ(s->volume(), 0.25f);
    EXPECT_EQ(s->pitch(), 1.5f);
    EXPECT_TRUE(s->loop());
    EXPECT_TRUE(s->mute());
    EXPECT_FALSE(s->playOnAwake());
}

}  // namespace
