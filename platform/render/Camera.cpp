/*
 * Keeps a list of the enabled cameras and derives from it the draw order and the main camera.
 * Cameras join when enabled and leave when disabled or destroyed, with listed_ guarding against
 * double entries.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/engine/CameraShake.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"

namespace cd {
namespace {
std::vector<Camera*>& List() {
    static std::vector<Camera*> list;
    return list;
}
}  // namespace

Camera::~Camera() {
    // Does nothing if the camera has already left the list; otherwise it prevents a dangling
    // pointer there.
    OnDisable();
}

void Camera::OnEnable() {
    if (listed_) return;
    List().push_back(this);
    listed_ = true;
}

void Camera::OnDisable() {
    if (!listed_) return;
    auto& list = List();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    listed_ = false;
}

RenderCamera Camera::View(float aspect) const {
    const Transform& t = transform();
    return RenderCamera::FromPose(t.position() + CameraShake::Offset(), t.rotation(), fieldOfView,
                                  aspect, nearClipPlane, farClipPlane);
}

std::vector<Camera*> Camera::Drawing() {
    // Sorting a copy leaves the list itself in enabling order, which is what decides between
    // cameras of equal depth.
    std::vector<Camera*> out = List();
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

Camera* Camera::main() {
    auto drawing = Drawing();
    // With several tagged cameras, the one of lowest depth wins.
    for (Camera* c : drawing)
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return drawing.empty() ? nullptr : drawing.back();
}

void Camera::Register() {
    TypeRegistry::Get()
        .Component<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("rect", &Camera::rect);
}

}  // namespace cd
