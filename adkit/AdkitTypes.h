#pragma once
// Registers the toolkit's component types and enumerations with the engine's
// type registry (scene files, scripts, dumps). Idempotent; the app calls it
// once at start-up, after RegisterEngineTypes().
namespace cd {

void RegisterAdkitTypes();

}  // namespace cd
