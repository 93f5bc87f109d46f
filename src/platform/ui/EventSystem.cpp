/*
 * Turns mouse, touch and key input into calls on UI controls. ProcessInput feeds PointerMove,
 * PointerDown and PointerUp, which look up the pointer's record, raycast the canvases for the
 * control under it and call that control's handlers; the arrow keys and Submit act on a separate
 * selected control. All state sits in one static struct that refers to controls through Ref. A
 * press keeps its control until the release, so drags and the release go to the control that was
 * pressed, wherever the pointer is by then.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/StaticState.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Selectable.h"

namespace {
struct Pointer {
    int id = EventSystem::kMouse;
    Vector2 position;
    Vector2 pressPosition;
    bool down = false;
    Ref<Selectable> press;
    Ref<Selectable> hover;
};

struct State {
    // The mouse is listed once it has a position; touches while they are down.
    std::vector<Pointer> pointers;
    Ref<Selectable> selected;
    bool immediateGuiHovered = false;
    // The input layer's mouse as last seen, in reference pixels; unknown until it first moves.
    bool mouseSeen = false;
    Vector2 lastMouse;
    bool mouseIgnored = false;
    // Counts holders instead of keeping a flag: when two on-screen controls hold the button and
    // one lets go, 2 becomes 1 and presses still belong to the game.
    int gameHeldMouse0 = 0;
    // Set by a press that went to the game and cleared by its release, so that release is
    // swallowed even if the hold count has dropped to zero in between.
    bool mouse0ForGame = false;
    int inputFrame = 0;
};

State& S() {
    static State s;
    return s;
}

const bool registered = StaticState::Register([] { EventSystem::Reset(); });

Pointer* FindPointer(int id) {
    for (Pointer& p : S().pointers)
        if (p.id == id) return &p;
    return nullptr;
}

// The returned reference points into the vector, so it holds only until a pointer is added or
// removed. A new record starts at `at`, which makes the delta of its first event zero.
Pointer& PointerFor(int id, const Vector2& at) {
    if (Pointer* p = FindPointer(id)) return *p;
    Pointer p;
    p.id = id;
    p.position = at;
    S().pointers.push_back(p);
    return S().pointers.back();
}

// Front-most first: later siblings and children draw over earlier ones. Rects are laid out on
// the way down, so a query costs one pass over the tree.
Graphic* HitIn(const Transform* t, const Rect& parentRect, const Vector2& canvasPoint) {
    const GameObject* go = t->gameObject();
    // An inactive object takes its whole subtree out of the search.
    if (!go->activeInHierarchy()) return nullptr;
    const RectTransform* rt = nullptr;
    for (const auto& c : go->components())
        if ((rt = dynamic_cast<const RectTransform*>(c.get()))) break;
    // An object without a RectTransform hands its parent's rect on to its children but cannot be
    // hit itself.
    const Rect rect = rt ? rt->LayoutIn(parentRect) : parentRect;
    const auto& children = t->children();
    for (size_t i = children.size(); i-- > 0;)
        if (Graphic* g = HitIn(children[i], rect, canvasPoint)) return g;
    // Tested only after the children, because a child may lie outside its parent's rect and still
    // be hit.
    if (!rt || !rect.Contains(canvasPoint)) return nullptr;
    for (const auto& c : go->components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && g->raycastTarget && g->enabled()) return g;
    }
    return nullptr;
}

PointerEventData EventFor(const Pointer& p, const Vector2& previous) {
    return {p.id, p.position, p.pressPosition, p.position - previous};
}

void UpdateHover(Pointer& p) {
    if (p.id != EventSystem::kMouse) return;
    p.hover = EventSystem::SelectableAt(p.position);
}

Vector2 DirectionVector(MoveDirection dir) {
    switch (dir) {
    case MoveDirection::Left:
        return {-1, 0};
    case MoveDirection::Right:
        return {1, 0};
    case MoveDirection::Up:
        return {0, 1};
    case MoveDirection::Down:
        return {0, -1};
    }
    return {0, 0};
}

// Navigable, interactable and not hidden behind something else at its centre.
bool Reachable(Selectable* s) {
    if (!s->navigable || !s->IsInteractable()) return false;
    const RectTransform* rt = s->rectTransform();
    // The ray may hit a child graphic such as the control's own icon; SelectableAt climbs from
    // there to the control, so the comparison still holds.
    return rt && EventSystem::SelectableAt(rt->screenRect().center()) == s;
}

Vector2 CenterOf(const Selectable* s) {
    return s->rectTransform()->screenRect().center();
}

Selectable* FirstReachable() {
    Selectable* best = nullptr;
    for (Selectable* s : Selectable::all()) {
        if (!Reachable(s)) continue;
        if (!best) {
            best = s;
            continue;
        }
        // Reading order: top row first, then leftmost.
        const Vector2 c = CenterOf(s), b = CenterOf(best);
        // Centres within half a pixel count as one row, so tiny layout differences do not decide
        // the order: with the best at (300, 400.3), a control at (100, 400) wins by its smaller x.
        if (c.y > b.y + 0.5f || (std::abs(c.y - b.y) <= 0.5f && c.x < b.x)) best = s;
    }
    return best;
}
} // namespace

void EventSystem::ProcessInput() {
    State& s = S();
    ++s.inputFrame;
    const Vector3 m = Input::mousePosition();
    const Vector2 mouse{m.x, m.y};
    const bool pressed = Input::GetMouseButtonDown(0), released = Input::GetMouseButtonUp(0);
    // An ignored mouse skips only this block; touches and keys below still work.
    if (!s.mouseIgnored) {
        // Until the mouse has been seen, (0, 0) without a press counts as no position yet.
        // Afterwards only a changed position sends a move, and it goes out before the press so
        // that hover is up to date.
        if (!s.mouseSeen ? (mouse.x != 0 || mouse.y != 0 || pressed) : !(mouse == s.lastMouse)) {
            s.mouseSeen = true;
            PointerMove(kMouse, Screen::FromReference(mouse));
        }
        s.lastMouse = mouse;
        if (pressed) {
            // A press the game's own controls made is theirs, and so is its release.
            if (s.gameHeldMouse0 > 0)
                s.mouse0ForGame = true;
            else
                PointerDown(kMouse, Screen::FromReference(mouse));
        }
        // Handled after the press, so a click that begins and ends within one frame still arrives
        // as down, then up.
        if (released) {
            if (s.mouse0ForGame)
                s.mouse0ForGame = false;
            else
                PointerUp(kMouse, Screen::FromReference(mouse));
        }
    }
    for (int i = 0, n = Input::touchCount(); i < n; ++i) {
        const Touch t = Input::GetTouch(i);
        const Vector2 at = Screen::FromReference(t.position);
        switch (t.phase) {
        case TouchPhase::Began:
            PointerDown(t.fingerId, at);
            break;
        case TouchPhase::Moved:
            PointerMove(t.fingerId, at);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            PointerUp(t.fingerId, at);
            break;
        case TouchPhase::Stationary:
            break;
        }
    }
    if (Input::GetKeyDown(KeyCode::UpArrow)) Navigate(MoveDirection::Up);
    if (Input::GetKeyDown(KeyCode::DownArrow)) Navigate(MoveDirection::Down);
    if (Input::GetKeyDown(KeyCode::LeftArrow)) Navigate(MoveDirection::Left);
    if (Input::GetKeyDown(KeyCode::RightArrow)) Navigate(MoveDirection::Right);
    if (Input::GetButtonDown("Submit")) Submit();
}

int EventSystem::inputFrame() {
    return S().inputFrame;
}

void EventSystem::SetMouseIgnored(bool ignored) {
    State& s = S();
    s.mouseIgnored = ignored;
    if (!ignored) return;
    // Let go of anything the mouse was pressing or hovering.
    if (Pointer* p = FindPointer(kMouse)) {
        // With `down` cleared, PointerUp ignores a later release, so the abandoned press ends
        // without OnPointerUp or a click.
        p->down = false;
        p->press.reset();
        p->hover.reset();
    }
}

void EventSystem::HoldMouseButtonForGame(int button, bool held) {
    if (button != 0) return;
    // The floor at zero keeps a surplus release from eating the next hold: 0 stays 0, and the next
    // hold gives 1.
    S().gameHeldMouse0 = std::max(0, S().gameHeldMouse0 + (held ? 1 : -1));
}

bool EventSystem::IsPointerOverUI() {
    // Immediate-mode controls are not graphics on a canvas, so Raycast cannot find them and this
    // flag answers for them.
    if (S().immediateGuiHovered) return true;
    for (const Pointer& p : S().pointers)
        if (((p.id == kMouse && !S().mouseIgnored) || p.down) && Raycast(p.position)) return true;
    return false;
}

bool EventSystem::IsPointerOverUI(int pointerId) {
    const Pointer* p = FindPointer(pointerId);
    return p && Raycast(p->position);
}

Graphic* EventSystem::Raycast(const Vector2& screen) {
    const auto& canvases = Canvas::all();
    for (size_t i = canvases.size(); i-- > 0;) {
        const Canvas* canvas = canvases[i];
        const Vector2 point = canvas->ScreenToCanvas(screen);
        // The canvas object's own rect is the canvas, whatever its RectTransform says.
        const Rect whole = canvas->rect();
        const Transform* root = canvas->transform();
        if (!root->gameObject()->activeInHierarchy()) continue;
        const auto& children = root->children();
        for (size_t c = children.size(); c-- > 0;)
            if (Graphic* g = HitIn(children[c], whole, point)) return g;
        // The canvas object's own graphics lie behind all its children, so they are tried last.
        if (whole.Contains(point))
            for (const auto& comp : root->gameObject()->components())
                if (auto* g = dynamic_cast<Graphic*>(comp.get()); g && g->raycastTarget && g->enabled())
                    return g;
    }
    return nullptr;
}

// Climbs from the hit graphic to its control. If that control is not interactable the result is
// null, and nothing behind it is tried.
Selectable* EventSystem::SelectableAt(const Vector2& screen) {
    Graphic* g = Raycast(screen);
    if (!g) return nullptr;
    Selectable* s = g->GetComponentInParent<Selectable>();
    return s && s->IsInteractable() ? s : nullptr;
}

void EventSystem::PointerMove(int pointerId, const Vector2& screen) {
    Pointer& p = PointerFor(pointerId, screen);
    const Vector2 previous = p.position;
    p.position = screen;
    UpdateHover(p);
    // The drag goes to the pressed control even when the pointer has left it, which lets a
    // slider-like control follow the pointer outside its rect.
    if (p.down && p.press) p.press->OnDrag(EventFor(p, previous));
}

void EventSystem::PointerDown(int pointerId, const Vector2& screen) {
    Pointer& p = PointerFor(pointerId, screen);
    // A repeated press without a release is dropped, so the pressed control and pressPosition keep
    // their first values.
    if (p.down) return;
    const Vector2 previous = p.position;
    p.position = p.pressPosition = screen;
    p.down = true;
    // Pointer use ends keyboard highlighting.
    S().selected.reset();
    UpdateHover(p);
    p.press = SelectableAt(screen);
    if (p.press) p.press->OnPointerDown(EventFor(p, previous));
}

void EventSystem::PointerUp(int pointerId, const Vector2& screen) {
    Pointer* found = FindPointer(pointerId);
    if (!found || !found->down) return;
    Pointer& p = *found;
    const Vector2 previous = p.position;
    p.position = screen;
    p.down = false;
    // Copied out: the handlers may hide panels or load scenes.
    Ref<Selectable> pressed = p.press;
    p.press.reset();
    // Built before the erase below, which destroys the record `p` refers to when the pointer is a
    // touch.
    const PointerEventData e = EventFor(p, previous);
    if (pointerId != kMouse)
        std::erase_if(S().pointers, [&](const Pointer& q) { return q.id == pointerId; });
    else
        UpdateHover(p);
    if (!pressed) return;
    pressed->OnPointerUp(e);
    // The Ref is tested again because OnPointerUp may have removed the control. A click also needs
    // the release to land on the pressed control, so sliding off before letting go cancels it.
    if (pressed && SelectableAt(screen) == pressed.get()) pressed->OnPointerClick(e);
}

void EventSystem::Navigate(MoveDirection dir) {
    Selectable* cur = S().selected.get();
    // Without a usable selection the key only picks a starting control. If nothing is reachable,
    // FirstReachable gives null and the highlight is cleared.
    if (!cur || !Reachable(cur)) {
        SetSelected(FirstReachable());
        return;
    }
    if (cur->OnMove(dir)) return;
    const Vector2 from = CenterOf(cur);
    const Vector2 axis = DirectionVector(dir);
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* s : Selectable::all()) {
        if (s == cur || !Reachable(s)) continue;
        const Vector2 d = CenterOf(s) - from;
        const float along = d.x * axis.x + d.y * axis.y;
        // Drops controls behind or level with the current one, so each remaining score starts from
        // a positive distance.
        if (along <= 0.5f) continue;
        // The cross product gives the sideways offset. Moving right, a control 100 px straight
        // ahead scores 100, while one offset by (60, 30) scores 60 + 2 * 30 = 120 and loses.
        const float across = std::abs(d.x * axis.y - d.y * axis.x);
        // Straight ahead beats diagonal at the same distance.
        const float score = along + 2 * across;
        if (!best || score < bestScore) {
            best = s;
            bestScore = score;
        }
    }
    if (best) SetSelected(best);
}

void EventSystem::Submit() {
    Selectable* cur = S().selected.get();
    if (cur && cur->IsInteractable()) cur->OnSubmit();
}

Selectable* EventSystem::currentSelected() {
    return S().selected.get();
}

void EventSystem::SetSelected(Selectable* s) {
    Selectable* old = S().selected.get();
    if (old == s) return;
    // Stored before the handlers run, so currentSelected already returns the new control inside
    // OnDeselect.
    S().selected = s;
    if (old) old->OnDeselect();
    if (s) s->OnSelect();
}

bool EventSystem::GetPointer(int pointerId, Vector2& position, bool& down) {
    const Pointer* p = FindPointer(pointerId);
    if (!p) return false;
    position = p->position;
    down = p->down;
    return true;
}

void EventSystem::SetImmediateGuiHovered(bool hovered) {
    S().immediateGuiHovered = hovered;
}

bool EventSystem::IsPressed(const Selectable* s) {
    for (const Pointer& p : S().pointers)
        if (p.down && p.press == s) return true;
    return false;
}

bool EventSystem::IsHovered(const Selectable* s) {
    const Pointer* mouse = FindPointer(kMouse);
    return mouse && mouse->hover == s;
}

// The pointer records themselves stay, still down if they were, but without a control, so the
// later release calls no handler.
void EventSystem::Forget(const Selectable* s) {
    for (Pointer& p : S().pointers) {
        if (p.press == s) p.press.reset();
        if (p.hover == s) p.hover.reset();
    }
    if (S().selected == s) S().selected.reset();
}

void EventSystem::RefreshTints() {
    for (Selectable* s : Selectable::all())
        s->RefreshTint();
}

void EventSystem::Reset() {
    S() = State{};
}
