#pragma once
#include "platform/core/Vector2.h"
#include "platform/ui/PointerEventData.h"

class Graphic;
class Selectable;

// Routes the pointers (the mouse and every touch) and the navigation keys to the UI controls.
// Positions are screen pixels, origin bottom-left, y up.
class EventSystem {
public:
    static constexpr int kMouse = -1;

    // True when the mouse, or any touch that is down, is over an active element that catches the
    // pointer (a panel, a button, a bar...), or over an immediate-mode GUI control.
    static bool IsPointerOverUI();
    static bool IsPointerOverGameObject() { return IsPointerOverUI(); }
    static bool IsPointerOverUI(int pointerId);
    // The front-most element catching the pointer at a screen point, or null.
    static Graphic* Raycast(const Vector2& screen);
    // The control that a press at a screen point would go to, or null (a panel in front of a
    // button takes the press itself).
    static Selectable* SelectableAt(const Vector2& screen);

    // Once per frame after the input layer's sample: the mouse and touches it reports become
    // pointer moves, presses and releases; the arrow keys and "Submit" navigate.
    static void ProcessInput();
    // Counts ProcessInput calls: the frames as the UI's controls see them.
    static int inputFrame();
    // The captured mouse (looking around) does not point at the UI.
    static void SetMouseIgnored(bool ignored);
    // An on-screen control holding a mouse button for the game: that button's presses are not
    // pointer presses on the UI.
    static void HoldMouseButtonForGame(int button, bool held);

    // Pointer feed, in screen pixels. ProcessInput calls these; tests may too.
    static void PointerMove(int pointerId, const Vector2& screen);
    static void PointerDown(int pointerId, const Vector2& screen);
    static void PointerUp(int pointerId, const Vector2& screen);

    // Keyboard and gamepad: moves the highlight to the nearest reachable control in a direction
    // (or lets the highlighted control use the key), and presses the highlighted control.
    static void Navigate(MoveDirection dir);
    static void Submit();
    static Selectable* currentSelected();
    static void SetSelected(Selectable* s);

    // Where a pointer is and whether it is down; false when the pointer is unknown.
    static bool GetPointer(int pointerId, Vector2& position, bool& down);

    static bool IsPressed(const Selectable* s);
    static bool IsHovered(const Selectable* s);
    // A control going away drops every press, hover and highlight on it.
    static void Forget(const Selectable* s);

    // Applies each control's state colour (normal, highlighted, pressed...) before drawing.
    static void RefreshTints();
    // Told by the immediate-mode GUI each pass.
    static void SetImmediateGuiHovered(bool hovered);
    static void Reset();
};
