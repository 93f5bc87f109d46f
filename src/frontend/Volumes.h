#pragma once

// The two volume channels of the front end, found by object name each time: "BGSound" plays the
// music, "ButtonSound" the button clicks. A scene without the object ignores the call.
class Volumes {
public:
    static constexpr const char* kMusic = "BGSound";
    static constexpr const char* kEffects = "ButtonSound";
    // int: 1 while the player has switched the sound off.
    static constexpr const char* kSoundOffKey = "SoundOff";

    static void Set(const char* source, float volume);
    // 0 when the scene has no such source.
    static float Get(const char* source);
    // Mutes or unmutes both sources, keeping their volumes.
    static void SetMuted(bool muted);
    // Applies the stored "sounvalue" and "musicvalue", and the sound switch.
    static void ApplyStored();
};
