/*
 * Adds up frame times and switches its object off once they pass a limit; OnEnable resets both the
 * clock and the limit.
 */
#include "actors/scriptToClose.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"

namespace cd {

void scriptToClose::OnEnable() {
    // This replaces any `timeMax` set earlier, including through the registered field.
    timeMax = 2.49f;
    currentTime = 0;
}

void scriptToClose::Update() {
    currentTime += Time::deltaTime;
    if (currentTime > timeMax) closeFunction();
}

void scriptToClose::closeFunction() {
    gameObject()->SetActive(false);
}

void scriptToClose::Register() {
    TypeRegistry::Get()
        .Component<scriptToClose>("scriptToClose")
        .Field("timeMax", &scriptToClose::timeMax)
        .Field("currentTime", &scriptToClose::currentTime)
        .Method("closeFunction", &scriptToClose::closeFunction);
}

}  // namespace cd
