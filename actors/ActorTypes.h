#pragma once
namespace cd {
// Registers every component of the player and world actors, the animation
// components they use, and the people's animation controllers. Idempotent.
void RegisterActorTypes();
}  // namespace cd
