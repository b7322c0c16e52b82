/*
 * Fills and shows the fail panel's parts whenever the panel is enabled, choosing them by
 * Constants::gameMode. Mode 0 takes its wording from FailReason::cause, which must therefore be
 * set before the panel is shown. Any other mode writes three figures through the Set methods and
 * then reveals their objects.
 */
#include "hud/GameOverScript.h"

#include <string>

#include "core/timeController.h"
#include "platform/engine/Reflection.h"
#include "platform/ui/Text.h"
#include "state/Constants.h"
#include "state/FailReason.h"
#include "state/GameModeParameters.h"
#include "state/LevelData.h"
#include "state/playerPrefz.h"

namespace cd {

void GameOverScript::OnEnable() {
    if (Constants::gameMode == 0) {
        GameObject* d = descriptionUI.get();
        if (!d) return;
        // Points at one of the message members, so nothing is copied before it is needed; null
        // means no known reason.
        const std::string* why = nullptr;
        switch (FailReason::cause) {
            case FailCause::timeUp:
                why = &timeUpText;
                break;
            case FailCause::obstacle:
                why = &crashText;
                break;
            case FailCause::water:
                why = &waterText;
                break;
            case FailCause::unknown:
                break;
        }
        if (why && !why->empty())
            if (Text* t = d->GetComponent<Text>()) t->text = *why;
        // Runs with or without a new message, so the scene's own wording still appears.
        d->SetActive(true);
        return;
    }
    // Texts are written before their objects are shown. Neither branch hides the other's objects,
    // so those keep the state they already had.
    SetCoinsText();
    SetPessengersCountText();
    SetCompleteTimeText();
    for (const Ref<GameObject>* ui : {&timeUI, &passengersCountUI, &cashCountUI})
        if (GameObject* g = ui->get()) g->SetActive(true);
}

void GameOverScript::SetCoinsText() {
    if (Text* t = cashCountText.get()) t->text = std::to_string(playerPrefz::getCash());
}

void GameOverScript::SetPessengersCountText() {
    if (Text* t = passengersCountText.get()) t->text = std::to_string(Constants::passengerCount);
}

void GameOverScript::SetCompleteTimeText() {
    GameModeParameters* mode = GameModeParameters::instance;
    const int* p =
        mode ? LevelData::Entry(mode->playTime, Constants::currentLevel, "playTime") : nullptr;
    // The allotted time less the timer's current value: 120 with 45 on the timer writes 75.
    // Without a time entry the label keeps its text.
    if (Text* t = timeCountText.get(); t && p) t->text = std::to_string(*p - timeController::timeI);
}

void GameOverScript::Register() {
    TypeRegistry::Get()
        .Component<GameOverScript>("GameOverScript")
        .Field("timeUI", &GameOverScript::timeUI)
        .Field("passengersCountUI", &GameOverScript::passengersCountUI)
        .Field("cashCountUI", &GameOverScript::cashCountUI)
        .Field("descriptionUI", &GameOverScript::descriptionUI)
        .Field("timeCountText", &GameOverScript::timeCountText)
        .Field("passengersCountText", &GameOverScript::passengersCountText)
        .Field("cashCountText", &GameOverScript::cashCountText)
        .Field("timeUpText", &GameOverScript::timeUpText)
        .Field("crashText", &GameOverScript::crashText)
        .Field("waterText", &GameOverScript::waterText)
        .Method("SetCoinsText", &GameOverScript::SetCoinsText)
        .Method("SetPessengersCountText", &GameOverScript::SetPessengersCountText)
        .Method("SetCompleteTimeText", &GameOverScript::SetCompleteTimeText);
}

}  // namespace cd
