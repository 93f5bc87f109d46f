#pragma once
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Behaviour.h"

// Plays a clip, once or looping, at a volume in 0..1. Whether it is playing follows the clip's
// length by the audio clock, so it reads the same with a real device, the dummy one or none.
class AudioSource : public Behaviour {
public:
    std::shared_ptr<const AudioClip> clip;
    // Read when playback starts.
    bool loop = false;
    // Plays `clip` whenever the source becomes live (scene start, activation).
    bool playOnAwake = true;

    float volume() const { return volume_; }
    void SetVolume(float volume);
    bool mute() const { return mute_; }
    void SetMute(bool mute);

    // Starts `clip` from the beginning; a disabled source does not play.
    void Play();
    // Ends the clip and every one-shot.
    void Stop();
    // True while the clip or a one-shot is sounding.
    bool isPlaying() const;
    // Plays another clip over whatever is playing, scaled by `volumeScale`.
    void PlayOneShot(std::shared_ptr<const AudioClip> shot, float volumeScale = 1.0f);
    // The mixer channel of the clip, or -1 when it is not on one.
    int channel() const { return main_.voice.channel; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Inspect(Inspector& out) override;
    ~AudioSource() override;

private:
    struct Sounding {
        std::shared_ptr<const AudioClip> clip;
        double start = 0;
        bool loop = false;
        float scale = 1;
        AudioSystem::Voice voice;
        bool active(double now) const;
    };
    bool StartSounding(Sounding& s, std::shared_ptr<const AudioClip> what, bool looping, float scale);
    float MixVolume(float scale) const { return mute_ ? 0.0f : volume_ * scale; }
    void ApplyVolume();

    float volume_ = 1.0f;
    bool mute_ = false;
    Sounding main_;
    std::vector<Sounding> shots_;
};
