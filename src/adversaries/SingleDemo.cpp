/*
 * Shows one model with a panel of buttons. The kButtons table feeds two ways in: OnGUI draws each
 * entry and calls its press on a click, and Awake registers the same press as a handler under the
 * label. The actions change the animation, the material or the spin flag, which Update turns into
 * yaw on T.
 */
#include "adversaries/SingleDemo.h"

#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/SkeletonRenderer.h"
#include "platform/ui/GUI.h"

namespace {
constexpr float kReturnFade = 0.3f;
constexpr float kQuickFade = 0.1f;

void AddYaw(Transform& t, float degrees) {
    Vector3 e = t.eulerAngles();
    e.y += degrees;
    t.SetEulerAngles(e);
}

// A label is also a handler name, so changing one changes what scripts must call. It need not
// match the clip: "hit01" plays "hit" and "die01" plays "die", the latter without a queued return
// to idle.
constexpr SingleDemo::PanelButton kButtons[] = {
    {{20, 20, 100, 40}, "Spin", [](SingleDemo& d) { d.Spin(); }},
    {{20, 60, 100, 40}, "Change Mat", [](SingleDemo& d) { d.ChangeMat(); }},
    {{150, 20, 100, 40}, "idle", [](SingleDemo& d) { d.CrossFadeTo("idle"); }},
    {{250, 20, 100, 40}, "walk", [](SingleDemo& d) { d.CrossFadeTo("walk"); }},
    {{350, 20, 100, 40}, "run", [](SingleDemo& d) { d.CrossFadeTo("run"); }},
    {{450, 20, 100, 40}, "hit01", [](SingleDemo& d) { d.PlayThenIdle("hit", kQuickFade); }},
    {{550, 20, 100, 40}, "Activate", [](SingleDemo& d) { d.ActivateThenIdle(); }},
    {{650, 20, 100, 40}, "attack01", [](SingleDemo& d) { d.PlayThenIdle("attack01", kQuickFade); }},
    {{650, 60, 100, 40}, "attack02", [](SingleDemo& d) { d.PlayThenIdle("attack02", kQuickFade); }},
    {{750, 20, 100, 40}, "die01", [](SingleDemo& d) { d.CrossFadeTo("die"); }},
};
} // namespace

std::span<const SingleDemo::PanelButton> SingleDemo::PanelButtons() {
    return kButtons;
}

// Scripts press the panel's buttons by their labels.
void SingleDemo::Awake() {
    for (const PanelButton& b : kButtons)
        RegisterHandler(b.label, [this, press = b.press] { press(*this); });
    cam = Camera::main();
    spin = false;
    transform()->SetLocalScale({size, size, size});
}

void SingleDemo::Update() {
    if (!T) return;
    // A drag adds the axis reading itself, so 1.5 turns T by -3 degrees, while the spin is scaled
    // by frame time.
    if (Input::GetMouseButton(0)) AddYaw(*T, -2 * Input::GetAxis("Mouse X"));
    if (spin) AddYaw(*T, speed * Time::deltaTime());
}

void SingleDemo::OnGUI() {
    for (const PanelButton& b : kButtons)
        if (GUI::Button(b.rect, b.label)) b.press(*this);
}

void SingleDemo::Spin() {
    spin = !spin;
    // The angles go back to zero on stopping as well as on starting, which also drops any turn
    // made by dragging.
    if (T) T->SetEulerAngles(Vector3::zero());
}

// A list of fewer than two materials has nothing to swap to.
void SingleDemo::ChangeMat() {
    if (Mat.size() < 2) return;
    // Any index but 0 goes back to 0, so only the first two materials take turns.
    curmat = curmat == 0 ? 1 : 0;
    if (mesh) mesh->material = Mat[static_cast<size_t>(curmat)];
}

void SingleDemo::CrossFadeTo(const char* clip) {
    if (anim) anim->CrossFade(clip, kReturnFade);
}

void SingleDemo::PlayThenIdle(const char* clip, float fade) {
    if (!anim) return;
    anim->CrossFade(clip, fade);
    anim->CrossFadeQueued("idle", kReturnFade);
}

void SingleDemo::ActivateThenIdle() {
    if (!anim) return;
    anim->Play("activate");
    anim->CrossFadeQueued("idle", kReturnFade);
}

void SingleDemo::Inspect(Inspector& out) {
    out.Field("spin", spin);
    out.Field("curmat", curmat);
    out.Field("speed", speed);
}
