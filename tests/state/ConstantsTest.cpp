// The run state, the stored keys behind Constants and playerPrefz, and the
// scene tag strings.
#include <gtest/gtest.h>

#include "platform/engine/Reflection.h"
#include "platform/store/SettingsStore.h"
#include "state/Constants.h"
#include "state/StateTypes.h"
#include "state/playerPrefz.h"

namespace cd {
namespace {

// Checks that the run state, switches, cash and session count reach the settings store under the
// right keys and can be driven by name. SetUp puts a new in-memory store in the process-wide slot,
// resets the static run state and registers the types for lookup by name, so tests don't depend on
// one another. Calls through Constants and playerPrefz then land in the same store that store()
// reads directly.
class ConstantsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SettingsStore::SetCurrent(SettingsStore::OpenInMemory());
        // The run state is static and outlives a test; without this, the 7 set in
        // RunStateIsReachableByName would leak into the next one.
        Constants::ResetRunState();
        RegisterStateTypes();
    }
    SettingsStore& store() { return SettingsStore::Current(); }
};

TEST_F(ConstantsTest, AFreshStoreReadsZeroEverywhere) {
    EXPECT_EQ(Constants::IsSoundOn(), 0);
    EXPECT_EQ(Constants::IsMusicOn(), 0);
    EXPECT_EQ(playerPrefz::getCash(), 0);
    EXPECT_EQ(store().GetInt(Constants::kKEYMaxUnlockedLvl), 0);
    // Nothing writes the star keys, so every level shows none.
    EXPECT_EQ(store().GetInt(std::to_string(3) + "_Star_"), 0);
    // GetInt gives 0 for an absent key too, so only HasKey proves that nothing was stored.
    EXPECT_FALSE(store().HasKey("3_Star_"));
}

TEST_F(ConstantsTest, SessionCountStartsAtOneAndCounts) {
    Constants::SetSessionValue();
    EXPECT_EQ(store().GetInt("kKEYSESSIONCOUNT"), 1);
    Constants::SetSessionValue();
    EXPECT_EQ(Constants::GetSessionValue(), 2);
}

TEST_F(ConstantsTest, SwitchesAndCashGoThroughTheStoreAndDeleteAllClearsThem) {
    Constants::SetSound(1);
    Constants::SetMusic(0);
    playerPrefz::setCash(playerPrefz::getCash() + 250);
    playerPrefz::setCash(playerPrefz::getCash() + 50);
    store().SetInt(Constants::kKEYMaxUnlockedLvl, 5);
    // Literal keys, not the constants, so a renamed key that would orphan stored values fails
    // here.
    EXPECT_EQ(store().GetInt("Sound"), 1);
    // Music was set to 0, which GetInt can't tell from absent.
    EXPECT_TRUE(store().HasKey("Music"));
    EXPECT_EQ(store().GetInt("CASH"), 300);
    store().DeleteAll();
    EXPECT_EQ(playerPrefz::getCash(), 0);
    EXPECT_EQ(store().GetInt(Constants::kKEYMaxUnlockedLvl), 0);  // only level 0 playable
    EXPECT_EQ(Constants::IsSoundOn(), 0);
}

TEST_F(ConstantsTest, TagsAreTheExactStrings) {
    // The drop-off tag has the singular "Passenger" although the field is plural.
    EXPECT_EQ(Constants::tagPassengersDestinationPoint, "tagPassengerDestinationPoint");
    EXPECT_NE(Constants::tagPassengersDestinationPoint, "tagPassengersDestinationPoint");
    EXPECT_EQ(Constants::tagPlayer, "Player");
    EXPECT_EQ(Constants::tagRobotTransformationPoint, "tagRobotTransformationPoint");
    EXPECT_EQ(Constants::TOTAL_LEVELS, 14);
}

TEST_F(ConstantsTest, RunStateIsReachableByName) {
    const TypeInfo* t = TypeRegistry::Get().Find("Constants");
    ASSERT_NE(t, nullptr);
    std::string err;
    // Static members have no object, hence the null instance here and below.
    ASSERT_TRUE(t->FindStaticField("currentLevel")->set(nullptr, ScriptValue(7), err));
    EXPECT_EQ(Constants::currentLevel, 7);
    ScriptValue ret;
    ASSERT_TRUE(t->FindStaticMethod("SetSessionValue")->invoke(nullptr, {}, ret, err));
    EXPECT_EQ(Constants::GetSessionValue(), 1);
    EXPECT_EQ(t->FindStaticField("storyFlag")->get(nullptr).ToString(), "true");
}

}  // namespace
}  // namespace cd
