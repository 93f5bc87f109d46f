#pragma once
#include <string>

// Tells the player, over every scene, that progress could not be written (a full disk, a folder
// gone read-only) while the store keeps trying; it goes away once a write works again.
class SaveNotice {
public:
    // What the notice says now; "" while saving works.
    static std::string Text();
    // Inside an immediate-mode pass: a banner at the bottom of the screen while there is a text.
    static void Draw();
};
