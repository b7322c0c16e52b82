/*
 * Turns a button press into a mode and a level held in statics, both written before the scene
 * load.
 */
#include "hud/LevelChooser.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/World.h"
#include "state/Constants.h"

namespace cd {

void LevelChooser::PlayLevel(int level) {
    Constants::gameMode = 0;
    Constants::currentLevel = level;
    SceneManager::LoadScene("GamePlay");
}

void LevelChooser::PlayMode(int mode) {
    Constants::gameMode = mode;
    // Written as well, so that a level chosen earlier doesn't carry over into the mode.
    Constants::currentLevel = 0;
    SceneManager::LoadScene("GamePlay");
}

void LevelChooser::Register() {
    TypeRegistry::Get()
        .Component<LevelChooser>("LevelChooser")
        .Method("PlayLevel", &LevelChooser::PlayLevel)
        .Method("PlayMode", &LevelChooser::PlayMode);
}

}  // namespace cd
