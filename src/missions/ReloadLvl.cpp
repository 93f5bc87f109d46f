/*
 * Loads a scene by build index when one of six number keys goes down.
 */
#include "missions/ReloadLvl.h"

#include <array>
#include <utility>

#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"

namespace {
constexpr std::array<std::pair<KeyCode, int>, 6> DebugKeys = {{
    {KeyCode::Alpha0, 0},
    {KeyCode::Alpha9, 1},
    {KeyCode::Alpha8, 2},
    {KeyCode::Alpha7, 3},
    {KeyCode::Alpha6, 4},
    {KeyCode::Alpha5, 5},
}};
} // namespace

void ReloadLvl::Update() {
    for (const auto& [key, buildIndex] : DebugKeys)
        if (Input::GetKeyDown(key)) {
            SceneManager::LoadScene(buildIndex);
            // Table order decides: with 0 and 9 pressed in the same frame, only scene 0 is
            // requested.
            return;
        }
}
