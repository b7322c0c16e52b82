#pragma once
// HudFixture: the gameplay fixture of the core tests, seen from the HUD.
#include "tests/core/GameFixture.h"

namespace cd::test {

class HudFixture : public GameFixture {
  protected:
    HudFixture() : GameFixture(CITYDRIVE_GAME_FIXTURE) {}
};

}  // namespace cd::test
