#include "adkit/LumoAdsManager.h"

#include "adkit/AdMediationServerController.h"
#include "platform/engine/SingleInstance.h"
#include "platform/engine/World.h"
#include "platform/net/HttpRequest.h"

namespace cd {

LumoAdsManager* LumoAdsManager::Instance() {
    if (instance != nullptr) return instance;
    if (auto* found = FindObjectOfType<LumoAdsManager>(true)) {
        found->_LumoLogs = true;
        DontDestroyOnLoad(found->gameObject());
        return found;
    }
    return nullptr;
}

LumoAdsManager::~LumoAdsManager() {
    ReleaseInstance(this, instance);
}

void LumoAdsManager::Awake() {
    if (ClaimFirstInstance(this, instance)) DontDestroyOnLoad(gameObject());
    isFromAwake = true;
}

void LumoAdsManager::Start() {
    _LumoLogs = true;
    AdMediationServerController::Instance().DownloadAdsData(*this);
}

HttpRequest& LumoAdsManager::GetAdsJson(HttpRequest& request) {
    request.SetTimeout(kRequestTimeoutSeconds);
    request.SendAndWait();
    return request;
}

void LumoAdsManager::ReadJsonAdsDataFromFile() {
    AdMediationServerController::Instance().ApplyPackagedCopy(*this);
}

LumoAdsConfig LumoAdsManager::Config() const {
    return {_LumoLogs, _AllEnabled, _TestMode, _lumoAdType, _lumoAdNetworkIDS};
}

void LumoAdsManager::SetConfig(const LumoAdsConfig& config) {
    _LumoLogs = config._LumoLogs;
    _AllEnabled = config._AllEnabled;
    _TestMode = config._TestMode;
    _lumoAdType = config._lumoAdType;
    _lumoAdNetworkIDS = config._lumoAdNetworkIDS;
}

}  // namespace cd
