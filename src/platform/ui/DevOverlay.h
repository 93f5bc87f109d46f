#pragma once
#include <functional>
#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"

class GameObject;

// The developer's window over the game (F1): frame and physics times, object counts, and the
// inspected fields of one picked object, live.
class DevOverlay {
public:
    static bool visible();
    static void SetVisible(bool visible);
    static void Toggle() { SetVisible(!visible()); }

    // A count shown under the object counts (rigid bodies, draw calls...), read every pass.
    static void AddCounter(std::string name, std::function<int()> count);
    // Finds the object under a screen point (origin bottom-left) for ctrl+click picking.
    static void SetPicker(std::function<GameObject*(const Vector2& screen)> picker);

    static void Inspect(GameObject* obj);
    static GameObject* inspected();

    // Inside an immediate-mode pass; true when the pointer is over the overlay.
    static bool Draw();
    static void Reset();
};
