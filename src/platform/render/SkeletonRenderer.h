#pragma once
#include <glm/mat4x4.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"

class Mesh;

// Draws a character from its bones: a limb from every bone to each child bone and a ball for the
// head. Bones are the child transforms under the root bone; an object with its own renderer (a
// weapon in a hand) is not a bone, and neither is anything below it.
class SkeletonRenderer : public Component {
public:
    static constexpr const char* kHipBone = "mixamorig:Hips";

    Material material{Color{0.75f, 0.12f, 0.12f, 1.0f}};
    float limbRadius = 0.06f;
    float headRadius = 0.12f;
    bool castShadows = true;
    // Where the bones start; when empty, the descendant named kHipBone, else this object.
    Ref<Transform> rootBone;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value) { enabled_ = value; }

    struct Limb {
        const Mesh* mesh;
        glm::mat4 model;
    };
    // Appends this frame's limb shapes to `out`.
    void CollectLimbs(std::vector<Limb>& out);

    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<SkeletonRenderer*>& live();

private:
    template <class> friend class LiveList;
    Transform* Root();
    void CollectFrom(const Transform& bone, std::vector<Limb>& out) const;
    static bool IsBone(const Transform& t);

    bool enabled_ = true;
    int liveSlot_ = -1;
};
