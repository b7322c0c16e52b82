#pragma once
// CrossPromoInterstitial: the full-screen cross-promotion ad (the ad
// facade's network LUMOADS), one promoted app per showing. Each app of the
// list is shown at most once per run: after the last one the interstitial
// reports not loaded. Visible while `_interstitialPanel` is active.
//
// Lifecycle: the first one that wakes becomes Instance and survives scene
// loads; a later one destroys its own scene object. From its first frame it
// listens for the server controller's interstitial list.
#include <string>
#include <vector>

#include "adkit/AppDetails.h"
#include "adkit/LumoEvent.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace cd {

class Button;
class Image;

class CrossPromoInterstitial : public Component {
  public:
    Ref<GameObject> _interstitialPanel;
    Ref<Button> _installButton;
    Ref<Image> _adImage;

    int currentIndex = 0;
    std::vector<AppDetails> _crossPromoAppsData;
    bool _isLoaded = false;
    std::string currentURL;
    std::string currentPackage;
    int imprCount = 0;
    int maxCount = 0;

    // Each carries one text ("Interstitial" for the loaded one, "video" for
    // opening and closed).
    static inline LumoEvent<std::string> _onAdLoaded;
    static inline LumoEvent<std::string> _onAdOpening;
    static inline LumoEvent<std::string> _onAdClosed;

    static inline CrossPromoInterstitial* Instance = nullptr;

    void showInterstitial();
    void hideInterstitial();
    bool isLoaded() const { return _isLoaded; }
    void OnClick();

    ~CrossPromoInterstitial() override;
    void Awake() override;
    void Start() override;

  private:
    void OnListLoaded(const std::vector<AppDetails>& list);
    void ShowApp();
    std::uint64_t listHandler_ = 0;
};

}  // namespace cd
