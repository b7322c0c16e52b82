#pragma once
// GameModeParameters: the configuration of one game mode in the "GamePlay"
// scene, with one entry per level in each array (a mode without levels uses
// entry 0). The component sits on the mode's object, which stays inactive
// until the game starts; the one woken last is the registered `instance`.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace cd {

class GameModeParameters : public Component {
  public:
    bool _haveLevels = false;                  // the mode is played by levels
    std::vector<int> playTime;                 // seconds per level
    std::vector<int> noOfPassengers;           // passenger target per level
    std::vector<std::string> objectiveString;  // objective text per level
    std::vector<Ref<GameObject>> _carPos;      // vehicle start poses; [0] also for SwitchPlayer
    std::vector<Ref<GameObject>> _characterPos;
    std::vector<Ref<GameObject>> levels;      // level roots (with LevelParams)
    std::vector<Ref<GameObject>> vehicles;    // may hold empty entries
    std::vector<Ref<GameObject>> characters;  // may hold empty entries
    bool LevelTest = false;                   // development: always start TestLevel
    int TestLevel = 0;

    static inline GameModeParameters* instance = nullptr;

    ~GameModeParameters() override;
    void Awake() override;

    static void Register();
};

}  // namespace cd
