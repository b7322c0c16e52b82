#include "actors/ActorTypes.h"

#include "actors/SmoothMouseLook.h"
#include "actors/smoothFollowPosition.h"

namespace cd {

void RegisterActorTypes() {
    smoothFollowPosition::Register();
    SmoothMouseLook::Register();
}

}  // namespace cd
