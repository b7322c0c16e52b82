#pragma once
// LumoAdsManager: the one object through which the game shows ads. This
// part holds its configuration (filled by AdMediationServerController from
// the downloaded or packaged ad configuration), its registration as the
// single persistent instance, and the first-frame download.
//
// Lifecycle: the first manager that wakes registers itself and survives
// scene loads; a later one destroys its own scene object. On its first frame
// it switches logs on and downloads the configuration, blocking the main
// loop for at most kRequestTimeoutSeconds.
#include "adkit/config/LumoAdNetworkIDS.h"
#include "adkit/config/LumoAdType.h"
#include "adkit/config/LumoAdsConfig.h"
#include "platform/engine/Component.h"

namespace cd {

class HttpRequest;

class LumoAdsManager : public Component {
  public:
    // Time-out of the configuration request, in seconds.
    static inline double kRequestTimeoutSeconds = 10.0;

    // Configuration (scene values until a parse replaces them).
    bool _LumoLogs = false;
    bool _AllEnabled = false;
    bool _TestMode = false;
    LumoAdType _lumoAdType;
    LumoAdNetworkIDS _lumoAdNetworkIDS;
    // Set when this component has woken.
    bool isFromAwake = false;

    // The registered manager; when none is registered, the first manager in
    // the loaded scene, which gets `_LumoLogs` = true and is marked to
    // survive scene loads. Null when there is none.
    static LumoAdsManager* Instance();

    // Sets the request's time-out to kRequestTimeoutSeconds, sends it and
    // waits until it has finished (success, error or time-out).
    HttpRequest& GetAdsJson(HttpRequest& request);
    // Applies the packaged copy "AdsData" (or writes that there is none).
    void ReadJsonAdsDataFromFile();

    // The five configuration fields as one record, and back.
    LumoAdsConfig Config() const;
    void SetConfig(const LumoAdsConfig& config);

    ~LumoAdsManager() override;
    void Awake() override;
    void Start() override;

    static inline LumoAdsManager* instance = nullptr;
};

}  // namespace cd
