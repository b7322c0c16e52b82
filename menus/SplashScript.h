#pragma once
// SplashScript: the first scene's start. On its first frame it writes the
// first-launch defaults ("FirstPlay", "Sound" and "Music" all 1, only while
// "FirstPlay" is 0), then after 2 s of game time hides both banners, asks for
// the interstitial at Location2 and loads "MainMenu".
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace cd {

class SplashScript : public Component {
  public:
    void Start() override;

    // The stored defaults of a first launch; nothing once "FirstPlay" is set.
    static void WriteFirstLaunchDefaults();

    static void Register();

  private:
    Routine SplashRoutine();
};

}  // namespace cd
