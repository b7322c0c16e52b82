#pragma once
// LumoAnalyticsDemo: a demo-scene helper: each bound button logs an
// analytics event named after the button's scene object.
#include "platform/engine/Component.h"

namespace cd {

class GameObject;

class LumoAnalyticsDemo : public Component {
  public:
    // Button handler: the event "<button object name>".
    void FlurryEventsBtnClick(GameObject* button);
};

}  // namespace cd
