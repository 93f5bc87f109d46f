#pragma once
#include "platform/core/Component.h"
#include "platform/core/Vector2.h"
#include "platform/ui/Rect.h"

class Canvas;

// Places a UI element inside its parent's rectangle (the nearest ancestor with a RectTransform,
// or the canvas). Anchors are fractions of the parent; anchoredPosition is the pivot's offset
// from the anchor point and sizeDelta what the size adds to the anchors' span, in canvas units.
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};
    Vector2 pivot{0.5f, 0.5f};

    // The element relative to its pivot, in canvas units.
    Rect rect() const;
    // The element in canvas units (origin at the canvas's bottom-left corner).
    Rect canvasRect() const;
    // The element placed in a given parent rectangle (canvas units): tree walks lay out top-down.
    Rect LayoutIn(const Rect& parent) const;
    // The element in screen pixels (origin bottom-left, y up).
    Rect screenRect() const;
    // The canvas this element is laid out in; null when it has none.
    Canvas* canvas() const;

    // Layout shorthands for scene builders.
    // Fills the parent, inset by `inset` canvas units on every side.
    void Stretch(float inset = 0);
    // Anchors and pivot at one point of the parent (0..1 each), with a fixed size.
    void Place(Vector2 anchor, Vector2 position, Vector2 size);

private:
    Rect ParentCanvasRect() const;
};
