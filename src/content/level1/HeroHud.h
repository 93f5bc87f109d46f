#pragma once

class Button;
class GameObject;
class HeroCtrl;

// The hero's own bars and buttons on a canvas: "Healthbar" and "stamina" (the images the
// controller fills) and the input layer's on-screen controls, whose sprint button calls the hero's
// sprint and whose climb button the wall check shows in front of high walls. The controls show on
// a touch screen or when the player chose them; on a desktop they appear with the first touch.
// Under the bars, the icon of the selected weapon; the on-screen web button is the one the weapon
// cycle hides while a weapon is selected.
class HeroHud {
public:
    static GameObject* Build(HeroCtrl& hero);

private:
    static GameObject* AddTouchControls(GameObject* canvas, HeroCtrl& hero);
    static void CallSprint(Button& button, HeroCtrl& hero);
    static void AddWeaponIcon(GameObject* canvas, HeroCtrl& hero);
    static void AddGaitLabel(GameObject* canvas, HeroCtrl& hero);
};
