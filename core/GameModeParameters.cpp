/*
 * Publishes one component's level settings through a static instance pointer and registers its
 * fields by name with the type registry. Awake sets the pointer and the destructor withdraws it,
 * so readers depend on Awake having run.
 */
#include "core/GameModeParameters.h"

#include "core/Constants.h"
#include "platform/engine/Reflection.h"

namespace cd {

void GameModeParameters::Awake() {
    instance = this;
    // With LevelTest on, TestLevel replaces whatever level was selected before this Awake.
    if (LevelTest) Constants::currentLevel = TestLevel;
}

GameModeParameters::~GameModeParameters() {
    // A later object's Awake may have taken over the pointer; destroying the older one must leave
    // that intact.
    if (instance == this) instance = nullptr;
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
