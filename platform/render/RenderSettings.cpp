/*
 * Gathers the frame's sky, fog and sun from the live world into a plain RenderEnvironment. Current
 * starts from the struct's defaults and overwrites them from two independent sources, the first
 * listed RenderSettings and the first listed Light, so either may be absent. Values are copied at
 * each call, so edits show in the next frame drawn.
 */
#include "platform/render/RenderSettings.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/World.h"
#include "platform/render/Light.h"

namespace cd {
namespace {
glm::vec3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}
}  // namespace

RenderEnvironment RenderSettings::Current() {
    RenderEnvironment env;
    World* world = World::Current();
    if (!world) return env;
    if (const RenderSettings* s = ActiveList<RenderSettings>::FirstOf(*world)) {
        env.skyTop = Rgb(s->skyTop);
        env.skyHorizon = Rgb(s->skyHorizon);
        env.ambientSky = Rgb(s->ambientSky);
        env.ambientGround = Rgb(s->ambientGround);
        env.fog = s->fog;
        env.fogStart = s->fogStartDistance;
        env.fogEnd = s->fogEndDistance;
        env.groundLevel = s->groundLevel;
    }
    if (const Light* l = ActiveList<Light>::FirstOf(*world)) {
        // The sun shines along the light object's forward axis, which matches sunDirection being
        // the way the light travels; its position plays no part.
        env.sunDirection = l->transform().forward();
        env.sunColour = Rgb(l->color);
        env.sunIntensity = l->intensity;
    }
    return env;
}

void RenderSettings::Register() {
    TypeRegistry::Get()
        .Component<RenderSettings>("RenderSettings")
        .Field("skyTop", &RenderSettings::skyTop)
        .Field("skyHorizon", &RenderSettings::skyHorizon)
        .Field("ambientSky", &RenderSettings::ambientSky)
        .Field("ambientGround", &RenderSettings::ambientGround)
        .Field("fog", &RenderSettings::fog)
        .Field("fogStartDistance", &RenderSettings::fogStartDistance)
        .Field("fogEndDistance", &RenderSettings::fogEndDistance)
        .Field("groundLevel", &RenderSettings::groundLevel);
}

}  // namespace cd
