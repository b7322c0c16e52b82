#include "hud/LevelChooser.h"

#include "core/state/Constants.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/World.h"

namespace cd {

void LevelChooser::PlayLevel(int level) {
    Constants::gameMode = 0;
    Constants::currentLevel = level;
    SceneManager::LoadScene("GamePlay");
}

void LevelChooser::PlayMode(int mode) {
    Constants::gameMode = mode;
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
