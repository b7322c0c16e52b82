#pragma once
namespace cd {
// Registers every component of the player and world actors.
void RegisterActorTypes();
}  // namespace cd
