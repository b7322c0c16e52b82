/*
 * Turns an event into the text it is reported under. Plain events return a fixed text, while
 * events about a numbered thing go through Numbered, which sets the number between a prefix and a
 * suffix.
 */
#include "adkit/config/LumoAnalyticsEvent.h"

namespace cd {
namespace {

// The number is written in plain decimal without padding and keeps its sign, so 7 between "level_"
// and "_play" gives "level_7_play". Both texts must be non-null.
std::string Numbered(const char* prefix, long long number, const char* suffix) {
    return std::string(prefix) + std::to_string(number) + suffix;
}

}  // namespace

std::string LumoAnalyticsEventName(LumoAnalyticsEvent event, long long number) {
    using E = LumoAnalyticsEvent;
    // There is no default label, so a compiler that checks enum switches can point out a new event
    // that has no case yet.
    switch (event) {
        case E::DomainName:
            // The number is ignored for fixed texts such as this one, so its value does not matter
            // to the caller here.
            return "DomainName";
        case E::VersionNo:
            return "VersionNo";
        case E::GameLaunch:
            return "GameLaunch";
        case E::PlayBtn:
            return "play_btn_click";
        case E::SettingsBtn:
            return "settings_btn_click";
        case E::RateUsBtn:
            return "rateus_btn_click";
        case E::RateUsInGame:
            return "rateus_in_game";
        case E::RateUsYes:
            return "rateus_yes";
        case E::RateUsNo:
            return "rateus_no";
        case E::MoreGamesBtn:
            return "moregames_btn_click";
        case E::ExitBtn:
            return "exit_btn_click";
        case E::HelpBtn:
            return "help_ban_click";
        case E::ShopOpen:
            return "shop_open";
        case E::WatchVideoUnlockLvl:
            return "watch_video_UnlcokLVL";
        case E::WatchVideoEarnCoins:
            return "watch_video_EarnCoins";
        case E::PlayerPurchased:
            // The number tells the things of one kind apart: 3 gives "player_3_purchased", and
            // selecting the same one gives "player_3_selected".
            return Numbered("player_", number, "_purchased");
        case E::PlayerSelect:
            return Numbered("player_", number, "_selected");
        case E::VehiclePurchased:
            return Numbered("vehicle_", number, "_purchased");
        case E::VehicleSelect:
            return Numbered("vehicle_", number, "_selected");
        case E::WeaponPurchased:
            return Numbered("weapon_", number, "_purchased");
        case E::WeaponSelect:
            return Numbered("weapon_", number, "_selected");
        case E::ToolPurchased:
            return Numbered("tool_", number, "_purchased");
        case E::ToolSelect:
            return Numbered("tool_", number, "_selected");
        case E::ItemPurchased:
            return Numbered("item_", number, "_purchased");
        case E::ItemSelect:
            return Numbered("item_", number, "_selected");
        case E::LevelPlay:
            // The three level events share a prefix and differ only in the ending, so level 12
            // yields "level_12_play", "level_12_failed" or "level_12_complete".
            return Numbered("level_", number, "_play");
        case E::LevelFailed:
            return Numbered("level_", number, "_failed");
        case E::LevelComplete:
            return Numbered("level_", number, "_complete");
        case E::GameModeSelected:
            return Numbered("gamemode_", number, "_selected");
        case E::OnApplicationPause:
            return "OnApplicationPause";
        case E::OnApplicationResume:
            return "OnApplicationResume";
        case E::OnApplicationQuit:
            return "OnApplicationQuit";
    }
    // Reached only when the event holds a value that matches no case, for instance one cast from
    // an integer; the caller still gets a usable text.
    return "unrecognized";
}

}  // namespace cd
