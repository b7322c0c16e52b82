#pragma once
// Test helpers for the toolkit's analytics on the recording services: the
// persistent analytics object made in a test's world, and whether an event
// was sent.
#include <algorithm>
#include <string>

#include "adkit/AnalyticsServices.h"
#include "adkit/LumoAllPluginsDonotDestroy.h"
#include "adkit/LumoAnalyticsManager.h"
#include "platform/engine/World.h"

namespace cd::test {

// The toolkit's analytics object (domain holder and enabled manager) as a
// new root `name` of `world`; it wakes now and starts on its first frame.
inline GameObject* AddRecordingAnalytics(World& world, const std::string& name) {
    GameObject* g = world.CreateObject(name);
    g->AddComponent<LumoAllPluginsDonotDestroy>();
    g->AddComponent<LumoAnalyticsManager>()->_AnalyticsEnabled = true;
    return g;
}

// An analytics event with exactly this name was sent.
inline bool AnalyticsSent(const std::string& name) {
    const auto& e = AnalyticsServices::SentEvents();
    return std::find(e.begin(), e.end(), name) != e.end();
}

}  // namespace cd::test
