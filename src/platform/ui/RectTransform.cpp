/*
 * Works out where a UI element lies from its anchors, pivot, position and size. canvasRect climbs
 * the ancestors through ParentCanvasRect until it meets a canvas or runs out of parents, and
 * LayoutIn places each element on the way back. No result is kept here, so a changed field counts
 * on the next call, at the price of a new climb.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace {
// The nearest ancestor (not the object itself) that carries a RectTransform or a Canvas.
const GameObject* LayoutParent(const Transform* t) {
    for (const Transform* p = t->parent(); p; p = p->parent()) {
        const GameObject* go = p->gameObject();
        if (go->GetComponent<RectTransform>() || go->GetComponent<Canvas>()) return go;
    }
    return nullptr;
}

const Rect kReferenceRect(0, 0, 1280, 720);
} // namespace

Rect RectTransform::ParentCanvasRect() const {
    if (Canvas* own = gameObject()->GetComponent<Canvas>()) return own->rect();
    const GameObject* parent = LayoutParent(transform());
    if (!parent) return kReferenceRect;
    if (const RectTransform* rt = parent->GetComponent<RectTransform>()) return rt->canvasRect();
    // LayoutParent found this object without a RectTransform, so it must carry a Canvas and the
    // pointer is not null.
    return parent->GetComponent<Canvas>()->rect();
}

Rect RectTransform::canvasRect() const {
    // A canvas's own RectTransform always covers the canvas.
    if (Canvas* own = gameObject()->GetComponent<Canvas>()) return own->rect();
    return LayoutIn(ParentCanvasRect());
}

Rect RectTransform::LayoutIn(const Rect& parent) const {
    const float ax0 = parent.x + parent.width * anchorMin.x;
    const float ay0 = parent.y + parent.height * anchorMin.y;
    const float ax1 = parent.x + parent.width * anchorMax.x;
    const float ay1 = parent.y + parent.height * anchorMax.y;
    const float w = (ax1 - ax0) + sizeDelta.x;
    const float h = (ay1 - ay0) + sizeDelta.y;
    // The pivot is placed first and the corner follows from it. In a parent 1280 wide, with
    // anchors at 1, pivot 0.5, position -64 and width 96, px is 1216 and the left edge 1168.
    const float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    const float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

Rect RectTransform::rect() const {
    const Rect r = canvasRect();
    return {-r.width * pivot.x, -r.height * pivot.y, r.width, r.height};
}

Rect RectTransform::screenRect() const {
    const Canvas* c = canvas();
    return canvasRect().Scaled(c ? c->scaleFactor() : 1.0f);
}

Canvas* RectTransform::canvas() const {
    return gameObject()->GetComponentInParent<Canvas>();
}

void RectTransform::Stretch(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {0, 0};
    sizeDelta = {-2 * inset, -2 * inset};
}

void RectTransform::Place(Vector2 anchor, Vector2 position, Vector2 size) {
    // The pivot moves as well, so with anchor {1, 0} the position offsets the element's
    // bottom-right corner.
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}
