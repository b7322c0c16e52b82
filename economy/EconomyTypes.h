#pragma once
namespace cd {
// Registers the wallet, cash displays, video rewards, shop and garage with
// the reflection registry (idempotent).
void RegisterEconomyTypes();
}  // namespace cd
