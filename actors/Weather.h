#pragma once
// Weather: a storm over a level while its object is active. On enable it
// darkens the scene's sky, ambient light, sun and fog (the values it found
// come back on disable), hangs a block of rain round the drawing camera, and
// pushes the level's plane with a gusting wind.
//
//   rain    `rainDrops` thin streaks in a box `rainArea` metres wide and high
//           round the camera, falling at `rainSpeed` and slanted by the wind;
//           the block follows the camera and slides down, so it costs one
//           move a frame, however many drops fall
//   wind    `wind` metres / s^2 on the plane's body, swelling and easing with
//           the gusts (`gust` of it comes and goes over `gustPeriod` seconds),
//           plus a small up-and-down bump; a function of game time alone, so
//           a run is the same each time
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/physics/Rigidbody.h"

namespace cd {

class Weather : public Component {
  public:
    Color skyTop{0.29f, 0.32f, 0.37f, 1};
    Color skyHorizon{0.49f, 0.52f, 0.56f, 1};
    Color ambientSky{0.42f, 0.45f, 0.50f, 1};
    Color ambientGround{0.30f, 0.30f, 0.31f, 1};
    float sunIntensity = 0.35f;
    float fogStartDistance = 40;
    float fogEndDistance = 320;

    int rainDrops = 160;
    float rainArea = 36;   // metres, width and height of the rain block
    float rainSpeed = 16;  // metres per second
    Color rainColor{0.75f, 0.80f, 0.86f, 0.55f};

    Ref<Rigidbody> body;       // what the wind pushes (the level's plane)
    Vector3 wind{1.2f, 0, 0};  // metres / s^2 at the height of a gust
    float gust = 0.5f;         // share of the wind that comes and goes, 0..1
    float gustPeriod = 7;      // seconds
    float bump = 0.4f;         // metres / s^2 up and down

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void FixedUpdate() override;

    // The wind's acceleration at game time `t` (seconds).
    Vector3 WindAt(double t) const;

    static void Register();

  private:
    struct Saved {
        bool settings = false, light = false;
        Color skyTop, skyHorizon, ambientSky, ambientGround;
        float fogStart = 0, fogEnd = 0, sunIntensity = 0;
        bool fog = true;
    } saved_;
    GameObject* rain_ = nullptr;
};

}  // namespace cd
