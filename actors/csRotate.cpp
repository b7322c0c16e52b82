/*
 * Applies three speeds as one rotation per Update without frame time: 2 degrees a frame is 120
 * degrees a second at 60 frames.
 */
#include "actors/csRotate.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"

namespace cd {

void csRotate::Update() {
    transform().Rotate({XRotateSpeed, YRotateSpeed, ZRotateSpeed});
}

void csRotate::Register() {
    TypeRegistry::Get()
        .Component<csRotate>("csRotate")
        .Field("XRotateSpeed", &csRotate::XRotateSpeed)
        .Field("YRotateSpeed", &csRotate::YRotateSpeed)
        .Field("ZRotateSpeed", &csRotate::ZRotateSpeed);
}

}  // namespace cd
