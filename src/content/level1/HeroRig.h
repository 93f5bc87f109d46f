#pragma once
#include <memory>

#include "hero/HeroCtrl.h"
#include "platform/core/Vector3.h"

class AnimatorController;
class GameObject;
class HeroCtrl;

// The hero as the scene holds him: the shared humanoid rig (capsule and body, skeleton with passive
// ragdoll bones, animator with the ground state machine), fist and foot hit volumes, the weapon
// props, the rope component and the controller with the district's tuning.
class HeroRig {
public:
    static constexpr float kCapsuleRadius = 0.3f;
    static constexpr float kRagdollMass = 16.5f;

    // Builds "Hero" (tagged "Player") at `position` facing `yaw` degrees. Call inside a
    // construction scope so the controller wakes after its editor values are set.
    static HeroCtrl* Build(const Vector3& position, float yaw);

    // The ground state machine, loaded once per run; throws AnimAssetError naming the file.
    static std::shared_ptr<const AnimatorController> BaseController();
    // The four state machines of the hero's modes; throws AnimAssetError naming the file.
    static HeroCtrl::AnimControllers ModeControllers();

private:
    static void AddHitVolumes(GameObject* hero, HeroCtrl& ctrl);
    static void AddWeapons(GameObject* hero, HeroCtrl& ctrl);
};
