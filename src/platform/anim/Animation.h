#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/HumanPose.h"
#include "platform/core/Behaviour.h"

class HumanoidSkeleton;

// Plays named clips directly, without a state machine: play, cross-fade over a time, and a
// cross-fade queued to start once the current clip completes.
class Animation : public Behaviour {
public:
    Animation();
    ~Animation() override;

    void AddClip(std::shared_ptr<const AnimationClip> clip, std::string name);
    const AnimationClip* GetClip(std::string_view name) const;
    int clipCount() const { return static_cast<int>(clips_.size()); }

    // Clip played when the component first runs, if playAutomatically.
    std::string defaultClip;
    bool playAutomatically = true;

    // False for an unknown name.
    bool Play(std::string_view name);
    void CrossFade(std::string_view name, float fadeLength = 0.3f);
    // Starts the cross-fade once the clip playing now (or the last one queued) completes.
    void CrossFadeQueued(std::string_view name, float fadeLength = 0.3f);
    void Stop();
    // A looping clip plays until changed; a one-shot stops playing when it completes and then
    // holds its last pose.
    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;
    // The clip playing now, or "" when none.
    std::string_view currentClip() const;
    // Seconds into the current clip.
    float currentTime() const;

    void Advance(float dt);
    static void UpdateAll();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Inspect(Inspector& inspector) override;

private:
    template <class> friend class LiveList;
    struct Entry {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
    };
    struct Queued {
        int clip;
        float fade;
    };
    int Find(std::string_view name) const;
    void StartFade(int clip, float fadeLength);
    void StartNext();
    void FireEvents(const AnimationClip& clip, float fromSeconds, float toSeconds);
    void ApplyPose();

    std::vector<Entry> clips_;
    std::vector<Queued> queue_;
    int current_ = -1;
    float time_ = 0;
    int fadingOut_ = -1;
    float fadingOutTime_ = 0;
    float fadeElapsed_ = 0;
    float fadeLength_ = 0;
    bool playing_ = false;
    unsigned generation_ = 0;
    std::vector<const AnimationEvent*> pendingEvents_;
    HumanoidSkeleton* skeleton_ = nullptr;
    HumanPose pose_;
    HumanPose scratch_;
    int liveSlot_ = -1;
};
