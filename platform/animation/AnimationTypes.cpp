/*
 * Passes one registration call on to the animation components, here just Animator.
 */
#include "platform/animation/AnimationTypes.h"

#include "platform/animation/Animator.h"

namespace cd {

void RegisterAnimationTypes() {
    Animator::Register();
}

}  // namespace cd
