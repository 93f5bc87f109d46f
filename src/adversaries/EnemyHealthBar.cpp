#include "adversaries/EnemyHealthBar.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

void EnemyHealthBar::Awake() {
    frame_ = GetComponent<Image>();
}

void EnemyHealthBar::LateUpdate() {
    Vector2 at;
    const bool visible = Visible(at);
    Show(visible);
    if (!visible) return;
    if (auto* rect = GetComponent<RectTransform>()) rect->Place({0, 0}, at, size);
}

bool EnemyHealthBar::Visible(Vector2& canvasPoint) const {
    if (!target || !target->gameObject()->activeInHierarchy() || !fill || fill->fillAmount() <= 0)
        return false;
    const Camera* cam = Camera::current() ? Camera::current() : Camera::main();
    const Canvas* canvas = frame_ ? frame_->canvas() : nullptr;
    if (!cam || !canvas) return false;
    const Vector3 screen = cam->WorldToScreenPoint(target->position() + Vector3(0, height, 0));
    if (screen.z <= 0 || screen.z > showWithin) return false;
    canvasPoint = canvas->ScreenToCanvas({screen.x, screen.y});
    return true;
}

void EnemyHealthBar::Show(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    if (frame_) frame_->SetEnabled(shown);
    if (fill) fill->SetEnabled(shown);
}
