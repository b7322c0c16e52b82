/*
 * Accumulates look deltas from InputControl as yaw and pitch in degrees and turns its transform to
 * match. Start fixes the base rotation, and each Update adds input, folds in recoil, applies the
 * limits and then rotates towards base, yaw and pitch combined. SetCameraFirstLook replaces only
 * the base, so the accumulated angles still apply on top of it. With thirdPerson set, the angles
 * and quaternions stay current but the transform is left alone.
 */
#include "actors/SmoothMouseLook.h"

#include <cmath>

#include "actors/smoothFollowPosition.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/input/Cursor.h"
#include "platform/physics/Rigidbody.h"

namespace cd {
namespace {

// Signed shortest turn from `from` to `to`, degrees in (-180, 180].
float DeltaAngle(float from, float to) {
    // fmod keeps the sign of the difference, hence the two corrections. From 350 to 10 it gives
    // -340, which becomes 20; from 10 to 350 it gives 340, which becomes -20.
    float d = std::fmod(to - from, 360.f);
    if (d < 0) d += 360.f;
    if (d > 180.f) d -= 360.f;
    return d;
}

}  // namespace

float SmoothMouseLook::ClampAngle(float angle, float min, float max) {
    // Whole turns are dropped before the limits apply, so 370 counts as 10. The wrap does not
    // change 270 to -90: with a maximum of 90 it ends at 90.
    return math::Clamp(std::fmod(angle, 360.f), min, max);
}

void SmoothMouseLook::Start() {
    // An InputControl on the same object takes precedence over one assigned in the scene.
    if (auto* own = GetComponent<InputControl>()) InputComponent = own;
    if (auto* body = GetComponent<Rigidbody>()) body->freezeRotation = true;
    const Transform* parent = transform().parent();
    const Vector3 e = parent ? parent->eulerAngles() : Vector3(0);
    // The base comes from the parent alone, without its roll. The object's own starting rotation
    // plays no part.
    originalRotation = math::Euler({e.x, e.y, 0.f});
    // Update works with this copy, so changing sensitivity after Start has no effect on its own.
    sensitivityAmt = sensitivity;
}

void SmoothMouseLook::Update() {
    const float scale = Time::timeScale;
    // Also guards the division by scale further down. Written as negated comparisons, the tests
    // catch NaN too. The cursor is released here while time stands still, and this class does not
    // lock it again.
    if (!(scale > 0) || !(Time::smoothDeltaTime > 0)) {
        Cursor::lockState = CursorLockMode::None;
        Cursor::visible = true;
        return;
    }
    const InputControl* in = InputComponent.get();
    const float lookX = in ? in->lookX : 0.f;
    const float lookY = in ? in->lookY : 0.f;

    // 1-2. Accumulate the look deltas.
    const float oldYaw = rotationX;
    // Aiming in this mode only stops new input from adding up; recoil, limits and the turn below
    // still run.
    if (!dzAiming) {
        rotationX += lookX * sensitivityAmt * scale;
        rotationY += (invertVerticalLook ? -1.f : 1.f) * lookY * sensitivityAmt * scale;
    }

    // 3. Recoil is taken into the angles only where the limit leaves room.
    if (maximumY - lookY * sensitivityAmt * scale < recoilY) {
        // Moving the recoil into the angle and then clearing it leaves their sum unchanged, so the
        // view does not jump before the limits are applied.
        rotationY += recoilY;
        recoilY = 0;
    }
    if (maximumX - lookX * sensitivityAmt * scale < recoilX) {
        rotationX += recoilX;
        recoilX = 0;
    }

    // 4-6. Limits, the frame's rotations and the yaw change.
    rotationX = ClampAngle(rotationX, minimumX, maximumX);
    // The limits are shifted so that pitch and recoil together stay in range: with limits of -80
    // and 80 and a recoil of 5, rotationY may run from -85 to 75. Yaw is limited without its
    // recoil.
    rotationY = ClampAngle(rotationY, minimumY - recoilY, maximumY - recoilY);
    inputY = rotationY + recoilY;
    xQuaternion = math::AngleAxis(rotationX + recoilX, Vector3(0, 1, 0));
    yQuaternion = math::AngleAxis(rotationY + recoilY, Vector3(-1, 0, 0));
    // Taken after the wrap in ClampAngle, so a step from 359 to 361, stored as 1, still counts as
    // 2 degrees.
    horizontalDelta = DeltaAngle(oldYaw, rotationX);

    if (thirdPerson) return;

    // 8. Turn the pivot, smoothly unless the player just moved.
    Transform& t = transform();
    // The order matters: pitch acts about the axis already turned by yaw, which keeps looking up
    // and down level at any heading.
    const Quaternion wanted = originalRotation * xQuaternion * yQuaternion;
    // For 0.1 s after playerMovedTime the rotation is set outright. Otherwise it covers a fraction
    // of the way: a smoothSpeed of 0.35 gives 0.35 at 60 frames per second and normal time scale,
    // and the cap at 1 prevents overshoot on long frames.
    if (Time::time > static_cast<double>(playerMovedTime) + 0.1)
        t.SetRotation(
            math::Slerp(t.rotation(), wanted,
                        std::fmin(smoothSpeed * Time::smoothDeltaTime * 60.f / scale, 1.f)));
    else
        t.SetRotation(wanted);

    // 9. No roll.
    const Vector3 e = t.eulerAngles();
    // A Slerp between two level rotations can tilt on the way, so the rotation is rebuilt from
    // pitch and yaw alone.
    t.SetRotation(math::Euler({e.x, e.y, 0.f}));
}

// Yaw comes from the followed target, or is 0 without one, and pitch from the parent. Since
// rotationX is kept, a target facing 90 with a rotationX of 30 makes the view head for 120.
void SmoothMouseLook::SetCameraFirstLook() {
    const Transform* parent = transform().parent();
    const float pitch = parent ? parent->eulerAngles().x : 0.f;
    float yaw = 0.f;
    if (auto* follow = GetComponent<smoothFollowPosition>())
        if (GameObject* t = follow->target.get()) yaw = t->transform().eulerAngles().y;
    originalRotation = math::Euler({pitch, yaw, 0.f});
}

void SmoothMouseLook::Register() {
    TypeRegistry::Get()
        .Component<SmoothMouseLook>("SmoothMouseLook")
        .Field("InputComponent", &SmoothMouseLook::InputComponent)
        .Field("sensitivity", &SmoothMouseLook::sensitivity)
        .Field("sensitivityAmt", &SmoothMouseLook::sensitivityAmt)
        .Field("minimumX", &SmoothMouseLook::minimumX)
        .Field("maximumX", &SmoothMouseLook::maximumX)
        .Field("minimumY", &SmoothMouseLook::minimumY)
        .Field("maximumY", &SmoothMouseLook::maximumY)
        .Field("rotationX", &SmoothMouseLook::rotationX)
        .Field("rotationY", &SmoothMouseLook::rotationY)
        .Field("xQuaternion", &SmoothMouseLook::xQuaternion)
        .Field("yQuaternion", &SmoothMouseLook::yQuaternion)
        .Field("inputY", &SmoothMouseLook::inputY)
        .Field("horizontalDelta", &SmoothMouseLook::horizontalDelta)
        .Field("smoothSpeed", &SmoothMouseLook::smoothSpeed)
        .Field("playerMovedTime", &SmoothMouseLook::playerMovedTime)
        .Field("originalRotation", &SmoothMouseLook::originalRotation)
        .Field("recoilX", &SmoothMouseLook::recoilX)
        .Field("recoilY", &SmoothMouseLook::recoilY)
        .Field("dzAiming", &SmoothMouseLook::dzAiming)
        .Field("invertVerticalLook", &SmoothMouseLook::invertVerticalLook)
        .Field("thirdPerson", &SmoothMouseLook::thirdPerson)
        .Method("SetCameraFirstLook", &SmoothMouseLook::SetCameraFirstLook)
        .StaticMethod("ClampAngle", &SmoothMouseLook::ClampAngle);
}

}  // namespace cd
