#pragma once
// LevelSelectionScript: the level selection panel. Each time the panel shows
// it applies a pending one-level unlock ("kKEYUNLOCKONELEVEL" 1, below the
// last level) and then unlocks the buttons of levels 0 up to the stored
// "kKEYMaxUnlockedLvl" (interactable, lock picture "Image" hidden) and shows
// their earned stars ("Star1".."StarN" children, N read from "<i>_Star_").
// Buttons above the maximum keep the locked look the scene gives them; stars
// are only switched on here.
//
// Pages: `levelsGroups` hold the buttons; the page `currentLevelGroupNo`
// sits at `midPos`, `nextLevelGroupNo` at `rightPos`, `preLevelGroupNo` at
// `leftPos` (local positions in the pages' parent space). The shifters slide
// the pages there in 0.5 s, wrapping at both ends; every other page parks at
// the left (index up to 6) or the right (index 7 and up).
//
// The watch-video button asks for a rewarded video at LvlSelectionRewarded;
// watched to the end it stores the pending unlock, says "Unlocked One Level"
// and applies it at once.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace cd {

class LevelSelectionScript : public Component {
  public:
    Ref<GameObject> leftShifterBtn;
    Ref<GameObject> rightShifterBtn;
    std::vector<Ref<GameObject>> buttons;  // by level index
    std::vector<Ref<GameObject>> levelsGroups;
    std::string lvlButton;
    int currentLevelGroupNo = 0;
    int nextLevelGroupNo = 1;
    int preLevelGroupNo = 2;
    Ref<GameObject> rightPos;
    Ref<GameObject> leftPos;
    Ref<GameObject> midPos;

    static constexpr float kSlideSeconds = 0.5f;

    void OnEnable() override;

    void UpdateLevelsUI();
    void UnlockOneLevelByRewardedVideo();
    void RightShifterClick();
    void LeftShifterClick();
    // What a rewarded video reports back.
    void OnRewardedVideo(const std::string& adState, const std::string& adTag);

    // The stored star count key of a level: "3_Star_" for level index 3.
    static std::string StarKey(int level);

    static void Register();

  private:
    void SlidePages();
};

}  // namespace cd
