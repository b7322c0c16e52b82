/*
 * Refreshes its texts and stars from stored state whenever the component is enabled, so no caller
 * has to pass values in. The balance and the stars come from saved data, the two times from the
 * level's table entry and the timer's static count. A reference that isn't set is skipped.
 */
#include "hud/LevelCompleteScript.h"

#include <string>

#include "core/timeController.h"
#include "platform/engine/Reflection.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"
#include "state/Constants.h"
#include "state/GameModeParameters.h"
#include "state/LevelData.h"
#include "state/playerPrefz.h"

namespace cd {
namespace {

// The play time of the running level, or null after reporting it missing.
const int* PlayTime() {
    // Without a mode instance there is no table to look in; on null both time setters leave their
    // texts as they were.
    GameModeParameters* mode = GameModeParameters::instance;
    return mode ? LevelData::Entry(mode->playTime, Constants::currentLevel, "playTime") : nullptr;
}

}  // namespace

void LevelCompleteScript::OnEnable() {
    SetCoinsText();
    SetTotalTimeText();
    SetCompleteTimeText();
    SetStars();
}

void LevelCompleteScript::SetStars() {
    const int earned =
        SettingsStore::Current().GetInt(std::to_string(Constants::currentLevel) + "_Star_");
    // Sets both states, so stars from an earlier showing go off again: with 2 earned, stars 0 and
    // 1 are on and star 2 is off.
    for (size_t i = 0; i < stars.size(); ++i)
        if (GameObject* g = stars[i].get()) g->SetActive(static_cast<int>(i) < earned);
}

void LevelCompleteScript::SetCoinsText() {
    if (Text* t = coinsText.get()) t->text = std::to_string(playerPrefz::getCash());
}

void LevelCompleteScript::SetTotalTimeText() {
    const int* p = PlayTime();
    if (Text* t = totalTimeText.get(); t && p) t->text = std::to_string(*p);
}

void LevelCompleteScript::SetCompleteTimeText() {
    const int* p = PlayTime();
    // A play time of 120 with 45 left in timeI reads 75.
    if (Text* t = completeTimeText.get(); t && p)
        t->text = std::to_string(*p - timeController::timeI);
}

void LevelCompleteScript::Register() {
    TypeRegistry::Get()
        .Component<LevelCompleteScript>("LevelCompleteScript")
        .Field("coinsText", &LevelCompleteScript::coinsText)
        .Field("totalTimeText", &LevelCompleteScript::totalTimeText)
        .Field("completeTimeText", &LevelCompleteScript::completeTimeText)
        .Field("stars", &LevelCompleteScript::stars)
        .Method("SetCoinsText", &LevelCompleteScript::SetCoinsText)
        .Method("SetTotalTimeText", &LevelCompleteScript::SetTotalTimeText)
        .Method("SetCompleteTimeText", &LevelCompleteScript::SetCompleteTimeText);
}

}  // namespace cd
