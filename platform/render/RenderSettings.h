#pragma once
// RenderSettings: the sky, ambient light and fog of a scene, set on any one
// object. Without one the renderer's defaults apply (RenderEnvironment.h).
#include "platform/engine/ActiveList.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/RenderEnvironment.h"

namespace cd {

class Light;

class RenderSettings : public Component {
  public:
    Color skyTop{0.30f, 0.56f, 0.92f, 1};
    Color skyHorizon{0.78f, 0.88f, 0.97f, 1};
    Color ambientSky{0.70f, 0.78f, 0.90f, 1};
    Color ambientGround{0.52f, 0.49f, 0.46f, 1};
    bool fog = true;
    float fogStartDistance = 80;
    float fogEndDistance = 450;
    float groundLevel = 0;

    // The environment of the live scene: the first enabled RenderSettings and
    // the first enabled Light on active objects (in the scene's order), or the
    // defaults for what is missing. Reads the registered ones; no search.
    static RenderEnvironment Current();

    void OnEnable() override { listed_.Join(this); }
    void OnDisable() override { listed_.Leave(); }

    static void Register();

  private:
    ActiveList<RenderSettings> listed_;
};

}  // namespace cd
