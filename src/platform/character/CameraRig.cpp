/*
 * Assembles the player's camera object and sets its follow camera on the given character, which
 * may be null.
 */
#include "platform/character/CameraRig.h"

#include "platform/character/FollowCamera.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

GameObject* CameraRig::Build(Component* character) {
    GameObject* rig = GameObject::Create("CameraRig");
    rig->tag = "MainCamera";
    rig->AddComponent<Camera>();
    rig->AddComponent<FollowCamera>()->Follow(character);
    return rig;
}
