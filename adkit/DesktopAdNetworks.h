#pragma once
// DesktopAdNetworks: AdMob and Unity Ads simulated on the desktop, drawn by
// the UI layer over the game on persistent canvases of their own:
//   "TestAdBanners"  banners (strips of their size at their position) and
//                    the native rectangle (a box), sorting order 900
//   "TestAds"        the one full-window ad at a time, sorting order 1000:
//                    an interstitial labelled "Test ad" with the network and
//                    unit, closable after a 2 s countdown; a rewarded video
//                    with a 5 s progress bar and Skip, then the reward and a
//                    close button
// Loads complete `loadDelay` seconds (real time) after they are asked for,
// or fail with "No fill" when `fill` is off. While a full-window ad is up the
// game gets no input and the global audio is paused; closing it gives both
// back as they were (as the app regaining the screen would).
//
// Results reach the game as network events: AdMob's interstitial closed,
// rewarded opening / earned reward (at the end of the bar) / closed / failed
// to show; Unity's start and finish with Finished (closed after the end),
// Skipped (Skip) or Failed (`failShows`).
//
// Scripts (type "DesktopAds"): the settings `loadDelay`, `fill`, `failShows`;
// `showing` reads "", "interstitial" or "rewarded"; Complete() runs the
// video to its end, Skip() and Close() press those buttons.
#include <memory>
#include <string>

namespace cd {

class AdMobSdk;
class UnityAdsSdk;

class DesktopAdNetworks {
  public:
    DesktopAdNetworks();
    ~DesktopAdNetworks();

    static inline float loadDelay = 0.5f;          // seconds of real time
    static inline bool fill = true;                // loads succeed
    static inline bool failShows = false;          // shows fail at once
    static inline std::string showing;             // "", "interstitial", "rewarded"
    static constexpr float kCloseCountdown = 2.f;  // seconds before an interstitial closes
    static constexpr float kVideoSeconds = 5.f;    // length of a rewarded video

    AdMobSdk& AdMob();
    UnityAdsSdk& Unity();

    // Load delays and countdowns by the real clock; called at frame start.
    void Tick();

    // What the overlay's buttons do (and scripts call).
    static void Complete();
    static void Skip();
    static void Close();
    static void Register();

    struct State;

  private:
    std::unique_ptr<State> state_;
};

}  // namespace cd
