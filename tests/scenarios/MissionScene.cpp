/*
 * The wipe comes before the level is stored, since the reverse order would erase it; both precede
 * the load.
 */
#include "MissionScene.h"

#include "content/ContentScenes.h"
#include "missions/ProgressKeys.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"

bool MissionScene::Load(int level) {
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt(ProgressKeys::Levels, level);
    ContentScenes::RegisterAll();
    return SceneManager::LoadNow("Level1");
}
