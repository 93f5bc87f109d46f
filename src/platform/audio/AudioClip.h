#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

// An immutable sound: synthesised mono samples or a WAV/OGG file, decoded once into the mixer's
// format. Without an audio device it keeps only its length, which is all that sources need then.
class AudioClip {
public:
    // Mono 16-bit samples at `frequency` Hz.
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, std::vector<std::int16_t> samples,
                                                        int frequency);
    // nullptr and "<path>: <problem>" in *error when the file cannot be read or decoded.
    static std::shared_ptr<const AudioClip> Load(const std::string& path, std::string* error);

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    ~AudioClip();

    const std::string& name() const { return name_; }
    // Seconds.
    float length() const { return length_; }
    // The synthesised samples (empty for files).
    const std::vector<std::int16_t>& samples() const { return samples_; }
    int frequency() const { return frequency_; }
    // The decoded sound, or nullptr without a device.
    Mix_Chunk* chunk() const { return chunk_; }

private:
    AudioClip() = default;
    std::string name_;
    float length_ = 0;
    std::vector<std::int16_t> samples_;
    int frequency_ = 0;
    Mix_Chunk* chunk_ = nullptr;
};
