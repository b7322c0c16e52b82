#pragma once
namespace cd {
// Registers every component of the missions (triggers, passengers, arrow).
void RegisterMissionTypes();
}  // namespace cd
