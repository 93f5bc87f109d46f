/*
 * Defines the recipes for two armed enemies, a police officer and a zombie. Each recipe produces a
 * body with the enemy rig's parts, adds a navigation agent and EnemyScript, and lets Arm fill in
 * the script. The tuning and the bullet template are fixed when the prefab is made, while the
 * body, muzzle and web belong to the copy being built.
 */
#include "content/adversaries/AdversaryPrefabs.h"

#include <memory>
#include <string>

#include "adversaries/EnemyScript.h"
#include "content/adversaries/EnemyRig.h"
#include "content/creatures/ZombieCreature.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"

namespace {
// The city's ground is at 0: nothing of the wanted level walks up into the air.
constexpr float GroundCeiling = 0.3f;

// Copies the tuning into the script and links it to this body's own web, hips and muzzle, which is
// why it runs inside the recipe. The fire rate goes to the animator as a parameter, not to the
// script.
void Arm(EnemyScript& officer, const EnemyRig::Parts& parts, const AdversaryPrefabs::Tuning& t,
         const PrefabRef& bullet) {
    parts.rig.animator->SetFloat("FireRate", t.fireRate);
    officer.CurrentHealth = t.health;
    officer.Damadge = t.damage;
    officer.mindistance = t.mindistance;
    officer.maxDistance = t.maxDistance;
    officer.DestroyEnemyDistance = t.giveUpDistance;
    officer.heightLimit = GroundCeiling;
    officer.heightSet = 0;
    officer.SPider = parts.web;
    officer.playeroot = parts.rig.skeleton->hips();
    officer.bullet = bullet;
    officer.bulletSpawnpoint = parts.muzzle;
}

// The script's steps own the position; the agent only plans.
void AddAgent(GameObject* root) {
    auto* agent = root->AddComponent<NavMeshAgent>();
    agent->updatePosition = false;
    agent->updateRotation = false;
}
} // namespace

PrefabRef AdversaryPrefabs::Police(const Tuning& t) {
    // Made once outside the recipe, so bodies built from this prefab share one bullet template.
    // Capturing by value also frees the recipe from the lifetime of the caller's tuning.
    const PrefabRef bullet = EnemyRig::Bullet(false);
    return std::make_shared<Prefab>("Police", [t, bullet] {
        const EnemyRig::Look look{Color{0.12f, 0.2f, 0.6f, 1}, Color{0.05f, 0.05f, 0.1f, 1}, 1.0f};
        EnemyRig::Parts parts = EnemyRig::Build("Police", "Police1", {0, 0, 0}, 0, look);
        AddAgent(parts.rig.root);
        Arm(*parts.rig.root->AddComponent<EnemyScript>(), parts, t, bullet);
        return parts.rig.root;
    });
}

// The creature's own model, moved by the enemies' state machine in place of its clip player.
PrefabRef AdversaryPrefabs::Zombie(const Tuning& t) {
    const PrefabRef bullet = EnemyRig::Bullet(false);
    return std::make_shared<Prefab>(ZombieName, [t, bullet] {
        const ZombieCreature::Built zombie = ZombieCreature::Build({0, 0, 0}, 0);
        // The creature already has a humanoid rig, so only the enemy additions go on top, sized by
        // the creature's own scale.
        EnemyRig::Parts parts = EnemyRig::Dress(zombie.rig, ZombieCreature::kScale);
        parts.rig.root->name = ZombieName;
        parts.rig.root->tag = "Police";
        // The clip player is switched off before the state machine takes over, so that the two do
        // not compete for the pose. A creature without one is accepted.
        if (zombie.animation) zombie.animation->SetEnabled(false);
        parts.rig.animator->SetRuntimeAnimatorController(EnemyRig::Controller());
        AddAgent(parts.rig.root);
        Arm(*parts.rig.root->AddComponent<EnemyScript>(), parts, t, bullet);
        return parts.rig.root;
    });
}
