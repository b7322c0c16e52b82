#pragma once
// HeldViewCamera: keeps the last view on screen when every other camera has
// been switched off (as the end of a game switches off every control scheme,
// camera included). While another camera draws it follows that camera's
// placement and lens and keeps its own Camera (on the same object) off;
// the frame no other camera draws it switches its own on, so the scene goes
// on drawing from where the player last looked. It follows the deepest
// drawing camera, the one drawn on top.
#include "platform/engine/Component.h"
#include "platform/render/Camera.h"

namespace cd {

class HeldViewCamera : public Component {
  public:
    void Awake() override;
    void LateUpdate() override;

    // True while its own camera stands in for the others.
    bool holding() const { return holding_; }

    static void Register();

  private:
    Ref<Camera> own_;
    bool holding_ = false;
    bool seen_ = false;  // a view to hold was taken
};

}  // namespace cd
