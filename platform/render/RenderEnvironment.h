#pragma once
// RenderEnvironment: sky, sun, ambient light and fog of a frame. Colours are
// sRGB as a designer picks them; the shaders light in linear space.
#include "platform/render/GlmConfig.h"

#include <glm/vec3.hpp>

namespace cd {

struct RenderEnvironment {
    glm::vec3 skyTop{0.30f, 0.56f, 0.92f};        // straight up
    glm::vec3 skyHorizon{0.78f, 0.88f, 0.97f};    // at the horizon, also the fog colour
    glm::vec3 sunDirection{-0.45f, -0.8f, 0.4f};  // the way the light travels (need not be unit)
    glm::vec3 sunColour{1.0f, 0.95f, 0.86f};
    float sunIntensity = 1.0f;
    glm::vec3 ambientSky{0.70f, 0.78f, 0.90f};     // light from above
    glm::vec3 ambientGround{0.52f, 0.49f, 0.46f};  // light bounced from the street
    bool fog = true;
    float fogStart = 80;    // metres from the camera where fog begins
    float fogEnd = 450;     // metres where only fog is left
    bool sunDisc = true;    // draw the sun's glow in the sky
    float groundLevel = 0;  // height of the street; walls darken slightly towards it
};

}  // namespace cd
