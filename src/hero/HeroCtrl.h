#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "hero/ClimbVolumes.h"
#include "platform/anim/Animator.h"
#include "platform/character/FollowTarget.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Prefab.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"

class AnimatorController;
class AudioSource;
class BoxCollider;
class Button;
class Camera;
class CapsuleCollider;
class Collider;
struct Collision;
class GameObject;
class Image;
class Inspector;
class MeshRenderer;
class Rigidbody;
class RopeThrow;
class Sprite;
class Text;
class Transform;

// The hero: samples the input once per physics step, finds the ground, feeds the animator and runs
// the handler of the current locomotion mode. Travel on foot comes from the animation's root motion.
class HeroCtrl : public Behaviour, public FollowTarget {
public:
    enum class BaseState : int32_t { Base = 0, Climb = 1, Swim = 2, Fly = 3, Combat = 4, PhysX = 5 };
    enum class WeaponState : int32_t { None = 0, Sword = 1, Pistol = 2, Rifle = 3 };
    enum class ClimbState : int32_t {
        Climb = 0,
        Top = 1,
        Corner = 2,
        Wall = 3,
        Area = 4,
        Edge = 5,
        None = 6
    };

    // Held weapons ("Hand") and carried ones ("Holster"); their renderers show one or the other.
    class Weapons {
    public:
        Ref<GameObject> sword_Hand;
        Ref<GameObject> sword_Holster;
        Ref<GameObject> bow_Hand;
        Ref<GameObject> bow_Holster;
        Ref<GameObject> bow_Quiver;
        Ref<GameObject> rifle_Hand;
        Ref<GameObject> rifle_Holster;
        Ref<GameObject> pistol_Hand;
        Ref<GameObject> pistol_Holster;
    };

    // The state machines a mode change swaps in.
    class AnimControllers {
    public:
        std::shared_ptr<const AnimatorController> baseC;
        std::shared_ptr<const AnimatorController> climb;
        std::shared_ptr<const AnimatorController> swim;
        std::shared_ptr<const AnimatorController> fly;
    };

    Ref<GameObject> GunBox;
    Ref<GameObject> SpiderButton;

private:
    bool myattack = false;
    bool icon = false;
    static int punchcount;

public:
    Ref<Image> stamina;

private:
    bool staima = false;
    bool staminaincrease = false;
    bool staminaincrease1 = false;

public:
    Ref<GameObject> UI;
    Ref<GameObject> FadeImage;
    Ref<GameObject> EnemyCar;
    std::vector<Ref<GameObject>> carEnemy;
    std::vector<Ref<GameObject>> FihgtEnemy;

private:
    bool dances = false;
    static int count;
    int MaxHeatlh = 0;

public:
    Ref<Image> Healthbar;
    Ref<Image> weaponsimage;
    std::vector<std::shared_ptr<const Sprite>> weaponimagesAssig;
    std::vector<Ref<GameObject>> bags;
    std::vector<Ref<GameObject>> pures;
    Ref<GameObject> youlose;

private:
    bool spiderThrow = false;
    Ref<GameObject> throwing;

public:
    // The web ball, a template: each throw builds a copy.
    PrefabRef ThrowObject;
    Ref<GameObject> Throwspawnpoint;
    Ref<Button> ropeButton;

private:
    bool canRoop = false;

public:
    Ref<GameObject> muzzleflash;
    Ref<GameObject> muzzleflash1;
    Ref<Camera> thirdpersonCamera;
    Ref<GameObject> climbButton;
    Ref<Text> HealthText;
    Ref<GameObject> Bullet;
    Ref<GameObject> SpawnPoint;
    Ref<GameObject> SpawnPoint1;
    Ref<Collider> SwardCollider;
    std::vector<Ref<Collider>> punchCollider;
    std::vector<Ref<Collider>> FootCollider;
    int CurrentHealth = 0;
    static Ref<HeroCtrl> _instance;
    int groundLayers = Physics::AllLayers;
    int groundLayers1 = Physics::AllLayers;
    int wallRunLayers = Physics::AllLayers;
    bool canRotate = true;
    float rotSpeed = 150;   // degrees per second per unit of look axis, halved when applied
    float baseDrag = 0;     // rigid-body drag restored when swimming or flying ends
    float animSpeed = 1.2f; // animator playback speed (1 = as authored)
    float moveSpeed = 1.5f; // multiplier on the root-motion displacement
    bool canJump = true;
    float jumpHeight = 4;           // upward speed of a jump, m/s
    float groundedDistance = 1.5f;  // length of the ground casts, m
    float setFloatDampTime = 0.15f; // damping time of the axis parameters, s
    bool canEvade = true;
    float doubleTapSpeed = 0.2f; // frame time within which a second tap counts, s

private:
    bool isDoubleTap = false;
    bool is2Fwd = false;
    bool is2Back = false;
    bool is2Left = false;
    bool is2Right = false;

public:
    bool canWallRun = true;
    BaseState baseState = BaseState::Base;
    WeaponState weaponState = WeaponState::None;
    Weapons weapons;
    float coolDownSec_WallRun = 2;        // s
    float coolDownSec_DrawHolster = 0.5f; // s
    float coolDownSec_NextWeapon = 0.1f;  // s
    float coolDownSec_Evade = 1;          // wait after a dodge before the next, s

private:
    bool grounded = false;
    bool grounded1 = false;

protected:
    Ref<Animator> a;

private:
    Transform* hero = nullptr;
    Ref<Rigidbody> rb;
    Ref<CapsuleCollider> col;
    RaycastHit groundHit;
    bool canNextWeapon = true;
    bool canDrawHolster = true;
    bool climbUp = false;
    bool climbLong = false;
    bool isClimb = false;

public:
    float h = 0;
    float v = 0;
    float mX = 0;

private:
    bool doJumpDown = false;
    bool doAtk1Down = false;
    bool doAtk1 = false;
    bool doAtk2Down = false;
    bool doAtk2 = false;
    bool doFwd = false;
    bool doBack = false;
    bool doLeft = false;
    bool doRight = false;
    bool doNextWeapon = false;
    bool doCombat = false;
    bool doFly = false;
    bool doClimb = false;
    bool doWalk = false;
    bool doSprint = false;
    bool doSneak = false;
    bool doLShift = false;
    bool doDance1 = false;
    bool doDance2 = false;
    bool doDance3 = false;
    bool doPullLever = false;
    bool doPushButton = false;
    bool doThrow = false;
    AnimatorStateInfo st;
    // Left Shift let go this step while the sprint is held (hold-to-sprint setting).
    bool sprintLetGo_ = false;

public:
    AnimControllers animCtrl;
    bool canClimb = true;
    int climbLayers = LayerMask::Bit(LayerMask::Climb);
    float climbSpeed = 0.7f;          // base rate of all climb movement (a gain per second)
    float climbCheckRadius = 0.4f;    // radius of the climb capsule casts, m
    float climbCheckDistance = 3;     // length of the climb capsule casts, m
    float climbOffsetToWall = 0.2f;   // gap kept to the climb surface, m
    float heightOffsetToEdge = 2.12f; // height of the hands above the origin when hanging, m
    float smoothDistanceSpeed = 2;    // gain of the distance correction (per second)
    float cornerSideOffset = 0.4f;    // m
    ClimbState climbState = ClimbState::None;

private:
    Ref<Transform> curT;
    Vector3 nextPoint;
    Quaternion rot{0, 0, 0, 0};
    float cacheDist = 0;
    bool reset = false;
    bool isTop = false;
    bool isOverhang = false;
    bool jumpOffNext = false;
    float cornerReach = 0.4f;

public:
    bool canSwim = true;
    float swimSpeed = 2.5f;    // m/s
    float diveRotSpeed = 1;    // turn gain while swimming and flying, and dive-tilt rate (per second)
    float waterDrag = 1.4f;    // rigid-body drag while swimming
    float offsetToSurf = 1.6f; // depth below the surface at which the hero floats, m
    Vector3 liftVector;        // buoyancy velocity, m/s

private:
    Ref<GameObject> cam;
    float distY = 0;
    float curAngle = 0;
    std::vector<Transform*> bones;

public:
    Transform* rootB = nullptr;
    bool canFly = true;
    float flySpeed = 7.5f; // m/s
    float flyRotSpeed = 1; // dive-tilt rate while flying (per second)
    float flyDrag = 1.4f;  // rigid-body drag while flying

private:
    float groundTime = 0;

public:
    bool canRagdoll = true;
    float startRagTime = 0.4f; // normalized time of a "Fall" state after which the ragdoll starts
    float endRagForce = 0.1f;  // hip speed at or below which the ragdoll ends, m/s
    bool startRagdoll = false;
    bool endRagdoll = false;
    bool useIdleFeetPlacement = true;

private:
    Ref<GameObject> Texture;

public:
    bool Grounded() const { return grounded; }
    bool Grounded1() const { return grounded1; }

    // Engine handlers.
    void Awake() override;
    void FixedUpdate() override;
    void OnAnimatorMove() override;
    void LateUpdate() override;
    void Inspect(Inspector& in) override;

    // The per-physics-step tick.
    void dummyUpdate();

    // Mode handlers; the tick calls exactly one per step.
    void _Base();
    void _Climb();
    void _Swim();
    void _Fly();
    void _Combat();
    void RegisterHitVolumeSwitches();
    void _PhysX();

    // Dodge detection (double taps of the move keys).
    Coroutine DoubleTap(float tapSpeed, float coolDown);
    Coroutine DoubleForward(float dTapSpeed, float coolDown);
    Coroutine DoubleBack(float dTapSpeed, float coolDown);
    Coroutine DoubleLeft(float dTapSpeed, float coolDown);
    Coroutine DoubleRight(float dTapSpeed, float coolDown);

    // Obstacles ahead on foot, and runs along walls in the air.
    void WallGround();
    void WallRun();
    Coroutine WallRunCoolDown(float sec);

    // Damage: at or below 0 health the hero dies and, 2 s later, the lose panel pauses the game.
    void Health(int a);
    Coroutine playercollider();
    Coroutine yOulose();

    // The on-screen sprint control.
    void sprint();
    Coroutine danceoff();

    // World contacts: mission markers, pick-ups, water, rescue targets, the chase's end, the boss's fists.
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;
    Coroutine fadeoff();
    // Swaps the lying bag (or purse) for the one in the hero's hand.
    void BagCarry();

    // Hit-volume switches, called by the attack clips' events.
    void PunchColliderRight();
    void PunchColliderRightoff();
    void PunchColliderLeft();
    void PunchColliderLefttoff();
    void FoothColliderRight();
    void FoothColliderRightoff();
    void FoothColliderleft();
    void FoothColliderleftoff();
    void SwardAttack();
    void SwardAttackoff();

    // Weapons.
    Coroutine NextWeapon();
    Coroutine DrawHolster(float sec, Ref<MeshRenderer> on, Ref<MeshRenderer> off);
    Coroutine JustHolster();
    Coroutine weaponson();

    // Shots, called by the firing clips' events: a ray from the gameplay camera, its muzzle flash.
    void Shooting();
    void GunShooting();
    void Muzzleof();
    void Muzzleof1();

    // The IK pass: feet planted while standing, the aim turned to the camera's point in combat.
    void OnAnimatorIK(int layerIndex) override;
    void FeetPlacementIK();
    void AimLookIK();

    // Web: the throw clip's event spawns the ball; the rope control's press and release pull.
    Coroutine SpiderThrowOff();
    void Throw();
    void Ropes();
    void DontRopeMove();

    // Climbing, ragdoll, swimming and flying.
    void CheckClimb();
    void StartRagdoll();
    void EndRagdoll(int s);
    void MainRotationRagDoll(float f);
    void DiveRotation(float speed);

    // Climbing, one routine per climb state.
    void ClimbTo();
    void WallClimb();
    void EdgeClimb();
    void CornerLerp(float speed);
    void PullUp();
    void MatchP(float dist, float desiredDist, Vector3 positive, Vector3 negative);
    void ExitClimb();

    // Swimming and flying: buoyancy toward the float depth below the surface.
    void Floating(float distToSurf, Vector3 liftVec);

    // What the follow camera reads and writes.
    Vector2 MoveInput() const override { return {h, v}; }
    void SetLookTurning(bool allowed) override { canRotate = allowed; }
    // Full pull-back while running along a wall or swinging on a rope (the controller is off then).
    float CameraPullBack() const override;

    // The player's sprint setting: true, the sprint lasts while Left Shift is held; false, the key
    // toggles it. Stored as 1 or 0 under kSprintHoldKey; the scene builder reads it.
    static constexpr const char* kSprintHoldKey = "input.sprintHold";
    bool sprintHold = false;

private:
    friend class HeroCtrlProbe;

    void ApplyStamina(float dt);
    void ApplyRopeRule();
    void ApplyRopePush(float dt);
    void ApplyHealthBar();

    // Contacts, by effect.
    void OpenWeaponPickUp();
    void TakeMissionMarker(GameObject& marker);
    bool MarkerTaken(const GameObject& marker);
    void EnterWater(const Collider& water);
    void LeaveWater();
    void EnterWaterIfInside();
    std::vector<Collider*> overlaps;
    void EndChase();
    void LiftProp(GameObject& prop);
    void HideLevelUi();
    void StartWinSequence();
    void SampleInput();
    void CastForGround();
    void EnableClimbVolumes();
    void WriteMoveParameters(float dt);
    void Dispatch();
    Vector3 SlideAlongWalls(Vector3 move) const;

    // _Base, by step.
    enum class ChainResult { Continue, EndTick };
    ChainResult RunActionChain();
    ChainResult WeaponKey();
    void StartDance1();
    bool DodgeKeyWaiting() const;
    void CheckRagdollStart();
    void FollowHips();
    void GroundedStep(float dt);
    void AirborneStep(float dt);
    void TurnByLookAxis(float dt);
    void StartUnarmedAttack();
    void ToggleGait(bool byTag);
    void UpdateLandingReadiness(float dt);
    void CleanUpByState();
    void ReleaseCombos();
    void ClearDodgeAndWallRun();
    Coroutine DoubleDirection(bool HeroCtrl::*key, bool HeroCtrl::*running, const char* evadeParam,
                              float dTapSpeed, float coolDown);
    void ClearWallRunBools();
    void ShowClimbButton(bool shown);

    // Weapons, by step.
    void ShowHolsterOf(WeaponState w);
    void HideAllWeapons();
    void ShowSelection();
    void DrawWeapon(WeaponState w);
    void PutAway();
    void RegisterShots();

    // Shots, by step.
    void Shoot(const Ref<GameObject>& flash);
    void ApplyShot(GameObject& target, const RaycastHit& hit);
    bool RaycastPastSelf(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float length,
                         int mask) const;
    void ShowShotPath(const Vector3& from, const Vector3& to, bool struck);
    Coroutine HideShotPath(int serial);
    Ref<AudioSource> gunShootSound;
    Ref<AudioSource> bulletHitSound;
    Ref<GameObject> shotTracer;
    Ref<GameObject> shotImpact;
    int shotSerial = 0;
    // Draws and holsters that have not yet ended; only the last to end hands canDrawHolster back.
    int holsterRoutines = 0;
    // The frame whose first step took the weapon key's press.
    int weaponKeyFrame = -1;
    // The weapon the last put-away holstered; weaponson draws only another one.
    WeaponState putAwayWeapon = WeaponState::None;

    // _Combat, by step.
    void CombatGroundedStep(float dt);
    void CombatAirborneStep(float dt);
    bool StartArmedAttack();
    void StopGaits();
    void ReleaseArmedCombos();

    // Climbing, by step.
    void SearchClimbUp();
    void SearchClimbDown();
    bool GrabClimbWall(const RaycastHit& hit);
    void UpdateGrabPoint(const RaycastHit& hit);
    void StartClimbByName(std::string_view name);
    void ResumeClimbFoundOnExit();
    void Shimmy();
    void DisableClimbVolumes();

    // Swimming and flying, by step.
    Vector3 CameraForward() const;
    void TurnWhileFree(float dt);
    void SwimAtSurface();
    void TiltHips();
    // The hips' pose as the animation last gave it and as the dive tilt left it: a frame without
    // a fresh pose tilts the same pose again instead of tilting the tilt.
    Quaternion hipsPose;
    Quaternion hipsTilted;
    bool hipsTiltedLast = false;

    static const bool sharedReset;
    Ref<RopeThrow> rope;
    ClimbVolumes climbVolumes;
    // Markers taken but not yet gone: they are destroyed at the end of the frame, and until then
    // every other collider of the hero that enters them would take them again.
    std::vector<Ref<GameObject>> takenMarkers;
};
