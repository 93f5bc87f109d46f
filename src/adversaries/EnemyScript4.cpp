/*
 * Sets the traits of a gunman that fires from its route without chasing.
 */
#include "adversaries/EnemyScript4.h"

namespace {
MissionGunman::Traits OnRoute() {
    MissionGunman::Traits t;
    t.height = MissionGunman::HeightRule::None;
    t.chaseBand = false;
    t.firesOnlyEngaged = true;
    t.meleeReaction = false;
    t.webCapsuleCenter = {0, 0, 0.007f};
    return t;
}
} // namespace

EnemyScript4::EnemyScript4() : MissionGunman(OnRoute()) {
    // FiringRange returns at once unless engaged, and without ChaseBand nothing else would set
    // this.
    destroyenemy = DestroyEnemy::destroy;
}
