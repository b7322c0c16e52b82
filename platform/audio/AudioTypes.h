#pragma once
namespace cd {
// Registers AudioSource and the AudioListener statics (the global audio
// pause) with the reflection registry (idempotent).
void RegisterAudioTypes();
}  // namespace cd
