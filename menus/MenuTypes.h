#pragma once
namespace cd {
// Registers the menu components (SoundController, SettingsScript) with the
// reflection registry (idempotent).
void RegisterMenuTypes();
}  // namespace cd
