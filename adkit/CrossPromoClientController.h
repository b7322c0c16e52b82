#pragma once
// CrossPromoClientController: the cross-promotion icon button that the
// screens place (ShowIcons with the screen's name) and that turns to the next
// promoted app every 5 seconds of real time once the icons have arrived.
// Visibility is the panel's scale (1 shown, 0 hidden), so the panel keeps its
// place; the panel is active only once icons have arrived and while the
// player has not closed it (HideBtnClick).
//
// Lifecycle: the first one that wakes becomes Instance and survives scene
// loads; a later one destroys its own scene object.
#include <string>
#include <vector>

#include "adkit/AppDetails.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace cd {

class Button;
class Image;

// The screens that place the icons; the value indexes _crossPromoModel.
enum class ScreeName : int { MainMenu = 0, Loading = 1, GamePlay = 2, ItemSelection = 3 };
enum class StatusOfCrossButtonShow : int { NO = 0, YES = 1 };

struct CrossPromoModel {
    ScreeName _screenName = ScreeName::MainMenu;
    StatusOfCrossButtonShow hideButtonShowstatus = StatusOfCrossButtonShow::NO;
    Vector3 iconPosition{0, 0, 0};  // x, y: the panel's anchored position
    Vector2 iconSize{120, 120};     // the panel's size
    bool operator==(const CrossPromoModel&) const = default;
};

class CrossPromoClientController : public Component {
  public:
    std::vector<CrossPromoModel> _crossPromoModel;
    Ref<Button> _crossPromoBtn;
    Ref<Image> _Bagde;
    Ref<GameObject> _CrossPromoPannel;
    Ref<GameObject> _hideButton;

    int currentIndex = 0;
    std::string currentURL;
    std::string currentPackage;
    bool HideFlag = false;

    static inline CrossPromoClientController* Instance = nullptr;

    void ShowIcons(ScreeName screen);
    void HideIcons();
    void HideBtnClick();
    void ShowIconsAfterHiddenInterval();
    void OnClick();
    // Script and button form of ShowIcons (the screen's value).
    void ShowIconsAt(int screen) { ShowIcons(static_cast<ScreeName>(screen)); }

    ~CrossPromoClientController() override;
    void Awake() override;
    void Start() override;

  private:
    Routine Rotate(std::vector<AppDetails> list);
    std::uint64_t listHandler_ = 0;
};

}  // namespace cd
