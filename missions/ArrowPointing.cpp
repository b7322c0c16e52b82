#include "missions/ArrowPointing.h"

#include "platform/engine/Reflection.h"

namespace cd {

void ArrowPointing::Update() {
    if (GameObject* t = target.get()) transform().LookAt(t->transform().position());
}

void ArrowPointing::Register() {
    TypeRegistry::Get()
        .Component<ArrowPointing>("ArrowPointing")
        .Field("target", &ArrowPointing::target)
        .Method("SetTarget", &ArrowPointing::SetTarget);
}

}  // namespace cd
