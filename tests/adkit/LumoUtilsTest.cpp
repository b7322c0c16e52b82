// Document texts to enumeration members, domain base URLs, event names.
#include "adkit/config/LumoUtils.h"

#include <gtest/gtest.h>

#include "adkit/config/LumoAnalyticsEvent.h"
#include "adkit/config/LumoConstants.h"

namespace cd {
namespace {

using Text = std::optional<std::string>;

// Casting to int pins the numbers themselves, so inserting or reordering a member fails here even
// while the names still compile. The two NONE members differ: AdNetworkName::NONE is -1 and
// DomainName::NONE is 0, so a zeroed domain means none while a zeroed network does not.
TEST(LumoUtilsTest, EnumerationValuesAreFixed) {
    EXPECT_EQ(static_cast<int>(AdNetworkName::NONE), -1);
    EXPECT_EQ(static_cast<int>(AdNetworkName::VUNGLE), 6);
    EXPECT_EQ(static_cast<int>(AdNetworkName::MOPUB), 7);
    EXPECT_EQ(static_cast<int>(BannerPosition::Center), 6);
    EXPECT_EQ(static_cast<int>(BannerSize::Banner), 1);
    EXPECT_EQ(static_cast<int>(BannerSize::SmartBanner), 5);
    EXPECT_EQ(static_cast<int>(DomainName::NONE), 0);
    EXPECT_EQ(static_cast<int>(DomainName::DOMAIN_4), 4);
    // A row's index has to equal its member's value: row 3 must hold the member that casts to 3.
    // The members therefore run from 0 without gaps in table order, and one added in the middle
    // shifts the ones after it.
    for (size_t i = 0; i < kPlaceholderNameMembers.size(); ++i)
        EXPECT_EQ(static_cast<int>(kPlaceholderNameMembers[i].second), static_cast<int>(i));
}

// Matching is exact and case-sensitive, and no lookup reports an error. Unknown or absent text
// falls back to a default that differs by type: NONE for networks and placeholders, Top for
// positions, Banner for sizes.
TEST(LumoUtilsTest, TextTables) {
    using N = AdNetworkName;
    // The accepted texts are not the member names: "Admob" matches and "ADMOB" does not. "Vungle"
    // gives NONE although the enumeration has a VUNGLE member, so having a member does not mean
    // its text is recognised.
    const std::pair<Text, N> networks[] = {{"Admob", N::ADMOB},
                                           {"Unity", N::UNITY},
                                           {"LumoAds", N::LUMOADS},
                                           {"Applovin", N::APPLOVIN},
                                           {"Facebook", N::FACEBOOK},
                                           {"IronSource", N::IRONSOURCE},
                                           {"Mopub", N::MOPUB},
                                           {"Vungle", N::NONE},
                                           {"ADMOB", N::NONE},
                                           {"AppLovin", N::NONE},
                                           {"", N::NONE},
                                           {std::nullopt, N::NONE}};
    for (const auto& [text, value] : networks)
        EXPECT_EQ(LumoUtils::GetNetworkNameEnumFromString(text), value)
            << text.value_or("<absent>");

    using P = BannerPosition;
    // "TopCentre" and "BottomCentre" stand for Top and Bottom. "Center" and "Bottom" are member
    // names but not accepted texts, so both end at Top, and a caller cannot tell that fallback
    // from a real "TopCentre".
    const std::pair<Text, P> positions[] = {{"TopCentre", P::Top},
                                            {"BottomCentre", P::Bottom},
                                            {"TopLeft", P::TopLeft},
                                            {"TopRight", P::TopRight},
                                            {"BottomLeft", P::BottomLeft},
                                            {"BottomRight", P::BottomRight},
                                            {"Center", P::Top},
                                            {"Bottom", P::Top},
                                            {"topleft", P::Top},
                                            {std::nullopt, P::Top}};
    for (const auto& [text, value] : positions)
        EXPECT_EQ(LumoUtils::GetBannerPositionEnumFromString(text), value)
            << text.value_or("<absent>");

    using S = BannerSize;
    // The texts equal the member names here, but an unknown size such as "Large" still comes back
    // as Banner, just like a missing one.
    const std::pair<Text, S> sizes[] = {
        {"Banner", S::Banner},           {"MediumRectangle", S::MediumRectangle},
        {"IABBanner", S::IABBanner},     {"Leaderboard", S::Leaderboard},
        {"SmartBanner", S::SmartBanner}, {"Large", S::Banner},
        {"banner", S::Banner},           {std::nullopt, S::Banner}};
    for (const auto& [text, value] : sizes)
        EXPECT_EQ(LumoUtils::GetBannerSizeEnumFromString(text), value) << text.value_or("<absent>");

    // Walking the shared table instead of a copy covers a new member as soon as it has a row.
    for (const auto& [name, value] : kPlaceholderNameMembers)
        EXPECT_EQ(LumoUtils::GetPlaceholderNameEnumFromString(std::string(name)), value);
    // Text("") is present but empty and Text() is absent; both must give NONE.
    for (const Text& text : {Text("Exit"), Text("pausebtn"), Text("NONE"), Text(""), Text()})
        EXPECT_EQ(LumoUtils::GetPlaceholderNameEnumFromString(text), PlaceholderName::NONE);
}

TEST(LumoUtilsTest, DomainsAndTheirBaseURLs) {
    // The addresses are static and outlive a test, so they are reset on entry and again at the
    // end. The checks between are non-fatal, so a failed one does not skip the closing reset.
    LumoConstants::ResetDomainBaseURLs();
    EXPECT_EQ(LumoUtils::GetDomainStringFromEnum(DomainName::NONE), "");
    // A value outside the enumeration gives the same empty string as NONE, so an empty result
    // means there is no address to use.
    EXPECT_EQ(LumoUtils::GetDomainStringFromEnum(static_cast<DomainName>(9)), "");
    EXPECT_EQ(LumoUtils::GetDomainStringFromEnum(DomainName::DOMAIN_1),
              LumoConstants::KEY_DOMAIN_1);
    EXPECT_TRUE(LumoConstants::KEY_DOMAIN_1.ends_with("/"));

    EXPECT_TRUE(LumoConstants::SetDomainBaseURL(DomainName::DOMAIN_2, "http://127.0.0.1:8080"));
    EXPECT_EQ(LumoUtils::GetDomainStringFromEnum(DomainName::DOMAIN_2), "http://127.0.0.1:8080/");
    EXPECT_TRUE(LumoConstants::SetDomainBaseURL(DomainName::DOMAIN_2, "https://cfg.example/base/"));
    EXPECT_EQ(LumoConstants::KEY_DOMAIN_2, "https://cfg.example/base/");
    for (const char* bad :
         {"ftp://x/", "127.0.0.1:8080/", "http://", "http:///x", "http://h/?a=1", "file:///tmp/"})
        EXPECT_FALSE(LumoConstants::SetDomainBaseURL(DomainName::DOMAIN_2, bad)) << bad;
    // The address is well formed; the call fails because NONE has no slot to store it in.
    EXPECT_FALSE(LumoConstants::SetDomainBaseURL(DomainName::NONE, "http://h/"));
    // A refused call leaves the last accepted address in place instead of clearing it.
    EXPECT_EQ(LumoConstants::KEY_DOMAIN_2, "https://cfg.example/base/");

    // The setter for all domains checks its input too, and a refusal leaves the stored address as
    // it was.
    EXPECT_FALSE(LumoConstants::SetAllDomainBaseURLs("127.0.0.1:9/"));
    EXPECT_EQ(LumoConstants::KEY_DOMAIN_2, "https://cfg.example/base/");
    EXPECT_TRUE(LumoConstants::SetAllDomainBaseURLs("http://127.0.0.1:9"));
    for (DomainName d :
         {DomainName::DOMAIN_1, DomainName::DOMAIN_2, DomainName::DOMAIN_3, DomainName::DOMAIN_4})
        EXPECT_EQ(LumoUtils::GetDomainStringFromEnum(d), "http://127.0.0.1:9/");
    EXPECT_EQ(LumoUtils::GetDomainStringFromEnum(DomainName::NONE), "");
    LumoConstants::ResetDomainBaseURLs();

    EXPECT_EQ(LumoUtils::GetDomainMemberName(DomainName::DOMAIN_1), "DOMAIN_1");
    EXPECT_EQ(LumoUtils::GetDomainMemberName(DomainName::NONE), "NONE");
    // A value without a member name comes back as its number in text, 7 as "7", unlike the address
    // lookup, which returns an empty string.
    EXPECT_EQ(LumoUtils::GetDomainMemberName(static_cast<DomainName>(7)), "7");
}

TEST(LumoAnalyticsEventTest, NameTable) {
    using E = LumoAnalyticsEvent;
    // The names follow no single pattern: some repeat the member name, others are lower case with
    // underscores. They are compared letter for letter, so a spelling such as "help_ban_click" is
    // part of what is pinned.
    const std::pair<E, const char*> plain[] = {
        {E::DomainName, "DomainName"},
        {E::VersionNo, "VersionNo"},
        {E::GameLaunch, "GameLaunch"},
        {E::PlayBtn, "play_btn_click"},
        {E::SettingsBtn, "settings_btn_click"},
        {E::RateUsBtn, "rateus_btn_click"},
        {E::RateUsInGame, "rateus_in_game"},
        {E::RateUsYes, "rateus_yes"},
        {E::RateUsNo, "rateus_no"},
        {E::MoreGamesBtn, "moregames_btn_click"},
        {E::ExitBtn, "exit_btn_click"},
        {E::HelpBtn, "help_ban_click"},
        {E::ShopOpen, "shop_open"},
        {E::WatchVideoUnlockLvl, "watch_video_UnlcokLVL"},
        {E::WatchVideoEarnCoins, "watch_video_EarnCoins"},
        {E::OnApplicationPause, "OnApplicationPause"},
        {E::OnApplicationResume, "OnApplicationResume"},
        {E::OnApplicationQuit, "OnApplicationQuit"},
    };
    for (const auto& [event, name] : plain) {
        EXPECT_EQ(LumoAnalyticsEventName(event, 0), name);
        EXPECT_EQ(LumoAnalyticsEventName(event, 7), name);  // the number is ignored
    }
    // The number lands inside the name, between the subject and the action. Using 12 also shows
    // that a number of two digits is written whole.
    const std::pair<E, const char*> numbered[] = {
        {E::PlayerPurchased, "player_12_purchased"},
        {E::PlayerSelect, "player_12_selected"},
        {E::VehiclePurchased, "vehicle_12_purchased"},
        {E::VehicleSelect, "vehicle_12_selected"},
        {E::WeaponPurchased, "weapon_12_purchased"},
        {E::WeaponSelect, "weapon_12_selected"},
        {E::ToolPurchased, "tool_12_purchased"},
        {E::ToolSelect, "tool_12_selected"},
        {E::ItemPurchased, "item_12_purchased"},
        {E::ItemSelect, "item_12_selected"},
        {E::LevelPlay, "level_12_play"},
        {E::LevelFailed, "level_12_failed"},
        {E::LevelComplete, "level_12_complete"},
        {E::GameModeSelected, "gamemode_12_selected"},
    };
    for (const auto& [event, name] : numbered)
        EXPECT_EQ(LumoAnalyticsEventName(event, 12), name);
    EXPECT_EQ(LumoAnalyticsEventName(E::LevelComplete, 3), "level_3_complete");
    // Integers that name no event, negative ones included, give one fixed text, and the number
    // passed with them does not appear in it.
    for (int value : {25, 33, -1, 1000})
        EXPECT_EQ(LumoAnalyticsEventName(static_cast<E>(value), 1), "unrecognized") << value;
}

}  // namespace
}  // namespace cd
