/*
 * Plays one main clip and a list of overlapping one-shots, each kept as a record of its clip,
 * start time and mixer voice. Both kinds start through StartSounding, and volume or mute changes
 * are pushed to their voices. Whether something is playing is worked out from these records and
 * the audio clock, without asking the mixer.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/Inspector.h"

// A 2 second clip started at 10.0 is active at 11.9 and over at 12.0; a looping one stays active
// until it is stopped or replaced.
bool AudioSource::Sounding::active(double now) const {
    if (!clip || clip->length() <= 0) return false;
    return loop || now < start + clip->length();
}

void AudioSource::SetVolume(float volume) {
    // std::clamp lets NaN through, so NaN is turned into silence first.
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    ApplyVolume();
}

void AudioSource::ApplyVolume() {
    AudioSystem::SetVolume(main_.voice, MixVolume(main_.scale));
    for (const Sounding& s : shots_)
        AudioSystem::SetVolume(s.voice, MixVolume(s.scale));
}

bool AudioSource::StartSounding(Sounding& s, std::shared_ptr<const AudioClip> what, bool looping,
                                float scale) {
    // A refused start leaves `s` untouched, so whatever it held keeps sounding.
    if (!what) return false;
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source");
        return false;
    }
    AudioSystem::Open();
    // Frees the old channel before Start looks for one; a new one-shot has no voice yet, so
    // nothing is halted.
    AudioSystem::Halt(s.voice);
    s.voice = AudioSystem::Start(*what, looping, MixVolume(scale));
    s.clip = std::move(what);
    s.start = AudioSystem::Now();
    s.loop = looping;
    s.scale = scale;
    return true;
}

void AudioSource::Play() {
    StartSounding(main_, clip, loop, 1.0f);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> shot, float volumeScale) {
    const double now = AudioSystem::Now();
    // Ended ones leave; halting keeps the mixer in step when the clock runs faster than real time.
    std::erase_if(shots_, [now](const Sounding& s) {
        if (s.active(now)) return false;
        AudioSystem::Halt(s.voice);
        return true;
    });
    Sounding s;
    if (StartSounding(s, std::move(shot), false, std::max(volumeScale, 0.0f))) shots_.push_back(std::move(s));
}

void AudioSource::Stop() {
    AudioSystem::Halt(main_.voice);
    main_ = {};
    for (const Sounding& s : shots_)
        AudioSystem::Halt(s.voice);
    shots_.clear();
}

bool AudioSource::isPlaying() const {
    const double now = AudioSystem::Now();
    return main_.active(now) ||
           std::any_of(shots_.begin(), shots_.end(), [now](const Sounding& s) { return s.active(now); });
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

AudioSource::~AudioSource() {
    // Stop leaves no records behind, so running it again after OnDisable or OnDestroy changes
    // nothing.
    Stop();
}

void AudioSource::Inspect(Inspector& out) {
    out.Field("clip", clip ? std::string_view(clip->name()) : std::string_view());
    out.Field("volume", volume_);
    out.Field("loop", loop);
    out.Field("mute", mute_);
    out.Field("isPlaying", isPlaying());
    // -1 while it sounds without a mixer channel (none free, or no sound device).
    out.Field("channel", channel());
}
