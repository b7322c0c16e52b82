/*
 * Lends the scene a storm look and gives the old one back, builds rain objects once and then moves
 * only their common parent, and pushes a body with a computed wind. OnEnable and OnDisable work as
 * a pair through `saved_`; LateUpdate needs the `rain_` that Awake made, and FixedUpdate samples
 * WindAt, which keeps no state. A scene without settings, light or body goes without that part
 * only.
 */
#include "actors/Weather.h"

#include <cmath>

#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

namespace cd {
namespace {

// A small fixed sequence for the drops' places: the same rain every run.
float Next(uint32_t& state) {
    // The 32-bit product wraps by design of unsigned arithmetic. The top 24 bits are kept because
    // a float holds them exactly, so the result is at least 0 and strictly below 1.
    state = 1664525u * state + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
}

}  // namespace

void Weather::Awake() {
    // With no drops `rain_` stays null and LateUpdate does nothing; sky, fog and wind still work.
    if (rainDrops <= 0) return;
    rain_ = World::Current()->CreateObject("Rain", gameObject());
    // Two copies of one block of drops, one above the other: sliding the
    // pair down by a block's height and back shows the same picture.
    uint32_t state = 20261224u;
    // Streaks lean with the wind: the box's long (y) axis along the fall.
    const Vector3 slant = glm::normalize(Vector3(wind.x, rainSpeed, wind.z));
    // Without sideways wind `slant` is parallel to the up axis and this product vanishes. There is
    // then no axis to turn about, so the streaks stay upright.
    const Vector3 axis = glm::cross(Vector3(0, 1, 0), slant);
    const Quaternion tilt = glm::length(axis) > 1e-5f
                                ? math::AngleAxis(math::Angle(Vector3(0, 1, 0), slant), axis)
                                : Quaternion(1, 0, 0, 0);
    for (int i = 0; i < rainDrops; ++i) {
        // Braces evaluate left to right, so the draws reach x, y and z in a fixed order; a
        // parenthesised call would not promise that. Across, x and z are centred on the block (-18
        // to 18 for an area of 36), while y runs up from 0.
        const Vector3 p{(Next(state) - 0.5f) * rainArea, Next(state) * rainArea,
                        (Next(state) - 0.5f) * rainArea};
        for (int copy = 0; copy < 2; ++copy) {
            GameObject* drop = World::Current()->CreateObject("Drop", rain_);
            drop->transform().SetLocalPosition(p + Vector3(0, copy * rainArea, 0));
            drop->transform().SetLocalRotation(tilt);
            drop->transform().SetLocalScale({0.03f, 0.9f, 0.03f});
            auto* r = drop->AddComponent<MeshRenderer>();
            r->mesh = MeshKind::Box;
            r->color = rainColor;
        }
    }
}

// Each value is saved before it is overwritten, and the two flags record what was found, so
// OnDisable restores only what was changed.
void Weather::OnEnable() {
    saved_ = Saved{};
    if (auto* s = FindObjectOfType<RenderSettings>()) {
        saved_.settings = true;
        saved_.skyTop = s->skyTop;
        saved_.skyHorizon = s->skyHorizon;
        saved_.ambientSky = s->ambientSky;
        saved_.ambientGround = s->ambientGround;
        saved_.fog = s->fog;
        saved_.fogStart = s->fogStartDistance;
        saved_.fogEnd = s->fogEndDistance;
        s->skyTop = skyTop;
        s->skyHorizon = skyHorizon;
        s->ambientSky = ambientSky;
        s->ambientGround = ambientGround;
        s->fog = true;
        s->fogStartDistance = fogStartDistance;
        s->fogEndDistance = fogEndDistance;
    }
    if (auto* l = FindObjectOfType<Light>()) {
        saved_.light = true;
        saved_.sunIntensity = l->intensity;
        l->intensity = sunIntensity;
    }
}

void Weather::OnDisable() {
    if (auto* s = saved_.settings ? FindObjectOfType<RenderSettings>(true) : nullptr) {
        s->skyTop = saved_.skyTop;
        s->skyHorizon = saved_.skyHorizon;
        s->ambientSky = saved_.ambientSky;
        s->ambientGround = saved_.ambientGround;
        s->fog = saved_.fog;
        s->fogStartDistance = saved_.fogStart;
        s->fogEndDistance = saved_.fogEnd;
    }
    if (auto* l = saved_.light ? FindObjectOfType<Light>(true) : nullptr)
        l->intensity = saved_.sunIntensity;
    // Clearing the flags makes a second OnDisable restore nothing.
    saved_ = Saved{};
}

void Weather::LateUpdate() {
    if (!rain_) return;
    Camera* camera = Camera::main();
    if (!camera) return;
    // The block's lower copy starts just under the camera and slides down one
    // block's height, then starts again.
    const float fall = static_cast<float>(std::fmod(Time::time * rainSpeed, rainArea));
    const Vector3 drift = Vector3(wind.x, 0, wind.z) * (fall / rainSpeed);
    // With `rainArea` 36 the lower copy spans 18 below to 18 above the camera at fall 0, and the
    // upper copy has almost taken that place as fall nears 36. The position is worked out anew
    // each frame, so no error builds up.
    rain_->transform().SetPosition(camera->transform().position() +
                                   Vector3(0, -0.5f * rainArea - fall, 0) + drift);
}

Vector3 Weather::WindAt(double t) const {
    // The floor of 0.1 s keeps a zero period from dividing by zero.
    const double phase = 2.0 * 3.14159265358979 * t / std::max(0.1f, gustPeriod);
    // The product of sines lies in -1..1, so the swell stays within 1 - gust to 1. At t = 0 with
    // gust 0.5 it is 0.75, turning a wind of 1.2 into 0.9.
    const float swell =
        1.0f - gust * 0.5f * (1.0f + static_cast<float>(std::sin(phase) * std::sin(0.37 * phase)));
    const float up = bump * static_cast<float>(std::sin(2.3 * phase));
    return wind * swell + Vector3(0, up, 0);
}

void Weather::FixedUpdate() {
    if (Rigidbody* b = body.get()) b->AddForce(WindAt(Time::fixedTime), ForceMode::Acceleration);
}

void Weather::Register() {
    TypeRegistry::Get()
        .Component<Weather>("Weather")
        .Field("skyTop", &Weather::skyTop)
        .Field("skyHorizon", &Weather::skyHorizon)
        .Field("ambientSky", &Weather::ambientSky)
        .Field("ambientGround", &Weather::ambientGround)
        .Field("sunIntensity", &Weather::sunIntensity)
        .Field("fogStartDistance", &Weather::fogStartDistance)
        .Field("fogEndDistance", &Weather::fogEndDistance)
        .Field("rainDrops", &Weather::rainDrops)
        .Field("rainArea", &Weather::rainArea)
        .Field("rainSpeed", &Weather::rainSpeed)
        .Field("rainColor", &Weather::rainColor)
        .Field("body", &Weather::body)
        .Field("wind", &Weather::wind)
        .Field("gust", &Weather::gust)
        .Field("gustPeriod", &Weather::gustPeriod)
        .Field("bump", &Weather::bump);
}

}  // namespace cd
