#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"

class Image;
class Transform;

// Keeps an enemy's health bar over its head on screen. The bar hides while the enemy is behind
// the camera, farther than `showWithin`, gone, or its health is spent.
class EnemyHealthBar : public Behaviour {
public:
    Ref<Transform> target;
    // The fill the enemy's health sets; this object's own image is the bar's frame.
    Ref<Image> fill;
    // Over the enemy's feet, in metres.
    float height = 2.2f;
    float showWithin = 45;
    // Canvas units.
    Vector2 size{70, 9};

    void Awake() override;
    void LateUpdate() override;

    bool shown() const { return shown_; }

private:
    bool Visible(Vector2& canvasPoint) const;
    void Show(bool shown);

    Ref<Image> frame_;
    bool shown_ = true;
};
