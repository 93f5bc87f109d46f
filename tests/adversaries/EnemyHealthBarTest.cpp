#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "adversaries/EnemyHealthBar.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {
// A camera looking down the z axis at an enemy 10 m ahead, his bar on a canvas, and room between
// them for whatever stands in the way.
class EnemyHealthBarTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameObject* eye = GameObject::Create("Main Camera");
        eye->tag = "MainCamera";
        eye->transform()->SetPosition({0, 1.7f, -10});
        eye->AddComponent<Camera>();
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>();
        enemy = GameObject::Create("Enemy");
        GameObject* frame = GameObject::Create("EnemyHealth", canvas);
        frame->AddComponent<RectTransform>();
        frame->AddComponent<Image>();
        GameObject* fill = GameObject::Create("Fill", frame);
        fill->AddComponent<RectTransform>();
        bar = frame->AddComponent<EnemyHealthBar>();
        bar->target = enemy->transform();
        bar->fill = fill->AddComponent<Image>();
    }

    // A box halfway between the camera and the enemy's head.
    GameObject* Between(const std::string& name, int layer, bool trigger) {
        GameObject* g = GameObject::Create(name);
        g->layer = layer;
        g->transform()->SetPosition({0, 2, -5});
        auto* box = g->AddComponent<BoxCollider>();
        box->SetSize({3, 3, 0.5f});
        box->SetIsTrigger(trigger);
        return g;
    }

    GameObject* enemy = nullptr;
    EnemyHealthBar* bar = nullptr;
};

struct Obstacle {
    const char* what;
    // Layer of the box between, whether a trigger, its tag, whether it rides on a body.
    int layer;
    bool trigger;
    const char* tag;
    bool body;
    bool shown;
};
const Obstacle kObstacles[] = {
    {"Wall", LayerMask::Default, false, "Untagged", false, false},
    {"Bench", LayerMask::Furniture, false, "Untagged", false, false},
    {"TreeCrown", LayerMask::IgnoreRaycast, true, EnemyHealthBar::kSightBlockerTag, false, false},
    {"MissionVolume", LayerMask::IgnoreRaycast, true, "Waypoint", false, true},
    {"OtherEnemy", LayerMask::Default, false, "Police", true, true},
    {"Car", LayerMask::Cars, false, "Vehicle", true, true},
    {"FallenLamp", LayerMask::Debris, false, "Untagged", false, true},
};

class EnemyHealthBarSight : public EnemyHealthBarTest, public ::testing::WithParamInterface<Obstacle> {};
} // namespace

// Static scenery and tagged sight blockers (tree crowns) hide the bar; trigger volumes, bodies (other
// enemies, cars, people) and knocked-over furniture do not.
TEST_P(EnemyHealthBarSight, WhatStandsBetweenHidesTheBarOrNot) {
    RunFrames(1);
    ASSERT_TRUE(bar->shown());
    const Obstacle& c = GetParam();
    GameObject* between = Between(c.what, c.layer, c.trigger);
    between->tag = c.tag;
    if (c.body) between->AddComponent<Rigidbody>()->SetIsKinematic(true);
    RunFrames(bar->sightCheckEvery + 1);
    EXPECT_EQ(bar->shown(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Between, EnemyHealthBarSight, ::testing::ValuesIn(kObstacles),
                         [](const ::testing::TestParamInfo<Obstacle>& info) { return info.param.what; });

// Bars farther than showWithin hide, however clear the view.
TEST_F(EnemyHealthBarTest, FarEnemyHasNoBar) {
    enemy->transform()->SetPosition({0, 0, bar->showWithin + 5});
    RunFrames(2);
    EXPECT_FALSE(bar->shown());
    enemy->transform()->SetPosition({0, 0, bar->showWithin - 15});
    RunFrames(1);
    EXPECT_TRUE(bar->shown());
}

// A bar checks its sight in turn, not every frame: a wall that comes between hides it within one
// turn, and once the wall goes the bar is back within one turn.
TEST_F(EnemyHealthBarTest, SightIsCheckedInTurn) {
    RunFrames(2);
    ASSERT_TRUE(bar->shown());
    GameObject* wall = Between("Wall", LayerMask::Default, false);
    int frames = 0;
    while (bar->shown() && frames <= bar->sightCheckEvery) {
        RunFrames(1);
        ++frames;
    }
    EXPECT_FALSE(bar->shown());
    EXPECT_LE(frames, bar->sightCheckEvery);
    Object::Destroy(wall);
    frames = 0;
    while (!bar->shown() && frames <= bar->sightCheckEvery + 1) {
        RunFrames(1);
        ++frames;
    }
    EXPECT_TRUE(bar->shown());
}
