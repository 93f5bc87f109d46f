#pragma once
#include <array>
#include <string>

#include "content/HumanoidRig.h"
#include "platform/render/Material.h"

class Animation;

// Mission 7's creature: a hulking zombie on the shared humanoid rig, a head and a half taller
// than the hero, with its clips on a clip-based `Animation` ("idle" to start with). The viewer
// scene shows it as it is; the mission's prefab adds the creature's behaviour on top.
class ZombieCreature {
public:
    // The clip names, as the viewer's buttons and the mission's behaviour play them.
    static constexpr std::array<const char*, 8> kClips = {"idle",     "walk",     "run",      "hit",
                                                          "activate", "attack01", "attack02", "die"};
    static constexpr float kScale = 1.3f;

    struct Built {
        HumanoidRigParts rig;
        Animation* animation = nullptr;
    };

    // Builds "ZombieHulk" at `position` facing `yaw` degrees, drawn in Skins()[0]. Call inside a
    // construction scope. Throws AnimAssetError naming a clip file that is missing or damaged.
    static Built Build(const Vector3& position, float yaw);
    // Its two looks: rotting green skin and a burnt, ashen one.
    static const std::array<Material, 2>& Skins();
};
