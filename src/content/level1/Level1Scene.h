#pragma once
#include "frontend/SettingsPage.h"

class GameObject;
class HeroCtrl;
class Scene;

// The gameplay scene: the city, the sun, the hero at his start point, the camera rig, the hero's
// bars and buttons, and the shot and hit sounds that shots find by name. Missions, water, traffic
// and people are added by their own builders.
class Level1Scene {
public:
    static constexpr const char* kName = "Level1";
    static constexpr int kBuildIndex = 1;
    // Preferences key of the camera choice: 0 the follow camera, 1 the orbit camera. Unset, touch
    // play gets the orbit camera and everyone else the follow camera.
    static constexpr const char* kCameraKey = SettingsPage::kCameraKey;

    static void Register();
    static void Build(Scene& scene);

private:
    static float MarkerYaw();
    static void BuildDistrict();
    static void BuildSun();
    static void AddFallRescue(HeroCtrl& hero);
    static void BuildCamera(GameObject* hero);
    static void BuildSounds();
};
