/*
 * Moves the owner within its scene's tag index around the value change: removed under the old tag,
 * added under the new one.
 */
#include "platform/core/GameObjectTag.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

GameObjectTag& GameObjectTag::operator=(std::string_view value) {
    if (value_ == value) return *this;
    Scene* scene = owner_.scene();
    if (scene) scene->tags_.Remove(&owner_, value_);
    value_.assign(value);
    if (scene) scene->tags_.Add(&owner_, value_);
    return *this;
}
