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
} // namespace

// Scripts press the panel's buttons by their labels.
void SingleDemo::Awake() {
    RegisterHandler("Spin", [this] { Spin(); });
    RegisterHandler("Change Mat", [this] { ChangeMat(); });
    RegisterHandler("idle", [this] { CrossFadeTo("idle"); });
    RegisterHandler("walk", [this] { CrossFadeTo("walk"); });
    RegisterHandler("run", [this] { CrossFadeTo("run"); });
    RegisterHandler("hit01", [this] { PlayThenIdle("hit", kQuickFade); });
    RegisterHandler("Activate", [this] { ActivateThenIdle(); });
    RegisterHandler("attack01", [this] { PlayThenIdle("attack01", kQuickFade); });
    RegisterHandler("attack02", [this] { PlayThenIdle("attack02", kQuickFade); });
    RegisterHandler("die01", [this] { CrossFadeTo("die"); });
    cam = Camera::main();
    spin = false;
    transform()->SetLocalScale({size, size, size});
}

void SingleDemo::Update() {
    if (!T) return;
    if (Input::GetMouseButton(0)) AddYaw(*T, -2 * Input::GetAxis("Mouse X"));
    if (spin) AddYaw(*T, speed * Time::deltaTime());
}

void SingleDemo::OnGUI() {
    if (GUI::Button(Rect(20, 20, 100, 40), "Spin")) Spin();
    if (GUI::Button(Rect(20, 60, 100, 40), "Change Mat")) ChangeMat();
    if (GUI::Button(Rect(150, 20, 100, 40), "idle")) CrossFadeTo("idle");
    if (GUI::Button(Rect(250, 20, 100, 40), "walk")) CrossFadeTo("walk");
    if (GUI::Button(Rect(350, 20, 100, 40), "run")) CrossFadeTo("run");
    if (GUI::Button(Rect(450, 20, 100, 40), "hit01")) PlayThenIdle("hit", kQuickFade);
    if (GUI::Button(Rect(550, 20, 100, 40), "Activate")) ActivateThenIdle();
    if (GUI::Button(Rect(650, 20, 100, 40), "attack01")) PlayThenIdle("attack01", kQuickFade);
    if (GUI::Button(Rect(650, 60, 100, 40), "attack02")) PlayThenIdle("attack02", kQuickFade);
    if (GUI::Button(Rect(750, 20, 100, 40), "die01")) CrossFadeTo("die");
}

void SingleDemo::Spin() {
    spin = !spin;
    if (T) T->SetEulerAngles(Vector3::zero());
}

// A list of fewer than two materials has nothing to swap to.
void SingleDemo::ChangeMat() {
    if (Mat.size() < 2) return;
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
