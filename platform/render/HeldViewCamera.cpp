/*
 * Copies the pose and lens of the topmost other camera each frame, and enables its own camera once
 * no other one draws.
 */
#include "platform/render/HeldViewCamera.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"

namespace cd {

void HeldViewCamera::Awake() {
    own_ = GetComponent<Camera>();
    if (Camera* c = own_.get()) c->SetEnabled(false);
}

void HeldViewCamera::LateUpdate() {
    Camera* mine = own_.get();
    if (!mine) return;
    Camera* shown = nullptr;
    // While holding, its own camera is in this list too; without the skip it would follow itself
    // and switch itself off.
    for (Camera* c : Camera::Drawing())
        if (c != mine) shown = c;  // by ascending depth: the last is on top
    if (shown) {
        transform().SetPositionAndRotation(shown->transform().position(),
                                           shown->transform().rotation());
        mine->fieldOfView = shown->fieldOfView;
        mine->nearClipPlane = shown->nearClipPlane;
        mine->farClipPlane = shown->farClipPlane;
        seen_ = true;
        if (holding_) mine->SetEnabled(false);
        holding_ = false;
    } else if (seen_ && !holding_) {
        // Requires seen_, so nothing is shown before a view has been copied.
        mine->SetEnabled(true);
        holding_ = true;
    }
}

void HeldViewCamera::Register() {
    TypeRegistry::Get().Component<HeldViewCamera>("HeldViewCamera");
}

}  // namespace cd
