#include "missions/ScoreManager.h"

#include <string>

#include "missions/ProgressKeys.h"
#include "platform/core/Inspector.h"
#include "platform/core/Mathf.h"
#include "platform/core/StaticState.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Text.h"

namespace {
const bool registered = StaticState::Register([] { ScoreManager::_instance.reset(); });
} // namespace

void ScoreManager::Awake() {
    if (!_instance) _instance = this;
}

// Writes the whole running score, not the award: a reload before banking starts again from 0.
void ScoreManager::ScorAddUpdate(int a) {
    Score = Mathf::AddSaturated(Score, a);
    PlayerPrefs::SetInt(ProgressKeys::CurScore, Score);
    if (ScoreText) ScoreText->text = std::to_string(Score);
}

void ScoreManager::Inspect(Inspector& out) {
    out.Field("Score", Score);
}
