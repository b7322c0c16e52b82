/*
 * Gives a test a headless World and puts the toolkit's process-wide state back to a known start.
 * SetUp resets the clock, log, domain addresses and timeouts and selects the recording services; a
 * test then calls Toolkit to build the object and FirstFrame to run the downloads, and reads the
 * outcome through the log and recorder helpers. The World is new for each test but the static
 * state is not, so a new static setting that tests change needs its reset in SetUp.
 */
#pragma once
// ToolkitFixture: a headless world with the toolkit's persistent object (the
// domain holder and the managers), the recording analytics back ends, and
// helpers to read the development log.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "adkit/AdMediationServerController.h"
#include "adkit/AdNetworkSystem.h"
#include "adkit/AdNetworks.h"
#include "adkit/AdkitTypes.h"
#include "adkit/AnalyticsServices.h"
#include "adkit/LumoAdsManager.h"
#include "adkit/LumoAllPluginsDonotDestroy.h"
#include "adkit/LumoAnalyticsManager.h"
#include "adkit/LumoAnalyticsServerController.h"
#include "adkit/LumoLogsManager.h"
#include "adkit/NativePopup.h"
#include "adkit/RecordingAdNetworks.h"
#include "adkit/RecordingAppEvents.h"
#include "adkit/RecordingFlurry.h"
#include "adkit/config/LumoConstants.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/World.h"
#include "platform/net/PackagedResources.h"
#include "platform/services/DevLog.h"
#include "platform/services/Random.h"

namespace cd::test {

class ToolkitFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::Reset();
        RegisterEngineTypes();
        RegisterAdkitTypes();
        DevLog::Clear();
        // The recorders are chosen before a toolkit component exists, so nothing a manager sends
        // while waking can miss them.
        AnalyticsServices::UseRecording();
        AdNetworks::UseRecording();
        NativePopupPlugin::UseRecording();
        world.AddSystem(&adNetworks);
        AnalyticsServices::ClearSentEvents();
        LumoConstants::ResetDomainBaseURLs();
        PackagedResources::SetAssetsDir(CITYDRIVE_ASSETS_DIR);
        LumoAdsManager::kRequestTimeoutSeconds = 10.0;
        LumoAnalyticsManager::kRequestTimeoutSeconds = 10.0;
        Random::Seed(7);
        // The callback list is static while the lambda holds this fixture, so TearDown must remove
        // it by its token; otherwise a later notification would write into a destroyed object.
        adsNotified_ = AdMediationServerController::onPopulateLumoAdsParmsCallback.Add(
            [this] { ++adsNotifications; });
    }
    void TearDown() override {
        AdMediationServerController::onPopulateLumoAdsParmsCallback.Remove(adsNotified_);
        LumoConstants::ResetDomainBaseURLs();
        PackagedResources::SetAssetsDir(CITYDRIVE_ASSETS_DIR);
    }

    // Points DOMAIN_1 (and only it) at `baseUrl`.
    void UseServer(const std::string& baseUrl) {
        // A fatal assertion in a helper returns from the helper only; the test body carries on
        // with the failure recorded.
        ASSERT_TRUE(LumoConstants::SetDomainBaseURL(DomainName::DOMAIN_1, baseUrl));
    }

    // The toolkit object: holder, then the managers asked for.
    GameObject* Toolkit(DomainName domain, bool ads = true, bool analytics = true) {
        GameObject* g = world.CreateObject("LumoAdsAnalyticsDontDestroy");
        // The domain is assigned after AddComponent, so it is not yet set while the holder wakes,
        // but it is in place before the first frame downloads.
        g->AddComponent<LumoAllPluginsDonotDestroy>()->_domianNameURL = domain;
        if (ads) this->ads = g->AddComponent<LumoAdsManager>();
        if (analytics) this->analytics = g->AddComponent<LumoAnalyticsManager>();
        return g;
    }

    // Runs the first frame (the downloads); returns its wall time in seconds.
    double FirstFrame() {
        // Game time advances by 0.02 s whatever happens; the steady clock measures how long the
        // frame really blocked.
        const auto start = std::chrono::steady_clock::now();
        world.Frame(0.02f);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    static std::vector<std::string> LogTexts() {
        std::vector<std::string> out;
        for (const LogLine& l : DevLog::Lines())
            out.push_back(l.text);
        return out;
    }
    static std::vector<std::string> LinesWith(const std::string& part) {
        std::vector<std::string> out;
        for (const LogLine& l : DevLog::Lines())
            if (l.text.find(part) != std::string::npos) out.push_back(l.text);
        return out;
    }
    // Needs the whole text and the level to match, whereas LinesWith accepts a part of the text at
    // any level.
    static bool HasLine(const std::string& text, LogLevel level) {
        return std::any_of(DevLog::Lines().begin(), DevLog::Lines().end(),
                           [&](const LogLine& l) { return l.text == text && l.level == level; });
    }
    static RecordingFlurry& Flurry() { return *AnalyticsServices::RecordingFlurryService(); }
    static RecordingAppEvents& AppEvents() {
        return *AnalyticsServices::RecordingAppEventsService();
    }

    World world;
    AdNetworkSystem adNetworks;
    LumoAdsManager* ads = nullptr;
    LumoAnalyticsManager* analytics = nullptr;
    int adsNotifications = 0;

  private:
    LumoNotification::Token adsNotified_ = 0;
};

}  // namespace cd::test
