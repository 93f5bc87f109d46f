/*
 * Hits traffic cars with kicks, punches, cuts and shots and checks when a car becomes a wreck,
 * what the blows add to the score and the wanted level, and how the wreck changes over time. No
 * real contact is needed: tagged trigger boxes are handed straight to OnTriggerEnter, and shots go
 * in as a hand-made RaycastHit. Score and wanted level live outside the cars and carry over from
 * case to case, so the threshold test compares differences. Time is advanced by the fixture's
 * RunFrames and RunSeconds, so the order of blows, waits and checks matters.
 */
#include <memory>
#include <string>

#include "TrafficFixture.h"
#include "platform/render/MeshRenderer.h"

namespace {
using CarDamageTest = TrafficFixture;

// Gives -1 when there is no score manager; two such readings then differ by 0, so a case that
// expects points fails instead of crashing.
int Score() {
    return ScoreManager::_instance ? ScoreManager::_instance->score() : -1;
}

// A collider tagged like one of the hero's hit volumes.
Collider* HitVolume(const char* tag) {
    // It stands far from the cars, which are placed around z = -300, so the blows a test counts
    // are the ones it passes in by hand.
    GameObject* go = GameObject::Create(std::string(tag) + "Volume");
    go->tag = tag;
    go->transform()->SetPosition({900, 0, 900});
    auto* box = go->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    return box;
}

// The flame is yellow, whose red channel is 1 like that of the red paint in the wreck test; that
// lets the test tell blackened paint from untouched flames by one channel.
PrefabRef FirePrefab() {
    return std::make_shared<Prefab>("Fire", [] {
        GameObject* fire = GameObject::Create("Fire");
        GameObject::Create("Flame", fire)
            ->AddComponent<MeshRenderer>(Mesh::Sphere(), Material(Color::yellow()));
        return fire;
    });
}

// One row: the blows in order and the state after the last of them. The score and wanted figures
// are gains over the whole row; for example, three kicks give 30 and four give 50, so the kick
// that wrecks the car brings 20.
struct HitCase {
    const char* what;
    std::vector<const char*> blows; // "Foot", "Punch", "Sword" or "Shot"
    bool police;
    bool wrecked;
    int score;
    int wanted;
};

TEST_F(CarDamageTest, DamageThresholdsPerHitKind) {
    const HitCase cases[] = {
        {"three kicks", {"Foot", "Foot", "Foot"}, false, false, 30, 0},
        {"the fourth kick", {"Foot", "Foot", "Foot", "Foot"}, false, true, 50, 0},
        {"punches and kicks count apart",
         {"Punch", "Punch", "Punch", "Foot", "Foot", "Foot"},
         false,
         false,
         60,
         0},
        {"punches and cuts count together", {"Punch", "Sword", "Punch", "Sword"}, false, true, 50, 0},
        {"six shots", {"Shot", "Shot", "Shot", "Shot", "Shot", "Shot"}, false, false, 0, 0},
        {"the seventh shot, whatever the kicks",
         {"Foot", "Foot", "Foot", "Shot", "Shot", "Shot", "Shot", "Shot", "Shot", "Shot"},
         false,
         true,
         40,
         0},
        {"a kick on a police car", {"Foot"}, true, false, 20, 1},
        {"the fourth kick on a police car", {"Foot", "Foot", "Foot", "Foot"}, true, true, 90, 4},
        {"a police car shot to pieces",
         {"Shot", "Shot", "Shot", "Shot", "Shot", "Shot", "Shot"},
         true,
         true,
         10,
         1},
        {"a wreck takes no more",
         {"Foot", "Foot", "Foot", "Foot", "Foot", "Punch", "Shot", "Shot", "Shot", "Shot", "Shot", "Shot",
          "Shot", "Shot"},
         false,
         true,
         50,
         0},
    };
    Collider* foot = HitVolume("Foot");
    Collider* punch = HitVolume("Punch");
    Collider* sword = HitVolume("Sword");
    float x = 0;
    for (const HitCase& c : cases) {
        // Each case gets its own stretch of road, 100 m on from the one before.
        x += 100;
        AIVehicle* ai = Driver({x, 0, -300}, c.police ? "PoliceCar" : "Vehicle");
        // Both fields get the same prefab, so a case does not depend on which of them a wreck
        // reads.
        ai->Firpart = ai->firepart = FirePrefab();
        RunFrames(1);
        // Baselines are read after the car's first frame and before the first blow, because
        // earlier cases have already raised both counters.
        const int score0 = Score();
        const int wanted0 = UIManager::currentlevel;
        RaycastHit shot;
        shot.point = ai->transform()->position();
        shot.normal = {0, 1, 0};
        // The copy into a std::string makes the comparisons below compare text; on the bare const
        // char* they would compare addresses.
        for (const std::string blow : c.blows) {
            // Shots take a different method for police and ordinary cars, while the other blows
            // share OnTriggerEnter. A blow that is not Shot, Foot or Punch counts as a Sword, so a
            // misspelt row would go unnoticed here.
            if (blow == "Shot")
                c.police ? ai->PoliceVehicleDestroy(shot) : ai->VehicleDestroy1(shot);
            else
                ai->OnTriggerEnter(blow == "Foot" ? *foot : blow == "Punch" ? *punch : *sword);
        }
        EXPECT_EQ(ai->wrecked(), c.wrecked) << c.what;
        EXPECT_EQ(Score() - score0, c.score) << c.what;
        EXPECT_EQ(UIManager::currentlevel - wanted0, c.wanted) << c.what;
        // Longer than the 3.5 s a wreck lasts, so its fire is gone before the next case and before
        // the search for leftover fires at the end.
        RunSeconds(4);
    }
    EXPECT_EQ(GameObject::Find("Fire(Clone)"), nullptr) << "every fire went out";
}

// The wreck: parts found by name switched off, the box collider off, motion frozen, a fire on the
// car, black 0.8 s later, gone after 3.5 s. A car without those parts is wrecked all the same.
TEST_F(CarDamageTest, AWreckBurnsBlackensAndGoes) {
    Collider* foot = HitVolume("Foot");
    for (const bool withParts : {true, false}) {
        AIVehicle* ai = Driver({withParts ? 100.0f : 200.0f, 0, -300});
        GameObject* car = ai->gameObject();
        car->AddComponent<BoxCollider>()->SetSize({1.8f, 1.2f, 4});
        car->AddComponent<Rigidbody>()->SetMass(1200);
        // The paint hangs on a child of the car, so the blackening has to reach below the car's
        // own object.
        GameObject* body = GameObject::Create("Body", car);
        auto* paint = body->AddComponent<MeshRenderer>(Mesh::Box(), Material(Color::red()));
        GameObject* lights = nullptr;
        if (withParts) {
            GameObject* model = GameObject::Create("Model", car);
            lights = GameObject::Create("Lights", model);
            GameObject::Create("Glass", model);
        }
        ai->Firpart = FirePrefab();
        // A Ref turns false once its object is destroyed, which the raw car pointer cannot show;
        // after the last wait only this may be asked.
        Ref<GameObject> alive = car;
        RunFrames(1);
        // Four kicks are the fewest that wreck a car.
        for (int i = 0; i < 4; ++i)
            ai->OnTriggerEnter(*foot);
        ASSERT_TRUE(ai->wrecked());
        if (lights) {
            EXPECT_FALSE(lights->activeSelf());
        }
        EXPECT_FALSE(car->GetComponent<BoxCollider>()->enabled());
        EXPECT_EQ(car->GetComponent<Rigidbody>()->constraints(), RigidbodyConstraints::FreezeAll);
        GameObject* fire = GameObject::Find("Fire(Clone)");
        ASSERT_NE(fire, nullptr);
        EXPECT_EQ(fire->transform()->parent(), car->transform());
        // The waits add up from the wreck: 0.7 s is just before the blackening, 0.9 s just after
        // it, 3.4 s just before the car goes and 3.6 s just after.
        RunSeconds(0.7);
        EXPECT_EQ(paint->material().color.r, 1);
        RunSeconds(0.2);
        EXPECT_EQ(paint->material().color.r, 0) << "black after 0.8 s";
        EXPECT_EQ(fire->GetComponentInChildren<MeshRenderer>()->material().color.r, 1)
            << "the flames stay flames";
        RunSeconds(2.5);
        EXPECT_TRUE(alive) << "still there at 3.4 s";
        RunSeconds(0.2);
        EXPECT_FALSE(alive);
    }
}

// The kick pushes along the hero's forward in the world, whichever way the car faces.
TEST_F(CarDamageTest, AKickPushesTheCarAlongTheHerosForward) {
    // The car faces east and the hero north, so a push along the car's own forward would show up
    // in x instead of z.
    AIVehicle* ai = Driver({0, 0, -300}, "Vehicle", 90);
    ai->gameObject()->AddComponent<BoxCollider>()->SetSize({1.8f, 1.2f, 4});
    auto* body = ai->gameObject()->AddComponent<Rigidbody>();
    body->SetMass(1200);
    // Without gravity the velocity read below comes from the kick and not from a fall.
    body->SetUseGravity(false);
    hero->transform()->SetRotation(Quaternion::Euler(0, 0, 0));
    RunFrames(1);
    ai->OnTriggerEnter(*HitVolume("Foot"));
    RunFrames(1);
    const Vector3 v = body->velocity();
    EXPECT_GT(v.z, 5) << "pushed north, the hero's forward";
    EXPECT_NEAR(v.x, 0, 0.01f * v.z);
}

TEST_F(CarDamageTest, ACarNotDrivenByTheTrafficNeverDrivesButStillTakesDamage) {
    AIVehicle* ai = Driver({0, 0, -300}, "Vehicle", 0, VehicleStatus::EmptyOn);
    // The hero stands right at the car's sensors, where a driven car would brake for him; a brake
    // that stays off therefore shows that the driver did not run.
    hero->transform()->SetPosition(ai->raycastPoint->position());
    RunFrames(5);
    EXPECT_FALSE(ai->AIActive);
    EXPECT_EQ(ai->AIAccel, 0);
    EXPECT_FALSE(ai->AIBrake) << "no frame handler ran, not even the near-hero brake";
    Collider* foot = HitVolume("Foot");
    for (int i = 0; i < 4; ++i)
        ai->OnTriggerEnter(*foot);
    EXPECT_TRUE(ai->wrecked());
}

} // namespace
