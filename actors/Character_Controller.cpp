#include "actors/Character_Controller.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"

namespace cd {

void Character_Controller::Awake() {
    if (auto* a = GetComponent<Animator>()) animator_ = a;
    if (auto* c = GetComponent<CharacterController>()) controller_ = c;
}

void Character_Controller::FixedUpdate() {
    // 1. The step offset along the current heading.
    const float s = std::fabs(inputMove) + std::fabs(inputRotate);
    vec = transform().forward() * s * Time::fixedDeltaTime * (smoothMove / 100.f);

    // 2. Moves and the walk animation.
    if (CharacterController* mover = controller_.get()) {
        if (simM) mover->SimpleMove(vec);
        if (M) mover->Move(vec);
    }
    if (Animator* a = animator_.get()) a->SetFloat("Speed", std::fabs(std::clamp(s, 0.f, 1.f)));

    // 3. Heading. A plain sum: opposite stick values count as no input.
    if (inputMove + inputRotate == 0) {
        simM = false;
        return;
    }
    simM = true;
    // The camera's heading in the world: with the camera on an unrotated
    // parent this is its local yaw; in the orbit rig, where the camera hangs
    // below the turning look pivot, it is the pivot's yaw.
    Vector3 euler(0);
    if (Camera* cam = Camera::main()) euler.y = cam->transform().eulerAngles().y;
    float r = 1;
    if (inputMove < 0) {
        euler.y += 180.f;
        r = -1;
    }
    if (inputRotate != 0) euler.y += 90.f * inputRotate * r;
    transform().SetRotation(math::Slerp(transform().rotation(), math::Euler(euler), kTurnFraction));
}

void Character_Controller::Register() {
    TypeRegistry::Get()
        .Component<Character_Controller>("Character_Controller")
        .Field("animator_", &Character_Controller::animator_)
        .Field("controller_", &Character_Controller::controller_)
        .Field("inputMove", &Character_Controller::inputMove)
        .Field("inputRotate", &Character_Controller::inputRotate)
        .Field("smoothMove", &Character_Controller::smoothMove)
        .Field("simM", &Character_Controller::simM)
        .Field("M", &Character_Controller::M)
        .Field("vec", &Character_Controller::vec);
}

}  // namespace cd
