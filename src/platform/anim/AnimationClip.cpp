/*
 * Loads clips from JSON, bakes simple movements into keys and samples the result. FromJson checks
 * the document section by section and fills the clip through the same Add, Bake and Set methods
 * that code can call directly. Key and event times are normalized, 0 for the start and 1 for the
 * end, and length converts them to seconds. Sampling finds its keys by binary search, so the key
 * lists must be sorted by time: AddKey and AddEvent insert in order, while the readers of motion
 * and hips keys refuse a time that goes backwards.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/anim/AnimAssetError.h"
#include "platform/anim/AnimJson.h"
#include "platform/core/Mathf.h"

namespace {
// Indexed by the HumanBodyBones value in both directions, so the order must follow that enum.
constexpr std::array<const char*, kHumanBoneCount> kBoneNames = {
    "Hips",         "Spine",    "Chest",         "Neck",          "Head",      "LeftUpperArm",
    "LeftLowerArm", "LeftHand", "RightUpperArm", "RightLowerArm", "RightHand", "LeftUpperLeg",
    "LeftLowerLeg", "LeftFoot", "RightUpperLeg", "RightLowerLeg", "RightFoot"};

// Index of the first key later than t: 0 means before the first key, size means at or past the
// last, otherwise t lies between keys i-1 and i. With keys at 0, 0.5 and 1, a t of 0.25 gives 1
// and a t of 0.5 gives 2.
template <class K> size_t SegmentOf(const std::vector<K>& keys, float t) {
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const K& k) { return v < k.time; });
    return static_cast<size_t>(it - keys.begin());
}

// Two keys at the same time would divide by zero; the earlier one is used instead.
float Fraction(float t, float a, float b) {
    return b > a ? (t - a) / (b - a) : 0.0f;
}

// The integral over [t0, t1] of a piecewise-linear key curve; `value` reads a key's quantity.
template <class V, class F>
V Integrate(const std::vector<AnimationClip::MotionKey>& keys, float t0, float t1, F value) {
    V sum{};
    // Needs at least one key. A single key is a constant curve, so its value times the span is
    // exact.
    if (keys.size() == 1) return value(keys[0]) * (t1 - t0);
    // Outside the keys the curve holds its first or last value.
    auto at = [&](float t) {
        size_t i = SegmentOf(keys, t);
        if (i == 0) return value(keys.front());
        if (i >= keys.size()) return value(keys.back());
        float f = Fraction(t, keys[i - 1].time, keys[i].time);
        return value(keys[i - 1]) * (1 - f) + value(keys[i]) * f;
    };
    // Breakpoints: t0, every key inside, t1; the curve is linear between them.
    float a = t0;
    for (const auto& k : keys) {
        if (k.time <= t0) continue;
        if (k.time >= t1) break;
        // Area of one trapezoid, exact for a straight piece. With values 0, 2, 2 at times 0, 0.5,
        // 1 and the span 0.25 to 1, the piece up to 0.5 adds (1 + 2) * 0.125 = 0.375, and the
        // return line adds (2 + 2) * 0.25 = 1, giving 1.375.
        sum = sum + (at(a) + at(k.time)) * (0.5f * (k.time - a));
        a = k.time;
    }
    return sum + (at(a) + at(t1)) * (0.5f * (t1 - a));
}

void ReadMotion(const AnimJson& j, AnimationClip& clip) {
    j.OnlyKeys({"velocity", "turnRate", "curve"});
    // A curve takes precedence: a constant velocity or turnRate beside it is accepted but not
    // read.
    if (j.Has("curve")) {
        AnimJson curve = j.Field("curve");
        for (size_t i = 0; i < curve.ArraySize(); ++i) {
            AnimJson k = curve.Element(i);
            k.OnlyKeys({"time", "velocity", "turnRate"});
            float t = k.Number("time");
            if (t < 0 || t > 1) k.Field("time").Fail("expected a normalized time from 0 to 1");
            // Equal times pass, which lets a curve jump from one value to another.
            if (!clip.motion.empty() && t < clip.motion.back().time)
                k.Field("time").Fail("expected key times in increasing order");
            clip.motion.push_back(
                {t, k.Has("velocity") ? k.Vec3("velocity") : Vector3::zero(), k.Number("turnRate", 0)});
        }
        if (clip.motion.empty()) curve.Fail("expected at least one key");
        return;
    }
    clip.SetConstantRootMotion(j.Has("velocity") ? j.Vec3("velocity") : Vector3::zero(),
                               j.Number("turnRate", 0));
}

HumanBodyBones ReadBone(const AnimJson& j) {
    HumanBodyBones b = HumanBoneFromName(j.AsString());
    // LastBone doubles as the not-found result of HumanBoneFromName.
    if (b == HumanBodyBones::LastBone) {
        std::string list;
        for (const char* n : kBoneNames)
            list += (list.empty() ? "" : ", ") + std::string(n);
        j.Fail("unknown bone \"" + j.AsString() + "\" (expected one of " + list + ")");
    }
    return b;
}

void ReadGait(const AnimJson& j, AnimationClip& clip) {
    j.OnlyKeys({"legSwing", "kneeBend", "armSwing", "elbowBend", "bob", "lean", "samples"});
    AnimationClip::Gait g;
    // The struct's own value is the fallback, so a field left out keeps its default.
    g.legSwing = j.Number("legSwing", g.legSwing);
    g.kneeBend = j.Number("kneeBend", g.kneeBend);
    g.armSwing = j.Number("armSwing", g.armSwing);
    g.elbowBend = j.Number("elbowBend", g.elbowBend);
    g.bob = j.Number("bob", g.bob);
    g.lean = j.Number("lean", g.lean);
    const int samples = j.Int("samples", g.samples);
    // Bounds the baked size: each sample adds nine bone keys and one hips key, and one closing
    // sample follows.
    if (samples < 2 || samples > 256) j.Field("samples").Fail("expected a whole number from 2 to 256");
    g.samples = samples;
    clip.BakeGait(g);
}

void ReadSwings(const AnimJson& j, AnimationClip& clip) {
    for (size_t i = 0; i < j.ArraySize(); ++i) {
        AnimJson s = j.Element(i);
        s.OnlyKeys({"bone", "from", "to", "peak"});
        float peak = s.Number("peak", 0.5f);
        // Both ends are excluded so that the way out and the way back each take some time.
        if (peak <= 0 || peak >= 1) s.Field("peak").Fail("expected a normalized time between 0 and 1");
        clip.BakeSwing(ReadBone(s.Field("bone")), s.Has("from") ? s.Vec3("from") : Vector3::zero(),
                       s.Vec3("to"), peak);
    }
}

void ReadKeys(const AnimJson& j, AnimationClip& clip) {
    for (size_t i = 0; i < j.ArraySize(); ++i) {
        AnimJson track = j.Element(i);
        track.OnlyKeys({"bone", "frames"});
        HumanBodyBones bone = ReadBone(track.Field("bone"));
        AnimJson frames = track.Field("frames");
        if (frames.ArraySize() == 0) frames.Fail("expected at least one frame");
        for (size_t f = 0; f < frames.ArraySize(); ++f) {
            AnimJson frame = frames.Element(f);
            frame.OnlyKeys({"time", "rotation"});
            float t = frame.Number("time");
            if (t < 0 || t > 1) frame.Field("time").Fail("expected a normalized time from 0 to 1");
            // Frames may be listed in whatever order, since AddKey sorts them in. The file gives
            // rotations as Euler angles.
            clip.AddKey(bone, t, Quaternion::Euler(frame.Vec3("rotation")));
        }
    }
}

// The three sources add to the same tracks. A bone named by more than one gets all their keys
// interleaved by time; a later source does not replace an earlier one.
void ReadPose(const AnimJson& j, AnimationClip& clip) {
    j.OnlyKeys({"gait", "swing", "keys"});
    if (j.Has("gait")) ReadGait(j.Field("gait"), clip);
    if (j.Has("swing")) ReadSwings(j.Field("swing"), clip);
    if (j.Has("keys")) ReadKeys(j.Field("keys"), clip);
}

void ReadEvents(const AnimJson& j, AnimationClip& clip) {
    for (size_t i = 0; i < j.ArraySize(); ++i) {
        AnimJson e = j.Element(i);
        e.OnlyKeys({"time", "function", "int"});
        float t = e.Number("time");
        if (t < 0 || t > 1) e.Field("time").Fail("expected a normalized time from 0 to 1");
        std::string fn = e.String("function");
        if (fn.empty()) e.Field("function").Fail("expected a handler name");
        clip.AddEvent(t, std::move(fn), e.Int("int", 0));
    }
}
} // namespace

HumanBodyBones HumanBoneFromName(std::string_view name) {
    for (int i = 0; i < kHumanBoneCount; ++i)
        if (name == kBoneNames[static_cast<size_t>(i)]) return static_cast<HumanBodyBones>(i);
    return HumanBodyBones::LastBone;
}

const char* HumanBoneName(HumanBodyBones bone) {
    int i = static_cast<int>(bone);
    return i >= 0 && i < kHumanBoneCount ? kBoneNames[static_cast<size_t>(i)] : "";
}

std::shared_ptr<const AnimationClip> AnimationClip::Load(const std::string& path) {
    return Parse(AnimJson::ReadFile(path), path);
}

std::shared_ptr<const AnimationClip> AnimationClip::Parse(std::string_view jsonText,
                                                          const std::string& source) {
    // Must stay alive until FromJson returns, because the reader refers to it.
    nlohmann::json doc = AnimJson::ParseText(jsonText, source);
    return FromJson(AnimJson(doc, source, ""));
}

std::shared_ptr<const AnimationClip> AnimationClip::FromJson(const AnimJson& j) {
    j.OnlyKeys({"name", "length", "loop", "rootMotion", "events", "pose", "hips"});
    auto clip = std::make_shared<AnimationClip>();
    clip->name = j.String("name", "");
    clip->length = j.Number("length");
    // Playback divides seconds by the length, so zero and negative values are refused here.
    if (!(clip->length > 0)) j.Field("length").Fail("expected a length in seconds greater than 0");
    clip->loop = j.Bool("loop", true);
    if (j.Has("rootMotion")) ReadMotion(j.Field("rootMotion"), *clip);
    if (j.Has("pose")) ReadPose(j.Field("pose"), *clip);
    if (j.Has("events")) ReadEvents(j.Field("events"), *clip);
    if (j.Has("hips")) {
        AnimJson hips = j.Field("hips");
        for (size_t i = 0; i < hips.ArraySize(); ++i) {
            AnimJson k = hips.Element(i);
            k.OnlyKeys({"time", "offset"});
            float t = k.Number("time");
            if (!clip->hips.empty() && t < clip->hips.back().time)
                k.Field("time").Fail("expected key times in increasing order");
            clip->hips.push_back({t, k.Vec3("offset")});
        }
    }
    return clip;
}

// Adds the clip's pose at normalized time t to the output. Times outside a track's keys take its
// first or last rotation. The mask marks what was written and other bones are left as they were,
// so callers clear the pose first. Taking front and back relies on tracks having at least one key,
// which AddKey ensures by creating a track together with its first key.
void AnimationClip::SamplePose(float t, HumanPose& out) const {
    for (const BoneTrack& track : tracks) {
        const std::vector<Key>& keys = track.keys;
        size_t i = SegmentOf(keys, t);
        Quaternion q;
        if (i == 0)
            q = keys.front().rotation;
        else if (i >= keys.size())
            q = keys.back().rotation;
        else
            q = Quaternion::Lerp(keys[i - 1].rotation, keys[i].rotation,
                                 Fraction(t, keys[i - 1].time, keys[i].time));
        out.rotations[static_cast<size_t>(track.bone)] = q;
        out.mask |= HumanPose::Bit(track.bone);
    }
    // Without hips keys the offset already in the output stays.
    if (hips.empty()) return;
    size_t i = SegmentOf(hips, t);
    if (i == 0)
        out.hipsOffset = hips.front().offset;
    else if (i >= hips.size())
        out.hipsOffset = hips.back().offset;
    else
        out.hipsOffset = Vector3::LerpUnclamped(hips[i - 1].offset, hips[i].offset,
                                                Fraction(t, hips[i - 1].time, hips[i].time));
    out.mask |= HumanPose::Bit(HumanBodyBones::Hips);
}

// Movement and turn between two normalized times. An empty or backward span gives none, so a step
// that wraps from 0.9 to 0.1 has to be asked for in two parts.
void AnimationClip::SampleRootMotion(float t0, float t1, Vector3& displacement, float& turnDegrees) const {
    if (motion.empty() || t1 <= t0) {
        displacement = Vector3::zero();
        turnDegrees = 0;
        return;
    }
    // Velocity is per second but the integral runs over normalized time, hence the length factor.
    // A constant 2 from 0.25 to 0.75 of a 1.5 s clip gives 2 * 0.5 * 1.5 = 1.5.
    displacement = Integrate<Vector3>(motion, t0, t1, [](const MotionKey& k) { return k.velocity; }) * length;
    turnDegrees = Integrate<float>(motion, t0, t1, [](const MotionKey& k) { return k.turnRate; }) * length;
}

// The velocity at one instant, already per second, so the length plays no part.
Vector3 AnimationClip::RootVelocity(float t) const {
    if (motion.empty()) return Vector3::zero();
    size_t i = SegmentOf(motion, t);
    if (i == 0) return motion.front().velocity;
    if (i >= motion.size()) return motion.back().velocity;
    return Vector3::LerpUnclamped(motion[i - 1].velocity, motion[i].velocity,
                                  Fraction(t, motion[i - 1].time, motion[i].time));
}

void AnimationClip::SetConstantRootMotion(const Vector3& velocity, float turnRate) {
    // Replaces whatever curve was there. One key is enough, since lookups hold it over the whole
    // clip.
    motion.assign(1, MotionKey{0, velocity, turnRate});
}

void AnimationClip::AddEvent(float time, std::string functionName, int intParameter) {
    AnimationEvent e{time, std::move(functionName), intParameter};
    // Events at the same time keep the order they were added in, which is also the order they fire
    // in. The time is not checked here; ReadEvents does that for files.
    auto at = std::upper_bound(events.begin(), events.end(), time,
                               [](float v, const AnimationEvent& x) { return v < x.time; });
    events.insert(at, std::move(e));
}

void AnimationClip::AddKey(HumanBodyBones bone, float time, const Quaternion& rotation) {
    auto track =
        std::find_if(tracks.begin(), tracks.end(), [&](const BoneTrack& t) { return t.bone == bone; });
    if (track == tracks.end()) {
        tracks.push_back({bone, {}});
        // The push may move the vector's storage, so the iterator is taken again.
        track = tracks.end() - 1;
    }
    // A key at an existing time goes after it, and sampling exactly there then returns the newer
    // one.
    auto at = std::upper_bound(track->keys.begin(), track->keys.end(), time,
                               [](float v, const Key& k) { return v < k.time; });
    track->keys.insert(at, Key{time, rotation});
}

// Bakes one full stride. Both ends are sampled, so the last pose equals the first and a loop has
// no seam. At t = 0.25 the left leg is fully forward, the right leg and left arm are fully back,
// and both knees are straight; the left knee bends most at 0 and the right at 0.5.
void AnimationClip::BakeGait(const Gait& g) {
    for (int s = 0; s <= g.samples; ++s) {
        float t = static_cast<float>(s) / static_cast<float>(g.samples);
        float a = 2 * Mathf::PI * t;
        float swing = std::sin(a);
        // The knee bends while its leg travels forward under the body.
        float leftKnee = g.kneeBend * std::max(0.0f, std::cos(a));
        float rightKnee = g.kneeBend * std::max(0.0f, -std::cos(a));
        // Negative pitch swings a limb forward.
        AddKey(HumanBodyBones::LeftUpperLeg, t, Quaternion::Euler(-g.legSwing * swing, 0, 0));
        AddKey(HumanBodyBones::RightUpperLeg, t, Quaternion::Euler(g.legSwing * swing, 0, 0));
        AddKey(HumanBodyBones::LeftLowerLeg, t, Quaternion::Euler(leftKnee, 0, 0));
        AddKey(HumanBodyBones::RightLowerLeg, t, Quaternion::Euler(rightKnee, 0, 0));
        AddKey(HumanBodyBones::LeftUpperArm, t, Quaternion::Euler(g.armSwing * swing, 0, 0));
        AddKey(HumanBodyBones::RightUpperArm, t, Quaternion::Euler(-g.armSwing * swing, 0, 0));
        AddKey(HumanBodyBones::LeftLowerArm, t, Quaternion::Euler(-g.elbowBend, 0, 0));
        AddKey(HumanBodyBones::RightLowerArm, t, Quaternion::Euler(-g.elbowBend, 0, 0));
        AddKey(HumanBodyBones::Spine, t, Quaternion::Euler(g.lean, 0, 0));
        // The doubled angle gives two dips per stride: the offset is 0 at t = 0 and 0.5, and -bob
        // at 0.25 and 0.75, when the legs are furthest apart.
        hips.push_back({t, Vector3(0, -g.bob * 0.5f * (1 - std::cos(2 * a)), 0)});
    }
}

// Goes from the first rotation to the second at the peak and back again by the end, writing both
// halves in one loop.
void AnimationClip::BakeSwing(HumanBodyBones bone, const Vector3& from, const Vector3& to, float peak) {
    const Quaternion a = Quaternion::Euler(from), b = Quaternion::Euler(to);
    constexpr int kSteps = 6;
    for (int s = 0; s <= kSteps; ++s) {
        float f = static_cast<float>(s) / kSteps;
        // Smoothstep, which starts and stops gently. With a peak of 0.5, step 2 has f = 1/3 and
        // eased of about 0.26, written at times of about 0.17 and 0.83.
        float eased = f * f * (3 - 2 * f);
        AddKey(bone, peak * f, Quaternion::Lerp(a, b, eased));
        // Both halves meet at the peak on the last step, so the second key is left out there,
        // making 13 in all.
        if (s < kSteps) AddKey(bone, 1 - (1 - peak) * f, Quaternion::Lerp(a, b, eased));
    }
}
