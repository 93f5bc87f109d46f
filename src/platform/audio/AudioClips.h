#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

// The game's sounds, synthesised procedurally the first time each is asked for: "shot", "hit",
// "web", "horn", "engine" (loops), "footstep", "death", "death2", "button" and "menu_music" (loops).
class AudioClips {
public:
    // nullptr, with a log line, for a name not in the list.
    static std::shared_ptr<const AudioClip> Synth(const std::string& name);
    static const std::vector<std::string>& SynthNames();
    static constexpr int kRate = 22050;
};
