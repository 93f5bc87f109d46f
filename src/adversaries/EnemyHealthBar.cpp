#include "adversaries/EnemyHealthBar.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {
// Spreads the bars' sight checks over the frames of a turn.
int nextPhase = 0;
// The ray stops this short of the head, so the enemy's own scenery contact never counts.
constexpr float kHeadClearance = 0.3f;
// The sight ray aims at the top of the head, this share of the way up to the bar: a wall that hides
// the head hides the bar, even where the bar itself would show over it.
constexpr float kHeadShare = 0.85f;
} // namespace

void EnemyHealthBar::Awake() {
    frame_ = GetComponent<Image>();
    phase_ = nextPhase++;
}

void EnemyHealthBar::LateUpdate() {
    Vector2 at;
    const bool visible = Visible(at);
    Show(visible);
    if (!visible) return;
    if (auto* rect = GetComponent<RectTransform>()) rect->Place({0, 0}, at, size);
}

bool EnemyHealthBar::Visible(Vector2& canvasPoint) {
    const bool wasInView = inView_;
    inView_ = false;
    if (!target || !target->gameObject()->activeInHierarchy() || !fill || fill->fillAmount() <= 0)
        return false;
    const Camera* cam = Camera::current() ? Camera::current() : Camera::main();
    const Canvas* canvas = frame_ ? frame_->canvas() : nullptr;
    if (!cam || !canvas) return false;
    const Vector3 head = target->position() + Vector3(0, height, 0);
    const Vector3 screen = cam->WorldToScreenPoint(head);
    if (screen.z <= 0 || screen.z > showWithin) return false;
    const bool turn = sightCheckEvery <= 1 || (Time::frameCount() + phase_) % sightCheckEvery == 0;
    inView_ = true;
    if (turn || !wasInView)
        inSight_ =
            InSight(cam->transform()->position(), target->position() + Vector3(0, height * kHeadShare, 0));
    if (!inSight_) return false;
    canvasPoint = canvas->ScreenToCanvas({screen.x, screen.y});
    return true;
}

bool EnemyHealthBar::InSight(const Vector3& eye, const Vector3& head) {
    const Vector3 toHead = head - eye;
    const float length = toHead.magnitude() - kHeadClearance;
    if (length <= 0) return true;
    Physics::RaycastAll(eye, toHead.normalized(), hits_, length, sightLayers,
                        QueryTriggerInteraction::Collide);
    for (const RaycastHit& hit : hits_)
        if (HidesSight(hit)) return false;
    return true;
}

// Buildings, walls and furniture hide the bar, and the crowns of trees; people, cars, the enemy's
// own body and the game's trigger volumes do not.
bool EnemyHealthBar::HidesSight(const RaycastHit& hit) {
    const Collider* c = hit.collider;
    if (!c || c->attachedRigidbody()) return false;
    return !c->isTrigger() || c->gameObject()->tag == kSightBlockerTag;
}

void EnemyHealthBar::Show(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    if (frame_) frame_->SetEnabled(shown);
    if (fill) fill->SetEnabled(shown);
}
