#pragma once

class GameObject;
class HeroCtrl;

// The hero's web gear: the web ball he throws and where it leaves his hand, the swing's rope, the
// anchor rope aimed along the camera's view with its own visible line, and the keys that work them.
class HeroWebRig {
public:
    static void Build(GameObject* hero, HeroCtrl& ctrl);

private:
    static GameObject* RopeLineObject(const char* name, GameObject* hero);
};
