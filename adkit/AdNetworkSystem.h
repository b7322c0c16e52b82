#pragma once
// AdNetworkSystem: hooks the ad networks into the frame. At the start of each
// frame the desktop networks move on by the real clock and the queued
// network events reach the game (AdNetworks::Poll).
#include "platform/engine/World.h"

namespace cd {

class AdNetworkSystem : public EngineSystem {
  public:
    void FrameBegin() override;
};

}  // namespace cd
