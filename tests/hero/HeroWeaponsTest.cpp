#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <set>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "HeroFixture.h"
#include "content/level1/HeroRig.h"
#include "hero/HeroCtrl.h"
#include "hero/WeaponLabel.h"
#include "platform/anim/Animator.h"
#include "platform/core/ConstructionScope.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace {
using W = HeroCtrl::WeaponState;
using BaseState = HeroCtrl::BaseState;

struct Unlocks {
    bool sword, pistol, rifle;
};

void Unlock(Unlocks u) {
    PlayerPrefs::SetInt("locks1", u.sword ? 1 : 0);
    PlayerPrefs::SetInt("locks2", u.pistol ? 2 : 0);
    PlayerPrefs::SetInt("lockss3", u.rifle ? 3 : 0);
}

const char* NameOf(W w) {
    switch (w) {
    case W::Sword:
        return "Sword";
    case W::Pistol:
        return "Pistol";
    case W::Rifle:
        return "Rifle";
    case W::None:
        break;
    }
    return "None";
}
} // namespace

// The real rig on a ground with the weapon icon, its five icons and the web button.
class HeroWeaponsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ConstructionScope scope;
        Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
        hero = HeroRig::Build(Vector3(0, 0, 0), 0);
        spider = GameObject::Create("SpiderButton");
        hero->SpiderButton = spider;
        icon = GameObject::Create("weaponsimage")->AddComponent<Image>();
        hero->weaponsimage = icon;
        for (int i = 0; i < 5; ++i)
            icons.push_back(Sprite::Procedural("icon" + std::to_string(i), 2, 2,
                                               [](float, float) { return Color::white(); }));
        hero->weaponimagesAssig.assign(icons.begin(), icons.end());
    }

    // A press of the weapon key, then long enough for the selection's cool-down to end.
    void Cycle() {
        PressQ();
        RunSeconds(0.2);
    }
    void PressQ() {
        Input::Feed::KeyDown(KeyCode::Q);
        RunFrames(1);
        Input::Feed::KeyUp(KeyCode::Q);
    }
    // Cycles until `w` is selected, then presses again within the cool-down to draw it.
    void Draw(W w) {
        for (int i = 0; i < 4; ++i) {
            PressQ();
            if (hero->weaponState == w) break;
            RunSeconds(0.2);
        }
        ASSERT_EQ(hero->weaponState, w);
        RunFrames(1);
        PressQ();
    }

    static bool Shown(const Ref<GameObject>& w) { return w->GetComponent<MeshRenderer>()->enabled(); }
    // Renderer names on show, in the rig's order.
    std::string OnShow() const {
        const HeroCtrl::Weapons& w = hero->weapons;
        std::string out;
        for (const auto* r : {&w.sword_Hand, &w.sword_Holster, &w.bow_Hand, &w.bow_Holster, &w.bow_Quiver,
                              &w.rifle_Hand, &w.rifle_Holster, &w.pistol_Hand, &w.pistol_Holster})
            if (Shown(*r)) out += (out.empty() ? "" : " ") + (*r)->name;
        return out;
    }
    size_t IconShown() const {
        for (size_t i = 0; i < icons.size(); ++i)
            if (icon->sprite == icons[i]) return i;
        return 99;
    }
    bool Param(const char* name) const { return hero->GetComponent<Animator>()->GetBool(name); }
    bool CanDrawHolster() { return HeroCtrlProbe(*hero).canDrawHolster(); }

    HeroCtrl* hero = nullptr;
    GameObject* spider = nullptr;
    Image* icon = nullptr;
    std::vector<std::shared_ptr<Sprite>> icons;
};

TEST_F(HeroWeaponsTest, CreationShowsNoWeaponAndTheBareHandedIcon) {
    EXPECT_EQ(hero->weaponState, W::None);
    EXPECT_EQ(OnShow(), "");
    EXPECT_EQ(IconShown(), 0u);
}

struct CycleCase {
    const char* name;
    Unlocks unlocks;
    // After each press: the selection, its icon and the only renderer on show.
    struct Step {
        W weapon;
        size_t icon;
        const char* shown;
    };
    std::vector<Step> presses;
};

// The key steps to the next unlocked weapon and comes round to bare hands: a locked weapon is never
// selected, so neither its blank nor the icon and holster of the weapon before it stay on show.
TEST_F(HeroWeaponsTest, TheWeaponKeyCyclesThroughTheUnlockedWeapons) {
    const CycleCase cases[] = {
        {"nothing unlocked", {false, false, false}, {{W::None, 0, ""}, {W::None, 0, ""}}},
        {"sword only",
         {true, false, false},
         {{W::Sword, 1, "sword_Holster"}, {W::None, 0, ""}, {W::Sword, 1, "sword_Holster"}}},
        {"pistol only", {false, true, false}, {{W::Pistol, 4, "pistol_Holster"}, {W::None, 0, ""}}},
        {"sword and rifle",
         {true, false, true},
         {{W::Sword, 1, "sword_Holster"}, {W::Rifle, 3, "rifle_Holster"}, {W::None, 0, ""}}},
        {"all three",
         {true, true, true},
         {{W::Sword, 1, "sword_Holster"},
          {W::Pistol, 4, "pistol_Holster"},
          {W::Rifle, 3, "rifle_Holster"},
          {W::None, 0, ""}}},
    };
    for (const CycleCase& c : cases) {
        SCOPED_TRACE(c.name);
        Unlock(c.unlocks);
        hero->weaponState = W::None;
        for (size_t i = 0; i < c.presses.size(); ++i) {
            SCOPED_TRACE("press " + std::to_string(i + 1));
            Cycle();
            const CycleCase::Step& want = c.presses[i];
            EXPECT_STREQ(NameOf(hero->weaponState), NameOf(want.weapon));
            EXPECT_EQ(IconShown(), want.icon);
            EXPECT_EQ(OnShow(), want.shown);
            EXPECT_EQ(spider->activeSelf(), want.weapon == W::None);
            EXPECT_EQ(hero->baseState, BaseState::Base);
        }
    }
}

TEST_F(HeroWeaponsTest, TheCycleLogsAndWaitsOutItsCoolDown) {
    Unlock({true, true, true});
    Debug::ClearCapture();
    PressQ();
    EXPECT_TRUE(Debug::Logged("NextWeapon"));
    EXPECT_TRUE(Debug::Logged("Sword"));
    EXPECT_FALSE(HeroCtrlProbe(*hero).canNextWeapon());
    RunSeconds(0.12);
    EXPECT_TRUE(HeroCtrlProbe(*hero).canNextWeapon());
}

TEST_F(HeroWeaponsTest, NextWeaponOutsideBaseChangesNothing) {
    Unlock({true, true, true});
    hero->baseState = BaseState::Swim;
    hero->StartCoroutine(hero->NextWeapon());
    EXPECT_EQ(hero->weaponState, W::None);
    EXPECT_TRUE(HeroCtrlProbe(*hero).canNextWeapon());
}

struct DrawCase {
    W weapon;
    const char* param;
    double drawSec;
    const char* hand;
    const char* holster;
};

constexpr DrawCase kDraws[] = {
    {W::Sword, "Sword", 0.3, "sword_Hand", "sword_Holster"},
    {W::Pistol, "Pistol", 0.2, "pistol_Hand", "pistol_Holster"},
    {W::Rifle, "Rifle", 0.3, "rifle_Hand", "rifle_Holster"},
};

class HeroDrawTest : public HeroWeaponsTest, public ::testing::WithParamInterface<DrawCase> {};

INSTANTIATE_TEST_SUITE_P(EachWeapon, HeroDrawTest, ::testing::ValuesIn(kDraws),
                         [](const auto& info) { return std::string(info.param.param); });

// A second press within the selection's cool-down draws: the bool at once, the hand after the draw's
// delay, and the put-away only once the draw's own cool-down has ended.
TEST_P(HeroDrawTest, ASecondPressWithinTheCoolDownDrawsTheSelectedWeapon) {
    const DrawCase& c = GetParam();
    {
        Unlock({true, true, true});
        Draw(c.weapon);
        EXPECT_EQ(hero->baseState, BaseState::Combat);
        EXPECT_TRUE(Param(c.param));
        EXPECT_FALSE(CanDrawHolster());
        EXPECT_EQ(OnShow(), c.holster) << "the hand shows only after the draw's delay";
        RunSeconds(c.drawSec);
        EXPECT_EQ(OnShow(), c.hand);
        RunSeconds(0.55);
        EXPECT_TRUE(CanDrawHolster());
    }
}

TEST_F(HeroWeaponsTest, ADrawPressWithALockedOrNoSelectionDoesNothing) {
    Unlock({true, false, false});
    Cycle();
    ASSERT_EQ(hero->weaponState, W::Sword);
    PlayerPrefs::SetInt("locks1", 0);
    PressQ();
    RunFrames(1);
    PressQ();
    EXPECT_EQ(hero->baseState, BaseState::Base);
    EXPECT_FALSE(Param("Sword"));
}

// The put-away used to start weaponson, which drew the same weapon again 0.3 s later: a drawn
// weapon could never be put away. Now it goes on the body and the hero stays in Base.
TEST_P(HeroDrawTest, PutAwayHolstersTheWeaponForGood) {
    const DrawCase& c = GetParam();
    {
        Unlock({true, true, true});
        Draw(c.weapon);
        RunSeconds(1.0);
        ASSERT_TRUE(CanDrawHolster());
        PressQ();
        EXPECT_EQ(hero->baseState, BaseState::Base);
        EXPECT_FALSE(Param(c.param));
        RunSeconds(2.0);
        EXPECT_EQ(hero->baseState, BaseState::Base);
        EXPECT_EQ(hero->weaponState, c.weapon) << "the selection stays";
        EXPECT_FALSE(Param("Sword"));
        EXPECT_FALSE(Param("Pistol"));
        EXPECT_FALSE(Param("Rifle"));
        EXPECT_EQ(OnShow(), c.holster);
    }
}

TEST_F(HeroWeaponsTest, TheClimbKeyPutsTheWeaponAwayToo) {
    Unlock({true, false, false});
    Draw(W::Sword);
    RunSeconds(1.0);
    Input::Feed::KeyDown(KeyCode::E);
    RunFrames(1);
    Input::Feed::KeyUp(KeyCode::E);
    RunSeconds(1.0);
    EXPECT_EQ(hero->baseState, BaseState::Base);
    EXPECT_FALSE(Param("Sword"));
    EXPECT_EQ(OnShow(), "sword_Holster");
}

TEST_F(HeroWeaponsTest, APressDuringTheDrawDoesNotPutTheWeaponAway) {
    Unlock({false, true, false});
    Draw(W::Pistol);
    RunSeconds(0.3);
    PressQ();
    EXPECT_EQ(hero->baseState, BaseState::Combat);
    EXPECT_TRUE(Param("Pistol"));
}

// A weapon the shop locked while it was drawn leaves the hands; the selection moves on to the next
// unlocked weapon, which is drawn, and only its bool stays raised.
TEST_F(HeroWeaponsTest, PuttingAwayALockedWeaponDrawsTheNextUnlockedOne) {
    Unlock({true, false, true});
    Draw(W::Sword);
    RunSeconds(1.0);
    PlayerPrefs::SetInt("locks1", 0);
    PressQ();
    EXPECT_EQ(hero->weaponState, W::Rifle);
    EXPECT_EQ(IconShown(), 3u);
    EXPECT_FALSE(Param("Sword"));
    EXPECT_FALSE(Param("Rifle"));
    RunSeconds(0.35);
    EXPECT_EQ(hero->baseState, BaseState::Combat);
    EXPECT_TRUE(Param("Rifle"));
    EXPECT_FALSE(Param("Sword"));
    RunSeconds(0.4);
    EXPECT_EQ(OnShow(), "rifle_Hand");
}

TEST_F(HeroWeaponsTest, ALockedRifleIsNotPutAway) {
    Unlock({false, false, true});
    Draw(W::Rifle);
    RunSeconds(1.0);
    PlayerPrefs::SetInt("lockss3", 0);
    PressQ();
    EXPECT_EQ(hero->baseState, BaseState::Combat);
    EXPECT_TRUE(Param("Rifle"));
}

// Entering water holsters: the renderers swap after the holster's delay, the bool drops after the
// cool-down that follows; selection and mode are the water's business.
TEST_F(HeroWeaponsTest, JustHolsterSwapsAfterItsDelayAndLowersTheBoolAfterTheCoolDown) {
    Unlock({true, true, true});
    Draw(W::Rifle);
    RunSeconds(1.0);
    hero->StartCoroutine(hero->JustHolster());
    RunSeconds(0.85);
    EXPECT_EQ(OnShow(), "rifle_Hand");
    RunSeconds(0.1);
    EXPECT_EQ(OnShow(), "rifle_Holster");
    EXPECT_TRUE(Param("Rifle"));
    RunSeconds(0.5);
    EXPECT_FALSE(Param("Rifle"));
    EXPECT_EQ(hero->weaponState, W::Rifle);
}

// Two draws or holsters that overlap: the one that ends first does not hand the put-away back while
// the other still runs.
TEST_F(HeroWeaponsTest, OverlappingDrawHolstersHandBackOnlyWhenTheLastEnds) {
    hero->StartCoroutine(hero->DrawHolster(0.1f, nullptr, nullptr));
    hero->StartCoroutine(hero->DrawHolster(1.0f, nullptr, nullptr));
    RunSeconds(0.8);
    EXPECT_FALSE(CanDrawHolster()) << "the short one ended at 0.6 s";
    RunSeconds(0.8);
    EXPECT_TRUE(CanDrawHolster());
}

// A slow frame of 0.1 s runs five physics steps that all see the press: it still selects only.
TEST_F(HeroWeaponsTest, OnePressInASlowFrameOnlySelects) {
    Unlock({true, true, false});
    clock.frameTime = 0.1;
    PressQ();
    EXPECT_EQ(hero->weaponState, W::Sword);
    EXPECT_EQ(hero->baseState, BaseState::Base);
    RunSeconds(0.5);
    PressQ();
    EXPECT_EQ(hero->weaponState, W::Pistol);
    EXPECT_EQ(hero->baseState, BaseState::Base);
    EXPECT_EQ(OnShow(), "pistol_Holster");
}

// The HUD names what the weapon key has selected, bare hands included, as the key steps on.
TEST_F(HeroWeaponsTest, TheHudNamesTheSelectedWeapon) {
    Unlock({true, true, true});
    auto* name = hero->gameObject()->AddComponent<WeaponLabel>();
    name->hero = hero;
    name->label = GameObject::Create("WeaponName")->AddComponent<Text>();
    RunFrames(1);
    EXPECT_EQ(name->label->text, "FISTS");
    std::set<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        Cycle();
        std::string expected = hero->weaponState == W::None ? "FISTS" : NameOf(hero->weaponState);
        std::transform(expected.begin(), expected.end(), expected.begin(), ::toupper);
        EXPECT_EQ(name->label->text, expected);
        seen.insert(name->label->text);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"SWORD", "PISTOL", "RIFLE", "FISTS"}));
}
