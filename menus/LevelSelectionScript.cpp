/*
 * Turns stored progress into the look of the level buttons and moves the pages that hold them.
 * Showing the panel and finishing a rewarded video both lead to UpdateLevelsUI, which first spends
 * a pending unlock and then displays what the store holds. The shifter clicks only change three
 * page indices and leave the movement to SlidePages. The three have to change together, since
 * SlidePages takes each page's spot from them.
 */
#include "menus/LevelSelectionScript.h"

#include "menus/MenuServices.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/World.h"
#include "platform/services/DevLog.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "state/Constants.h"

namespace cd {

std::string LevelSelectionScript::StarKey(int level) {
    return std::to_string(level) + "_Star_";
}

void LevelSelectionScript::OnEnable() {
    UpdateLevelsUI();
}

void LevelSelectionScript::UpdateLevelsUI() {
    SettingsStore& store = SettingsStore::Current();
    // Levels count from 0, so this is the highest index.
    const int last = Constants::TOTAL_LEVELS - 1;
    if (store.GetInt(Constants::kKEYUNLOCKONELEVEL) == 1) {
        const int max = store.GetInt(Constants::kKEYMaxUnlockedLvl);
        // The unlock is spent only while a level is left to open: a stored 4 becomes 5 and the
        // flag returns to 0, so the next showing does not advance again. At the last level both
        // values stay as they are.
        if (max < last) {
            store.SetInt(Constants::kKEYMaxUnlockedLvl, max + 1);
            store.SetInt(Constants::kKEYUNLOCKONELEVEL, 0);
        }
    }
    // Read again because the step above may have raised it.
    const int max = store.GetInt(Constants::kKEYMaxUnlockedLvl);
    if (max < 0) return;
    // A maximum past the last button (14 after the last level) unlocks them all.
    const int count = static_cast<int>(buttons.size());
    // The maximum itself is included: 5 opens the six buttons 0 to 5.
    for (int i = 0; i <= max && i < count; ++i) {
        GameObject* b = buttons[static_cast<size_t>(i)].get();
        if (!b) continue;
        if (Button* button = b->GetComponent<Button>()) button->interactable = true;
        if (GameObject* lock = b->Find("Image")) lock->SetActive(false);
        const int stars = store.GetInt(StarKey(i));
        // Star names count from 1, so a stored 2 switches on Star1 and Star2, and 0 switches on
        // none.
        for (int j = 1; j <= stars; ++j)
            if (GameObject* star = b->Find("Star" + std::to_string(j))) star->SetActive(true);
    }
}

void LevelSelectionScript::UnlockOneLevelByRewardedVideo() {
    MenuServices::ClickSound();
    Ref<LevelSelectionScript> self(this);
    // Without an ad manager the callback is never called, and the panel stays as it is.
    MenuServices::ShowRewardedVideo(PlaceholderName::LvlSelectionRewarded,
                                    [self](const std::string& adState, const std::string& adTag) {
                                        // The panel may be gone by the time the video reports back.
                                        if (LevelSelectionScript* s = self.get())
                                            s->OnRewardedVideo(adState, adTag);
                                    });
}

void LevelSelectionScript::OnRewardedVideo(const std::string& adState, const std::string&) {
    if (adState == "incentivized_result_complete") {
        DevLog::Info("One Level Unlocked");
        // Stored before UpdateLevelsUI runs, because that is where the flag turns into a higher
        // maximum; in the other order the level would stay locked until the next refresh.
        SettingsStore::Current().SetInt(Constants::kKEYUNLOCKONELEVEL, 1);
        MenuServices::PopupMessage("Unlocked One Level");
        UpdateLevelsUI();
    } else if (adState == "incentivized_result_incomplete") {
        DevLog::Info("Fail");
    }
}

void LevelSelectionScript::RightShifterClick() {
    const int n = static_cast<int>(levelsGroups.size());
    if (n == 0) return;
    // Each index moves up by one and wraps on its own. With three pages, current, next and
    // previous go from 0, 1, 2 to 1, 2, 0.
    if (currentLevelGroupNo < n - 1) {
        ++currentLevelGroupNo;
        nextLevelGroupNo = nextLevelGroupNo < n - 1 ? nextLevelGroupNo + 1 : 0;
        preLevelGroupNo = preLevelGroupNo < n - 1 ? preLevelGroupNo + 1 : 0;
    } else {
        // From the last page the current one wraps to 0, whose neighbours are 1 and the last page.
        currentLevelGroupNo = 0;
        nextLevelGroupNo = 1;
        preLevelGroupNo = n - 1;
    }
    SlidePages();
}

void LevelSelectionScript::LeftShifterClick() {
    const int n = static_cast<int>(levelsGroups.size());
    if (n == 0) return;
    if (currentLevelGroupNo <= 0) {
        currentLevelGroupNo = n - 1;
        nextLevelGroupNo = 0;
        preLevelGroupNo = 1;
    } else {
        --currentLevelGroupNo;
        // The reverse of the right shifter: with three pages, 1, 2, 0 goes back to 0, 1, 2.
        nextLevelGroupNo = nextLevelGroupNo <= 0 ? n - 1 : nextLevelGroupNo - 1;
        preLevelGroupNo = preLevelGroupNo <= 0 ? n - 1 : preLevelGroupNo - 1;
    }
    SlidePages();
}

// Previous page to the left spot, current to the middle, next to the right,
// in this order; every other page parks by its index.
void LevelSelectionScript::SlidePages() {
    World* world = World::Current();
    // The indices have already changed by now, so without a world they keep their new values and
    // no page moves.
    if (!world) return;
    auto page = [&](int i) -> GameObject* {
        // An index can lie outside the list, such as a next page of 1 when there is a single page;
        // slide skips the null.
        if (i < 0 || i >= static_cast<int>(levelsGroups.size())) return nullptr;
        return levelsGroups[static_cast<size_t>(i)].get();
    };
    auto slide = [&](GameObject* g, const Ref<GameObject>& spot) {
        if (g && spot)
            world->tweens().MoveLocal(g, spot->transform().localPosition(), kSlideSeconds);
    };
    slide(page(preLevelGroupNo), leftPos);
    slide(page(currentLevelGroupNo), midPos);
    slide(page(nextLevelGroupNo), rightPos);
    for (int i = 0; i < static_cast<int>(levelsGroups.size()); ++i) {
        // These pages were sent to their spots above; another move here would send them off to a
        // parking place.
        if (i == preLevelGroupNo || i == currentLevelGroupNo || i == nextLevelGroupNo) continue;
        slide(page(i), i <= 6 ? leftPos : rightPos);
    }
}

void LevelSelectionScript::Register() {
    TypeRegistry::Get()
        .Component<LevelSelectionScript>("LevelSelectionScript")
        .Field("leftShifterBtn", &LevelSelectionScript::leftShifterBtn)
        .Field("rightShifterBtn", &LevelSelectionScript::rightShifterBtn)
        .Field("buttons", &LevelSelectionScript::buttons)
        .Field("levelsGroups", &LevelSelectionScript::levelsGroups)
        .Field("lvlButton", &LevelSelectionScript::lvlButton)
        .Field("currentLevelGroupNo", &LevelSelectionScript::currentLevelGroupNo)
        .Field("nextLevelGroupNo", &LevelSelectionScript::nextLevelGroupNo)
        .Field("preLevelGroupNo", &LevelSelectionScript::preLevelGroupNo)
        .Field("rightPos", &LevelSelectionScript::rightPos)
        .Field("leftPos", &LevelSelectionScript::leftPos)
        .Field("midPos", &LevelSelectionScript::midPos)
        .Method("UpdateLevelsUI", &LevelSelectionScript::UpdateLevelsUI)
        .Method("UnlockOneLevelByRewardedVideo",
                &LevelSelectionScript::UnlockOneLevelByRewardedVideo)
        .Method("RightShifterClick", &LevelSelectionScript::RightShifterClick)
        .Method("LeftShifterClick", &LevelSelectionScript::LeftShifterClick);
}

}  // namespace cd
