#pragma once
// LumoAnalyticsManager: the one object through which the game records
// analytics events. It sends each event name to Flurry (when a key is
// configured) and to the second analytics service, gated by the analytics
// configuration that LumoAnalyticsServerController downloads on the
// manager's first frame.
//
// Lifecycle: the first manager that wakes registers itself and survives
// scene loads; a later one destroys its own scene object. While active it
// starts Flurry when the configuration arrives. First frame: download
// (blocking up to kRequestTimeoutSeconds), then the three launch events
// "GameLaunch_<package>", "VersionNo_<version>", "DomainName_<domain>".
// Quitting the app sends "OnApplicationQuit".
#include <string>

#include "adkit/LumoNotification.h"
#include "adkit/config/LumoAdAnalyticsIDS.h"
#include "adkit/config/LumoAnalyticsConfig.h"
#include "adkit/config/LumoAnalyticsEvent.h"
#include "platform/engine/Component.h"

namespace cd {

class HttpRequest;

class LumoAnalyticsManager : public Component {
  public:
    // Time-out of the configuration request, in seconds.
    static inline double kRequestTimeoutSeconds = 10.0;

    // Set when this component has woken; events are refused before that.
    bool isFromAwake = false;
    // Configuration (scene values until a parse replaces them).
    bool _AnalyticsEnabled = false;
    bool _DebugMode = false;
    LumoAdAnalyticsIDS _adAnalyticsIDS;

    // The registered manager; when none is registered, the first manager in
    // the loaded scene, then marked to survive scene loads. Null when none.
    static LumoAnalyticsManager* Instance();

    // Sends `name` to the analytics services when the gates allow it.
    void LogEvent(const std::string& name);
    // The member's event name.
    void LogEvent(LumoAnalyticsEvent event);
    // The member's event name with the number's absolute value.
    void LogEvent(LumoAnalyticsEvent event, int number);
    std::string getStringFromEventType(LumoAnalyticsEvent event, int number) const;

    // Analytics are enabled; otherwise writes "Analytics are disabled From Server".
    bool ShouldProceedForAnalytics();
    // The gate again, and a Flurry key is configured ("Flurry Id empty" otherwise).
    bool ShouldProceedForFlurry();
    // Starts Flurry with the configured key (or writes "Flurry Id empty").
    void IntializeFlurry();

    // Sets the time-out, sends the request and waits until it has finished.
    HttpRequest& GetAdsJson(HttpRequest& request);
    // Applies the packaged copy "AnalyticsData" (or writes that there is none).
    void ReadJsonAdsDataFromFile();

    LumoAnalyticsConfig Config() const;
    void SetConfig(const LumoAnalyticsConfig& config);

    ~LumoAnalyticsManager() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnApplicationQuit() override;

    static inline LumoAnalyticsManager* instance = nullptr;

  private:
    void Detach();
    LumoNotification::Token configuredHandler_ = 0;
};

}  // namespace cd
