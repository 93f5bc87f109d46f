/*
 * Gives the UI tests a canvas and short ways to put controls on it and click them. SetUp must run
 * before the helpers, since an element without a parent is hung on canvasObject. Click sends both
 * events at once, with no frame between them.
 */
#pragma once
#include "platform/core/ConstructionScope.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

#include <ostream>

// GoogleTest finds this by argument-dependent lookup and uses it to print a Rect in failure
// messages.
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}

// A canvas at the reference resolution and helpers that build elements on it.
class UiFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        canvasObject = GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<RectTransform>();
    }

    // An element placed by its bottom-left corner, in canvas units.
    GameObject* Element(const char* name, GameObject* parent, Rect r) {
        GameObject* go = GameObject::Create(name, parent ? parent : canvasObject);
        auto* rt = go->AddComponent<RectTransform>();
        // With both anchors and the pivot at the parent's lower left, anchoredPosition is the
        // offset of the element's own corner and sizeDelta its plain size.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {r.x, r.y};
        rt->sizeDelta = {r.width, r.height};
        return go;
    }
    Image* Panel(const char* name, Rect r, GameObject* parent = nullptr) {
        return Element(name, parent, r)->AddComponent<Image>();
    }
    // The listener keeps the bare pointer, so the counter must outlive every click on the button.
    Button* MakeButton(const char* name, Rect r, int* clicks, GameObject* parent = nullptr) {
        GameObject* go = Element(name, parent, r);
        go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    static void Click(Vector2 down, Vector2 up) {
        EventSystem::PointerDown(EventSystem::kMouse, down);
        EventSystem::PointerUp(EventSystem::kMouse, up);
    }

    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};
