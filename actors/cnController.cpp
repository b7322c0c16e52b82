/*
 * Feeds two input axes to a character controller each physics step, and does nothing without one.
 */
#include "actors/cnController.h"

#include "platform/engine/Input.h"
#include "platform/engine/Reflection.h"

namespace cd {

void cnController::Start() {
    // When the object has no controller, `cc` keeps its earlier value.
    if (auto* c = GetComponent<Character_Controller>()) cc = c;
}

void cnController::FixedUpdate() {
    Character_Controller* c = cc.get();
    if (!c) return;
    c->inputRotate = Input::GetAxis(axis::kHorizontal);
    c->inputMove = Input::GetAxis(axis::kVertical);
}

void cnController::Register() {
    TypeRegistry::Get().Component<cnController>("cnController").Field("cc", &cnController::cc);
}

}  // namespace cd
