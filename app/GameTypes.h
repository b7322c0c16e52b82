#pragma once
namespace cd {
// Registers every component type and static class of the game with the
// reflection registry (idempotent).
void RegisterAllTypes();
}  // namespace cd
