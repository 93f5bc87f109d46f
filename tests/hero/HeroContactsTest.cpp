#include <string>

#include "HeroFixture.h"
#include "adversaries/BankRobberMove.h"
#include "content/level1/HeroRig.h"
#include "missions/ProgressKeys.h"
#include "missions/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/ConstructionScope.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
using BaseState = HeroCtrl::BaseState;

// Counts the removals asked of a mini-map marker, and the flag passed.
struct MarkerLog {
    int removals = 0;
    int lastFlag = -1;
};

void ListenForMarkerRemoval(GameObject* marker, Component* owner, MarkerLog& log) {
    marker->RegisterHandler("RemoveMarker", owner, [&log](int flag) {
        ++log.removals;
        log.lastFlag = flag;
    });
}

const char* const NoGroupWarning = "LevelAssign: no mission group for level index 0";
} // namespace

// The hero on the real ground machine, with the director, its win panel and the level UI, and
// volumes far from him, entered by calling his handlers.
class HeroContactsTest : public HeroFixture {
protected:
    void SetUp() override {
        HeroFixture::SetUp();
        PlayerPrefs::DeleteAll();
        anim->SetRuntimeAnimatorController(HeroRig::BaseController());
        hero->animCtrl.baseC = HeroRig::BaseController();
        level = GameObject::Find("UI");
        hero->UI = level;
        director = GameObject::Create("UIManager")->AddComponent<UIManager>();
        winPanel = GameObject::Create("Youwon");
        winPanel->SetActive(false);
        director->Youwon = winPanel;
        RunFrames(1);
    }

    static GameObject* Volume(const std::string& name, const std::string& tag) {
        GameObject* volume = GameObject::Create(name);
        volume->tag = tag;
        volume->transform()->SetPosition(Vector3(20, 1, 20));
        auto* box = volume->AddComponent<BoxCollider>();
        box->SetSize(Vector3(2, 2, 2));
        box->SetIsTrigger(true);
        return volume;
    }
    void Enter(GameObject* volume) { hero->OnTriggerEnter(*volume->GetComponent<BoxCollider>()); }
    void Leave(GameObject* volume) { hero->OnTriggerExit(*volume->GetComponent<BoxCollider>()); }
    void Touch(GameObject* solid) {
        Collision c;
        c.collider = solid->GetComponent<BoxCollider>();
        c.gameObject = solid;
        c.transform = solid->transform();
        hero->OnCollisionEnter(c);
    }
    bool InState(const char* state) const { return anim->GetCurrentAnimatorStateInfo(0).IsName(state); }

    GameObject* level = nullptr;
    UIManager* director = nullptr;
    GameObject* winPanel = nullptr;
};

TEST_F(HeroContactsTest, WeaponPickUpPausesAndOpensItsPanel) {
    GameObject* panel = GameObject::Create("GunBox");
    panel->SetActive(false);
    hero->GunBox = panel;
    Enter(Volume("Crate", "Gun"));
    EXPECT_FLOAT_EQ(Time::timeScale, 0);
    EXPECT_TRUE(panel->activeSelf());

    Time::timeScale = 1;
    hero->GunBox = nullptr;
    Enter(Volume("Crate2", "Gun"));
    EXPECT_FLOAT_EQ(Time::timeScale, 0) << "the pause does not need the panel";
}

// The marker goes at the end of the frame, its mini-map marker is asked to go (flag false) and the
// director assigns the mission, once however many of the hero's colliders enter it meanwhile.
TEST_F(HeroContactsTest, MissionMarkerIsTakenOnce) {
    GameObject* marker = Volume("LevelAssign", "LevelAssign");
    MarkerLog log;
    ListenForMarkerRemoval(marker, hero, log);
    Enter(marker);
    Enter(marker);
    EXPECT_EQ(log.removals, 1);
    EXPECT_EQ(log.lastFlag, 0);
    EXPECT_EQ(Debug::CountOf(NoGroupWarning), 1) << "the director was asked once";
    RunFrames(1);
    EXPECT_EQ(GameObject::FindWithTag("LevelAssign"), nullptr);

    // A second marker is a mission of its own.
    Enter(Volume("LevelAssign", "LevelAssign"));
    EXPECT_EQ(Debug::CountOf(NoGroupWarning), 2);
}

TEST_F(HeroContactsTest, MissionMarkerWithoutADirectorIsStillTaken) {
    UIManager::_instance.reset();
    Enter(Volume("LevelAssign", "LevelAssign"));
    RunFrames(1);
    EXPECT_EQ(GameObject::FindWithTag("LevelAssign"), nullptr);
    EXPECT_FALSE(Debug::Logged(NoGroupWarning));
}

namespace {
struct WaterCase {
    const char* name;
    bool canSwim;
    BaseState mode;
    bool swimAsset;
    // Entered: the water is taken in; swims: the swim machine takes over.
    bool entered;
    bool swims;
};

void PrintTo(const WaterCase& c, std::ostream* os) {
    *os << c.name;
}

class HeroWaterTest : public HeroContactsTest, public ::testing::WithParamInterface<WaterCase> {};
} // namespace

// The water volume here is also tagged as the boss's fist: a refused entry ends the handler before
// that later test, an accepted one goes on to it.
TEST_P(HeroWaterTest, EntryFollowsAbilityModeAndSwimMachine) {
    const WaterCase c = GetParam();
    auto swim = std::make_shared<AnimatorController>();
    swim->AddEmptyState(swim->AddLayer("Base Layer"), "Swim");
    hero->canSwim = c.canSwim;
    hero->baseState = c.mode;
    if (c.swimAsset) hero->animCtrl.swim = swim;
    GameObject* water = Volume("WaterTrigger", "TvsPunch");
    body->SetUseGravity(true);

    Enter(water);
    EXPECT_FLOAT_EQ(probe().distY(), c.entered ? 2.0f : 0.0f) << "the top of the volume";
    EXPECT_EQ(body->useGravity(), !c.entered);
    EXPECT_EQ(body->velocity() == Vector3(0, -5, 0), c.entered);
    EXPECT_EQ(hero->CurrentHealth, c.entered ? 90 : 100);
    EXPECT_EQ(anim->runtimeAnimatorController() == swim, c.swims);
    EXPECT_EQ(hero->baseState, c.swims ? BaseState::Swim : c.mode);

    // Leaving puts an accepted swimmer back on foot with the ground drag; a refused one was never in.
    hero->baseDrag = 0.3f;
    body->SetDrag(1.4f);
    Leave(water);
    EXPECT_FLOAT_EQ(probe().distY(), 0);
    EXPECT_TRUE(body->useGravity());
    EXPECT_FLOAT_EQ(body->drag(), c.entered ? 0.3f : 1.4f);
    EXPECT_EQ(anim->runtimeAnimatorController(), HeroRig::BaseController());
    EXPECT_EQ(hero->baseState, c.entered ? BaseState::Base : c.mode);
}

INSTANTIATE_TEST_SUITE_P(
    Water, HeroWaterTest,
    ::testing::Values(WaterCase{"swimmer", true, BaseState::Base, true, true, true},
                      WaterCase{"no swim machine", true, BaseState::Base, false, true, false},
                      WaterCase{"cannot swim", false, BaseState::Base, true, false, false},
                      WaterCase{"ragdoll", true, BaseState::PhysX, true, false, false}));

// Only volumes named for water count: a volume tagged like one but named otherwise is ignored.
TEST_F(HeroContactsTest, WaterIsKnownByName) {
    body->SetUseGravity(true);
    GameObject* pool = Volume("Pool", "WaterTrigger");
    Enter(pool);
    EXPECT_TRUE(body->useGravity());
    EXPECT_FLOAT_EQ(probe().distY(), 0);
}

namespace {
struct RescueCase {
    const char* tag;
    bool won;
};

void PrintTo(const RescueCase& c, std::ostream* os) {
    *os << c.tag << (c.won ? " after the win" : " before the win");
}

class HeroRescueTest : public HeroContactsTest, public ::testing::WithParamInterface<RescueCase> {};
} // namespace

// A rescue target ends a won mission: the level UI goes and the win panel shows 3 s later; the
// chair also switches its volume off. Before the win it is only scenery.
TEST_P(HeroRescueTest, EndsTheMissionOnlyOnceItIsWon) {
    const RescueCase c = GetParam();
    director->Win = c.won ? UIManager::wins::win : UIManager::wins::not_;
    GameObject* target = Volume(c.tag, c.tag);
    Enter(target);
    EXPECT_EQ(level->activeSelf(), !c.won);
    const bool chair = std::string(c.tag) == "GirleChair";
    EXPECT_EQ(target->GetComponent<BoxCollider>()->enabled(), !(chair && c.won));
    RunSeconds(2.9);
    EXPECT_FALSE(winPanel->activeSelf());
    RunSeconds(0.2);
    EXPECT_EQ(winPanel->activeSelf(), c.won);
}

INSTANTIATE_TEST_SUITE_P(Rescue, HeroRescueTest,
                         ::testing::Values(RescueCase{"GirleChair", true}, RescueCase{"GirleChair", false},
                                           RescueCase{"Girls", true}, RescueCase{"Girls", false}));

// The robbers' car is caught: its route runner stops, the chase's four objects go and a fade
// covers the change; 1.2 s later the fade lifts on four fighters and the chase counts as over.
TEST_F(HeroContactsTest, ChaseEndStopsTheCarAndFadesToTheFighters) {
    GameObject* car = GameObject::Create("EnemyCar");
    auto* runner = car->AddComponent<BankRobberMove>();
    hero->EnemyCar = car;
    GameObject* fade = GameObject::Create("FadeImage");
    fade->SetActive(false);
    hero->FadeImage = fade;
    std::vector<GameObject*> chase, fighters;
    for (int i = 0; i < 5; ++i) {
        chase.push_back(GameObject::Create("Van" + std::to_string(i)));
        hero->carEnemy.emplace_back(chase.back());
        fighters.push_back(GameObject::Create("Fighter" + std::to_string(i)));
        fighters.back()->SetActive(false);
        hero->FihgtEnemy.emplace_back(fighters.back());
    }
    ASSERT_TRUE(director->leve4);

    Enter(Volume("FrontCar", "FrontCar"));
    EXPECT_FALSE(runner->enabled());
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(chase[static_cast<size_t>(i)]->activeSelf()) << i;
    EXPECT_TRUE(chase[4]->activeSelf()) << "only the first four belong to the chase";
    EXPECT_TRUE(fade->activeSelf());

    RunSeconds(1.14);
    EXPECT_TRUE(fade->activeSelf());
    EXPECT_TRUE(director->leve4);
    RunSeconds(0.1);
    EXPECT_FALSE(fade->activeSelf());
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(fighters[static_cast<size_t>(i)]->activeSelf()) << i;
    EXPECT_FALSE(fighters[4]->activeSelf());
    EXPECT_FALSE(director->leve4);
}

// Short lists, no car and no fade: the chase still ends for the director.
TEST_F(HeroContactsTest, ChaseEndWithMissingPiecesStillEndsTheChase) {
    GameObject* van = GameObject::Create("Van");
    hero->carEnemy = {van, nullptr};
    hero->EnemyCar = GameObject::Create("CarWithoutRunner");
    Enter(Volume("FrontCar", "FrontCar"));
    EXPECT_FALSE(van->activeSelf());
    RunSeconds(1.3);
    EXPECT_FALSE(director->leve4);
}

namespace {
struct LiftCase {
    const char* tag;
    bool won;
    bool lifted;
    bool endsMission;
};

void PrintTo(const LiftCase& c, std::ostream* os) {
    *os << c.tag << (c.won ? " after the win" : " before the win");
}

class HeroLiftTest : public HeroContactsTest, public ::testing::WithParamInterface<LiftCase> {};
} // namespace

// Bumping into the bag of a won mission lifts it and ends the mission; the purse is only lifted.
TEST_P(HeroLiftTest, LiftsThePropOfAWonMission) {
    const LiftCase c = GetParam();
    director->Win = c.won ? UIManager::wins::win : UIManager::wins::not_;
    GameObject* prop = GameObject::Create("Prop");
    prop->tag = c.tag;
    prop->transform()->SetPosition(Vector3(20, 0.5f, 20));
    auto* box = prop->AddComponent<BoxCollider>();
    Touch(prop);
    EXPECT_EQ(box->enabled(), !c.lifted);
    EXPECT_EQ(InState("Lifting"), c.lifted);
    EXPECT_EQ(level->activeSelf(), !c.endsMission);
    RunSeconds(3.1);
    EXPECT_EQ(winPanel->activeSelf(), c.endsMission);
}

INSTANTIATE_TEST_SUITE_P(Lift, HeroLiftTest,
                         ::testing::Values(LiftCase{"Bag", true, true, true},
                                           LiftCase{"Bag", false, false, false},
                                           LiftCase{"GirlsPurse", true, true, false},
                                           LiftCase{"GirlsPurse", false, false, false},
                                           LiftCase{"Crate", true, false, false}));

// Level 5 carries the purse, every other level the bag; the swap is bound by name for the scene.
TEST_F(HeroContactsTest, BagCarrySwapsTheLevelsProps) {
    for (int levelIndex : {5, 2, 0}) {
        SCOPED_TRACE(levelIndex);
        PlayerPrefs::SetInt(ProgressKeys::Levels, levelIndex);
        GameObject* props[4];
        for (GameObject*& p : props)
            p = GameObject::Create("Prop");
        props[1]->SetActive(false);
        props[3]->SetActive(false);
        hero->bags = {props[0], props[1]};
        hero->pures = {props[2], props[3]};
        ASSERT_TRUE(heroObject->SendEvent("BagCarry"));
        const bool purse = levelIndex == 5;
        EXPECT_EQ(props[0]->activeSelf(), purse);
        EXPECT_EQ(props[1]->activeSelf(), !purse);
        EXPECT_EQ(props[2]->activeSelf(), !purse);
        EXPECT_EQ(props[3]->activeSelf(), purse);
    }
    hero->bags = {GameObject::Create("OnlyTheLyingOne")};
    PlayerPrefs::SetInt(ProgressKeys::Levels, 1);
    hero->BagCarry();
    EXPECT_FALSE(hero->bags[0]->activeSelf());
}

// The lifting clip hands the bag over half way and returns to moving when it ends.
TEST_F(HeroContactsTest, LiftingClipCarriesTheBag) {
    GameObject* lying = GameObject::Create("Bag");
    GameObject* held = GameObject::Create("BagHand");
    held->SetActive(false);
    hero->bags = {lying, held};
    anim->Play("Lifting", 0);
    RunSeconds(0.7);
    EXPECT_TRUE(InState("Lifting"));
    EXPECT_FALSE(lying->activeSelf());
    EXPECT_TRUE(held->activeSelf());
    RunSeconds(1.2);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsTag("MoveTree"));
}

// Contacts through the physics world: every collider of the hero that overlaps the marker in the
// same step reports it, and the mission is still assigned once.
class HeroMarkerContactTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PlayerPrefs::DeleteAll();
        ConstructionScope scope;
        Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
        GameObject::Create("UIManager")->AddComponent<UIManager>();
    }
    // The marker drops onto the standing hero, so all his colliders inside it start touching in
    // one step.
    void DropMarkerOn(HeroCtrl& hero) {
        RunFrames(5);
        marker = GameObject::Create("LevelAssign");
        marker->tag = "LevelAssign";
        marker->transform()->SetPosition(hero.transform()->position() + Vector3(0, 1, 0));
        auto* box = marker->AddComponent<BoxCollider>();
        box->SetSize(Vector3(3, 3, 3));
        box->SetIsTrigger(true);
        ListenForMarkerRemoval(marker, &hero, log);
        RunFrames(3);
    }

    GameObject* marker = nullptr;
    MarkerLog log;
};

TEST_F(HeroMarkerContactTest, RealRigTakesTheMarkerOnce) {
    HeroCtrl* hero = nullptr;
    {
        ConstructionScope scope;
        hero = HeroRig::Build(Vector3(0, 0, 0), 0);
    }
    DropMarkerOn(*hero);
    EXPECT_EQ(log.removals, 1);
    EXPECT_EQ(Debug::CountOf(NoGroupWarning), 1);
    EXPECT_EQ(GameObject::FindWithTag("LevelAssign"), nullptr);
}

// A child volume without a body of its own moves with the hero's body, so its contacts reach the
// hero as well as the capsule's.
TEST_F(HeroMarkerContactTest, ColliderOnTheHerosBodyAddsNoSecondMission) {
    HeroCtrl* hero = nullptr;
    {
        ConstructionScope scope;
        hero = HeroRig::Build(Vector3(0, 0, 0), 0);
        GameObject* reach = GameObject::Create("Reach", hero->gameObject());
        reach->transform()->SetLocalPosition(Vector3(0, 1, 0));
        reach->AddComponent<SphereCollider>()->SetRadius(0.5f);
    }
    DropMarkerOn(*hero);
    EXPECT_EQ(log.removals, 1);
    EXPECT_EQ(Debug::CountOf(NoGroupWarning), 1);
}
