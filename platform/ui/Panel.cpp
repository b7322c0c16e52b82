/*
 * Registers the panel's colours, corner radius, outline width and pointer catching with the type
 * registry, so they can be reached by name.
 */
#include "platform/ui/Panel.h"

#include "platform/engine/Reflection.h"

namespace cd {

void Panel::Register() {
    TypeRegistry::Get()
        .Component<Panel>("Panel")
        .Field("color", &Panel::color)
        .Field("cornerRadius", &Panel::cornerRadius)
        .Field("outlineColor", &Panel::outlineColor)
        .Field("outlineWidth", &Panel::outlineWidth)
        .Field("raycastTarget", &Panel::raycastTarget);
}

}  // namespace cd
