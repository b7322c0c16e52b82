/*
 * Logs absent level data and requests the main menu; the indexed overload first builds text such
 * as "playTime has no entry for level 7".
 */
#include "state/LevelData.h"

#include "platform/engine/World.h"
#include "platform/services/DevLog.h"

namespace cd {

void LevelData::Missing(std::string_view what, int level) {
    Missing(std::string(what) + " has no entry for level " + std::to_string(level));
}

void LevelData::Missing(std::string_view what) {
    DevLog::Error("missing level data: " + std::string(what) + "; back to MainMenu");
    SceneManager::LoadScene("MainMenu");
}

}  // namespace cd
