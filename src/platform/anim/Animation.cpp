/*
 * Plays clips by name and poses a skeleton from them. UpdateAll advances the live components once
 * per call; Advance moves the clock, fires the events passed over, ends a fade or a finished clip,
 * and applies the pose last, so the pose reflects those changes. Clips are referred to by index
 * into clips_, which only grows. Play, StartFade and Stop raise generation_, which tells a running
 * event loop that playback has changed.
 */
#include "platform/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/HumanoidSkeleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/LiveList.h"
#include "platform/core/Time.h"

namespace {
// Turns seconds into a normalized time. At 2.5 s, a 2 s clip is at 1.25 lengths: a loop wraps to
// 0.25, a one-shot stays at 1. The length must be above 0.
float PhaseAt(const AnimationClip& clip, float seconds) {
    const float t = seconds / clip.length;
    return clip.loop ? t - std::floor(t) : std::min(t, 1.0f);
}
} // namespace

Animation::Animation() = default;

Animation::~Animation() {
    LiveList<Animation>::Get().Remove(this);
}

void Animation::Awake() {
    skeleton_ = GetComponentInChildren<HumanoidSkeleton>(true);
    pendingEvents_.reserve(8);
}

void Animation::Start() {
    // The current_ check keeps a clip that was started before this call from being replaced by the
    // default.
    if (playAutomatically && !defaultClip.empty() && current_ < 0) Play(defaultClip);
}

void Animation::OnEnable() {
    LiveList<Animation>::Get().Add(this);
}

void Animation::OnDisable() {
    LiveList<Animation>::Get().Remove(this);
}

void Animation::UpdateAll() {
    const float dt = Time::deltaTime();
    LiveList<Animation>::Get().ForEach([dt](Animation& a) {
        // Event handlers run inside this walk and can switch components off, so the state is
        // checked just before advancing.
        if (a.isActiveAndEnabled()) a.Advance(dt);
    });
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
    if (!clip) return;
    const int existing = Find(name);
    if (existing >= 0) {
        // Replaced in place, so the indices in current_, fadingOut_ and the queue keep naming the
        // same entry.
        clips_[static_cast<size_t>(existing)].clip = std::move(clip);
        return;
    }
    clips_.push_back({std::move(name), std::move(clip)});
}

int Animation::Find(std::string_view name) const {
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == name) return static_cast<int>(i);
    return -1;
}

const AnimationClip* Animation::GetClip(std::string_view name) const {
    const int i = Find(name);
    return i < 0 ? nullptr : clips_[static_cast<size_t>(i)].clip.get();
}

bool Animation::Play(std::string_view name) {
    const int i = Find(name);
    if (i < 0) return false;
    // A cut without a blend, which also restarts a clip already playing. An unknown name has
    // returned by now with the playback untouched.
    ++generation_;
    queue_.clear();
    current_ = i;
    time_ = 0;
    fadingOut_ = -1;
    playing_ = true;
    return true;
}

void Animation::CrossFade(std::string_view name, float fadeLength) {
    const int i = Find(name);
    if (i < 0) return;
    queue_.clear();
    // Fading to the clip that plays already keeps it going.
    if (i == current_ && playing_) return;
    StartFade(i, fadeLength);
}

void Animation::CrossFadeQueued(std::string_view name, float fadeLength) {
    const int i = Find(name);
    if (i < 0) return;
    if (!playing_) {
        StartFade(i, fadeLength);
        return;
    }
    queue_.push_back({i, fadeLength});
}

void Animation::StartFade(int clip, float fadeLength) {
    ++generation_;
    // current_ outlives the end of a clip and Stop, so a fade can also start from a held pose. A
    // clip still fading out from an earlier fade is dropped at this point.
    if (current_ >= 0 && fadeLength > 0) {
        fadingOut_ = current_;
        fadingOutTime_ = time_;
        fadeElapsed_ = 0;
        fadeLength_ = fadeLength;
    } else {
        fadingOut_ = -1;
    }
    current_ = clip;
    time_ = 0;
    playing_ = true;
}

void Animation::StartNext() {
    // Copied, because the erase would invalidate a reference to the front.
    const Queued next = queue_.front();
    queue_.erase(queue_.begin());
    StartFade(next.clip, next.fade);
}

// Keeps current_ and time_, so Advance goes on applying the pose reached.
void Animation::Stop() {
    ++generation_;
    queue_.clear();
    playing_ = false;
    fadingOut_ = -1;
}

bool Animation::isPlaying() const {
    return playing_;
}

bool Animation::IsPlaying(std::string_view name) const {
    return playing_ && current_ >= 0 && clips_[static_cast<size_t>(current_)].name == name;
}

std::string_view Animation::currentClip() const {
    return playing_ && current_ >= 0 ? std::string_view(clips_[static_cast<size_t>(current_)].name) : "";
}

float Animation::currentTime() const {
    return time_;
}

void Animation::Advance(float dt) {
    if (current_ < 0) return;
    if (playing_) {
        const AnimationClip& clip = *clips_[static_cast<size_t>(current_)].clip;
        const float before = time_;
        // Not wrapped for loops: FireEvents needs the running total to tell one pass from the
        // next.
        time_ += dt;
        FireEvents(clip, before, time_);
        if (fadingOut_ >= 0) {
            fadingOutTime_ += dt;
            fadeElapsed_ += dt;
            // Ending the fade before ApplyPose keeps the blend weight there below 1.
            if (fadeElapsed_ >= fadeLength_) fadingOut_ = -1;
        }
        // A looping clip does not come through here, so clips queued behind it keep waiting.
        if (!clip.loop && time_ >= clip.length) {
            if (!queue_.empty())
                StartNext();
            else
                playing_ = false;
        }
    }
    ApplyPose();
}

void Animation::FireEvents(const AnimationClip& clip, float fromSeconds, float toSeconds) {
    if (clip.events.empty()) return;
    const float from = fromSeconds / clip.length, to = toSeconds / clip.length;
    // A one-shot has just pass 0, so overshooting its end does not fire early events again.
    const int lastLoop = clip.loop ? static_cast<int>(std::floor(to)) : 0;
    pendingEvents_.clear();
    // Tries each event in each pass touched. A 2 s loop going from 1.8 s to 2.6 s covers 0.9 to
    // 1.3, so an event at 0.2 fires as 1.2 in pass 1. The start is included and the end is not, so
    // a time on the border of two frames is not sent twice.
    for (int k = static_cast<int>(std::floor(from)); k <= lastLoop; ++k)
        for (const AnimationEvent& e : clip.events)
            if (const float at = static_cast<float>(k) + e.time; from <= at && at < to)
                pendingEvents_.push_back(&e);
    // The clip stays alive while it is ours; a handler that changes the clip stops the rest.
    const auto keep = clips_[static_cast<size_t>(current_)].clip;
    // A counter rather than the clip index, since a handler that replays the same clip leaves the
    // index unchanged.
    const unsigned generation = generation_;
    for (const AnimationEvent* e : pendingEvents_) {
        if (generation != generation_ || !isActiveAndEnabled()) break;
        gameObject()->SendEvent(e->functionName, e->intParameter);
    }
    pendingEvents_.clear();
}

void Animation::ApplyPose() {
    if (!skeleton_ || current_ < 0) return;
    const AnimationClip& clip = *clips_[static_cast<size_t>(current_)].clip;
    // SamplePose writes just the bones its clip has keys for, so leftovers from the last frame
    // must go first.
    pose_.Clear();
    if (fadingOut_ >= 0) {
        const AnimationClip& out = *clips_[static_cast<size_t>(fadingOut_)].clip;
        out.SamplePose(PhaseAt(out, fadingOutTime_), pose_);
        scratch_.Clear();
        clip.SamplePose(PhaseAt(clip, time_), scratch_);
        // The weight is the share of the fade done: 0.1 s into a 0.4 s fade gives 0.25. StartFade
        // sets fadingOut_ only for a length above 0, so the division holds.
        pose_.BlendToward(scratch_, fadeElapsed_ / fadeLength_);
    } else {
        clip.SamplePose(PhaseAt(clip, time_), pose_);
    }
    skeleton_->ApplyPose(pose_);
}

void Animation::Inspect(Inspector& inspector) {
    inspector.Field("clip", currentClip());
    inspector.Field("time", time_);
    inspector.Field("isPlaying", playing_);
}
