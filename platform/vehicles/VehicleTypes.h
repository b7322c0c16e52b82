#pragma once
namespace cd {
// Registers the vehicle components (cars, bike, plane, helicopter, their
// cameras, the vehicle scene manager, minimap markers) and the physics types
// they build on with the reflection registry. Idempotent.
void RegisterVehicleTypes();
}  // namespace cd
