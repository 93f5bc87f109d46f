/*
 * Plays synthesised and file-loaded clips through AudioSource and compares what the source reports
 * with what SDL_mixer holds for its channel. Tests build a source with MakeSource, step the clock
 * with RunSeconds, then check isPlaying, the channel number and the count of busy channels.
 * Listener volume and pause belong to AudioSystem rather than to one source, so changing them
 * affects sources that are already playing. The last tests turn to the clips themselves: their
 * samples, lengths and load errors.
 */
#include <gtest/gtest.h>

#include <SDL_mixer.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>

#include "EngineFixture.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/ConstructionScope.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"

namespace {
class AudioTest : public EngineFixture {
protected:
    // The scope stays open until the fields are set, because clip, loop and playOnAwake are
    // assigned only after AddComponent. A source made with playOnAwake is expected to sound as
    // soon as this returns, so its clip must be in place before the object wakes.
    AudioSource* MakeSource(const std::string& clipName, bool loop = false, bool playOnAwake = false) {
        ConstructionScope scope;
        auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
        source->clip = AudioClips::Synth(clipName);
        source->loop = loop;
        source->playOnAwake = playOnAwake;
        return source;
    }
    // A volume of -1 makes Mix_Volume report the level without changing it. The source must hold a
    // channel, since for channel -1 SDL_mixer answers with the average over all channels.
    static int MixerVolumeOf(const AudioSource& s) { return Mix_Volume(s.channel(), -1); }
};

// Keeps inspected values as text under their field names, so tests can compare strings. Nested
// objects are flattened, and a name reported twice keeps its last value.
struct FieldRecorder : Inspector {
    std::map<std::string, std::string> fields;
    void Field(std::string_view n, bool v) override { fields[std::string(n)] = v ? "true" : "false"; }
    void Field(std::string_view n, int v) override { fields[std::string(n)] = std::to_string(v); }
    void Field(std::string_view n, float v) override { fields[std::string(n)] = std::to_string(v); }
    void Field(std::string_view n, std::string_view v) override { fields[std::string(n)] = std::string(v); }
    void Field(std::string_view n, const Vector3&) override { fields[std::string(n)] = "vector"; }
    void BeginObject(std::string_view) override {}
    void EndObject() override {}
};

// Writes a mono 16-bit PCM WAV. The sample count is rate times seconds: 22050 Hz for 1.5 s gives
// 33075 samples, or 66150 data bytes.
void WriteSineWav(const std::string& path, int rate, float seconds) {
    const auto n = static_cast<std::uint32_t>(static_cast<float>(rate) * seconds);
    std::ofstream out(path, std::ios::binary);
    // WAV numbers are little-endian, so the low byte goes first whatever the host's byte order:
    // put(16, 4) writes 16, 0, 0, 0.
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    out << "RIFF";
    // The RIFF size counts what follows it: 36 header bytes plus two bytes a sample.
    put(36 + n * 2, 4);
    out << "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(static_cast<std::uint32_t>(rate), 4);
    put(static_cast<std::uint32_t>(rate * 2), 4);
    put(2, 2);
    put(16, 2);
    out << "data";
    put(n * 2, 4);
    for (std::uint32_t i = 0; i < n; ++i)
        put(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(0.05 * i))), 2);
}
} // namespace

TEST_F(AudioTest, HeadlessRunsOpenTheDummyDeviceAndClipsReachTheMixer) {
    ASSERT_TRUE(AudioSystem::Open());
    EXPECT_EQ(AudioSystem::driverName(), "dummy");
    auto clip = AudioClips::Synth("shot");
    ASSERT_TRUE(clip);
    EXPECT_NE(clip->chunk(), nullptr);
}

TEST_F(AudioTest, PlayAndStopFollowTheClipLengthByTheClock) {
    AudioSource* s = MakeSource("hit");
    ASSERT_NEAR(s->clip->length(), 0.18f, 0.001f);
    EXPECT_FALSE(s->isPlaying());

    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_GE(s->channel(), 0);
    EXPECT_EQ(AudioSystem::busyChannels(), 1);
    // 0.1 s falls inside the 0.18 s clip; the second step, to 0.2 s, lies past its end.
    RunSeconds(0.1);
    EXPECT_TRUE(s->isPlaying());
    RunSeconds(0.1);
    EXPECT_FALSE(s->isPlaying());

    s->Play();
    RunSeconds(0.12);
    // The restart comes at 0.12 s, so at 0.24 s the first take would be over while the second is
    // only 0.12 s in.
    s->Play();
    RunSeconds(0.12);
    EXPECT_TRUE(s->isPlaying()) << "playing again starts the clip over";
    EXPECT_EQ(AudioSystem::busyChannels(), 1) << "and does not leave the first take sounding";

    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(AudioSystem::busyChannels(), 0);
}

TEST_F(AudioTest, ALoopPlaysUntilStopped) {
    AudioSource* s = MakeSource("engine", true);
    s->Play();
    RunSeconds(5.0);
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(AudioSystem::busyChannels(), 0);
}

TEST_F(AudioTest, VolumeIsClampedAndReachesTheMixerWithListenerAndMute) {
    AudioSource* s = MakeSource("engine", true);
    s->Play();
    // Values outside 0..1 are clamped and NaN counts as silence. The mixer's scale ends at
    // MIX_MAX_VOLUME, 128, so 0.3 becomes 38.4 and rounds to 38.
    const struct {
        float set;
        float read;
    } cases[] = {{-0.5f, 0.0f}, {0.3f, 0.3f}, {1.7f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& c : cases) {
        s->SetVolume(c.set);
        EXPECT_EQ(s->volume(), c.read) << c.set;
        EXPECT_EQ(MixerVolumeOf(*s), std::lround(c.read * MIX_MAX_VOLUME)) << c.set;
    }
    s->SetVolume(0.8f);
    AudioSystem::SetListenerVolume(0.5f);
    // Source and listener volumes multiply: 0.8 * 0.5 = 0.4, which is 51 of 128.
    EXPECT_EQ(MixerVolumeOf(*s), std::lround(0.4f * MIX_MAX_VOLUME));
    s->SetMute(true);
    EXPECT_EQ(MixerVolumeOf(*s), 0);
    EXPECT_TRUE(s->isPlaying()) << "muted sound still plays";
    s->SetMute(false);
    EXPECT_EQ(MixerVolumeOf(*s), std::lround(0.4f * MIX_MAX_VOLUME));
    AudioSystem::SetListenerVolume(3.0f);
    EXPECT_EQ(AudioSystem::listenerVolume(), 1.0f);
}

TEST_F(AudioTest, AOneShotEndsAfterItsOwnLengthAndLeavesTheClipPlaying) {
    AudioSource* s = MakeSource("horn");
    auto shot = AudioClips::Synth("shot");
    // The horn clip has not been started, so the source counts as playing only on account of the
    // one-shot.
    s->PlayOneShot(shot);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->channel(), -1) << "the one-shot is not the source's clip";
    RunSeconds(0.3);
    EXPECT_TRUE(s->isPlaying());
    RunSeconds(0.1);
    EXPECT_FALSE(s->isPlaying());

    s->Play();
    const int channel = s->channel();
    s->PlayOneShot(AudioClips::Synth("button"));
    s->PlayOneShot(AudioClips::Synth("button"));
    EXPECT_EQ(AudioSystem::busyChannels(), 3) << "one-shots overlap instead of cutting each other";
    RunSeconds(0.2);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->channel(), channel);
    s->Stop();
    EXPECT_EQ(AudioSystem::busyChannels(), 0);
}

TEST_F(AudioTest, PauseHoldsPlaybackWhereItWas) {
    AudioSource* s = MakeSource("hit");
    s->Play();
    RunSeconds(0.1);
    AudioSystem::SetPaused(true);
    EXPECT_EQ(Mix_Paused(s->channel()), 1);
    // Paused seconds must not count towards the 0.18 s clip. It had played 0.1 s before the pause,
    // so 0.06 s more reaches 0.16 s and still sounds, and another 0.04 s reaches 0.20 s and ends
    // it.
    RunSeconds(5.0);
    EXPECT_TRUE(s->isPlaying());

    AudioSource* late = MakeSource("button");
    late->Play();
    EXPECT_EQ(Mix_Paused(late->channel()), 1) << "a sound started during the pause waits for it to end";

    AudioSystem::SetPaused(false);
    EXPECT_EQ(Mix_Paused(s->channel()), 0);
    RunSeconds(0.06);
    EXPECT_TRUE(s->isPlaying());
    RunSeconds(0.04);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakeFollowsActivationAndADestroyedSourceFallsSilent) {
    // Looping keeps the clip from running out by itself, so the silence checked below must come
    // from deactivation or destruction.
    AudioSource* s = MakeSource("menu_music", true, true);
    EXPECT_TRUE(s->isPlaying());
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(AudioSystem::busyChannels(), 0);

    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(Debug::Logged("Can not play a disabled audio source"));

    s->gameObject()->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    Object::Destroy(s->gameObject());
    RunFrames(1);
    EXPECT_EQ(AudioSystem::busyChannels(), 0);
}

TEST_F(AudioTest, InspectListsVolumeLoopWhetherPlayingAndTheMixerChannel) {
    AudioSource* s = MakeSource("engine", true);
    s->SetVolume(0.5f);
    s->Play();
    FieldRecorder r;
    s->Inspect(r);
    EXPECT_EQ(r.fields["clip"], "engine");
    EXPECT_EQ(r.fields["volume"], std::to_string(0.5f));
    EXPECT_EQ(r.fields["loop"], "true");
    EXPECT_EQ(r.fields["isPlaying"], "true");
    EXPECT_EQ(r.fields["channel"], std::to_string(s->channel()));
    EXPECT_NE(r.fields["channel"], "-1") << "on the mixer";
}

TEST_F(AudioTest, SynthesisedSoundsAreAudibleUnclippedAndFreeOfClicks) {
    for (const std::string& name : AudioClips::SynthNames()) {
        auto clip = AudioClips::Synth(name);
        ASSERT_TRUE(clip) << name;
        const auto& pcm = clip->samples();
        EXPECT_GT(clip->length(), 0.05f) << name;
        EXPECT_LT(clip->length(), 10.0f) << name;
        // largestStep is the steepest jump between neighbouring samples. When a loop wraps, the
        // last sample is followed by the first, so that jump may be no steeper than those already
        // inside the clip.
        int peak = 0, largestStep = 0;
        for (size_t i = 0; i < pcm.size(); ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(pcm[i])));
            if (i > 0) largestStep = std::max(largestStep, std::abs(pcm[i] - pcm[i - 1]));
        }
        EXPECT_GT(peak, 8000) << name << " is nearly silent";
        EXPECT_LT(peak, 32767) << name << " clips";
        const bool loops = name == "engine" || name == "menu_music";
        if (loops) {
            EXPECT_LE(std::abs(pcm.back() - pcm.front()), largestStep) << name << " clicks at the loop seam";
        } else {
            // A sound that does not loop must begin and end close to zero; 300 is under 1% of full
            // scale.
            EXPECT_LT(std::abs(pcm.front()), 300) << name << " starts with a click";
            EXPECT_LT(std::abs(pcm.back()), 300) << name << " ends with a click";
        }
    }
    EXPECT_EQ(AudioClips::Synth("trumpet"), nullptr);
    EXPECT_TRUE(Debug::Logged("AudioClips: no synthesised sound named \"trumpet\""));
}

TEST_F(AudioTest, ClipsLoadFromWavFilesAndBadFilesAreNamed) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("webcity-audio-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string good = (dir / "siren.wav").string();
    WriteSineWav(good, 22050, 1.5f);
    const std::string garbage = (dir / "broken.ogg").string();
    // The temporary stream closes at the end of the statement, so the text is on disk before Load
    // reads it.
    std::ofstream(garbage) << "not a sound";
    const std::string missing = (dir / "missing.wav").string();

    std::string error;
    auto clip = AudioClip::Load(good, &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name(), "siren");
    EXPECT_NEAR(clip->length(), 1.5f, 0.01f);
    EXPECT_NE(clip->chunk(), nullptr);

    for (const std::string& bad : {garbage, missing}) {
        error.clear();
        EXPECT_EQ(AudioClip::Load(bad, &error), nullptr) << bad;
        // rfind from position 0 can match only at the start, so the message must open with the
        // path that failed.
        EXPECT_EQ(error.rfind(bad + ": ", 0), 0u) << error;
    }
    std::filesystem::remove_all(dir);
}
