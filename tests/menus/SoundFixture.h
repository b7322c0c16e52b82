#pragma once
// SoundFixture: the audio fixture with the menu types registered: the sound
// controller and the settings panel on their test scenes.
#include <gtest/gtest.h>

#include "menus/MenuTypes.h"
#include "menus/SettingsScript.h"
#include "menus/SoundController.h"
#include "state/Constants.h"
#include "tests/audio/AudioFixture.h"

namespace cd::test {

class SoundFixture : public AudioFixture {
  protected:
    void SetUp() override {
        SoundController::instance = nullptr;
        GameSounds::current = nullptr;
        AudioFixture::SetUp();
        RegisterMenuTypes();
    }
    void TearDown() override {
        AudioFixture::TearDown();
        SoundController::instance = nullptr;
        GameSounds::current = nullptr;
    }
    // The menu scene, after its first frame (the controller has started).
    void OpenMenu() {
        ASSERT_TRUE(world.LoadSceneNow("SoundMenu"));
        Frame();
        ASSERT_NE(SoundController::instance, nullptr);
        sound->ClearEvents();
    }
    SourceId EffectsSource() { return SoundController::instance->audioSource->deviceSource(); }
    SourceId MusicSource() { return SoundController::instance->audioSourceBG->deviceSource(); }
};

}  // namespace cd::test
