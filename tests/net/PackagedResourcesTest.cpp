/*
 * Checks that a configuration text is found by its bare name in a single, static assets folder.
 * Tests may point that folder at a temporary one, so the fixture puts the built-in folder back
 * after each test.
 */
#include "platform/net/PackagedResources.h"

#include <gtest/gtest.h>

#include "tests/net/TempDir.h"

namespace cd {
namespace {

class PackagedResourcesTest : public ::testing::Test {
  protected:
    // Runs after a failed assertion too, so a later test does not start with a folder that TempDir
    // has already removed.
    void TearDown() override { PackagedResources::SetAssetsDir(CITYDRIVE_ASSETS_DIR); }
};

TEST_F(PackagedResourcesTest, BuiltInFolderHoldsBothConfigurationCopies) {
    EXPECT_EQ(PackagedResources::AssetsDir(), std::filesystem::path(CITYDRIVE_ASSETS_DIR));
    for (const char* name : {"AdsData", "AnalyticsData"}) {
        const auto text = PackagedResources::LoadText(name);
        ASSERT_TRUE(text) << name;
        EXPECT_EQ(text->front(), '{') << name;
    }
}

TEST_F(PackagedResourcesTest, LooksUpByNameInTheSetFolder) {
    test::TempDir dir;
    dir.Write("AdsData.json", "{\"x\": 1}");
    PackagedResources::SetAssetsDir(dir.Path());
    EXPECT_EQ(PackagedResources::LoadText("AdsData"), "{\"x\": 1}");
    EXPECT_FALSE(PackagedResources::LoadText("AnalyticsData"));
    EXPECT_FALSE(PackagedResources::LoadText("adsdata"));
}

TEST_F(PackagedResourcesTest, NamesThatAreNotPlainFindNothing) {
    test::TempDir dir;
    dir.Write("inner/AdsData.json", "{}");
    dir.Write("AdsData.json", "{}");
    PackagedResources::SetAssetsDir(dir.Path() / "inner");
    // "../AdsData" would lead to a file that exists one level up, so an empty result shows that
    // the name is refused, not that the file is absent.
    for (const char* name : {"../AdsData", "/etc/passwd", "", "Ads Data", "AdsData.json", "a/b"})
        EXPECT_FALSE(PackagedResources::LoadText(name)) << name;
    EXPECT_TRUE(PackagedResources::LoadText("AdsData"));
}

}  // namespace
}  // namespace cd
