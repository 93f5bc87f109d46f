#include "missions/ObjectiveLine.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

void ObjectiveLine::Start() {
    markerSeen_ = static_cast<bool>(marker);
    Update();
}

void ObjectiveLine::Update() {
    if (!line) return;
    if (dialogue && !dialogue->text.empty())
        Show(dialogue->text);
    else if (markerSeen_)
        Show(marker ? kReachMarker : kFight);
}

void ObjectiveLine::Show(const std::string& text) {
    if (line->text != text) line->text = text;
}
