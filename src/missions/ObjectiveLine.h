#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class GameObject;
class Text;

// The one line at the top of the screen that says what to do now: "Reach the marker" from the
// first frame while the mission's marker stands, then the mission's own objective once its
// cut-scene has put it in the dialogue box (it stays after the box is closed).
class ObjectiveLine : public Behaviour {
public:
    static constexpr const char* kReachMarker = "Reach the marker";
    static constexpr const char* kFight = "Defeat the gang";

    Ref<Text> line;
    // The mission's marker; gone once the hero has reached it.
    Ref<GameObject> marker;
    // The dialogue box's text, where the mission's objective arrives.
    Ref<Text> dialogue;

    void Start() override;
    void Update() override;

private:
    void Show(const std::string& text);
    bool markerSeen_ = false;
};
