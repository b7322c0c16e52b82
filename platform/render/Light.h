#pragma once
// Light: the sun. Its light travels along the object's forward axis; the
// first enabled Light in the scene lights every camera's view.
#include "platform/engine/ActiveList.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace cd {

class Light : public Component {
  public:
    Color color{1.0f, 0.95f, 0.86f, 1};
    float intensity = 1;

    void OnEnable() override { listed_.Join(this); }
    void OnDisable() override { listed_.Leave(); }

    static void Register();

  private:
    ActiveList<Light> listed_;
};

}  // namespace cd
