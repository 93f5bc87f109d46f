#pragma once

class GameObject;
class HeroCtrl;

// The hero's own bars and buttons on a canvas: "Healthbar" and "stamina" (the images the
// controller fills), the sprint button calling the hero's sprint, and the climb button the wall
// check shows in front of high walls.
class HeroHud {
public:
    static GameObject* Build(HeroCtrl& hero);
};
