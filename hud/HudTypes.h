#pragma once
namespace cd {
// Registers every component of the gameplay HUD and the result screens.
void RegisterHudTypes();
}  // namespace cd
