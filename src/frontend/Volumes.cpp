/*
 * Sets, reads and mutes the two menu audio sources, found by object name on each call. A source
 * absent from the scene is skipped, and its volume reads as 0.
 */
#include "frontend/Volumes.h"

#include "missions/ProgressKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
AudioSource* SourceOn(const char* name) {
    GameObject* go = GameObject::Find(name);
    return go ? go->GetComponent<AudioSource>() : nullptr;
}
} // namespace

void Volumes::Set(const char* source, float volume) {
    if (AudioSource* s = SourceOn(source)) s->SetVolume(volume);
}

float Volumes::Get(const char* source) {
    AudioSource* s = SourceOn(source);
    return s ? s->volume() : 0.0f;
}

void Volumes::SetMuted(bool muted) {
    for (const char* name : {kMusic, kEffects})
        if (AudioSource* s = SourceOn(name)) s->SetMute(muted);
}

// Brings the sources to the stored volumes and mute flag without needing a menu or its sliders.
void Volumes::ApplyStored() {
    Set(kMusic, PlayerPrefs::GetFloat(ProgressKeys::sounvalue));
    Set(kEffects, PlayerPrefs::GetFloat(ProgressKeys::musicvalue));
    SetMuted(PlayerPrefs::GetInt(kSoundOffKey) == 1);
}
