#include "AdversaryFixture.h"
#include "adversaries/BulletTarget.h"
#include "adversaries/bulletMoveJs.h"
#include "hero/HeroCtrl.h"
#include "platform/core/Time.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {
class BulletTest : public AdversaryFixture {
protected:
    BulletTarget* Bullet(const Vector3& at) {
        ConstructionScope scope;
        GameObject* b = GameObject::Create("EnemyBullet");
        b->transform()->SetPosition(at);
        auto* sphere = b->AddComponent<SphereCollider>();
        sphere->SetRadius(0.1f);
        sphere->SetIsTrigger(true);
        b->AddComponent<Rigidbody>()->SetIsKinematic(true);
        return b->AddComponent<BulletTarget>();
    }
};
} // namespace

// It flies at the middle of the hero's capsule, 2.5 a step, takes 5 health once and goes.
TEST_F(BulletTest, HomesOnTheBodyAndHitsOnce) {
    BulletTarget* b = Bullet({0, 1, 20});
    Ref<GameObject> obj(b->gameObject());
    RunFrames(1);
    const Vector3 centre = hero->GetComponent<CapsuleCollider>()->bounds().center;
    const float before = Vector3::Distance(b->transform()->position(), centre);
    RunFrames(1);
    EXPECT_NEAR(before - Vector3::Distance(b->transform()->position(), centre), BulletTarget::Step, 1e-3f);
    RunFrames(15);
    EXPECT_FALSE(obj);
    EXPECT_EQ(heroCtrl->CurrentHealth, 100 - BulletTarget::Damage);
}

// Other triggers do not stop it; touching the hero twice in one step hurts once.
TEST_F(BulletTest, IgnoresOtherTriggersAndHurtsOnce) {
    BulletTarget* b = Bullet({0, 1, 60});
    RunFrames(1);
    b->OnTriggerEnter(*Volume("Police"));
    EXPECT_TRUE(b->alive());
    auto* heroCapsule = hero->GetComponent<CapsuleCollider>();
    b->OnTriggerEnter(*heroCapsule);
    b->OnTriggerEnter(*heroCapsule);
    EXPECT_EQ(heroCtrl->CurrentHealth, 100 - BulletTarget::Damage);
}

// One that never reaches him goes after its lifetime; paused, it stands.
TEST_F(BulletTest, LifetimeAndPause) {
    BulletTarget* b = Bullet({0, 1, 60});
    b->lifetime = 1;
    Ref<GameObject> obj(b->gameObject());
    RunFrames(1);
    Time::timeScale = 0;
    const Vector3 at = b->transform()->position();
    RunFrames(5);
    EXPECT_EQ(b->transform()->position(), at);
    Time::timeScale = 1;
    b->Target = nullptr;
    RunSeconds(1.1);
    EXPECT_FALSE(obj);
}

// The straight projectile speeds up by `speedMulti` a step until it reaches `speedMax`, moves by its
// speed along its forward axis, and from then on keeps its speed.
TEST_F(BulletTest, StraightProjectileAcceleratesToItsCap) {
    GameObject* p = GameObject::Create("Projectile");
    auto* move = p->AddComponent<bulletMoveJs>();
    move->speed = 1;
    move->speedMulti = 1;
    move->speedMax = 3;
    RunFrames(1);
    EXPECT_NEAR(move->speed, 2, 1e-3f);
    const float z = p->transform()->position().z;
    RunFrames(1);
    EXPECT_NEAR(p->transform()->position().z - z, 3, 1e-3f);
    const float capped = move->speed;
    RunFrames(3);
    EXPECT_EQ(move->speed, capped);
}
