/*
 * Turns trigger contacts with tagged colliders into damage and a single death. OnTriggerEnter
 * passes a match to Hit, which calls Die on the blow that empties the health.
 */
#include "content/level1/MissionStandIn.h"

#include <array>
#include <string_view>

#include "missions/ScoreManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Object.h"
#include "platform/core/Quaternion.h"
#include "platform/physics/Collider.h"

namespace {
constexpr std::array<std::string_view, 6> HitTags = {"Punch",  "Foot",         "Sword",
                                                     "Spider", "playerBullet", "DeathSpider"};
constexpr float BodyLingerSeconds = 2.0f;
} // namespace

void MissionStandIn::OnTriggerEnter(Collider& other) {
    for (std::string_view tag : HitTags)
        if (other.CompareTag(tag)) {
            Hit(damagePerHit);
            return;
        }
}

void MissionStandIn::Hit(int damage) {
    // The body lingers after death, so without this a late hit would score again.
    if (dead()) return;
    health -= damage;
    // With the defaults, 30 health and 10 per hit, the third hit gets here.
    if (dead()) Die();
}

void MissionStandIn::Die() {
    if (destroyableobject) destroyableobject->SetActive(false);
    if (ScoreManager::_instance) ScoreManager::_instance->ScorAddUpdate(10);
    // Multiplied on the right, the tilt is about the body's own x axis, whichever way it faces.
    transform()->SetRotation(transform()->rotation() * Quaternion::Euler(-90, 0, 0));
    Object::Destroy(gameObject(), BodyLingerSeconds);
}

void MissionStandIn::Inspect(Inspector& out) {
    out.Field("health", health);
    out.Field("damagePerHit", damagePerHit);
    out.FieldRef("destroyableobject", destroyableobject.get());
}
