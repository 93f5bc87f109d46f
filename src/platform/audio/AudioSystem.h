#pragma once
#include <cstdint>
#include <string>

class AudioClip;

// The audio device and its mixer channels. Opened once, on first need; headless runs and CI use
// SDL's dummy driver so the same code runs. Without any device, sources keep working logically:
// what is playing is tracked by the clock either way.
class AudioSystem {
public:
    // True when a device (real or dummy) is open. A failure is logged once.
    static bool Open();
    static bool deviceOpen();
    // The SDL driver in use ("dummy" headless), or "" without a device.
    static const std::string& driverName();
    static void Shutdown();

    // Scales every source (the listener's volume), clamped to 0..1.
    static void SetListenerVolume(float volume);
    static float listenerVolume();
    // Pauses all sound, for instance while the window has lost focus; playback resumes where it was.
    static void SetPaused(bool paused);
    static bool paused();
    // Seconds of real time that stand still while paused: the clock sources track clips by.
    static double Now();

    // Source side. A voice names one mixer channel for as long as it plays that one clip.
    struct Voice {
        int channel = -1;
        std::uint64_t token = 0;
    };
    static Voice Start(const AudioClip& clip, bool loop, float volume);
    static void SetVolume(const Voice& voice, float volume);
    static void Halt(const Voice& voice);
    // Mixer channels that are playing (or paused), for the overlay and tests.
    static int busyChannels();
};
