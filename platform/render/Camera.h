#pragma once
// Camera: a view of the scene from its object's placement (looking along the
// object's forward axis). Every enabled camera on an active object draws, in
// ascending `depth`, into its viewport `rect` (fractions of the window:
// x, y from the bottom left, width, height); the first one clears the window.
// A camera whose object is switched off stops drawing, which is how the game
// changes between its chase, walking and flying cameras.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/RenderCamera.h"

namespace cd {

class Camera : public Component {
  public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;           // draw order; higher draws later (on top)
    Vector4 rect{0, 0, 1, 1};  // viewport in window fractions

    ~Camera() override;
    void OnEnable() override;
    void OnDisable() override;

    // The view for a viewport of `aspect` (width / height), jolted by a
    // running CameraShake.
    RenderCamera View(float aspect) const;

    // Enabled cameras on active objects, by ascending depth (stable).
    static std::vector<Camera*> Drawing();
    // The camera tagged "MainCamera" that draws, else the deepest one that draws.
    static Camera* main();

    static void Register();

  private:
    bool listed_ = false;
};

}  // namespace cd
