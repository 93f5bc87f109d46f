/*
 * Writes a snapshot of the hero's state to an Inspector, field by field under string keys.
 * References go out through FieldRef as bare pointers, plain values through Field and enums
 * through FieldEnum, while the weapon slots, the animator state and the reference lists become
 * nested objects. Nothing here assigns a hero field, so the values are whatever the last step
 * left. The keys are literals separate from the members: renaming a member leaves its key as it
 * was until that is edited too.
 */
#include <cstdio>

#include "hero/HeroCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {
// Writes a list as a nested object keyed by position. A null entry still takes its index, so with
// the second of three references empty the third stays under "2", and an empty list gives an empty
// object.
template <class T> void RefList(Inspector& in, std::string_view name, const std::vector<Ref<T>>& list) {
    in.BeginObject(name);
    for (size_t i = 0; i < list.size(); ++i) {
        // A 64-bit size_t has at most 20 digits, so 24 bytes hold any index with its terminator.
        char index[24];
        std::snprintf(index, sizeof index, "%zu", i);
        in.FieldRef(index, list[i].get());
    }
    in.EndObject();
}
} // namespace

// Every field in declaration order, for the overlay and the trace.
void HeroCtrl::Inspect(Inspector& in) {
    in.FieldRef("GunBox", GunBox.get());
    in.FieldRef("SpiderButton", SpiderButton.get());
    in.Field("myattack", myattack);
    in.Field("icon", icon);
    in.Field("punchcount", punchcount);
    in.FieldRef("stamina", stamina.get());
    // True means the bar is full and a sprint may start. sprint() clears it, and ApplyStamina sets
    // it again only when the fill is back at 1.
    in.Field("staima", staima);
    // Despite its name, true makes ApplyStamina drain the bar, by 0.17 per second: a full bar is
    // spent after about 5.9 seconds.
    in.Field("staminaincrease", staminaincrease);
    // False lets the bar refill at 0.1 per second, so a spent bar needs about 10 seconds to fill.
    in.Field("staminaincrease1", staminaincrease1);
    in.FieldRef("UI", UI.get());
    in.FieldRef("FadeImage", FadeImage.get());
    in.FieldRef("EnemyCar", EnemyCar.get());
    RefList(in, "carEnemy", carEnemy);
    RefList(in, "FihgtEnemy", FihgtEnemy);
    in.Field("dances", dances);
    // The dance StartDance1 plays next. It runs 1, 2, 3 and back to 1, as count % 3 + 1 turns 3
    // into 1; a 0 is played as 1.
    in.Field("count", count);
    in.Field("MaxHeatlh", MaxHeatlh);
    in.FieldRef("Healthbar", Healthbar.get());
    in.FieldRef("weaponsimage", weaponsimage.get());
    in.Field("weaponimagesAssig", static_cast<int>(weaponimagesAssig.size()));
    RefList(in, "bags", bags);
    RefList(in, "pures", pures);
    in.FieldRef("youlose", youlose.get());
    in.Field("spiderThrow", spiderThrow);
    in.FieldRef("throwing", throwing.get());
    // The name is read through the reference, so null needs its own branch and gives an empty
    // view.
    in.Field("ThrowObject", ThrowObject ? std::string_view(ThrowObject->name()) : std::string_view());
    in.FieldRef("Throwspawnpoint", Throwspawnpoint.get());
    in.FieldRef("ropeButton", ropeButton.get());
    in.Field("canRoop", canRoop);
    in.FieldRef("muzzleflash", muzzleflash.get());
    in.FieldRef("muzzleflash1", muzzleflash1.get());
    in.FieldRef("thirdpersonCamera", thirdpersonCamera.get());
    in.FieldRef("climbButton", climbButton.get());
    in.FieldRef("HealthText", HealthText.get());
    in.FieldRef("Bullet", Bullet.get());
    in.FieldRef("SpawnPoint", SpawnPoint.get());
    in.FieldRef("SpawnPoint1", SpawnPoint1.get());
    in.FieldRef("SwardCollider", SwardCollider.get());
    RefList(in, "punchCollider", punchCollider);
    RefList(in, "FootCollider", FootCollider);
    // Health() subtracts without a floor, so a hit of 30 at 20 health shows -10.
    in.Field("CurrentHealth", CurrentHealth);
    in.FieldRef("_instance", _instance.get());
    in.Field("groundLayers", groundLayers);
    in.Field("groundLayers1", groundLayers1);
    in.Field("wallRunLayers", wallRunLayers);
    in.Field("canRotate", canRotate);
    in.Field("rotSpeed", rotSpeed);
    in.Field("baseDrag", baseDrag);
    in.Field("animSpeed", animSpeed);
    in.Field("moveSpeed", moveSpeed);
    in.Field("canJump", canJump);
    in.Field("jumpHeight", jumpHeight);
    in.Field("groundedDistance", groundedDistance);
    in.Field("setFloatDampTime", setFloatDampTime);
    in.Field("canEvade", canEvade);
    in.Field("doubleTapSpeed", doubleTapSpeed);
    in.Field("isDoubleTap", isDoubleTap);
    in.Field("is2Fwd", is2Fwd);
    in.Field("is2Back", is2Back);
    in.Field("is2Left", is2Left);
    in.Field("is2Right", is2Right);
    in.Field("canWallRun", canWallRun);
    in.FieldEnum("baseState", baseState);
    in.FieldEnum("weaponState", weaponState);
    in.BeginObject("weapons");
    in.FieldRef("sword_Hand", weapons.sword_Hand.get());
    in.FieldRef("sword_Holster", weapons.sword_Holster.get());
    in.FieldRef("bow_Hand", weapons.bow_Hand.get());
    in.FieldRef("bow_Holster", weapons.bow_Holster.get());
    in.FieldRef("bow_Quiver", weapons.bow_Quiver.get());
    in.FieldRef("rifle_Hand", weapons.rifle_Hand.get());
    in.FieldRef("rifle_Holster", weapons.rifle_Holster.get());
    in.FieldRef("pistol_Hand", weapons.pistol_Hand.get());
    in.FieldRef("pistol_Holster", weapons.pistol_Holster.get());
    in.EndObject();
    in.Field("coolDownSec_WallRun", coolDownSec_WallRun);
    in.Field("coolDownSec_DrawHolster", coolDownSec_DrawHolster);
    in.Field("coolDownSec_NextWeapon", coolDownSec_NextWeapon);
    in.Field("coolDownSec_Evade", coolDownSec_Evade);
    in.Field("grounded", grounded);
    in.Field("grounded1", grounded1);
    in.FieldRef("a", a.get());
    in.FieldRef("hero", hero);
    in.FieldRef("rb", rb.get());
    in.FieldRef("col", col.get());
    // Only the distance of the hit record is written, not its point or collider.
    in.Field("groundHit", groundHit.distance);
    in.Field("canNextWeapon", canNextWeapon);
    in.Field("canDrawHolster", canDrawHolster);
    in.Field("climbUp", climbUp);
    in.Field("climbLong", climbLong);
    in.Field("isClimb", isClimb);
    in.Field("h", h);
    in.Field("v", v);
    in.Field("mX", mX);
    in.Field("doJumpDown", doJumpDown);
    in.Field("doAtk1Down", doAtk1Down);
    in.Field("doAtk1", doAtk1);
    in.Field("doAtk2Down", doAtk2Down);
    in.Field("doAtk2", doAtk2);
    in.Field("doFwd", doFwd);
    in.Field("doBack", doBack);
    in.Field("doLeft", doLeft);
    in.Field("doRight", doRight);
    // Unlike the other key flags, this one holds for the first step of a frame only; after a
    // second step in the same frame it reads false.
    in.Field("doNextWeapon", doNextWeapon);
    in.Field("doCombat", doCombat);
    in.Field("doFly", doFly);
    in.Field("doClimb", doClimb);
    in.Field("doWalk", doWalk);
    // The press of left shift, where doLShift below is the same key being held.
    in.Field("doSprint", doSprint);
    in.Field("doSneak", doSneak);
    in.Field("doLShift", doLShift);
    in.Field("doDance1", doDance1);
    in.Field("doDance2", doDance2);
    in.Field("doDance3", doDance3);
    in.Field("doPullLever", doPullLever);
    in.Field("doPushButton", doPushButton);
    in.Field("doThrow", doThrow);
    in.BeginObject("st");
    // The state is given by its hashes, not by name.
    in.Field("pathHash", static_cast<int>(st.pathHash));
    in.Field("tagHash", static_cast<int>(st.tagHash));
    in.Field("normalizedTime", st.normalizedTime);
    in.EndObject();
    // Counts how many of the four controllers are set, from 0 to 4. With baseC and swim alone it
    // gives 2, which does not tell which two.
    in.Field("animCtrl",
             static_cast<int>(!!animCtrl.baseC) + !!animCtrl.climb + !!animCtrl.swim + !!animCtrl.fly);
    in.Field("canClimb", canClimb);
    in.Field("climbLayers", climbLayers);
    in.Field("climbSpeed", climbSpeed);
    in.Field("climbCheckRadius", climbCheckRadius);
    in.Field("climbCheckDistance", climbCheckDistance);
    in.Field("climbOffsetToWall", climbOffsetToWall);
    in.Field("heightOffsetToEdge", heightOffsetToEdge);
    in.Field("smoothDistanceSpeed", smoothDistanceSpeed);
    in.Field("cornerSideOffset", cornerSideOffset);
    in.FieldEnum("climbState", climbState);
    in.FieldRef("curT", curT.get());
    in.Field("nextPoint", nextPoint);
    in.Field("rot", rot);
    in.Field("cacheDist", cacheDist);
    in.Field("reset", reset);
    in.Field("isTop", isTop);
    in.Field("isOverhang", isOverhang);
    in.Field("jumpOffNext", jumpOffNext);
    in.Field("cornerReach", cornerReach);
    in.Field("canSwim", canSwim);
    in.Field("swimSpeed", swimSpeed);
    in.Field("diveRotSpeed", diveRotSpeed);
    in.Field("waterDrag", waterDrag);
    in.Field("offsetToSurf", offsetToSurf);
    in.Field("liftVector", liftVector);
    in.FieldRef("cam", cam.get());
    // Height of the water surface: _Swim takes the hero's y from it, so 10 here with the hero at
    // 8.5 is a depth of 1.5.
    in.Field("distY", distY);
    in.Field("curAngle", curAngle);
    // Includes entry 0, the hero's own root, which the ragdoll loop skips.
    in.Field("bones", static_cast<int>(bones.size()));
    in.FieldRef("rootB", rootB);
    in.Field("canFly", canFly);
    in.Field("flySpeed", flySpeed);
    in.Field("flyRotSpeed", flyRotSpeed);
    in.Field("flyDrag", flyDrag);
    in.Field("groundTime", groundTime);
    in.Field("canRagdoll", canRagdoll);
    in.Field("startRagTime", startRagTime);
    // Compared with the hips' speed, not a force: a grounded ragdoll ends once they move no faster
    // than this.
    in.Field("endRagForce", endRagForce);
    // StartRagdoll raises and clears this within one call, so a running ragdoll shows in baseState
    // as PhysX instead.
    in.Field("startRagdoll", startRagdoll);
    in.Field("endRagdoll", endRagdoll);
    in.Field("useIdleFeetPlacement", useIdleFeetPlacement);
    in.FieldRef("Texture", Texture.get());
}
