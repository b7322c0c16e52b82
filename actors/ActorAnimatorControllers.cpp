/*
 * Builds both controllers as local values and hands each to AnimatorController::Define, which
 * files it under its name for Animators to use.
 */
#include "actors/ActorAnimatorControllers.h"

#include "platform/animation/AnimatorController.h"

namespace cd {

void ActorAnimatorControllers::Define() {
    AnimatorController pedestrian;
    pedestrian.name = "Pedestrian";
    pedestrian.entryState = "walk_fwd";
    // These names must match the strings StateName returns in
    // EnvironmentCharactersBehaviourScript, which plays states by name. accident names no next
    // state, so a fallen pedestrian stays down.
    pedestrian.states = {
        {"walk_fwd", Motion::Walk, true, 1.f, "", ""},
        {"lookingdown", Motion::LookDown, true, 1.f, "", ""},
        {"talking", Motion::Talk, false, 4.f, "idle", ""},
        {"idle", Motion::Idle, true, 1.f, "", ""},
        {"accident", Motion::Fall, false, 3.f, "", ""},
    };
    AnimatorController::Define(pedestrian);

    AnimatorController character;
    character.name = "Character";
    character.entryState = "Locomotion";
    // Character_Controller sets this parameter by the same string, with values from 0 to 1.
    character.parameters = {{"Speed", 0.f}};
    character.states = {
        {"Locomotion", Motion::Walk, true, 1.f, "", "Speed"},
        {"Transform", Motion::Spin, false, 2.f, "Locomotion", ""},
        {"idle", Motion::Idle, true, 1.f, "", ""},
    };
    AnimatorController::Define(character);
}

}  // namespace cd
