#pragma once
// GameClips: the game's sounds, written in code at start-up so the repository
// carries no sound files. Two looping tunes and seven short effects; all of
// them together take about 0.15 s to synthesise (mostly the two tunes).
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/PcmClip.h"

namespace cd {

class GameClips {
  public:
    static constexpr std::string_view kMenuMusic = "MenuMusic";          // loop, calm
    static constexpr std::string_view kGameplayMusic = "GameplayMusic";  // loop, driving
    static constexpr std::string_view kLevelComplete = "LevelComplete";  // fanfare
    static constexpr std::string_view kClick = "Click";                  // button click
    static constexpr std::string_view kLevelFail = "LevelFail";          // falling notes
    static constexpr std::string_view kHorn = "Horn";                    // car horn
    static constexpr std::string_view kHit = "Hit";                      // thud
    static constexpr std::string_view kTimeBonus = "TimeBonus";          // rising chime
    static constexpr std::string_view kCoin = "Coin";                    // two bright pings

    // Every clip name, music first.
    static const std::vector<std::string>& Names();
    // The named clip; an empty clip (no samples) for an unknown name.
    static PcmClip Synthesize(std::string_view name);
    // Every clip, in the order of Names().
    static std::vector<PcmClip> SynthesizeAll();
};

}  // namespace cd
