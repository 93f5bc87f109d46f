#include "content/adversaries/AdversaryPrefabs.h"

#include <memory>
#include <string>

#include "adversaries/EnemyScript.h"
#include "content/adversaries/EnemyRig.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace {
// The city's ground is at 0: nothing of the wanted level walks up into the air.
constexpr float GroundCeiling = 0.3f;

GameObject* Officer(const char* name, const char* tag, const EnemyRig::Look& look,
                    const AdversaryPrefabs::Tuning& t, const PrefabRef& bullet) {
    EnemyRig::Parts parts = EnemyRig::Build(name, tag, {0, 0, 0}, 0, look);
    parts.rig.animator->SetFloat("FireRate", t.fireRate);
    auto* officer = parts.rig.root->AddComponent<EnemyScript>();
    officer->CurrentHealth = t.health;
    officer->Damadge = t.damage;
    officer->mindistance = t.mindistance;
    officer->maxDistance = t.maxDistance;
    officer->DestroyEnemyDistance = t.giveUpDistance;
    officer->heightLimit = GroundCeiling;
    officer->heightSet = 0;
    officer->SPider = parts.web;
    officer->playeroot = parts.rig.skeleton->hips();
    officer->bullet = bullet;
    officer->bulletSpawnpoint = parts.muzzle;
    return parts.rig.root;
}
} // namespace

PrefabRef AdversaryPrefabs::Police(const Tuning& t) {
    const PrefabRef bullet = EnemyRig::Bullet(false);
    return std::make_shared<Prefab>("Police", [t, bullet] {
        EnemyRig::Look look{Color{0.12f, 0.2f, 0.6f, 1}, Color{0.05f, 0.05f, 0.1f, 1}, 1.0f};
        return Officer("Police", "Police1", look, t, bullet);
    });
}

PrefabRef AdversaryPrefabs::Zombie(const Tuning& t) {
    const PrefabRef bullet = EnemyRig::Bullet(false);
    return std::make_shared<Prefab>(ZombieName, [t, bullet] {
        EnemyRig::Look look{Color{0.35f, 0.5f, 0.3f, 1}, Color{0.25f, 0.2f, 0.15f, 1}, 1.15f};
        return Officer(ZombieName, "Police", look, t, bullet);
    });
}
