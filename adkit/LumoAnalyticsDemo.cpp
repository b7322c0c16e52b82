/*
 * Turns a button press into an analytics event; without a manager or a button the press is dropped
 * silently.
 */
#include "adkit/LumoAnalyticsDemo.h"

#include "adkit/LumoAnalyticsManager.h"
#include "platform/engine/GameObject.h"

namespace cd {

void LumoAnalyticsDemo::FlurryEventsBtnClick(GameObject* button) {
    LumoAnalyticsManager* manager = LumoAnalyticsManager::Instance();
    if (manager == nullptr || button == nullptr) return;
    manager->LogEvent(button->name);
}

}  // namespace cd
