/*
 * Builds the zombie as a scaled humanoid rig with an Animation component on its root. The clips
 * and the two skins are function-local statics, made at first use and then shared by each zombie
 * built. The order of kClips ties clip data to clip names, so both loops over it must walk it the
 * same way.
 */
#include "content/creatures/ZombieCreature.h"

#include <memory>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/core/AssetPath.h"
#include "platform/core/GameObject.h"

namespace {
// Loaded once per run: every zombie shares the same clips.
const std::vector<std::shared_ptr<const AnimationClip>>& Clips() {
    // If a clip fails to load, the exception leaves this static uninitialised, so the next call
    // tries the whole list again.
    static const std::vector<std::shared_ptr<const AnimationClip>> clips = [] {
        std::vector<std::shared_ptr<const AnimationClip>> out;
        // Element i of the result belongs to kClips[i]; Build relies on that when it names the
        // clips.
        for (const char* name : ZombieCreature::kClips)
            out.push_back(
                AnimationClip::Load(AssetPath::Resolve(std::string("anim/zombie/") + name + ".json")));
        return out;
    }();
    return clips;
}
// Bare skin in the material's colour everywhere but the torn trousers, so a new skin recolours it all.
BodyLook Look() {
    BodyLook look;
    for (BodyLook::Dress& d : look.regions)
        d.paint = BodyLook::Paint::Primary;
    look[BodyLook::Region::Hips].paint = BodyLook::Paint::Secondary;
    look[BodyLook::Region::LowerLegs].paint = BodyLook::Paint::Secondary;
    look.smoothness = 0.1f;
    return look;
}
} // namespace

const std::array<Material, 2>& ZombieCreature::Skins() {
    static const std::array<Material, 2> skins = {
        Material(Color{0.36f, 0.52f, 0.27f, 1}, TexturePattern::Checker, Color{0.28f, 0.40f, 0.22f, 1},
                 {3, 3}),
        Material(Color{0.42f, 0.38f, 0.36f, 1}, TexturePattern::Stripes, Color{0.62f, 0.20f, 0.12f, 1},
                 {1, 5}),
    };
    return skins;
}

ZombieCreature::Built ZombieCreature::Build(const Vector3& position, float yaw) {
    HumanoidRigSettings settings;
    settings.name = "ZombieHulk";
    settings.position = position;
    settings.yaw = yaw;
    settings.proportions = HumanoidRig::Scaled(kScale);
    // The capsule grows with the body: 0.3 times a kScale of 1.3 gives a radius of 0.39.
    settings.capsuleRadius = 0.3f * kScale;
    settings.mass = 1;
    settings.ragdollMass = 140;
    settings.material = Skins()[0];
    settings.limbRadius = 0.1f;
    settings.headRadius = 0.14f;
    settings.look = Look();
    // A hulk: heavier than his bones and one colour all over, his skin the material's.
    settings.girth = 1.35f;
    // Replaces the dress of each region whole, so it has to follow the assignment of
    // settings.look, which would otherwise overwrite it.
    for (BodyLook::Dress& d : settings.look.regions)
        d = {BodyLook::Paint::Primary, Color::white(), false};
    Built built{HumanoidRig::Build(settings), nullptr};

    built.animation = built.rig.root->AddComponent<Animation>();
    // Clips() and kClips are parallel, so one index pairs a clip with the name it is played by.
    for (size_t i = 0; i < kClips.size(); ++i)
        built.animation->AddClip(Clips()[i], kClips[i]);
    // Must be one of the names in kClips, since those are the names added above.
    built.animation->defaultClip = "idle";
    return built;
}
