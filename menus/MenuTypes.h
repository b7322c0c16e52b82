#pragma once
namespace cd {
// Registers the menu components (sound, settings, splash, menu flow, level
// selection) with the reflection registry (idempotent).
void RegisterMenuTypes();
}  // namespace cd
