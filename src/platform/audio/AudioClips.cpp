/*
 * Synthesises named sounds in code and hands them out as clips. Synth looks a name up in the cache
 * and otherwise runs its recipe: the recipe mixes layers into a float buffer, ToPcm scales that to
 * the recipe's peak, and AudioClip::FromSamples makes the clip that is then cached. The layer
 * helpers add to the buffer, so several can share one sound, and their gains matter only relative
 * to each other. The recipes and the cache are function statics, built at first use.
 */
#include "platform/audio/AudioClips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <numbers>

#include "platform/core/Debug.h"
#include "platform/core/StaticState.h"

namespace {
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// The float twin for the arithmetic here; inside AudioClips' own members the plain name kRate
// finds the class constant instead.
constexpr float kRate = static_cast<float>(AudioClips::kRate);

using Wave = std::vector<float>;

Wave Silence(float seconds) {
    return Wave(static_cast<size_t>(seconds * kRate), 0.0f);
}

float At(size_t i) {
    return static_cast<float>(i) / kRate;
}

// Its own generator, so synthesising sounds never moves the game's seeded random sequence.
struct Noise {
    // Must not start at 0: the shifts and xors would keep it there and Next would return -1 for
    // ever.
    std::uint32_t state;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// Smooths toward the input; `cutoff` in Hz.
struct LowPass {
    float y = 0;
    float Next(float x, float cutoff) {
        // The share of the gap closed per sample. It lies between 0 and 1, so y does not overshoot
        // its input.
        const float a = 1.0f - std::exp(-kTwoPi * cutoff / kRate);
        y += a * (x - y);
        return y;
    }
};

// A straight rise over `attack` seconds, then a fall to about 37% in every `tau` seconds. An
// attack of 0 skips the first branch, so it is not divided by.
float Decay(float t, float attack, float tau) {
    return t < attack ? t / attack : std::exp(-(t - attack) / tau);
}

// A sine whose pitch glides exponentially from f0 to f1 over `seconds`.
void AddGlide(Wave& w, float f0, float f1, float seconds, float gain, float attack, float tau) {
    float phase = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        const float t = At(i);
        // The halfway pitch is the geometric mean: from 170 to 45 Hz it is about 87 Hz.
        const float f = f0 * std::pow(f1 / f0, std::min(t / seconds, 1.0f));
        // The phase is summed sample by sample because the pitch moves; multiplying a changing f
        // by the whole of t would give a different glide.
        phase += kTwoPi * f / kRate;
        w[i] += gain * std::sin(phase) * Decay(t, attack, tau);
    }
}

void AddNoise(Wave& w, std::uint32_t seed, float gain, float attack, float tau, float cutoffStart,
              float cutoffEnd) {
    Noise n{seed};
    LowPass lp;
    const float seconds = At(w.size());
    for (size_t i = 0; i < w.size(); ++i) {
        const float t = At(i);
        const float cutoff = cutoffStart + (cutoffEnd - cutoffStart) * t / seconds;
        w[i] += gain * lp.Next(n.Next(), cutoff) * Decay(t, attack, tau);
    }
}

// A few milliseconds of fade at both ends, so no sound starts or stops with a click.
void SoftEdges(Wave& w, float seconds = 0.004f) {
    // At most half the sound each, so the two fades cannot overlap in a very short one.
    const size_t n = std::min(w.size() / 2, static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        w[i] *= g;
        w[w.size() - 1 - i] *= g;
    }
}

std::vector<std::int16_t> ToPcm(const Wave& w, float peak) {
    float top = 0;
    for (float v : w)
        top = std::max(top, std::fabs(v));
    // Brings the loudest sample to `peak`: with 0.9 it ends at 0.9 * 32000 = 28800, inside the
    // 16-bit range. A silent buffer gets gain 0 instead of a division by zero.
    const float gain = top > 0 ? peak / top : 0;
    std::vector<std::int16_t> pcm(w.size());
    for (size_t i = 0; i < w.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(w[i] * gain, -1.0f, 1.0f) * 32000.0f));
    return pcm;
}

float Midi(int note) {
    // Note 69 is 440 Hz and 12 notes double it, so 60 gives about 261.6 Hz.
    return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

// One note: a mix of harmonics under a pluck envelope that reaches zero at its end.
void AddNote(Wave& w, float start, float length, float freq, float gain, const std::vector<float>& harmonics,
             float tau) {
    const size_t first = static_cast<size_t>(start * kRate);
    const size_t count = static_cast<size_t>(length * kRate);
    // The fade takes the last 20 ms, or a quarter of a note shorter than 80 ms.
    const float release = std::min(0.02f, length / 4);
    for (size_t k = 0; k < count && first + k < w.size(); ++k) {
        const float t = At(k);
        float v = 0;
        // Entry h is the strength of harmonic h + 1, so {1, 0, 0.11} is the fundamental and the
        // third.
        for (size_t h = 0; h < harmonics.size(); ++h)
            v += harmonics[h] * std::sin(kTwoPi * freq * static_cast<float>(h + 1) * t);
        const float tail = std::min(1.0f, (length - t) / release);
        w[first + k] += gain * v * Decay(t, 0.006f, tau) * tail;
    }
}

// Loop-friendly drone: every partial completes whole cycles over the clip.
Wave Engine() {
    Wave w = Silence(1.0f);
    for (size_t i = 0; i < w.size(); ++i) {
        const float t = At(i);
        float v = 0;
        for (int k = 1; k <= 8; ++k)
            v += std::sin(kTwoPi * 50.0f * static_cast<float>(k) * t) / static_cast<float>(k);
        // Swings between 0.5 and 1. The clip length must stay a multiple of 1/25 s for the loop to
        // close, and SoftEdges is left out because its fades would be heard as a dip at each
        // repeat.
        const float firing = 0.75f + 0.25f * std::sin(kTwoPi * 25.0f * t);
        w[i] = v * firing;
    }
    return w;
}

Wave Shot() {
    Wave w = Silence(0.35f);
    AddNoise(w, 0x1234567u, 1.0f, 0.001f, 0.045f, 6000.0f, 800.0f);
    AddGlide(w, 170.0f, 45.0f, 0.25f, 0.8f, 0.002f, 0.08f);
    SoftEdges(w);
    return w;
}

Wave Hit() {
    Wave w = Silence(0.18f);
    AddGlide(w, 140.0f, 60.0f, 0.15f, 1.0f, 0.002f, 0.05f);
    AddNoise(w, 0x2468acu, 0.6f, 0.001f, 0.015f, 2500.0f, 600.0f);
    SoftEdges(w);
    return w;
}

Wave Web() {
    Wave w = Silence(0.32f);
    AddGlide(w, 2400.0f, 500.0f, 0.3f, 0.35f, 0.004f, 0.09f);
    AddNoise(w, 0x5eb5eb5u, 0.8f, 0.003f, 0.11f, 5000.0f, 1500.0f);
    SoftEdges(w);
    return w;
}

Wave Horn() {
    Wave w = Silence(0.7f);
    const float length = At(w.size());
    LowPass lp;
    for (size_t i = 0; i < w.size(); ++i) {
        const float t = At(i);
        // tanh flattens the peaks of the sines, which adds odd harmonics and a harsher tone.
        const float tone =
            std::tanh(3.0f * std::sin(kTwoPi * 392.0f * t)) + std::tanh(3.0f * std::sin(kTwoPi * 494.0f * t));
        // Rises over 20 ms and falls over the last 80 ms, with full level in between.
        const float env = std::min({1.0f, t / 0.02f, (length - t) / 0.08f});
        w[i] = lp.Next(tone, 2500.0f) * env;
    }
    SoftEdges(w);
    return w;
}

Wave Footstep() {
    Wave w = Silence(0.12f);
    AddNoise(w, 0xf00fu, 1.0f, 0.002f, 0.025f, 1200.0f, 300.0f);
    AddGlide(w, 95.0f, 70.0f, 0.1f, 0.7f, 0.002f, 0.03f);
    SoftEdges(w);
    return w;
}

// A falling cry: a buzzy voice with vibrato, darkened as it fades.
Wave Cry(float seconds, float f0, float f1, float vibratoHz, float brightness) {
    Wave w = Silence(seconds);
    LowPass lp;
    float phase = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        const float t = At(i);
        const float glide = f0 * std::pow(f1 / f0, t / seconds);
        // The harmonics below are multiples of this one phase, so they follow the glide and the 4%
        // vibrato together.
        phase += kTwoPi * glide * (1.0f + 0.04f * std::sin(kTwoPi * vibratoHz * t)) / kRate;
        float v = 0;
        for (int k = 1; k <= 6; ++k)
            v += std::sin(phase * static_cast<float>(k)) / static_cast<float>(k);
        // t stays below `seconds`, so the base of the power is positive; a negative one would give
        // NaN.
        const float env = std::min(1.0f, t / 0.03f) * std::pow(1.0f - t / seconds, 1.5f);
        w[i] = lp.Next(v, brightness * (1.0f - 0.6f * t / seconds)) * env;
    }
    SoftEdges(w);
    return w;
}

Wave Button() {
    Wave w = Silence(0.09f);
    AddNote(w, 0.0f, 0.09f, 880.0f, 1.0f, {1.0f, 0.5f}, 0.025f);
    SoftEdges(w);
    return w;
}

// Four bars at 120 beats a minute over C, G, A minor and F: bass on the beats, an arpeggio in
// eighths and a soft pad. Every note ends inside the loop, so the seam is silent-smooth.
Wave MenuMusic() {
    const float beat = 0.5f;
    Wave w = Silence(16 * beat);
    const int chords[4][3] = {{60, 64, 67}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}};
    const int pattern[8] = {0, 1, 2, 1, 0, 1, 2, 1};
    for (int bar = 0; bar < 4; ++bar) {
        const float barStart = static_cast<float>(bar) * 4 * beat;
        const int* chord = chords[bar];
        // The chord's first note two octaves down: the first bar plays note 60 - 24 = 36.
        for (int b = 0; b < 4; ++b)
            AddNote(w, barStart + static_cast<float>(b) * beat, beat, Midi(chord[0] - 24), 0.5f, {1.0f, 0.3f},
                    0.25f);
        for (int e = 0; e < 8; ++e) {
            // The second half of the bar repeats the pattern an octave higher.
            const int octave = e >= 4 ? 12 : 0;
            AddNote(w, barStart + static_cast<float>(e) * beat / 2, beat / 2,
                    Midi(chord[pattern[e]] + 12 + octave), 0.22f, {1.0f, 0.0f, 0.11f, 0.0f, 0.04f}, 0.18f);
        }
        for (int n = 0; n < 3; ++n)
            AddNote(w, barStart, 4 * beat, Midi(chord[n]), 0.08f, {1.0f, 0.2f}, 3.0f);
    }
    return w;
}

struct Recipe {
    const char* name;
    std::function<Wave()> make;
    float peak;
};

const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> recipes = {
        {"shot", Shot, 0.9f},
        {"hit", Hit, 0.85f},
        {"web", Web, 0.7f},
        {"horn", Horn, 0.7f},
        {"engine", Engine, 0.5f},
        {"footstep", Footstep, 0.6f},
        {"death", [] { return Cry(0.9f, 260.0f, 110.0f, 6.0f, 1800.0f); }, 0.75f},
        {"death2", [] { return Cry(1.0f, 420.0f, 160.0f, 8.0f, 2600.0f); }, 0.75f},
        {"button", Button, 0.6f},
        {"menu_music", MenuMusic, 0.6f},
    };
    return recipes;
}

std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> cache;
    return cache;
}

// Clearing drops only the cache's references: a clip still held elsewhere lives on, and the next
// Synth of that name builds a new one.
const bool registered = StaticState::Register([] { Cache().clear(); });
} // namespace

std::shared_ptr<const AudioClip> AudioClips::Synth(const std::string& name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    for (const Recipe& r : Recipes())
        if (name == r.name) {
            auto clip = AudioClip::FromSamples(name, ToPcm(r.make(), r.peak), kRate);
            cache.emplace(name, clip);
            return clip;
        }
    // Unknown names are not cached, so every request for one warns again.
    Debug::LogWarning("AudioClips: no synthesised sound named \"" + name + "\"");
    return nullptr;
}

const std::vector<std::string>& AudioClips::SynthNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Recipe& r : Recipes())
            out.emplace_back(r.name);
        return out;
    }();
    return names;
}
