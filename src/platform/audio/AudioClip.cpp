/*
 * Turns samples or a file into a sound the mixer can play, and works out its length. FromSamples
 * wraps the samples in a WAV image in memory, Load opens the file, and both hand the data to
 * Mix_LoadWAV_RW once AudioSystem::Open succeeds. Without a device no chunk is made, but the
 * length is still worked out.
 */
#include "platform/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <filesystem>

#include "platform/audio/AudioSystem.h"

namespace {
// Least significant byte first, as RIFF requires: 44100 (0xAC44) in two bytes becomes 0x44, 0xAC.
void PutLE(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A RIFF image of mono 16-bit PCM, so synthesised sound takes the same decoding path as files.
std::vector<std::uint8_t> WavImage(const std::vector<std::int16_t>& samples, int frequency) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    // The size of what follows this field: 36 more header bytes plus the data. For 100 samples
    // that is 236, in an image of 244 bytes.
    PutLE(out, 36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    PutLE(out, 16, 4);
    PutLE(out, 1, 2); // PCM
    PutLE(out, 1, 2); // mono
    PutLE(out, static_cast<std::uint32_t>(frequency), 4);
    PutLE(out, static_cast<std::uint32_t>(frequency * 2), 4);
    PutLE(out, 2, 2);
    PutLE(out, 16, 2);
    tag("data");
    PutLE(out, dataBytes, 4);
    for (std::int16_t s : samples)
        PutLE(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

// The chunk is already in the mixer's output format, so its bytes are measured against the
// device's spec and not the source file's. At 44100 Hz in 16-bit stereo, 176400 bytes are one
// second.
float ChunkSeconds(const Mix_Chunk* chunk) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (!chunk || !Mix_QuerySpec(&frequency, &format, &channels) || frequency <= 0) return 0;
    const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    return frameBytes > 0 ? static_cast<float>(chunk->alen) / static_cast<float>(frameBytes * frequency) : 0;
}

// Without a mixer only WAV files can be measured.
bool WavSeconds(const std::string& path, float* seconds, std::string* problem) {
    SDL_AudioSpec wav;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(path.c_str(), &wav, &buffer, &bytes)) {
        *problem = SDL_GetError();
        return false;
    }
    // Only the byte count is needed from here on.
    SDL_FreeWAV(buffer);
    const int frameBytes = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
    *seconds = frameBytes > 0 && wav.freq > 0 ? static_cast<float>(bytes) / (frameBytes * wav.freq) : 0;
    return true;
}
} // namespace

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, std::vector<std::int16_t> samples,
                                                        int frequency) {
    // make_shared cannot reach the private constructor.
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->frequency_ = frequency;
    clip->length_ = frequency > 0 ? static_cast<float>(samples.size()) / static_cast<float>(frequency) : 0;
    if (AudioSystem::Open() && !samples.empty()) {
        const std::vector<std::uint8_t> wav = WavImage(samples, frequency);
        // The last argument makes the mixer close the memory stream. The chunk holds its own
        // converted data, so `wav` may go at the end of the block.
        clip->chunk_ = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    }
    // Moved last, since the length and the WAV image are made from it.
    clip->samples_ = std::move(samples);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& path, std::string* error) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::filesystem::path(path).stem().string();
    std::string problem;
    if (AudioSystem::Open()) {
        // The file is closed here rather than by the decoder, which misses it on some failures.
        if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb")) {
            clip->chunk_ = Mix_LoadWAV_RW(file, 0);
            if (!clip->chunk_) problem = Mix_GetError();
            SDL_RWclose(file);
        } else {
            problem = SDL_GetError();
        }
        clip->length_ = ChunkSeconds(clip->chunk_);
    } else {
        WavSeconds(path, &clip->length_, &problem);
    }
    if (!problem.empty()) {
        if (error) *error = path + ": cannot load the sound (" + problem + ")";
        return nullptr;
    }
    return clip;
}

AudioClip::~AudioClip() {
    if (chunk_) Mix_FreeChunk(chunk_);
}
