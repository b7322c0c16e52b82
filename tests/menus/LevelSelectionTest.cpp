// Level selection: unlocks and stars from the store, the rewarded one-level
// unlock with its cap, and the paging of the level pages.
#include <fstream>
#include <tuple>

#include "tests/menus/MenuFixture.h"

namespace cd::test {
namespace {

// These tests drive the level selection panel of the real menu scene and judge it by what its
// buttons and pages show. Progress, stars and a pending unlock go into the store before Open(),
// because the panel takes them over when it becomes active. Ad results are handed straight to
// OnRewardedVideo, then both the stored keys and the buttons are checked. The paging tests compare
// the pages' local x with the three spots after a set number of frames, and read the group numbers
// right after a click.
class LevelSelection : public MenuFixture {
  protected:
    // The game's menu with the level selection showing.
    LevelSelectionScript& Open() {
        Menu();
        Find("Menu/LevelSelection")->SetActive(true);
        return *Find("Menu/LevelSelection")->GetComponent<LevelSelectionScript>();
    }
    // Levels are indexed from 0. Unlocked and Locked each need both signs to agree, so they are
    // not opposites: a button that can be pressed but still shows its Image fails both, which
    // catches a half-updated button.
    bool Unlocked(LevelSelectionScript& s, int level) {
        GameObject* b = s.buttons[static_cast<size_t>(level)].get();
        return b->GetComponent<Button>()->interactable && !b->Find("Image")->activeSelf();
    }
    bool Locked(LevelSelectionScript& s, int level) {
        GameObject* b = s.buttons[static_cast<size_t>(level)].get();
        return !b->GetComponent<Button>()->interactable && b->Find("Image")->activeSelf();
    }
    // Gives how many stars are lit, not which ones; a test that cares about their order has to
    // look at Star1 to Star3 itself.
    int StarsShown(LevelSelectionScript& s, int level) {
        GameObject* b = s.buttons[static_cast<size_t>(level)].get();
        int n = 0;
        for (int j = 1; j <= 3; ++j)
            n += b->Find("Star" + std::to_string(j))->activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(LevelSelection, FreshInstallOpensLevelOneOnlyWithoutStars) {
    LevelSelectionScript& s = Open();
    ASSERT_EQ(s.buttons.size(), 14u);
    EXPECT_TRUE(Unlocked(s, 0));
    for (int i = 1; i < 14; ++i)
        EXPECT_TRUE(Locked(s, i)) << i;
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(StarsShown(s, i), 0) << i;
}

TEST_F(LevelSelection, StoredProgressAndStarsShowWhenThePanelOpens) {
    SettingsStore& store = SettingsStore::Current();
    // The 14 buttons have indexes 0 to 13, so 14 is one past the end. Opening the panel must
    // unlock them all without reaching for a button 14.
    store.SetInt(Constants::kKEYMaxUnlockedLvl, 14);  // after the last level
    store.SetInt("0_Star_", 2);
    store.SetInt("13_Star_", 3);
    LevelSelectionScript& s = Open();
    for (int i = 0; i < 14; ++i)
        EXPECT_TRUE(Unlocked(s, i)) << i;
    GameObject* first = s.buttons[0].get();
    // Two stored stars light the first two objects; a count of 2 alone would also accept Star1
    // with Star3.
    EXPECT_TRUE(first->Find("Star1")->activeSelf());
    EXPECT_TRUE(first->Find("Star2")->activeSelf());
    EXPECT_FALSE(first->Find("Star3")->activeSelf());
    EXPECT_EQ(StarsShown(s, 13), 3);
    EXPECT_EQ(LevelSelectionScript::StarKey(3), "3_Star_");
}

TEST_F(LevelSelection, AWatchedVideoUnlocksTheNextLevelAtOnceUpToTheLast) {
    SettingsStore& store = SettingsStore::Current();
    store.SetInt(Constants::kKEYMaxUnlockedLvl, 3);
    LevelSelectionScript& s = Open();
    // A stored 3 opens indexes 0 to 3, so index 4 is the first locked one and the one the reward
    // has to open.
    EXPECT_TRUE(Locked(s, 4));
    // The reward is used up within this call: the maximum goes from 3 to 4, the flag ends at 0 and
    // the open panel redraws its buttons without being reopened.
    s.OnRewardedVideo("incentivized_result_complete", "Lumo_rewardedReceiveReward");
    EXPECT_TRUE(Logged("One Level Unlocked"));
    EXPECT_EQ(store.GetInt(Constants::kKEYMaxUnlockedLvl), 4);
    EXPECT_EQ(store.GetInt(Constants::kKEYUNLOCKONELEVEL), 0);
    EXPECT_TRUE(Unlocked(s, 4));
    EXPECT_TRUE(Locked(s, 5));

    // At the last level there is nothing to unlock: the flag stays for later.
    store.SetInt(Constants::kKEYMaxUnlockedLvl, 13);
    s.OnRewardedVideo("incentivized_result_complete", "Lumo_rewardedReceiveReward");
    EXPECT_EQ(store.GetInt(Constants::kKEYMaxUnlockedLvl), 13);
    EXPECT_EQ(store.GetInt(Constants::kKEYUNLOCKONELEVEL), 1);
    EXPECT_TRUE(Unlocked(s, 13));
}

TEST_F(LevelSelection, AnUnfinishedVideoOnlySaysFail) {
    SettingsStore& store = SettingsStore::Current();
    store.SetInt(Constants::kKEYMaxUnlockedLvl, 3);
    LevelSelectionScript& s = Open();
    s.OnRewardedVideo("incentivized_result_incomplete", "");
    EXPECT_TRUE(Logged("Fail"));
    EXPECT_FALSE(Logged("One Level Unlocked"));
    s.OnRewardedVideo("something else", "");
    EXPECT_EQ(store.GetInt(Constants::kKEYMaxUnlockedLvl), 3);
    // HasKey tells a flag that was never written from one that was written and set back to 0.
    EXPECT_FALSE(store.HasKey(Constants::kKEYUNLOCKONELEVEL));
    EXPECT_TRUE(Locked(s, 4));
}

TEST_F(LevelSelection, APendingUnlockIsAppliedWhenThePanelNextOpens) {
    SettingsStore& store = SettingsStore::Current();
    store.SetInt(Constants::kKEYMaxUnlockedLvl, 1);
    // Both keys must be stored before Open(), since activation is what applies the flag: maximum 1
    // becomes 2 and the flag returns to 0.
    store.SetInt(Constants::kKEYUNLOCKONELEVEL, 1);
    LevelSelectionScript& s = Open();
    EXPECT_EQ(store.GetInt(Constants::kKEYMaxUnlockedLvl), 2);
    EXPECT_EQ(store.GetInt(Constants::kKEYUNLOCKONELEVEL), 0);
    EXPECT_TRUE(Unlocked(s, 2));
}

TEST_F(LevelSelection, ShiftersSlideThePagesInHalfASecondAndWrap) {
    LevelSelectionScript& s = Open();
    auto x = [&](int page) {
        return s.levelsGroups[static_cast<size_t>(page)]->transform().localPosition().x;
    };
    const float left = s.leftPos->transform().localPosition().x;
    const float right = s.rightPos->transform().localPosition().x;
    const float mid = s.midPos->transform().localPosition().x;
    // With three pages the one before page 0 is page 2, so it waits at the left from the start.
    EXPECT_EQ(x(0), mid);
    EXPECT_EQ(x(1), right);
    EXPECT_EQ(x(2), left);

    Click("Menu/LevelSelection/Box/Right");
    // The group numbers change within the click itself; only the positions need frames to follow.
    EXPECT_EQ(std::tuple(s.preLevelGroupNo, s.currentLevelGroupNo, s.nextLevelGroupNo),
              std::tuple(0, 1, 2));
    Seconds(0.24f);
    EXPECT_GT(x(1), mid) << "still on its way";
    EXPECT_LT(x(1), right);
    // 12 frames and then 14 make 0.52 s, just past the half second. The exact comparisons below
    // hold only if a finished slide lands on its spot.
    Seconds(0.28f);
    EXPECT_EQ(x(0), left);
    EXPECT_EQ(x(1), mid);
    EXPECT_EQ(x(2), right);

    // Right from the last page comes back to the first; left from the first
    // goes to the last.
    Click("Menu/LevelSelection/Box/Right");
    Click("Menu/LevelSelection/Box/Right");
    EXPECT_EQ(std::tuple(s.preLevelGroupNo, s.currentLevelGroupNo, s.nextLevelGroupNo),
              std::tuple(2, 0, 1));
    // No frames run between these three clicks, so the pages get new targets before they arrive.
    // The current page goes 1, 2, 0, 2, and the last set of numbers decides where they settle.
    Click("Menu/LevelSelection/Box/Left");
    EXPECT_EQ(std::tuple(s.preLevelGroupNo, s.currentLevelGroupNo, s.nextLevelGroupNo),
              std::tuple(1, 2, 0));
    Seconds(0.6f);
    EXPECT_EQ(x(2), mid);
    EXPECT_EQ(x(0), right);
    EXPECT_EQ(x(1), left);
}

// Eight pages side by side in one parent, with the three spots.
const char* kEightPages = R"({"scene": "Pages", "objects": [
  {"name": "Sel", "components": [{"component": "LevelSelectionScript",
     "levelsGroups": ["Sel/P0", "Sel/P1", "Sel/P2", "Sel/P3", "Sel/P4", "Sel/P5", "Sel/P6", "Sel/P7"],
     "leftPos": "Sel/L", "midPos": "Sel/M", "rightPos": "Sel/R"}],
   "children": [
     {"name": "L", "position": [-100, 0, 0]}, {"name": "M"}, {"name": "R", "position": [100, 0, 0]},
     {"name": "P0"}, {"name": "P1", "position": [100, 0, 0]}, {"name": "P2", "position": [-100, 0, 0]},
     {"name": "P3", "position": [5, 0, 0]}, {"name": "P4", "position": [5, 0, 0]},
     {"name": "P5", "position": [5, 0, 0]}, {"name": "P6", "position": [5, 0, 0]},
     {"name": "P7", "position": [5, 0, 0]}]}]})";

TEST_F(LevelSelection, WithEightPagesTheRestParkByTheirIndex) {
    const std::string file = ::testing::TempDir() + "/EightPages.json";
    { std::ofstream(file) << kEightPages; }
    // The file has to be complete here; the temporary stream above closes at the end of its own
    // statement.
    ASSERT_TRUE(world.LoadSceneNow(file));
    Frames(1);
    auto& s = *world.FindObjectOfType<LevelSelectionScript>();
    auto x = [&](int page) {
        return s.levelsGroups[static_cast<size_t>(page)]->transform().localPosition().x;
    };

    s.LeftShifterClick();  // wrap: the last page in the middle
    EXPECT_EQ(std::tuple(s.preLevelGroupNo, s.currentLevelGroupNo, s.nextLevelGroupNo),
              std::tuple(1, 7, 0));
    Seconds(0.6f);
    EXPECT_EQ(x(1), -100);
    EXPECT_EQ(x(7), 0);
    EXPECT_EQ(x(0), 100);
    // Pages 3 to 6 start at x = 5, which is none of the spots, so -100 proves they were moved. All
    // five indexes lie below the current page 7.
    for (int i : {2, 3, 4, 5, 6})
        EXPECT_EQ(x(i), -100) << "page " << i << " parks at the left";

    s.RightShifterClick();  // wrap back: page 7 is no longer shown and parks at the right
    EXPECT_EQ(std::tuple(s.preLevelGroupNo, s.currentLevelGroupNo, s.nextLevelGroupNo),
              std::tuple(7, 0, 1));
    s.RightShifterClick();
    EXPECT_EQ(std::tuple(s.preLevelGroupNo, s.currentLevelGroupNo, s.nextLevelGroupNo),
              std::tuple(0, 1, 2));
    Seconds(0.6f);
    // Page 7 now lies above the current page 1 and is not its neighbour, so it ends at the right,
    // although one click earlier it was the previous page.
    EXPECT_EQ(x(7), 100);
    EXPECT_EQ(x(0), -100);
    EXPECT_EQ(x(1), 0);
    EXPECT_EQ(x(2), 100);
}

}  // namespace
}  // namespace cd::test
