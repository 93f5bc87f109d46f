/*
 * Opens SDL_mixer at most once until Shutdown and hands out its channels as voices, a channel
 * number paired with a token. One shared state holds the device flags, the listener volume, the
 * pause bookkeeping and what each channel was last given. Start fills a free channel, and later
 * calls act only if the voice's token still matches. Now is a clock that leaves out paused time,
 * and it runs with or without a device.
 */
#include "platform/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/Debug.h"
#include "platform/core/StaticState.h"

namespace {
constexpr int kChannels = 32;

// `volume` is the source's own, before the listener's scaling, so a listener change can recompute
// the channel from it. Token 0 means no voice.
struct Channel {
    std::uint64_t token = 0;
    float volume = 0;
};

struct AudioState {
    bool tried = false;
    bool open = false;
    std::string driver;
    float listener = 1.0f;
    bool paused = false;
    double pausedSince = 0;
    double pausedTotal = 0;
    // Neither the static reset nor Shutdown rewinds this, so a voice kept from before cannot match
    // a newer sound.
    std::uint64_t nextToken = 1;
    std::vector<Channel> channels = std::vector<Channel>(kChannels);
};

AudioState& S() {
    static AudioState s;
    return s;
}

float Clamp01(float v) {
    return std::isnan(v) ? 0.0f : (v < 0 ? 0.0f : (v > 1 ? 1.0f : v));
}

int MixerVolume(float volume) {
    // The product is clamped, not each factor: 0.5 at listener 0.5 gives 32 of 128, while 2.0 at
    // listener 0.5 gives the full 128.
    return static_cast<int>(std::lround(Clamp01(volume * S().listener) * MIX_MAX_VOLUME));
}

// Once channel 3 goes from token 7 to token 12, a holder of {3, 7} can no longer change or halt
// it.
bool Owns(const AudioSystem::Voice& v) {
    return S().open && v.channel >= 0 && v.channel < kChannels && v.token != 0 &&
           S().channels[v.channel].token == v.token;
}

// Headless runs and CI make no sound; elsewhere SDL picks the driver (SDL_AUDIODRIVER is honoured).
bool WantsDummy() {
    const char* env = std::getenv("SDL_AUDIODRIVER");
    return Application::isHeadless() || std::getenv("CI") || (env && std::string(env) == "dummy");
}

bool TryOpen(std::string* problem) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *problem = SDL_GetError();
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        *problem = Mix_GetError();
        // Undoes the steps already taken, so the dummy retry in Open starts afresh.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Must match the size of `channels`, which is indexed by mixer channel.
    Mix_AllocateChannels(kChannels);
    const char* driver = SDL_GetCurrentAudioDriver();
    S().driver = driver ? driver : "";
    return true;
}

// Resets playback state but keeps the device open. Halting before resuming means no paused sound
// is heard again.
const bool registered = StaticState::Register([] {
    AudioState& s = S();
    if (s.open) {
        Mix_HaltChannel(-1);
        Mix_Resume(-1);
    }
    s.listener = 1.0f;
    s.paused = false;
    s.pausedSince = 0;
    s.pausedTotal = 0;
    s.channels.assign(kChannels, Channel{});
});
} // namespace

bool AudioSystem::Open() {
    AudioState& s = S();
    // A failure is remembered too; only Shutdown allows another try.
    if (s.tried) return s.open;
    s.tried = true;
    std::string problem;
    // Override priority makes the hint win over the SDL_AUDIODRIVER environment variable.
    if (WantsDummy()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    s.open = TryOpen(&problem);
    if (!s.open && !WantsDummy()) {
        Debug::LogWarning("Audio: cannot open the sound device (" + problem + "); playing silently");
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        s.open = TryOpen(&problem);
    }
    if (!s.open) Debug::LogWarning("Audio: no audio output (" + problem + "); sounds are tracked silently");
    // The state was constructed before this registration, so at exit Shutdown runs before it is
    // destroyed.
    if (s.open) std::atexit(Shutdown);
    return s.open;
}

bool AudioSystem::deviceOpen() {
    return S().open;
}

const std::string& AudioSystem::driverName() {
    return S().driver;
}

void AudioSystem::Shutdown() {
    AudioState& s = S();
    if (s.open) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    s.open = false;
    s.tried = false;
    s.driver.clear();
    s.channels.assign(kChannels, Channel{});
}

void AudioSystem::SetListenerVolume(float volume) {
    AudioState& s = S();
    s.listener = Clamp01(volume);
    if (!s.open) return;
    for (int ch = 0; ch < kChannels; ++ch)
        if (s.channels[ch].token) Mix_Volume(ch, MixerVolume(s.channels[ch].volume));
}

float AudioSystem::listenerVolume() {
    return S().listener;
}

void AudioSystem::SetPaused(bool paused) {
    AudioState& s = S();
    // A repeated pause must not move pausedSince, or the time already paused would count as
    // played.
    if (paused == s.paused) return;
    const double now = Clock::Current().Now();
    if (paused)
        s.pausedSince = now;
    else
        s.pausedTotal += now - s.pausedSince;
    s.paused = paused;
    if (!s.open) return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

bool AudioSystem::paused() {
    return S().paused;
}

double AudioSystem::Now() {
    const AudioState& s = S();
    return (s.paused ? s.pausedSince : Clock::Current().Now()) - s.pausedTotal;
}

AudioSystem::Voice AudioSystem::Start(const AudioClip& clip, bool loop, float volume) {
    AudioState& s = S();
    Mix_Chunk* chunk = clip.chunk();
    // An empty voice is a normal result, also when all channels are busy: the source still tracks
    // its clip by the clock.
    if (!s.open || !chunk) return {};
    for (int ch = 0; ch < kChannels; ++ch) {
        // Mix_Playing counts paused channels as well, so a paused sound keeps its place.
        if (Mix_Playing(ch)) continue;
        // Silent until paused, so a sound started during a pause is not heard for a moment.
        Mix_Volume(ch, s.paused ? 0 : MixerVolume(volume));
        if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) return {};
        if (s.paused) {
            Mix_Pause(ch);
            Mix_Volume(ch, MixerVolume(volume));
        }
        // The fresh token cuts off any voice that still names this channel from an earlier sound.
        s.channels[ch] = {s.nextToken++, volume};
        return {ch, s.channels[ch].token};
    }
    return {};
}

void AudioSystem::SetVolume(const Voice& voice, float volume) {
    if (!Owns(voice)) return;
    S().channels[voice.channel].volume = volume;
    Mix_Volume(voice.channel, MixerVolume(volume));
}

void AudioSystem::Halt(const Voice& voice) {
    if (!Owns(voice)) return;
    Mix_HaltChannel(voice.channel);
    S().channels[voice.channel] = {};
}

int AudioSystem::busyChannels() {
    return S().open ? Mix_Playing(-1) : 0;
}
