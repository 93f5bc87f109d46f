#pragma once

class Component;
class GameObject;

// The player's camera: one object tagged "MainCamera" carrying the camera and the follow camera.
// Other camera behaviours (an orbit camera for touch play) may be added to the same object.
class CameraRig {
public:
    static GameObject* Build(Component* character);
};
