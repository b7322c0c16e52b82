#pragma once
// MinimapMarker: marks its object on the minimap with an icon and a colour.
// The minimap draws every marker that is shown: visible, enabled and on an
// active object. Hide() keeps the object itself as it is.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace cd {

class World;

class MinimapMarker : public Component {
  public:
    bool visible = true;
    std::string icon = "dot";  // name of the icon the minimap draws
    Color color{1, 1, 1, 1};
    float size = 1.f;              // relative icon size
    bool rotateWithObject = true;  // the icon turns with the object's heading

    void Hide() { visible = false; }
    void Show() { visible = true; }
    bool shown() const { return visible && isActiveAndEnabled(); }

    // Every shown marker of `world`, in scene order.
    static std::vector<MinimapMarker*> ShownMarkers(const World& world);
    // Every marker on an active object with the component enabled, in the
    // order they came up; kept as they are enabled and disabled, so a map
    // can read it every frame without searching the scene.
    static const std::vector<MinimapMarker*>& Enabled();

    void OnEnable() override;
    void OnDisable() override;
    ~MinimapMarker() override;
};

}  // namespace cd
