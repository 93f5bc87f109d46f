/*
 * Tests the minimap: where icons sit, how they disappear, how the zoom is stored and how the
 * picture of the city is painted. The fixture builds a map centred on a hero, and each test places
 * markers or boxes around it. Icons follow their markers only when a frame runs, so tests move
 * objects first, run a frame and then read the icon.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EngineFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/minimap/MiniMap.h"
#include "platform/minimap/MiniMapMarker.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

class MiniMapTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        hero = GameObject::Create("Hero")->transform();
        GameObject* canvas = GameObject::Create("Hud");
        canvas->AddComponent<Canvas>();
        map = MiniMap::Build(canvas, 208); // 200 units inside the frame
        map->center = hero;
        // With 80 m across 200 units, one metre is 2.5 units, which the icon positions in the
        // tests below rely on.
        map->cameraHeight = 80;
    }
    MiniMapMarker* Marker(const char* name, const Vector3& at) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition(at);
        return g->AddComponent<MiniMapMarker>();
    }
    Transform* hero = nullptr;
    MiniMap* map = nullptr;
};

// North up, the hero in the middle, 80 m of city across 200 units of map.
TEST_F(MiniMapTest, IconsSitWhereTheirObjectsAreAndLeaveTheViewAtItsEdge) {
    // The near marker is 20 m east and 10 m south of the hero, so it sits at (50, -25). The far
    // one is 190 m east, or 475 units, well past the half width of 100, so its icon exists but is
    // disabled.
    hero->SetPosition({10, 0, 10});
    MiniMapMarker* near = Marker("Gunman", {30, 0, 0});
    MiniMapMarker* far = Marker("Thug", {200, 0, 10});
    MiniMapMarker* mission = Marker("LevelAssign", {10, 0, 300});
    mission->clampToEdge = true;
    RunFrames(1);
    ASSERT_NE(map->IconOf(*near), nullptr);
    const RectTransform* nearRect = map->IconOf(*near)->rectTransform();
    EXPECT_NEAR(nearRect->anchoredPosition.x, 50, 1e-3f);
    EXPECT_NEAR(nearRect->anchoredPosition.y, -25, 1e-3f);
    EXPECT_TRUE(map->IconOf(*near)->enabled());
    EXPECT_FALSE(map->IconOf(*far)->enabled());
    const Image* pinned = map->IconOf(*mission);
    EXPECT_TRUE(pinned->enabled());
    // The mission is 290 m north and pinned to the edge. Half the icon's size is taken off the 100
    // units so that all of it stays in view.
    EXPECT_NEAR(pinned->rectTransform()->anchoredPosition.y, 100 - mission->size * 0.5f, 1e-3f);
    EXPECT_NEAR(pinned->rectTransform()->anchoredPosition.x, 0, 1e-3f);

    // The far marker is now 10 m away, which gives 25 units and brings its icon back.
    hero->SetPosition({190, 0, 10});
    RunFrames(1);
    EXPECT_TRUE(map->IconOf(*far)->enabled());
    EXPECT_NEAR(map->IconOf(*far)->rectTransform()->anchoredPosition.x, 25, 1e-3f);
}

// The three ways a marker goes: asked through the handler registry (as the hero and the enemies
// ask), with or without its death icon, and by its object simply being destroyed.
TEST_F(MiniMapTest, RemovedMarkersShowTheirDeathIconUnlessToldToGoAtOnce) {
    struct Case {
        const char* how;
        int removeArg; // -1: the object is destroyed without asking
        bool deathIcon;
    };
    for (const Case& c : {Case{"asked, death icon first", 0, true}, Case{"asked to go at once", 1, false},
                          Case{"object destroyed", -1, false}}) {
        MiniMapMarker* marker = Marker("Enemy", {5, 0, 5});
        marker->deathIconSeconds = 2;
        GameObject* object = marker->gameObject();
        // The icon has to exist before the removal, and a count of 1 also shows that the case
        // before left nothing behind.
        RunFrames(1);
        ASSERT_EQ(map->iconCount(), 1) << c.how;
        if (c.removeArg >= 0) {
            EXPECT_TRUE(object->SendEvent("RemoveMarker", c.removeArg)) << c.how;
        }
        // The object goes in every case, so a death icon has to outlive the object it stood for.
        Object::Destroy(object);
        // Two frames are far shorter than the 2 s of the death icon, so it must still be up here;
        // the 2.1 s below outlast it.
        RunFrames(2);
        EXPECT_EQ(map->iconCount(), c.deathIcon ? 1 : 0) << c.how;
        RunSeconds(2.1);
        EXPECT_EQ(map->iconCount(), 0) << c.how;
    }
}

TEST_F(MiniMapTest, TheDeathIconStaysWhereTheMarkerWent) {
    MiniMapMarker* marker = Marker("Boss", {20, 0, 0});
    RunFrames(1);
    // The icon is fetched now because the map no longer gives it out for a removed marker.
    const Image* icon = map->IconOf(*marker);
    // Shares ownership of the living sprite, so the comparison below cannot meet a new sprite at a
    // reused address.
    const std::shared_ptr<const Sprite> living = icon->sprite;
    marker->RemoveMarker(false);
    // Following the marker would put the icon at -50. It must stay at 20 * 2.5 = 50.
    marker->transform()->SetPosition({-20, 0, 0});
    RunFrames(1);
    EXPECT_NE(icon->sprite, living);
    EXPECT_NEAR(icon->rectTransform()->anchoredPosition.x, 50, 1e-3f);
    EXPECT_EQ(map->IconOf(*marker), nullptr);
}

// The zoom survives in the preferences under its own dotted key; a stored value out of range or
// not a number is brought back within the steps.
TEST_F(MiniMapTest, ZoomIsKeptInThePreferences) {
    // The steps go from 80 to 160 and then wrap round to 40.
    map->StepZoom();
    EXPECT_EQ(map->cameraHeight, 160);
    EXPECT_EQ(PlayerPrefs::GetFloat(MiniMap::kZoomKey), 160);
    map->StepZoom();
    EXPECT_EQ(map->cameraHeight, 40);
    struct Stored {
        float value;
        float expected;
    };
    // 5000 and -3 are brought to the nearest end of the range. NaN compares false with both ends,
    // so it has no nearest end and gives 80 instead.
    for (const Stored& s : {Stored{80, 80}, Stored{5000, 160}, Stored{-3, 40}, Stored{NAN, 80}}) {
        PlayerPrefs::SetFloat(MiniMap::kZoomKey, s.value);
        GameObject* canvas = GameObject::Create("Hud2");
        canvas->AddComponent<Canvas>();
        EXPECT_EQ(MiniMap::Build(canvas)->cameraHeight, s.expected) << s.value;
        Object::Destroy(canvas);
    }
}

// The picture comes from the scene's static boxes: the building drawn over the road under it.
TEST_F(MiniMapTest, PaintsTheCityFromAbove) {
    const Color road{0.2f, 0.2f, 0.2f, 1}, roof{0.9f, 0.1f, 0.1f, 1};
    auto box = [](const char* name, Vector3 at, Vector3 size, Color color) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition(at);
        g->transform()->SetLocalScale(size);
        g->AddComponent<BoxCollider>();
        g->AddComponent<MeshRenderer>(Mesh::Box(), Material(color));
    };
    // The road's top is at height 0 and the tower stands on it up to 40, covering 15 to 25 in both
    // x and z. That puts (20, 20) on the roof and the other sampled points on bare road.
    box("Road", {0, -0.5f, 0}, {100, 1, 100}, road);
    box("Tower", {20, 20, 20}, {10, 40, 10}, roof);
    map->PaintCity(SceneManager::GetActiveScene());
    RunFrames(1);
    const Rect world = map->worldRect();
    const auto& sheet =
        *map->gameObject()->transform()->Find("MapPicture")->GetComponent<Image>()->sprite->sheet();
    // Turns a world position into a pixel of the sheet. The rectangle's y holds world z, and rows
    // start at the smallest z. There is no bounds check, so the point must lie inside worldRect.
    auto pixelAt = [&](float x, float z) {
        const int px = static_cast<int>((x - world.x) / world.width * static_cast<float>(sheet.width));
        const int pz = static_cast<int>((z - world.y) / world.height * static_cast<float>(sheet.height));
        return sheet.rgba[static_cast<size_t>(pz * sheet.width + px)];
    };
    const uint32_t roadPixel = pixelAt(-20, -20), towerPixel = pixelAt(20, 20);
    EXPECT_NE(roadPixel, towerPixel);
    // Red dominates the tower's pixel, grey the road's.
    EXPECT_GT(towerPixel & 0xff, (towerPixel >> 8) & 0xff);
    // The lowest byte is red and the next one green, so equal bytes mean grey.
    EXPECT_EQ(roadPixel & 0xff, (roadPixel >> 8) & 0xff);
    EXPECT_EQ(pixelAt(-20, -20), pixelAt(-30, 10));
}
