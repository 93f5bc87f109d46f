#pragma once
#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

class GameObject;

// Plays the current mission through the input layer, the way a player does. Before every input
// sample it looks at the scene: the hero (tag "Player"), the mission marker ("LevelAssign") until
// the mission starts, then the nearest enemy of the mission's group (an object holding an active
// "DestroyAble"), then what the mission has him reach (the girls, the bag, the van). It runs there
// round what stands in the way, turning the hero with "Mouse X" and running with "Vertical"; it
// jumps ("Jump") over low obstacles or when it makes no headway, punches (mouse 0) and kicks (mouse 1) at an
// enemy it faces, and after a moment of reading clicks away the dialogue box and the weapon-shop question. It
// decides from the scene and the game's clock alone, so a headless run with the same seed is the same run.
class Bot {
public:
    enum class Aim { None, Marker, Enemy, Rescue };

    // Plays from the next input sample on. The input pump holds the bot weakly: one stopped or
    // dropped by its owner feeds nothing more.
    static std::shared_ptr<Bot> Start();
    Bot() = default;
    ~Bot() { Stop(); }
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;
    // Lets go of every axis and button it holds and plays no more.
    void Stop();
    // The win or the lose panel has shown; the bot has let go and stands.
    bool done() const { return done_; }
    Aim aim() const { return aim_; }

    // One look at the scene and one set of inputs; the pump calls it before each sample.
    void Play();

private:
    struct Heading {
        Vector3 point;
        float arriveRadius = 0;
    };

    void LookUpScene();
    bool PickGoal(const Vector3& from, Heading& heading);
    GameObject* NearestEnemy(const Vector3& from) const;
    GameObject* NearestRescueTarget(const Vector3& from) const;
    void Drive(const Heading& heading);
    void FollowRoute(const Vector3& at, const Vector3& goal);
    void Replan(const Vector3& at, const Vector3& goal);
    void ResetHeadway();
    void FaceAndPunch(float bearing, bool fleeing);
    bool GoalRunsAway(const Vector3& goal);
    bool LowObstacleAhead() const;
    void WatchHeadway(float distance, float bearing);
    void AnswerPanels();
    void AnswerPanel(const Ref<GameObject>& panel, const Ref<GameObject>& button, double& shownSince);
    void Tap(const char* control, bool& held);
    void ReleaseTaps();
    void Feed(float forward, float turn, float strafe);
    void LetGo();

    bool stopped_ = false;
    bool done_ = false;
    Aim aim_ = Aim::None;
    double nextLookUp_ = 0;

    Ref<GameObject> hero_;
    Ref<GameObject> marker_;
    Ref<GameObject> group_;
    Ref<GameObject> dialogue_;
    Ref<GameObject> dialogueOk_;
    Ref<GameObject> weaponQuestion_;
    Ref<GameObject> weaponNo_;
    Ref<GameObject> goal_;
    // The way to the goal: corners to run through, the goal last.
    std::vector<Vector3> route_;
    size_t corner_ = 0;
    Vector3 routeEnd_;

    // Headway: the nearest the hero has come to the current corner, and since when it has not improved.
    float bestDistance_ = 0;
    double headwaySince_ = 0;
    int stuckCount_ = 0;
    double strafeUntil_ = 0;
    float strafeSide_ = 1;

    bool jumpHeld_ = false;
    bool punchHeld_ = false;
    bool kickHeld_ = false;
    int blows_ = 0;
    double nextPunch_ = 0;
    Vector3 goalSeen_;
    double goalSeenAt_ = -1;
    double dialogueShown_ = -1;
    double questionShown_ = -1;
};
