#pragma once
// CrossPromoBanner: the cross-promotion banner button shown with the result
// panels, turning to the next promoted app every 5 seconds of real time once
// the banners have arrived. Visibility is the panel's scale.
//
// Lifecycle: the first one that wakes becomes Instance and survives scene
// loads; a later one destroys its own scene object.
#include <string>
#include <vector>

#include "adkit/AppDetails.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace cd {

class Button;

class CrossPromoBanner : public Component {
  public:
    Ref<Button> _crossPromoBtn;
    Ref<GameObject> _CrossPromoPannel;

    int currentIndex = 0;
    std::string currentURL;
    std::string currentPackage;

    static inline CrossPromoBanner* Instance = nullptr;

    void ShowCrossPromoBanner();
    void HideCrossPromoBanner();
    void OnClick();

    ~CrossPromoBanner() override;
    void Awake() override;
    void Start() override;

  private:
    Routine Rotate(std::vector<AppDetails> list);
    std::uint64_t listHandler_ = 0;
};

}  // namespace cd
