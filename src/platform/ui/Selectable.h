#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerEventData.h"

class Graphic;
class RectTransform;

// A UI control the pointer can press and the keyboard or a gamepad can highlight.
class Selectable : public Behaviour {
public:
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };
    struct ColorBlock {
        Color normalColor = Color::white();
        Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
        Color pressedColor{0.78f, 0.78f, 0.78f, 1};
        Color selectedColor{0.96f, 0.96f, 0.96f, 1};
        Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    };

    bool interactable = true;
    // Taken by keyboard and gamepad navigation; on-screen controls opt out.
    bool navigable = true;
    // Tinted by state; defaults to the Graphic on the same object.
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    // Interactable, enabled and on an active object.
    bool IsInteractable() const;
    State state() const;
    RectTransform* rectTransform() const;

    // Event system side. Down, drag and up go to the control the pointer went down on; click
    // follows up when the pointer is still over that control.
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnSubmit() {}
    // A navigation key while selected; true when the control used it itself (a slider's step).
    virtual bool OnMove(MoveDirection) { return false; }
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    // Applies the state's colour to the target graphic.
    void RefreshTint();

    // Enabled selectables on active objects, in the order they came live.
    static const std::vector<Selectable*>& all();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    template <class> friend class LiveList;
    int liveSlot_ = -1;
};
