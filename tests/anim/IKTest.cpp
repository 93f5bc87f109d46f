/*
 * Checks inverse kinematics at two levels. The two-bone solver runs on bare joint positions, where
 * reach and bone lengths can be measured exactly. The Animator's IK pass then runs on a full
 * skeleton, with a behaviour that sets foot, body and look goals from its OnAnimatorIK callback.
 * That behaviour picks its work by layer index, so it depends on the order in which the test
 * controller adds its layers.
 */
#include <cmath>

#include "AnimKit.h"
#include "platform/anim/TwoBoneIK.h"

using namespace animkit;

namespace {
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Plays the solver's deltas on three joint positions, as the skeleton does on its bones.
struct Chain {
    Vector3 root, mid, end;
    // Both bone vectors are taken before mid moves. The upper rotation carries the lower bone
    // along, and the middle rotation is applied on top of that. Only rotations are used, so a
    // correct result keeps both lengths.
    void Apply(const TwoBoneIK::Result& r) {
        const Vector3 upper = mid - root, lower = end - mid;
        mid = root + r.upperDelta * upper;
        end = mid + r.middleDelta * (r.upperDelta * lower);
    }
};

// Plants feet in the pass of layer 1 and aims in that of layer 3, as the hero splits them.
class IKDriver : public Behaviour {
public:
    std::vector<int> passes;
    Vector3 leftFootGoal;
    float leftFootWeight = 0;
    float bodyDrop = 0;
    Vector3 lookAt;
    float lookWeight = 0;
    void OnAnimatorIK(int layer) override {
        passes.push_back(layer);
        Animator* a = GetComponent<Animator>();
        if (layer == 1) {
            a->SetIKPosition(AvatarIKGoal::LeftFoot, leftFootGoal);
            a->SetIKPositionWeight(AvatarIKGoal::LeftFoot, leftFootWeight);
            // The drop is taken from the body position read in this pass, and at 0 the body is not
            // touched.
            if (bodyDrop != 0) a->SetBodyPosition(a->bodyPosition() - Vector3(0, bodyDrop, 0));
        }
        if (layer == 3 && lookWeight > 0) {
            a->SetLookAtPosition(lookAt);
            // After the overall weight come the shares of body, head and eyes, then the clamp.
            a->SetLookAtWeight(lookWeight, 0.5f, 0.7f, 0, 0.5f);
        }
    }
};

// Only layers 1 and 3 ask for the IK pass. "Plain" sits between them without it, so a pass run for
// every layer would show up as an extra index. The clip has no keys and the upper states are
// empty, so bone changes come from IK.
std::shared_ptr<AnimatorController> IKLayers() {
    auto c = std::make_shared<AnimatorController>();
    c->AddLayer("Base");
    c->AddState(0, "Idle", AnimatorController::ClipMotion(Clip(1)));
    c->AddLayer("Feet", 1, true);
    c->AddEmptyState(1, "Empty");
    c->AddLayer("Plain");
    c->AddEmptyState(2, "Empty");
    c->AddLayer("Aim", 1, true);
    c->AddEmptyState(3, "Empty");
    return c;
}
} // namespace

class IKTest : public EngineFixture {};

TEST_F(IKTest, TwoBoneSolverReachesReachableGoalsAndStretchesTowardOthers) {
    struct Case {
        const char* label;
        Vector3 goal;
        bool reachable;
    };
    // The bones are about 0.5004 each, so reach is about 1.0008 from the root at y = 1. "Straight
    // below" is 1 away and only just reachable; "far below" is 6 away. "Folded onto the root" has
    // distance 0, which equal bones can meet but which gives no direction to normalize.
    const Case cases[] = {
        {"bent forward", {0, 0.3f, 0.4f}, true},   {"sideways and up", {0.3f, 0.6f, 0.2f}, true},
        {"straight below", {0, 0.0f, 0.0f}, true}, {"far below", {0, -5, 0}, false},
        {"far diagonal", {3, 2, -4}, false},       {"folded onto the root", {0, 1, 0}, true},
    };
    for (const Case& k : cases) {
        Chain c{{0, 1, 0}, {0, 0.5f, 0.02f}, {0, 0, 0}};
        const float upper = Vector3::Distance(c.root, c.mid), lower = Vector3::Distance(c.mid, c.end);
        const TwoBoneIK::Result r = TwoBoneIK::Solve(c.root, c.mid, c.end, k.goal, Vector3::forward());
        c.Apply(r);
        // Checked first and fatally, since the measurements below mean nothing on a NaN.
        ASSERT_TRUE(Finite(c.mid) && Finite(c.end)) << k.label;
        EXPECT_EQ(r.reachable, k.reachable) << k.label;
        EXPECT_NEAR(Vector3::Distance(c.root, c.mid), upper, 1e-3f) << k.label << ": bones keep their length";
        EXPECT_NEAR(Vector3::Distance(c.mid, c.end), lower, 1e-3f) << k.label;
        if (k.reachable) {
            EXPECT_LT(Vector3::Distance(c.end, k.goal), 2e-3f) << k.label;
        } else {
            const Vector3 want = (k.goal - c.root).normalized();
            // A dot product above 0.999 allows about 2.6 degrees of error.
            EXPECT_GT(Vector3::Dot((c.end - c.root).normalized(), want), 0.999f)
                << k.label << ": points at it";
            EXPECT_NEAR(Vector3::Distance(c.root, c.end), upper + lower, 2e-3f)
                << k.label << ": fully stretched";
        }
    }
}

TEST_F(IKTest, ThePassRunsForIKLayersAndPlantsTheFootWithTheBodyLowered) {
    Character ch = MakeCharacter(IKLayers(), true);
    auto* driver = ch.object->AddComponent<IKDriver>();
    // Away from the origin, a mix-up of world and local goals would miss the foot target.
    ch.object->transform()->SetPosition({5, 0, 2});
    RunFrames(1);
    // One call per IK layer, in layer order; 0 and 2 are skipped.
    EXPECT_EQ(driver->passes, (std::vector<int>{1, 3}));

    // Both positions are read after a frame with zero weights, so they describe the plain pose.
    const Vector3 hipsBefore = ch.skeleton->hips()->position();
    const Vector3 foot = ch.skeleton->bone(HumanBodyBones::LeftFoot)->position();
    driver->leftFootGoal = foot + Vector3(0.05f, 0.2f, 0.1f);
    driver->leftFootWeight = 1;
    driver->bodyDrop = 0.1f;
    driver->passes.clear();
    RunFrames(1);
    EXPECT_NEAR(ch.skeleton->hips()->position().y, hipsBefore.y - 0.1f, 1e-3f);
    // The foot meets its world goal although the hips sank by 0.1, so the leg has to be solved for
    // the lowered body.
    EXPECT_LT(
        Vector3::Distance(ch.skeleton->bone(HumanBodyBones::LeftFoot)->position(), driver->leftFootGoal),
        3e-3f);
    const Vector3 knee = ch.skeleton->bone(HumanBodyBones::LeftLowerLeg)->position();
    EXPECT_GT(knee.z, foot.z) << "the knee bends forward";

    // Goals are cleared before every pass: a pass that sets nothing leaves the leg to the pose.
    driver->leftFootWeight = 0;
    driver->bodyDrop = 0;
    RunFrames(1);
    // The return to the first position also shows that the drop does not build up from frame to
    // frame.
    EXPECT_LT(Vector3::Distance(ch.skeleton->bone(HumanBodyBones::LeftFoot)->position(), foot), 1e-4f);
}

TEST_F(IKTest, LookAtTurnsBodyAndHeadWithinTheClamp) {
    Character ch = MakeCharacter(IKLayers(), true);
    auto* driver = ch.object->AddComponent<IKDriver>();
    Transform* head = ch.skeleton->bone(HumanBodyBones::Head);
    driver->lookWeight = 1;
    driver->lookAt = head->position() + Vector3(10, 0, 10); // 45 degrees to the right
    RunFrames(1);
    const Vector3 facing = head->rotation() * Vector3::forward();
    const float yaw = Vector3::SignedAngle(Vector3::forward(), facing, Vector3::up());
    // The target is at 45 degrees, but body and head have partial weights, so the head may fall
    // short. It must turn clearly and not overshoot by more than the half degree of tolerance.
    EXPECT_GT(yaw, 20);
    EXPECT_LE(yaw, 45.5f);
    EXPECT_GT(
        Quaternion::Angle(Quaternion::identity(), ch.skeleton->bone(HumanBodyBones::Spine)->localRotation()),
        1)
        << "the body takes part";

    // Directly behind, left and right are equally near, so the result is checked for being finite
    // and within the clamp, not for a side.
    driver->lookAt = head->position() + Vector3(0, 0, -10); // straight behind
    RunFrames(1);
    const Vector3 behind = head->rotation() * Vector3::forward();
    EXPECT_TRUE(Finite(behind));
    EXPECT_LE(Vector3::Angle(Vector3::forward(), behind), 90.5f) << "clamp 0.5 keeps it within 90 degrees";
}
