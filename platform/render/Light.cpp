/*
 * Registers the light's colour and intensity with the type registry by field name.
 */
#include "platform/render/Light.h"

#include "platform/engine/Reflection.h"

namespace cd {

void Light::Register() {
    TypeRegistry::Get()
        .Component<Light>("Light")
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity);
}

}  // namespace cd
