#pragma once
// ServiceSystem: hooks outside services into the frame. At the start of each
// frame it delivers finished HTTP requests and the ad networks' events, so
// their completions run on the main loop like every other callback.
#include "platform/engine/World.h"

namespace cd {

class ServiceSystem : public EngineSystem {
  public:
    void FrameBegin() override;
};

}  // namespace cd
