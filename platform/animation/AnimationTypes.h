#pragma once
namespace cd {
// Registers the animation components (Animator) with the reflection
// registry. Idempotent.
void RegisterAnimationTypes();
}  // namespace cd
