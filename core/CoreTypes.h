#pragma once
namespace cd {
// Registers every component and static class of the gameplay core.
void RegisterCoreTypes();
}  // namespace cd
