#pragma once
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class GameObject;
class Text;
class UIManager;

// The one line at the top of the screen that says what to do now: "Reach the marker" from the
// first frame while the mission's marker stands, then the mission's own objective once its
// cut-scene has put it in the dialogue box (it stays after the box is closed; the mission without a
// cut-scene says to defeat the gang), and, in the missions
// that end with a rescue, what is left to do once their gang is beaten. The line's box stands aside
// once the mission is won, under the panels that say it all while they are up, and whenever it has
// nothing to say.
class ObjectiveLine : public Behaviour {
public:
    static constexpr const char* kReachMarker = "Reach the marker";
    static constexpr const char* kFight = "Defeat the gang";
    // Play after the last mission: no marker stands, and nothing is left to do but roam.
    static constexpr const char* kCampaignDone =
        "Every mission is won: roam the city, or replay one from the menu";

    Ref<Text> line;
    // The mission's marker; gone once the hero has reached it.
    Ref<GameObject> marker;
    // The dialogue box's text, where the mission's objective arrives.
    Ref<Text> dialogue;
    // What holds the line on screen.
    Ref<GameObject> box;
    // While one of these is up the box is hidden: the dialogue box shows the same objective, and
    // under the lose panel the mission is decided.
    std::vector<Ref<GameObject>> covers;
    // Its rescue is open once it raises `Win`; nothing is left to do once it has won.
    Ref<UIManager> director;

    void Start() override;
    void Update() override;

    // What is left once the gang of the mission with this level index is beaten and the mission
    // waits for the hero to reach someone or something; null where the fight is all.
    static const char* RescueLeft(int level);

private:
    bool BriefedByCutscene() const;
    bool Covered() const;
    void Show(const std::string& text);
    bool markerSeen_ = false;
    // The level index the scene was loaded for: the win panel moves the stored one on.
    int level_ = 0;
};
