#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <limits>
#include <memory>
#include <vector>

#include "platform/anim/HumanBodyBones.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/render/BodyLook.h"
#include "platform/render/Material.h"

class BodyMesh;
class HumanoidSkeleton;
class Mesh;

// Draws a character from its bones. A humanoid skeleton built to the standard layout gets the
// skinned body: one continuous mesh for its proportions, dressed by `look`, deformed by its bones
// on the GPU. Anything else is drawn as a limb from every bone to each child bone and a ball for
// the head; bones are the child transforms under the root bone, and an object with its own renderer
// (a weapon in a hand) is not a bone, and neither is anything below it.
class SkeletonRenderer : public Component {
public:
    // Texels of one body in the renderer's palette: three rows of each bone's skinning matrix,
    // a colour per region (alpha 1 for web lines), then the web lines' colour with the smoothness.
    static constexpr int kBoneTexels = 3 * kHumanBoneCount;
    static constexpr int kPaletteTexels = kBoneTexels + BodyLook::kRegions + 1;

    static constexpr const char* kHipBone = "mixamorig:Hips";

    Material material{Color{0.75f, 0.12f, 0.12f, 1.0f}};
    float limbRadius = 0.06f;
    float headRadius = 0.12f;
    bool castShadows = true;
    // Where the bones start; when empty, the descendant named kHipBone, else this object.
    Ref<Transform> rootBone;
    // Draw the skinned body when the object has a humanoid skeleton.
    bool skinned = false;
    BodyLook look = BodyLook::Clothes();
    // Wider (above 1) or slighter (below) than the skeleton's proportions make the body.
    float girth = 1;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value) { enabled_ = value; }

    struct Limb {
        const Mesh* mesh;
        glm::mat4 model;
    };
    // Appends this frame's limb shapes to `out`.
    void CollectLimbs(std::vector<Limb>& out);

    // The body is drawn with the near cut from this many pixels tall on screen, the far cut from the
    // next, the distant from the last, and the tiny one below it.
    static constexpr float kNearPixelsTall = 250, kFarPixelsTall = 160, kDistantPixelsTall = 100;

    // The skinned body to draw where a metre at its distance spans `pixelsPerMetre` on screen, or
    // null when this figure is drawn from limbs.
    const BodyMesh* body(float pixelsPerMetre = std::numeric_limits<float>::infinity());
    // How tall the standing body is on screen where a metre spans `pixelsPerMetre` (after body()).
    float PixelsTall(float pixelsPerMetre) const;
    // The body's bounding sphere in the world this frame.
    void BodyBounds(glm::vec3& centre, float& radius) const;
    // Writes this frame's kPaletteTexels texels (4 floats each) for the body.
    void WriteBodyPalette(float* texels) const;

    // Renderer side: the atlas cell holding this body's picture, -1 for none.
    int impostorCell = -1;

    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<SkeletonRenderer*>& live();

private:
    template <class> friend class LiveList;
    Transform* Root();
    void CollectFrom(const Transform& bone, std::vector<Limb>& out) const;
    static bool IsBone(const Transform& t);

    std::shared_ptr<const BodyMesh> body_, farBody_, distantBody_, tinyBody_;
    // Standing, from the soles to the crown, at the rest pose.
    float height_ = 0;
    HumanoidSkeleton* skeleton_ = nullptr;
    bool bodyChecked_ = false;
    bool enabled_ = true;
    int liveSlot_ = -1;
};
