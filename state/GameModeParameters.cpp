/*
 * Makes a woken mode object the current configuration and exposes its fields to reflection under
 * fixed names. Waking claims the static `instance` and destruction releases it, so readers go
 * through that pointer in between.
 */
#include "state/GameModeParameters.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/SingleInstance.h"
#include "state/Constants.h"

namespace cd {

void GameModeParameters::Awake() {
    ClaimInstance(this, instance);
    // Waking overwrites the level chosen earlier while LevelTest is set, so code that needs the
    // chosen level must read it after this. TestLevel is not range-checked here.
    if (LevelTest) Constants::currentLevel = TestLevel;
}

GameModeParameters::~GameModeParameters() {
    ReleaseInstance(this, instance);
}

void GameModeParameters::Register() {
    TypeRegistry::Get()
        .Component<GameModeParameters>("GameModeParameters")
        .Field("_haveLevels", &GameModeParameters::_haveLevels)
        .Field("playTime", &GameModeParameters::playTime)
        .Field("noOfPassengers", &GameModeParameters::noOfPassengers)
        .Field("objectiveString", &GameModeParameters::objectiveString)
        .Field("_carPos", &GameModeParameters::_carPos)
        .Field("_characterPos", &GameModeParameters::_characterPos)
        .Field("levels", &GameModeParameters::levels)
        .Field("vehicles", &GameModeParameters::vehicles)
        .Field("characters", &GameModeParameters::characters)
        .Field("LevelTest", &GameModeParameters::LevelTest)
        .Field("TestLevel", &GameModeParameters::TestLevel)
        .Instance(&GameModeParameters::instance);
}

}  // namespace cd
