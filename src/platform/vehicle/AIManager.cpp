/*
 * Makes the first manager to wake the shared instance, and fills in the player references left
 * empty.
 */
#include "platform/vehicle/AIManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/StaticState.h"
#include "platform/core/Transform.h"

namespace {
const bool registered = StaticState::Register([] { AIManager::_instance = nullptr; });
}

void AIManager::Awake() {
    (void)registered;
    if (!_instance) _instance = this;
    if (!player)
        if (GameObject* hero = GameObject::FindWithTag("Player")) player = hero->transform();
    // This follows the tag search so that a player found there also serves as the point.
    if (!playerPoint) playerPoint = player;
}

void AIManager::Inspect(Inspector& in) {
    in.FieldRef("player", player.get());
    in.FieldRef("playerPoint", playerPoint.get());
}
