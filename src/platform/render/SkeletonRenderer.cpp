/*
 * Turns a character's transform hierarchy into something to draw: loose sphere and capsule limbs,
 * or a skinned body mesh with a palette of bone matrices and colours. Both read the bones' current
 * transforms, so they follow the pose. body() looks up the skeleton, the meshes and the height
 * once; BodyBounds and WriteBodyPalette rely on these without checking, so call them only after
 * body() has returned a mesh.
 */
#include "platform/render/SkeletonRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>

#include "platform/anim/HumanoidSkeleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/LiveList.h"
#include "platform/render/BodyMesh.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TransformMatrix.h"

namespace {
// Depth first: a child's whole subtree is searched before its next sibling. The starting transform
// itself is not tested.
Transform* FindDescendant(Transform& t, std::string_view name) {
    for (Transform* child : t.children()) {
        if (child->gameObject()->name == name) return child;
        if (Transform* found = FindDescendant(*child, name)) return found;
    }
    return nullptr;
}

// Matches the end of the name: "Bip_Head" counts, "HeadTop" does not. The size test keeps the
// subtraction from wrapping on short names.
bool IsHead(const Transform& bone) {
    const std::string& name = bone.gameObject()->name;
    return name.size() >= 4 && name.compare(name.size() - 4, 4, "Head") == 0;
}

} // namespace

void SkeletonRenderer::OnEnable() {
    LiveList<SkeletonRenderer>::Get().Add(this);
}

void SkeletonRenderer::OnDisable() {
    LiveList<SkeletonRenderer>::Get().Remove(this);
}

const std::vector<SkeletonRenderer*>& SkeletonRenderer::live() {
    return LiveList<SkeletonRenderer>::Get().items();
}

Transform* SkeletonRenderer::Root() {
    // A bone already set wins over the search. While nothing is found, each call searches again
    // and falls back to the character's own transform.
    if (!rootBone) rootBone = FindDescendant(*transform(), kHipBone);
    return rootBone ? rootBone.get() : transform();
}

// An object with a renderer of its own, or an inactive one, is no bone; CollectFrom then skips
// everything below it too.
bool SkeletonRenderer::IsBone(const Transform& t) {
    const GameObject* g = t.gameObject();
    return g->activeInHierarchy() && !g->GetComponent<MeshRenderer>() && !g->GetComponent<SkeletonRenderer>();
}

void SkeletonRenderer::CollectLimbs(std::vector<Limb>& out) {
    Transform* root = Root();
    // The character's own object carries this component and so fails IsBone; the second test lets
    // it through as the fallback root.
    if (IsBone(*root) || root == transform()) CollectFrom(*root, out);
}

void SkeletonRenderer::CollectFrom(const Transform& bone, std::vector<Limb>& out) const {
    const Vector3 from = bone.position();
    const bool head = IsHead(bone);
    if (head) {
        const float d = headRadius * 2.0f;
        out.push_back({Mesh::Sphere().get(),
                       TransformMatrix(from + bone.up() * headRadius, bone.rotation(), {d, d, d})});
    }
    for (const Transform* child : bone.children()) {
        if (!IsBone(*child)) continue;
        const Vector3 to = child->position();
        const Vector3 along = to - from;
        const float length = along.magnitude();
        // A head gets its sphere instead of capsules, but its children are still walked. Joints
        // closer than 0.001 give no dependable direction to turn the capsule to.
        if (!head && length > 1e-3f) {
            const float d = limbRadius * 2.0f;
            // Centred between the two joints with its y axis turned along the bone. Half the
            // length is the scale for a mesh two units tall: joints 0.4 apart give 0.2.
            out.push_back(
                {Mesh::Capsule().get(),
                 TransformMatrix((from + to) * 0.5f, Quaternion::FromToRotation(Vector3::up(), along),
                                 {d, length * 0.5f, d})});
        }
        CollectFrom(*child, out);
    }
}

namespace {
void WriteColor(float* texel, const Color& c, float alpha) {
    texel[0] = c.r, texel[1] = c.g, texel[2] = c.b, texel[3] = alpha;
}
} // namespace

// Only a skeleton of the standard layout matches the body's rest pose: every bone present, hanging
// on the character.
const BodyMesh* SkeletonRenderer::body(float pixelsPerMetre) {
    // The flag is set only while skinned, so switching that on later still gets its check. Success
    // or failure then stands while the flag does, without another search each frame.
    if (!bodyChecked_ && skinned) {
        bodyChecked_ = true;
        skeleton_ = gameObject()->GetComponent<HumanoidSkeleton>();
        // The hips must be a direct child, because the palette starts their chain from this
        // transform's matrix. The loop stops at the first missing bone.
        bool complete = skeleton_ && skeleton_->hips() && skeleton_->hips()->parent() == transform();
        for (int i = 0; complete && i < kHumanBoneCount; ++i)
            complete = skeleton_->bone(static_cast<HumanBodyBones>(i)) != nullptr;
        if (complete) {
            body_ = BodyMesh::For(skeleton_->proportions(), girth);
            farBody_ = BodyMesh::For(skeleton_->proportions(), girth, BodyMesh::Detail::Far);
            distantBody_ = BodyMesh::For(skeleton_->proportions(), girth, BodyMesh::Detail::Distant);
            tinyBody_ = BodyMesh::For(skeleton_->proportions(), girth, BodyMesh::Detail::Tiny);
            const HumanoidProportions& p = skeleton_->proportions();
            height_ = p.hipsHeight() + p.pelvis + p.spine + p.chest + p.neck + p.head * 1.12f;
        }
    }
    if (!skinned || !body_) return nullptr;
    // Tested from finest to coarsest; a height exactly on a threshold takes the finer mesh.
    const float tall = PixelsTall(pixelsPerMetre);
    if (tall >= kNearPixelsTall) return body_.get();
    if (tall >= kFarPixelsTall) return farBody_.get();
    return tall >= kDistantPixelsTall ? distantBody_.get() : tinyBody_.get();
}

float SkeletonRenderer::PixelsTall(float pixelsPerMetre) const {
    // A height of 1.8 at scale 1 and 100 pixels per metre gives 180. The absolute value keeps a
    // mirrored scale from giving a negative size.
    return height_ * std::fabs(transform()->lossyScale().y) * pixelsPerMetre;
}

void SkeletonRenderer::BodyBounds(glm::vec3& centre, float& radius) const {
    const Vector3 hips = skeleton_->hips()->position();
    const Vector3 s = transform()->lossyScale();
    centre = {hips.x, hips.y, hips.z};
    // The largest axis decides, so the sphere still covers an unevenly scaled body: scales 1, 2
    // and -3 triple the reach.
    radius = body_->reach() * std::max(std::fabs(s.x), std::max(std::fabs(s.y), std::fabs(s.z)));
}

// Bones are walked parents first, so each world matrix builds on its parent's.
void SkeletonRenderer::WriteBodyPalette(float* texels) const {
    std::array<glm::mat4, kHumanBoneCount> world;
    const glm::mat4 root = WorldMatrix(*transform());
    const auto& rest = body_->restPositions();
    for (int i = 0; i < kHumanBoneCount; ++i) {
        const auto b = static_cast<HumanBodyBones>(i);
        const HumanBodyBones parent = HumanoidSkeleton::ParentOf(b);
        // `world` is filled as the loop runs, so a parent needs a lower index than its child.
        // LastBone means no parent.
        const glm::mat4& above =
            parent == HumanBodyBones::LastBone ? root : world[static_cast<size_t>(parent)];
        world[static_cast<size_t>(i)] = above * LocalMatrix(*skeleton_->bone(b));
        const Vector3& r = rest[static_cast<size_t>(i)];
        // Takes a vertex from the rest pose into the bone's own space before the bone's matrix
        // places it. A bone still at its rest position, unrotated and unscaled, gives the
        // identity.
        const glm::mat4 skin = glm::translate(world[static_cast<size_t>(i)], {-r.x, -r.y, -r.z});
        float* rows = texels + static_cast<ptrdiff_t>(i) * 12;
        // Stores three rows of four floats, leaving out the constant last row 0 0 0 1; glm indexes
        // by column first, hence the swapped order. Bone 2 starts at float 24.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col)
                rows[row * 4 + col] = skin[col][row];
    }
    // Colours follow the matrices, one texel per region and one more at the end, so the caller's
    // buffer needs kBoneTexels + kRegions + 1 texels of four floats.
    float* colours = texels + kBoneTexels * 4;
    for (int i = 0; i < BodyLook::kRegions; ++i) {
        const BodyLook::Dress& d = look.regions[static_cast<size_t>(i)];
        const Color& c = d.paint == BodyLook::Paint::Primary     ? material.color
                         : d.paint == BodyLook::Paint::Secondary ? material.patternColor
                                                                 : d.color;
        // The alpha is not opacity here but tells whether the region has a web; in the last texel
        // it carries the smoothness.
        WriteColor(colours + i * 4, c, d.web ? 1.0f : 0.0f);
    }
    WriteColor(colours + BodyLook::kRegions * 4, look.webLines, look.smoothness);
}
