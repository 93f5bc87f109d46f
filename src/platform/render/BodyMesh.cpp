/*
 * Builds a body in its rest pose out of overlapping closed tubes and an ellipsoid head, with two
 * bones, a weight and a region on each vertex. Figures of equal build and detail share one mesh
 * through a cache that doesn't keep it alive. The constructor does the geometry in memory alone
 * and needs no GL context; the first Bind uploads it, and a later one uploads it again if the
 * context has been replaced. Vertices go in before the triangles that use them, because the
 * winding is worked out from their positions and normals.
 */
#include "platform/render/BodyMesh.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/core/Mathf.h"
#include "platform/render/BodyLook.h"
#include "platform/render/GlGeneration.h"

namespace {
using B = HumanBodyBones;
using R = BodyLook::Region;

// Bone and region numbers travel as floats, since every vertex attribute is sent as GL_FLOAT.
float Bone(B b) {
    return static_cast<float>(static_cast<int>(b));
}

float RegionOf(R r) {
    return static_cast<float>(static_cast<int>(r));
}

// A frame round a tube's axis: `side` is the first radius' direction (x where it can be), `other`
// the second's.
struct Frame {
    Vector3 axis, side, other;
};

Frame FrameAlong(const Vector3& axis) {
    const Vector3 d = Vector3::Normalize(axis);
    // The reference must not run along the axis, or nothing would be left once its share along the
    // axis is taken off. Within about 26 degrees of x (a cosine of 0.9 or more) forward stands in.
    const Vector3 reference = std::fabs(d.x) < 0.9f ? Vector3::right() : Vector3::forward();
    const Vector3 side = Vector3::Normalize(reference - d * Vector3::Dot(reference, d));
    return {d, side, Vector3::Cross(d, side)};
}
} // namespace

// One cross-section of a tube: an ellipse round `centre`, skinned to two bones.
struct BodyMesh::Ring {
    Vector3 centre;
    // Radii along the frame's `side` and `other`: for an upright tube, a is the half width in x
    // and b the half depth in z.
    float a, b;
    B bone0, bone1;
    // The share of bone0. It is at least 0.5 in every ring below, so bone0 is the main bone, the
    // one reach_ is measured from.
    float weight0;
    R region;
};

std::shared_ptr<const BodyMesh> BodyMesh::For(const HumanoidProportions& p, float girth, Detail detail) {
    using Key = std::tuple<float, float, float, float, float, float, float, float, float, float, float, float,
                           float, float, Detail>;
    // Weak pointers let a mesh go with its last user. The key compares exact floats, so the
    // slightest difference in build makes a mesh of its own.
    static std::map<Key, std::weak_ptr<const BodyMesh>> cache;
    const Key key{p.hipWidth, p.pelvis, p.spine,    p.chest,    p.neck, p.head, p.shoulderWidth, p.upperArm,
                  p.lowerArm, p.hand,   p.upperLeg, p.lowerLeg, p.foot, girth,  detail};
    // A miss leaves an empty entry in the map, whose lock() gives null just as an expired one's
    // does; both go on to build and fill it.
    if (auto found = cache[key].lock()) return found;
    auto mesh = std::make_shared<const BodyMesh>(p, girth, detail);
    cache[key] = mesh;
    return mesh;
}

BodyMesh::BodyMesh(const HumanoidProportions& p, float girth, Detail detail)
    : rest_(HumanoidSkeleton::RestLayout(p)), detail_(detail) {
    struct Cut {
        int limb, trunk, cap, headRings, headSegments;
        bool thinLimbs;
    };
    // What the cuts mean for a thigh and shin tube of seven rings: Near has 15 sections of 14
    // sides, 364 triangles once the collapsed ones at the tips are dropped; Tiny keeps four rings,
    // has 6 sections of 4 sides and comes to 32.
    constexpr Cut kNear{14, 20, 4, 12, 18, false}, kFar{6, 8, 2, 5, 8, false}, kDistant{5, 6, 1, 4, 6, false},
        kTiny{4, 6, 1, 3, 6, true};
    const Cut& cut = detail == Detail::Near      ? kNear
                     : detail == Detail::Far     ? kFar
                     : detail == Detail::Distant ? kDistant
                                                 : kTiny;
    thinLimbs_ = cut.thinLimbs;
    limbSegments_ = cut.limb;
    trunkSegments_ = cut.trunk;
    capSteps_ = cut.cap;
    headRings_ = cut.headRings;
    headSegments_ = cut.headSegments;
    const auto at = [this](B b) { return rest_[static_cast<size_t>(b)]; };
    // Girths follow the build: a taller skeleton is a wider body too.
    const float s = p.hipsHeight() / 0.95f;
    // Offsets along the body take s, radii take g. With hips at 1.045 and a girth of 1.2, s is 1.1
    // and g is 1.32: a stouter body thickens while its joints stay put.
    const float g = s * girth;
    const Vector3 hips = at(B::Hips), spine = at(B::Spine), chest = at(B::Chest), neck = at(B::Neck),
                  head = at(B::Head);
    const Vector3 up = Vector3::up();

    // The trunk, from below the hips to the base of the neck; trousers up to the waist.
    AddTube({{hips - up * (0.09f * s), 0.13f * g, 0.095f * g, B::Hips, B::Hips, 1, R::Hips},
             {hips, 0.15f * g, 0.105f * g, B::Hips, B::Hips, 1, R::Hips},
             {Vector3::Lerp(hips, spine, 0.6f), 0.14f * g, 0.10f * g, B::Hips, B::Spine, 0.5f, R::Hips},
             {spine, 0.135f * g, 0.095f * g, B::Spine, B::Spine, 1, R::Torso},
             {chest, 0.155f * g, 0.105f * g, B::Chest, B::Spine, 0.7f, R::Torso},
             {Vector3::Lerp(chest, neck, 0.7f), 0.19f * g, 0.11f * g, B::Chest, B::Chest, 1, R::Torso},
             {neck, 0.11f * g, 0.075f * g, B::Chest, B::Neck, 0.7f, R::Torso}},
            true);
    // Starts a little below the neck joint, inside the trunk's last ring, so no gap shows where
    // the two tubes meet.
    AddTube({{neck - up * (0.03f * s), 0.052f * g, 0.052f * g, B::Neck, B::Chest, 0.6f, R::Neck},
             {head + up * (0.02f * s), 0.048f * g, 0.048f * g, B::Head, B::Neck, 0.7f, R::Neck}},
            false);
    // Dividing by s cancels the s within g, leaving the head's half height at 0.6 of p.head times
    // the girth.
    AddHead(head + Vector3(0, p.head * 0.52f, 0.01f * s), Vector3(0.092f, p.head * 0.6f / s, 0.105f) * g,
            static_cast<int>(R::Head));

    for (const auto& [upper, lower, hand] : {std::tuple{B::LeftUpperArm, B::LeftLowerArm, B::LeftHand},
                                             std::tuple{B::RightUpperArm, B::RightLowerArm, B::RightHand}}) {
        const Vector3 shoulder = at(upper), elbow = at(lower), wrist = at(hand);
        // Taken from the side the shoulder is on, so one set of rings serves both arms; it pushes
        // the first ring towards the trunk.
        const Vector3 inward = Vector3(shoulder.x > 0 ? -1.0f : 1.0f, 0, 0);
        const Vector3 down = Vector3::Normalize(wrist - elbow);
        // The upper arm's share falls 1, 1, 0.75, 0.5, 0.2, 0 from ring to ring, which spreads the
        // bend over the elbow instead of creasing it at one ring.
        AddTube(
            {{shoulder + inward * (0.02f * s) + up * (0.01f * s), 0.058f * g, 0.058f * g, upper, upper, 1,
              R::UpperArms},
             {Vector3::Lerp(shoulder, elbow, 0.3f), 0.052f * g, 0.05f * g, upper, upper, 1, R::UpperArms},
             {Vector3::Lerp(shoulder, elbow, 0.85f), 0.043f * g, 0.042f * g, upper, lower, 0.75f,
              R::UpperArms},
             {elbow, 0.041f * g, 0.04f * g, upper, lower, 0.5f, R::LowerArms},
             {Vector3::Lerp(elbow, wrist, 0.25f), 0.04f * g, 0.038f * g, lower, upper, 0.8f, R::LowerArms},
             {wrist - down * (0.02f * s), 0.03f * g, 0.028f * g, lower, lower, 1, R::LowerArms}},
            false);
        // A flat hand, thin across the palm, fingers together.
        AddTube({{wrist - down * (0.01f * s), 0.024f * g, 0.032f * g, hand, lower, 0.6f, R::Hands},
                 {wrist + down * (p.hand * 0.6f), 0.022f * g, 0.042f * g, hand, hand, 1, R::Hands},
                 {wrist + down * (p.hand * 1.15f), 0.018f * g, 0.036f * g, hand, hand, 1, R::Hands}},
                false);
    }

    for (const auto& [upper, lower, foot] : {std::tuple{B::LeftUpperLeg, B::LeftLowerLeg, B::LeftFoot},
                                             std::tuple{B::RightUpperLeg, B::RightLowerLeg, B::RightFoot}}) {
        const Vector3 hip = at(upper), knee = at(lower), ankle = at(foot);
        // The first ring follows the hips by 0.4, so the top of the leg gives with the trunk as
        // the thigh swings. The knee blends like the elbow, and the ankle is shared evenly with
        // the foot.
        AddTube({{hip + up * (0.03f * s), 0.08f * g, 0.085f * g, upper, B::Hips, 0.6f, R::Hips},
                 {Vector3::Lerp(hip, knee, 0.3f), 0.082f * g, 0.085f * g, upper, upper, 1, R::Hips},
                 {Vector3::Lerp(hip, knee, 0.85f), 0.06f * g, 0.062f * g, upper, lower, 0.75f, R::Hips},
                 {knee, 0.057f * g, 0.058f * g, upper, lower, 0.5f, R::LowerLegs},
                 {Vector3::Lerp(knee, ankle, 0.3f), 0.056f * g, 0.06f * g, lower, upper, 0.85f, R::LowerLegs},
                 {Vector3::Lerp(knee, ankle, 0.85f), 0.04f * g, 0.042f * g, lower, lower, 1, R::LowerLegs},
                 {ankle, 0.042f * g, 0.044f * g, lower, foot, 0.5f, R::Feet}},
                false);
        // The foot lies forward from the heel, its sole on the ground.
        const float sole = ankle.y - p.foot;
        const Vector3 heel(ankle.x, sole + p.foot * 0.45f, ankle.z - 0.05f * s);
        // This tube runs along z, so here a is half the foot's width and b half its height.
        AddTube(
            {{heel, 0.045f * g, 0.045f * g, foot, foot, 1, R::Feet},
             {heel + Vector3(0, 0, 0.1f * s), 0.048f * g, 0.043f * g, foot, foot, 1, R::Feet},
             {heel + Vector3(0, -p.foot * 0.1f, 0.2f * s), 0.042f * g, 0.03f * g, foot, foot, 1, R::Feet}},
            false);
    }

    // How far a vertex can get from the hips: along its bone chain, then out from its bone.
    std::array<float, kHumanBoneCount> chain{};
    // Relies on a parent's number being lower than its child's: the parent's length must be summed
    // already. Bone 0 is the root, with length 0.
    for (int i = 1; i < kHumanBoneCount; ++i) {
        const B b = static_cast<B>(i);
        const B parent = HumanoidSkeleton::ParentOf(b);
        chain[static_cast<size_t>(i)] =
            chain[static_cast<size_t>(parent)] +
            (rest_[static_cast<size_t>(i)] - rest_[static_cast<size_t>(parent)]).magnitude();
    }
    // Adding lengths rather than measuring the rest pose covers any bend of the joints: a bone 0.5
    // along its chain with a vertex 0.1 away from it counts 0.6.
    for (const Vertex& v : vertices_) {
        const size_t bone = static_cast<size_t>(v.bones[0]);
        const Vector3 p3(v.position[0], v.position[1], v.position[2]);
        reach_ = std::max(reach_, chain[bone] + (p3 - rest_[bone]).magnitude());
    }
}

BodyMesh::~BodyMesh() {
    // Names from a lost context may belong to other objects in the new one, so they are deleted
    // only while their own generation lives.
    if (vao_ && GlGeneration::IsLive(generation_)) {
        glDeleteVertexArrays(1, &vao_);
        glDeleteBuffers(1, &vbo_);
        glDeleteBuffers(1, &ibo_);
    }
}

// Rings joined into a tube, closed at both ends by rounded caps; each ring's axis runs from the ring
// before it to the one after.
void BodyMesh::AddTube(const std::vector<Ring>& all, bool trunk) {
    const int segments = trunk ? trunkSegments_ : limbSegments_;
    // A thin limb keeps every other ring and its last: still bending across each joint's blend.
    std::vector<Ring> rings;
    // Of an arm's six rings 0, 2, 4 and 5 stay: the elbow's own ring goes, but those with 0.75 and
    // 0.2 of the upper arm remain. The last is kept by name because an even count would otherwise
    // lose the limb's end.
    for (size_t i = 0; i < all.size(); ++i)
        if (trunk || !thinLimbs_ || i % 2 == 0 || i + 1 == all.size()) rings.push_back(all[i]);
    struct Section {
        Ring ring;
        Frame frame;
        // Scale of the radii and the share of the axis in the normal (the caps' roundness).
        float scale, lean;
    };
    std::vector<Section> sections;
    const size_t n = rings.size();
    for (size_t i = 0; i < n; ++i) {
        // An end ring has one neighbour and uses itself for the other. There must be at least two
        // rings, and those either side of a ring must have different centres, or the axis has no
        // direction.
        const Vector3 from = rings[i == 0 ? 0 : i - 1].centre, to = rings[i + 1 < n ? i + 1 : i].centre;
        sections.push_back({rings[i], FrameAlong(to - from), 1, 0});
    }
    // Caps: quarter circles beyond the first and the last ring.
    auto cap = [&](const Section& end, float direction) {
        std::vector<Section> out;
        const float length = std::min(end.ring.a, end.ring.b) * 0.8f;
        // Starts at 1 because the ring itself is angle 0. Four steps give 22.5, 45, 67.5 and 90
        // degrees, moving out by the sine while the radii shrink by the cosine; a single step goes
        // straight to the tip and makes a cone.
        for (int k = 1; k <= capSteps_; ++k) {
            const float angle = static_cast<float>(k) / capSteps_ * Mathf::PI * 0.5f;
            Section c = end;
            c.ring.centre = end.ring.centre + end.frame.axis * (direction * length * std::sin(angle));
            c.scale = std::cos(angle);
            c.lean = direction * std::sin(angle);
            out.push_back(c);
        }
        return out;
    };
    std::vector<Section> start = cap(sections.front(), -1);
    // The cap is made from the ring outwards, but the sections must run from tip to tip in one
    // direction.
    std::reverse(start.begin(), start.end());
    const std::vector<Section> finish = cap(sections.back(), 1);
    sections.insert(sections.begin(), start.begin(), start.end());
    sections.insert(sections.end(), finish.begin(), finish.end());

    // A polygon of few sides inside the ellipse would thin the limb: its corners reach out so that
    // it covers the ellipse's area.
    const float sides = static_cast<float>(segments);
    // A polygon with corners at radius 1 has area n/2 * sin(2 pi / n). Four sides cover 2 instead
    // of pi, so the corners go out by 1.25; fourteen need only 1.017.
    const float fill = std::sqrt(Mathf::PI / (0.5f * sides * std::sin(2 * Mathf::PI / sides)));
    const uint32_t first = static_cast<uint32_t>(vertices_.size());
    float along = 0;
    for (size_t i = 0; i < sections.size(); ++i) {
        const Section& sec = sections[i];
        // The second texture coordinate is the length walked along the centres, caps included,
        // while the first goes 0 to 1 round the tube.
        if (i > 0) along += (sec.ring.centre - sections[i - 1].ring.centre).magnitude();
        const Ring& r = sec.ring;
        // One vertex more than there are sides: the last repeats the first place with t = 1, so
        // the texture doesn't run backwards across the closing side.
        for (int j = 0; j <= segments; ++j) {
            const float t = static_cast<float>(j) / static_cast<float>(segments);
            const float angle = t * 2 * Mathf::PI;
            const float c = std::cos(angle), sn = std::sin(angle);
            const Vector3 p =
                r.centre + (sec.frame.side * (c * r.a) + sec.frame.other * (sn * r.b)) * (sec.scale * fill);
            // An ellipse's normal divides by the radii where the position multiplies. With radii
            // 0.15 and 0.105 at 45 degrees, it leans towards the shorter one, in the ratio 4.7 to
            // 6.7.
            const Vector3 radial =
                Vector3::Normalize(sec.frame.side * (c / r.a) + sec.frame.other * (sn / r.b));
            const float lean = sec.lean;
            // Lean is 0 on the body's rings, leaving the normal square to the axis, and reaches -1
            // or 1 at the tips, where it points straight out along it. The max keeps rounding from
            // giving the root of a negative.
            const Vector3 normal = Vector3::Normalize(radial * std::sqrt(std::max(0.0f, 1 - lean * lean)) +
                                                      sec.frame.axis * lean);
            vertices_.push_back({{p.x, p.y, p.z},
                                 {normal.x, normal.y, normal.z},
                                 {t, along},
                                 {Bone(r.bone0), Bone(r.bone1)},
                                 r.weight0,
                                 RegionOf(r.region)});
        }
    }
    const uint32_t stride = static_cast<uint32_t>(segments + 1);
    for (uint32_t i = 0; i + 1 < sections.size(); ++i)
        for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
            // a and b lie on one section, c and d beside them on the next. The order passed on is
            // only a first guess, turned round where it faces inward.
            const uint32_t a = first + i * stride + j, b = a + 1, c = a + stride, d = c + 1;
            AddOutwardTriangle(a, c, b);
            AddOutwardTriangle(b, c, d);
        }
}

void BodyMesh::AddHead(const Vector3& centre, const Vector3& radii, int region) {
    const uint32_t first = static_cast<uint32_t>(vertices_.size());
    const float head = Bone(B::Head);
    for (int i = 0; i <= headRings_; ++i) {
        // From the bottom pole to the top. Each pole is a whole row of vertices at one point, and
        // the triangles collapsed there are dropped.
        const float lat = (static_cast<float>(i) / headRings_ - 0.5f) * Mathf::PI;
        for (int j = 0; j <= headSegments_; ++j) {
            const float t = static_cast<float>(j) / headSegments_;
            const float lon = t * 2 * Mathf::PI;
            const Vector3 unit(std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon));
            const Vector3 p = centre + Vector3(unit.x * radii.x, unit.y * radii.y, unit.z * radii.z);
            const Vector3 n =
                Vector3::Normalize(Vector3(unit.x / radii.x, unit.y / radii.y, unit.z / radii.z));
            // Both bones are the head, so it moves rigidly. The second texture coordinate runs
            // from 0 to the head's height, a length as on the tubes.
            vertices_.push_back({{p.x, p.y, p.z},
                                 {n.x, n.y, n.z},
                                 {t, (lat / Mathf::PI + 0.5f) * radii.y * 2},
                                 {head, head},
                                 1,
                                 static_cast<float>(region)});
        }
    }
    const auto rings = static_cast<uint32_t>(headRings_), segments = static_cast<uint32_t>(headSegments_);
    const uint32_t stride = segments + 1;
    for (uint32_t i = 0; i < rings; ++i)
        for (uint32_t j = 0; j < segments; ++j) {
            const uint32_t a = first + i * stride + j, b = a + 1, c = a + stride, d = c + 1;
            AddOutwardTriangle(a, b, c);
            AddOutwardTriangle(b, d, c);
        }
}

// Wound so that the first two edges' cross product points out of the surface, as every mesh is.
// A triangle collapsed into a cap's tip adds nothing.
void BodyMesh::AddOutwardTriangle(uint32_t a, uint32_t b, uint32_t c) {
    auto position = [this](uint32_t i) {
        const Vertex& v = vertices_[i];
        return Vector3(v.position[0], v.position[1], v.position[2]);
    };
    auto normal = [this](uint32_t i) {
        const Vertex& v = vertices_[i];
        return Vector3(v.normal[0], v.normal[1], v.normal[2]);
    };
    const Vector3 face = Vector3::Cross(position(b) - position(a), position(c) - position(a));
    // The cross product is twice the area, so this drops triangles under 5e-8 square units, which
    // have no dependable direction to judge by.
    if (face.sqrMagnitude() < 1e-14f) return;
    // All three normals vote, so the choice doesn't hang on one corner; swapping b and c reverses
    // the winding.
    const bool inward = Vector3::Dot(face, normal(a) + normal(b) + normal(c)) < 0;
    triangles_.insert(triangles_.end(), {a, inward ? c : b, inward ? b : c});
}

void BodyMesh::Bind() const {
    // Uploading late keeps the constructor free of GL, and the arrays stay in memory so that a new
    // context can be filled again. The vertex array is left bound for the caller to draw.
    if (!vao_ || !GlGeneration::IsLive(generation_)) Upload();
    glBindVertexArray(vao_);
}

void BodyMesh::Upload() const {
    // Noted with the new names, so that Bind and the destructor can tell whether these still mean
    // anything.
    generation_ = GlGeneration::current();
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STATIC_DRAW);
    // The vertex array remembers this binding, so it has to be made while vao_ is bound; drawing
    // then needs the vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles_.size() * sizeof(uint32_t)),
                 triangles_.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(Vertex);
    // Takes its data from the buffer bound to GL_ARRAY_BUFFER at the time of the call, so vbo_
    // must still be bound.
    auto attribute = [stride](GLuint location, GLint size, size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
    };
    // These locations are a contract with the vertex programs that draw the body: change a number
    // here and their inputs must change too.
    attribute(0, 3, offsetof(Vertex, position));
    attribute(1, 3, offsetof(Vertex, normal));
    attribute(2, 2, offsetof(Vertex, uv));
    attribute(3, 2, offsetof(Vertex, bones));
    attribute(4, 1, offsetof(Vertex, weight));
    attribute(5, 1, offsetof(Vertex, region));
}
