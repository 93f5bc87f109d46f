#pragma once
#include <string_view>

#include "platform/core/Prefab.h"
#include "platform/core/Vector3.h"

class Animator;
class Image;
class CapsuleCollider;
class GameObject;
class Transform;

// The moves and checks every adversary makes the same way: steps and facing, hit tags, the
// sounds found by name, the route runner switch, the ragdoll switch, the marker and the corpse.
class EnemyKit {
public:
    // Steps written per rendered frame are taken as per 1/50 s of game time: the written step at
    // the paced 50 frames a second and in headless runs, nothing while the game is paused.
    static float FrameSteps();
    // Moves `self` straight toward `target` by at most `step` (per 1/50 s).
    static void StepToward(Transform& self, const Vector3& target, float step);
    // Turns the forward axis toward `target`, world up staying up.
    static void Face(Transform& self, const Vector3& target);
    // How near, m across the ground, a chase step brings an adversary to whom it chases: the hero's
    // capsule and the largest adversary's (the boss's) with a little room.
    static constexpr float KeepApart = 0.9f;
    // The chase step: toward `target` by at most `step` (per 1/50 s) in the run clip, facing it, and
    // never nearer than `KeepApart` across the ground.
    static void RunAt(Transform& self, Animator* anim, const Vector3& target, float step);
    // Where a step from `from` toward `target` ends at the latest: `KeepApart` short of it across
    // the ground, or `from` itself when already that near.
    static Vector3 ShortOf(const Vector3& from, const Vector3& target);
    // Back on its own route runner, in the run clip.
    static void ResumeRoute(GameObject* self, Animator* anim);
    // The fire trigger, facing `target` when there is one.
    static void FireAt(Transform& self, Animator* anim, const GameObject* target);

    // The stored level index, read anew at each use.
    static int LevelIndex();
    static bool LevelIs(std::initializer_list<int> levels);

    // The hero's hit volumes: fists, feet and sword, with "DeathSpider" where the caller counts it.
    static bool IsMeleeHit(const GameObject& hit, bool countDeathSpider);
    // A hero's bullet meeting the body: the reaction clip, and the bullet is spent at the end of
    // the frame. False for anything else.
    static bool SpendShot(GameObject& hit, Animator* anim);
    // Plays the audio source of the named scene object, when there is one.
    static void PlaySound(std::string_view objectName);
    static bool InState(const Animator* anim, std::string_view state);

    // The first capsule collider on the object or its children.
    static CapsuleCollider* FirstCapsule(const GameObject& obj);
    // Enables or disables the route runner of `obj`, when it has one.
    static void SetRunner(GameObject* obj, bool enabled);
    // Every body under `root` (the root included) kinematic unless `active`; every solid collider
    // enabled only when `active`.
    static void SetRagdoll(Transform* root, bool active);
    // Asks the mini-map marker on the object to remove itself; `atOnce` skips its death icon.
    static void RemoveMarker(GameObject& obj, bool atOnce);
    // A copy of `bullet` at the muzzle's position and rotation.
    static void Spawn(const PrefabRef& bullet, const Transform* muzzle);
    static void AddScore(int points);
    // The bar's fill: current over maximum health (the image keeps it within 0..1).
    static void ShowHealth(Image* bar, int current, int maximum);
    // Takes `amount` off `health` and shows it on the bar; true once it is empty.
    static bool Drain(int& health, int maximum, Image* bar, int amount);
    // The body stays a while after its death, then leaves the scene.
    static void LeaveCorpse(GameObject& body, float seconds);

    // Names the hero's shots, web balls and damage come by.
    static constexpr const char* HitSound = "Bullethitsound";
    static constexpr const char* WebSound = "WebHitSound";
};
