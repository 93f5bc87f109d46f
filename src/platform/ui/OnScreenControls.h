#pragma once
#include <memory>
#include <string>

class GameObject;
class Sprite;

// The touch layout: a move stick bottom-left, a look area over the right of the screen and round
// buttons bottom-right, each bound to the names and keys the hero reads. Touches work all at once,
// and the mouse can use it too.
class OnScreenControls {
public:
    struct ButtonSpec {
        const char* objectName;
        const char* label;
        // A named button or a key by name.
        const char* control;
    };
    // Jump, punch (mouse 0), kick (mouse 1), web (g), climb (e), fly (z), weapon (q), sprint, and
    // the ropes held while pressed: swing (r), pull (t), anchor rope (f).
    static constexpr int kButtonCount = 11;
    static const ButtonSpec kButtons[kButtonCount];

    // Builds the layout under a canvas object; the root is named "OnScreenControls".
    static GameObject* Build(GameObject* canvas);
    // On a touch screen, or when the player chose them in the controls screen.
    static bool wanted();
    static constexpr const char* kPrefsKey = "input.onscreen";
    // A soft-edged disc, shared by the stick and the buttons.
    static std::shared_ptr<const Sprite> Disc();
};
