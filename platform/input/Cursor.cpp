/*
 * Registers the CursorLockMode values and the two static Cursor fields with the type registry, so
 * reflection can reach them by name.
 */
#include "platform/input/Cursor.h"

#include "platform/engine/Reflection.h"

namespace cd {

void Cursor::Register() {
    TypeRegistry::Get().Enum<CursorLockMode>("CursorLockMode",
                                             {{"None", 0}, {"Locked", 1}, {"Confined", 2}});
    TypeRegistry::Get()
        .Static<Cursor>("Cursor")
        .Static("lockState", &Cursor::lockState)
        .Static("visible", &Cursor::visible);
}

}  // namespace cd
