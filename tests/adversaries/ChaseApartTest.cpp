// Chasers on kinematic bodies moved straight at the hero: they stop short of him instead of pushing
// into his capsule, which shoved him across the street.
#include <functional>

#include "AdversaryFixture.h"
#include "adversaries/EnemyKit.h"
#include "adversaries/EnemyScript.h"
#include "adversaries/EnemyScript1.h"
#include "adversaries/TVS.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"

namespace {
class ChaseApartTest : public AdversaryFixture {
protected:
    // The base ground object gets no collider, so this adds a solid street. One metre thick and
    // centred at -0.5, its top lies at height 0, where the hero and the chasers are placed.
    void SetUp() override {
        AdversaryFixture::SetUp();
        GameObject* floor = GameObject::Create("Street");
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->transform()->SetLocalScale({60, 1, 60});
        floor->AddComponent<BoxCollider>();
        SetLevel(0);
    }

    // Distance on the ground plane; a difference in height between the two bodies does not count.
    static float Across(const Vector3& a, const Vector3& b) {
        return Vector3(a.x - b.x, 0, a.z - b.z).magnitude();
    }
};
} // namespace

// Each row builds its chaser only when its turn comes, so one at a time acts on the hero. The
// distances set on the chasers are a few centimetres at the least, so it is KeepApart that has to
// hold them off.
TEST_F(ChaseApartTest, ChasersStopShortOfTheHeroAndNeverShoveHim) {
    const struct {
        const char* who;
        std::function<Component*()> make;
    } rows[] = {
        {"boss chasing in his band",
         [this] {
             TVS* boss = Enemy<TVS>({0, 0, 4}, 100, 20);
             boss->mindistance = 0.05f;
             boss->maxDistance = 20;
             return boss;
         }},
        {"mission gunman chasing in his band",
         [this] {
             auto* g = Enemy<EnemyScript1>({3, 0, 3}, 100, 20);
             g->mindistance = 0.05f;
             g->maxDistance = 20;
             return g;
         }},
        {"officer closing in",
         [this] {
             auto* officer = Enemy<EnemyScript>({-4, 0, 0}, 100, 20);
             officer->mindistance = 0.02f;
             officer->maxDistance = 0.05f;
             return officer;
         }},
    };
    RunSeconds(1); // the hero settles on the street
    for (const auto& row : rows) {
        SCOPED_TRACE(row.who);
        // Taken anew for each row, so a shift left by an earlier chaser is not charged to this
        // one.
        const Vector3 heroAt = hero->transform()->position();
        Component* chaser = row.make();
        RunSeconds(3);
        const Vector3 chaserAt = chaser->transform()->position();
        // Without this, a chaser that never moved would pass the shove check below.
        EXPECT_LT(Across(chaserAt, heroAt), EnemyKit::KeepApart + 0.25f) << "it came to him";
        // Measured to where the hero stands now, as the gap must hold even if he moved; the
        // centimetre is tolerance.
        EXPECT_GE(Across(chaserAt, hero->transform()->position()), EnemyKit::KeepApart - 0.01f);
        EXPECT_LT(Across(hero->transform()->position(), heroAt), 0.05f) << "the hero was shoved";
        Object::Destroy(chaser->gameObject());
        RunFrames(1);
    }
}
