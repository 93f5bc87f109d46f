/*
 * Chooses one text per frame for the objective line by trying sources in a fixed order: the open
 * rescue, the dialogue text, the marker or fight prompt, then the end-of-campaign text. Start
 * fixes the level index and whether a marker was assigned, and Update weighs those against the
 * director's live state.
 */
#include "missions/ObjectiveLine.h"

#include <iterator>

#include "missions/ProgressKeys.h"
#include "missions/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Text.h"

const char* ObjectiveLine::RescueLeft(int level) {
    switch (level) {
    case 1:
        return "Free the girl";
    case 2:
        return "Take back the stolen bag";
    case 5:
        // The bag is the rescue: the mission is won as he picks it up.
        return "Pick up the dropped bag";
    case 6:
        return "Free the girls";
    default:
        return nullptr;
    }
}

void ObjectiveLine::Start() {
    // Taken once, so that a marker which has since gone can be told from a scene that never had
    // one.
    markerSeen_ = static_cast<bool>(marker);
    level_ = PlayerPrefs::GetInt(ProgressKeys::Levels);
    Update();
}

void ObjectiveLine::Update() {
    if (!line) return;
    const char* rescue = RescueLeft(level_);
    // Tested before the dialogue, whose text is still set from the cut-scene and would otherwise
    // win.
    if (rescue && director && director->Win == UIManager::wins::win)
        Show(rescue);
    else if (dialogue && !dialogue->text.empty())
        Show(dialogue->text);
    else if (markerSeen_)
        Show(marker ? kReachMarker : BriefedByCutscene() ? "" : kFight);
    else if (level_ >= static_cast<int>(std::size(UIManager::ObjectiveTexts)))
        Show(kCampaignDone);
    if (box) box->SetActive(!line->text.empty() && !Covered());
}

// Its cut-scene ends with its own objective; until then the line waits rather than guess.
bool ObjectiveLine::BriefedByCutscene() const {
    // The range check comes first, so a stored index of 10 never reads past the ten texts. Level 0
    // has an empty text and gets the fight prompt.
    return level_ >= 0 && level_ < static_cast<int>(std::size(UIManager::ObjectiveTexts)) &&
           *UIManager::ObjectiveTexts[level_] != '\0';
}

bool ObjectiveLine::Covered() const {
    if (director && director->missionWon()) return true;
    for (const Ref<GameObject>& cover : covers)
        if (cover && cover->activeInHierarchy()) return true;
    return false;
}

void ObjectiveLine::Show(const std::string& text) {
    if (line->text != text) line->text = text;
}
