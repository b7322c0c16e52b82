#pragma once
// Registers the ground state's types with the reflection registry: the run
// state and stored keys, the game modes and the kinds of player actor (an
// enum that fields of higher folders use, so it comes first).
namespace cd {

void RegisterStateTypes();

}  // namespace cd
