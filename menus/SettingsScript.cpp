/*
 * Holds no copy of the switches: a click changes the stored value through Constants, then informs
 * SoundController, then redraws both pictures from what is stored. That order matters because the
 * controller reads the switches itself when asked to play.
 */
#include "menus/SettingsScript.h"

#include "menus/SoundController.h"
#include "platform/engine/Reflection.h"
#include "platform/services/DevLog.h"
#include "state/Constants.h"

namespace cd {

void SettingsScript::Start() {
    UI_Update();
}

void SettingsScript::SoundBtnClick() {
    // Only 1 counts as on, so any other stored value is switched to 1 by the first click.
    Constants::SetSound(Constants::IsSoundOn() == 1 ? 0 : 1);
    // After the switch, so the click is heard only when sound was just turned on.
    if (SoundController::instance) SoundController::instance->playNormalClickSound();
    UI_Update();
}

void SettingsScript::MusicBtnClick() {
    if (Constants::IsMusicOn() == 1) {
        Constants::SetMusic(0);
        // The music switch is read only when playback starts, so music already running has to be
        // stopped explicitly.
        if (SoundController::instance) SoundController::instance->StopMusic();
    } else {
        // Must come before playBGMainMenu, which returns without playing while the stored switch
        // is not 1.
        Constants::SetMusic(1);
        if (SoundController::instance) SoundController::instance->playBGMainMenu();
    }
    if (SoundController::instance) SoundController::instance->playNormalClickSound();
    UI_Update();
}

void SettingsScript::UI_Update() {
    // A short picture list is a scene fault: say so and leave that picture as it is.
    auto show = [&](Image* image, size_t index) {
        if (!image) return;
        // Each picture is checked alone: with two entries the sound picture still works, while the
        // music picture, index 2 or 3, is logged and left.
        if (index >= btnImgList.size()) {
            DevLog::Error("SettingsScript: btnImgList has " + std::to_string(btnImgList.size()) +
                          " pictures, picture " + std::to_string(index) + " is missing");
            return;
        }
        image->overrideSprite = btnImgList[index];
    };
    show(soundImg.get(), Constants::IsSoundOn() == 1 ? 0 : 1);
    show(musicImg.get(), Constants::IsMusicOn() == 1 ? 2 : 3);
}

void SettingsScript::Register() {
    TypeRegistry::Get()
        .Component<SettingsScript>("SettingsScript")
        .Field("btnImgList", &SettingsScript::btnImgList)
        .Field("soundImg", &SettingsScript::soundImg)
        .Field("musicImg", &SettingsScript::musicImg)
        .Method("SoundBtnClick", &SettingsScript::SoundBtnClick)
        .Method("MusicBtnClick", &SettingsScript::MusicBtnClick);
}

}  // namespace cd
