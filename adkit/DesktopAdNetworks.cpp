/*
 * Plays the part of AdMob and Unity Ads on the desktop with test ads drawn inside the game's own
 * window. A load request becomes a timer, and Tick fires it after loadDelay; the fill and
 * failShows settings choose between success and failure. Interstitials and rewarded videos of both
 * networks share one full-window slot in State, which also handles the countdown, the audio pause
 * and the screen block. Results go back to the game through AdNetworks' posting functions. Without
 * regular Tick calls no load is answered and no countdown moves.
 */
#include "adkit/DesktopAdNetworks.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "adkit/AdNetworks.h"
#include "adkit/DesktopAdWidgets.h"
#include "adkit/ScreenBlock.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace cd {
namespace {

// Points to the State of the current DesktopAdNetworks without owning it. The game can hold
// banners and ads longer than that object lives, so their methods test this pointer before using
// it.
DesktopAdNetworks::State* g_state = nullptr;

// Load timers, close countdowns and video progress all read this one clock, so their times can be
// compared directly.
double Now() {
    return Time::unscaledTime;
}

// Canvas units of each AdMob size (SmartBanner spans the width).
Vector2 SizeOf(std::optional<AdMobAdSize> size) {
    // A banner without a size gets no area; DesktopBannerView::Refresh also keeps it invisible.
    if (!size) return {0, 0};
    switch (*size) {
        case AdMobAdSize::Banner:
            return {320, 50};
        case AdMobAdSize::MediumRectangle:
            return {300, 250};
        case AdMobAdSize::IABBanner:
            return {468, 60};
        case AdMobAdSize::Leaderboard:
            return {728, 90};
        case AdMobAdSize::SmartBanner:
            return {1280, 50};
    }
    return {320, 50};
}

// Anchor (and pivot) of a position on the screen.
Vector2 AnchorOf(AdMobAdPosition p) {
    // Both axes run from 0 to 1 with y = 1 at the top, so BottomRight is {1, 0}. Using the same
    // point as pivot keeps the banner's own corner or edge on that spot.
    switch (p) {
        case AdMobAdPosition::Top:
            return {0.5f, 1};
        case AdMobAdPosition::Bottom:
            return {0.5f, 0};
        case AdMobAdPosition::TopLeft:
            return {0, 1};
        case AdMobAdPosition::TopRight:
            return {1, 1};
        case AdMobAdPosition::BottomLeft:
            return {0, 0};
        case AdMobAdPosition::BottomRight:
            return {1, 0};
        case AdMobAdPosition::Center:
            return {0.5f, 0.5f};
    }
    return {0.5f, 1};
}

// Translates to the AdMob positions so that both networks share one banner class and one anchor
// table.
AdMobAdPosition FromUnity(UnityBannerPosition p) {
    switch (p) {
        case UnityBannerPosition::TopCenter:
            return AdMobAdPosition::Top;
        case UnityBannerPosition::BottomCenter:
            return AdMobAdPosition::Bottom;
        case UnityBannerPosition::TopLeft:
            return AdMobAdPosition::TopLeft;
        case UnityBannerPosition::TopRight:
            return AdMobAdPosition::TopRight;
        case UnityBannerPosition::BottomLeft:
            return AdMobAdPosition::BottomLeft;
        case UnityBannerPosition::BottomRight:
            return AdMobAdPosition::BottomRight;
    }
    return AdMobAdPosition::Top;
}

}  // namespace

// ---- Shared state: timers and the one full-window ad --------------------------

struct DesktopAdNetworks::State {
    // due is an absolute time on the Now() clock, not a remaining delay.
    struct Timer {
        double due;
        std::function<void()> fire;
    };
    // The ad on screen. onEnd runs at most once, when a rewarded video is over; onClose runs when
    // Finish takes the ad down and learns whether the video was skipped.
    struct FullScreen {
        bool rewarded = false;
        double openedAt = 0;
        bool ended = false;
        bool audioWasPaused = false;
        std::function<void()> onEnd;
        std::function<void(bool skipped)> onClose;
        TestAdWidgets::FullScreen widgets;
    };

    std::vector<Timer> timers;
    std::optional<FullScreen> full;
    Ref<GameObject> bannerRoot;
    Ref<GameObject> fullRoot;
    std::unique_ptr<AdMobSdk> admob;
    std::unique_ptr<UnityAdsSdk> unity;

    // The callback does not run inside this call, even with a delay of 0: it waits for a Tick that
    // finds it due. Callers can therefore finish setting up their handlers after asking for a
    // load.
    void After(double seconds, std::function<void()> fire) {
        timers.push_back({Now() + seconds, std::move(fire)});
    }

    GameObject* BannerRoot() { return TestAdWidgets::Root(bannerRoot, "TestAdBanners", 900); }

    // Opens the full-window ad; false when one is up already.
    bool Open(bool rewarded, const std::string& network, const std::string& unit,
              std::function<void()> onEnd, std::function<void(bool)> onClose) {
        if (full) return false;
        GameObject* root = TestAdWidgets::Root(fullRoot, "TestAds", 1000);
        if (root == nullptr) return false;
        FullScreen f;
        f.rewarded = rewarded;
        f.openedAt = Now();
        // This has to be read before SetPause(true) below; otherwise Finish would take the ad's
        // own pause for the game's and leave the sound off.
        f.audioWasPaused = AudioListener::pause();
        f.onEnd = std::move(onEnd);
        f.onClose = std::move(onClose);
        f.widgets = rewarded ? TestAdWidgets::Rewarded(root, network, unit)
                             : TestAdWidgets::Interstitial(root, network, unit);
        full = std::move(f);
        showing = rewarded ? "rewarded" : "interstitial";
        AudioListener::SetPause(true);
        ScreenBlock::SetFullScreenAd(true);
        // Sets the first countdown text and the close button at once instead of at the next Tick.
        // It needs full to be filled already, as it returns early without an ad.
        Update();
        return true;
    }

    // Redraws the ad from the time since it opened. An interstitial counts down to its close
    // button, rounding up: with 2.3 seconds left it says "Close in 3". A rewarded video fills its
    // bar instead and ends itself when the time is up.
    void Update() {
        if (!full) return;
        const double t = Now() - full->openedAt;
        TestAdWidgets::FullScreen& w = full->widgets;
        if (!full->rewarded) {
            const double left = kCloseCountdown - t;
            if (Text* c = w.countdown.get())
                c->text =
                    left > 0 ? "Close in " + std::to_string(static_cast<int>(std::ceil(left))) : "";
            if (GameObject* close = w.close.get()) close->SetActive(left <= 0);
            return;
        }
        // Ending comes before drawing, so the same pass already shows the full bar and "Reward
        // earned". The onEnd callback must not close the ad directly, because the lines below
        // still read full and its widgets.
        if (!full->ended && t >= kVideoSeconds) End();
        // The time is capped at the video's length, so the bar stays full and the remaining
        // seconds do not turn negative. After an early Complete the bar jumps to full as well.
        const double shown = full->ended ? kVideoSeconds : std::min<double>(t, kVideoSeconds);
        if (Image* bar = w.fill.get()) bar->fillAmount = static_cast<float>(shown / kVideoSeconds);
        if (Text* left = w.countdown.get())
            left->text = full->ended
                             ? "Reward earned"
                             : std::to_string(static_cast<int>(std::ceil(kVideoSeconds - shown))) +
                                   " s left";
    }

    // Reached when the video runs out or through Complete. The ended flag is set before the
    // callback and guards against a second reward; the skip button gives way to the close button.
    void End() {
        if (!full || !full->rewarded || full->ended) return;
        full->ended = true;
        TestAdWidgets::FullScreen& w = full->widgets;
        if (GameObject* skip = w.skip.get()) skip->SetActive(false);
        if (GameObject* close = w.close.get()) close->SetActive(true);
        if (full->onEnd) full->onEnd();
    }

    void Finish(bool skipped) {
        if (!full) return;
        // The ad is moved out and the slot emptied before onClose runs, so that callback finds no
        // ad up and can open another one.
        FullScreen f = std::move(*full);
        full.reset();
        if (GameObject* g = f.widgets.object.get()) cd::Destroy(g);
        showing.clear();
        ScreenBlock::SetFullScreenAd(false);
        // The app has the screen back: its sound plays as it did before, and
        // a reward that un-paused it stays un-paused.
        AudioListener::SetPause(f.audioWasPaused && AudioListener::pause());
        if (f.onClose) f.onClose(skipped);
    }

    void Tick() {
        const double now = Now();
        // Due timers leave the list before any of them fires: a callback may call After, and
        // growing the vector during the loop would invalidate the iterator. A timer added that way
        // waits for a later Tick.
        std::vector<Timer> due;
        for (auto it = timers.begin(); it != timers.end();) {
            // The small tolerance lets a timer fire on time when rounding puts the clock a hair
            // before its due time.
            if (it->due <= now + 1e-9) {
                due.push_back(std::move(*it));
                it = timers.erase(it);
            } else {
                ++it;
            }
        }
        for (Timer& t : due)
            t.fire();
        Update();
    }
};

// ---- AdMob ---------------------------------------------------------------------

namespace {

// A banner strip whose visibility follows from its flags: the methods change a flag and leave the
// rest to Refresh. Instances must be held by shared_ptr, since LoadAd uses weak_from_this.
class DesktopBannerView : public AdMobBannerView,
                          public std::enable_shared_from_this<DesktopBannerView> {
  public:
    DesktopBannerView(std::string network, std::string unit, std::optional<AdMobAdSize> size,
                      AdMobAdPosition position)
        : network_(std::move(network)), unit_(std::move(unit)), size_(size), position_(position) {}
    ~DesktopBannerView() override {
        if (GameObject* g = strip_.get()) cd::Destroy(g);
    }

    void LoadAd(const AdMobAdRequest&) override {
        if (!g_state) return;
        // The timer holds a weak reference, so a banner that the game drops during the delay is
        // freed and the timer then does nothing.
        g_state->After(DesktopAdNetworks::loadDelay, [weak = weak_from_this()] {
            if (auto self = weak.lock()) {
                // The result overwrites the old state: if a reload gets no fill, a strip that was
                // visible is hidden.
                self->loaded_ = DesktopAdNetworks::fill;
                self->Refresh();
            }
        });
    }
    void Show() override {
        wanted_ = true;
        Refresh();
    }
    void Hide() override {
        wanted_ = false;
        Refresh();
    }
    void Destroy() override {
        // From here on Refresh keeps the strip inactive, even after a later Show or a load that is
        // still pending. The scene object itself goes with the destructor.
        destroyed_ = true;
        Refresh();
    }
    // Anchor and object name are fixed when the strip is built, so moving it means building a new
    // one. The reference is cleared so that Refresh sees no strip; a hidden banner gets its new
    // strip when it next becomes visible.
    void SetPosition(AdMobAdPosition p) {
        position_ = p;
        if (GameObject* g = strip_.get()) cd::Destroy(g);
        strip_.reset();
        Refresh();
    }
    // For the Unity banner, whose loading is tracked by placement and does not pass through
    // LoadAd.
    void SetLoaded(bool loaded) {
        loaded_ = loaded;
        Refresh();
    }

  private:
    // Creates the strip the first time it should be visible and afterwards switches it on and off.
    // A banner that is loaded but hidden from the start therefore creates no scene object.
    void Refresh() {
        const bool visible = loaded_ && wanted_ && !destroyed_ && size_.has_value();
        GameObject* g = strip_.get();
        if (visible && g == nullptr && g_state) {
            if (GameObject* root = g_state->BannerRoot()) {
                g = TestAdWidgets::Banner(root, ObjectName(), network_, unit_, SizeOf(size_),
                                          AnchorOf(position_),
                                          size_ == AdMobAdSize::MediumRectangle);
                strip_ = g;
            }
        }
        if (g) g->SetActive(visible);
    }

    // "AdMobBanner_Top", "AdMobNativeRect_BottomLeft", "UnityBanner_Bottom".
    std::string ObjectName() const {
        // The position's enum value is the index, so this order must match AdMobAdPosition; a new
        // position needs a name here too.
        static const char* kPositions[] = {"Top",        "Bottom",      "TopLeft", "TopRight",
                                           "BottomLeft", "BottomRight", "Center"};
        // rfind with start 0 tests for the prefix "Unity". That test comes first, so a Unity
        // banner keeps its name whatever its size.
        std::string kind = network_.rfind("Unity", 0) == 0         ? "UnityBanner"
                           : size_ == AdMobAdSize::MediumRectangle ? "AdMobNativeRect"
                                                                   : "AdMobBanner";
        return kind + "_" + kPositions[static_cast<int>(position_)];
    }

    std::string network_, unit_;
    std::optional<AdMobAdSize> size_;
    AdMobAdPosition position_;
    bool loaded_ = false;
    bool wanted_ = true;  // a loaded banner shows itself until hidden
    bool destroyed_ = false;
    Ref<GameObject> strip_;
};

// One successful load pays for one showing: opening the ad clears loaded_, and the game has to
// call LoadAd again. It must be held by shared_ptr.
class DesktopInterstitial : public AdMobInterstitialAd,
                            public std::enable_shared_from_this<DesktopInterstitial> {
  public:
    explicit DesktopInterstitial(std::string unit) : unit_(std::move(unit)) {}
    void LoadAd(const AdMobAdRequest&) override {
        if (!g_state) return;
        g_state->After(DesktopAdNetworks::loadDelay, [weak = weak_from_this()] {
            auto self = weak.lock();
            if (!self) return;
            self->loaded_ = DesktopAdNetworks::fill;
            if (self->loaded_)
                AdNetworks::PostSlot(self, &AdMobInterstitialAd::OnAdLoaded,
                                     std::string("Test interstitial"));
            else
                AdNetworks::PostSlot(self, &AdMobInterstitialAd::OnAdFailedToLoad,
                                     std::string("No fill"));
        });
    }
    bool IsLoaded() const override { return loaded_; }
    void Show() override {
        // An interstitial that cannot show returns without an event, and with failShows it stays
        // loaded. A rewarded ad reports each failure instead.
        if (!loaded_ || !g_state || DesktopAdNetworks::failShows) return;
        auto self = shared_from_this();
        // The close callback holds a strong reference, so the ad can still report OnAdClosed after
        // the game has let go of it. If another ad is up, Open returns false and this one stays
        // loaded for a later try.
        if (!g_state->Open(false, "AdMob interstitial", unit_, {}, [self](bool) {
                AdNetworks::PostSlot(self, &AdMobInterstitialAd::OnAdClosed);
            }))
            return;
        loaded_ = false;
    }

  private:
    std::string unit_;
    bool loaded_ = false;
};

// A showing reports OnAdOpening, then OnUserEarnedReward if the video reaches its end, then
// OnAdClosed. After a skip the reward event is left out, so OnAdClosed alone says nothing about a
// reward.
class DesktopRewarded : public AdMobRewardedAd,
                        public std::enable_shared_from_this<DesktopRewarded> {
  public:
    explicit DesktopRewarded(std::string unit) : unit_(std::move(unit)) {}
    void LoadAd(const AdMobAdRequest&) override {
        if (!g_state) return;
        g_state->After(DesktopAdNetworks::loadDelay, [weak = weak_from_this()] {
            auto self = weak.lock();
            if (!self) return;
            self->loaded_ = DesktopAdNetworks::fill;
            if (self->loaded_)
                AdNetworks::PostSlot(self, &AdMobRewardedAd::OnAdLoaded);
            else
                AdNetworks::PostSlot(self, &AdMobRewardedAd::OnAdFailedToLoad,
                                     std::string("No fill"));
        });
    }
    bool IsLoaded() const override { return loaded_; }
    void Show() override {
        auto self = shared_from_this();
        if (!loaded_ || !g_state) {
            AdNetworks::PostSlot(self, &AdMobRewardedAd::OnAdFailedToShow,
                                 std::string("Ad not loaded"));
            return;
        }
        // A forced failure uses the ad up, so the game has to load again. When another ad is in
        // the way, below, this one remains loaded.
        if (DesktopAdNetworks::failShows) {
            loaded_ = false;
            AdNetworks::PostSlot(self, &AdMobRewardedAd::OnAdFailedToShow,
                                 std::string("Test ad failed to show"));
            return;
        }
        // The ad on screen is held until it closes: the game may already have
        // asked for the next one, and this one still reports to its handlers.
        const bool opened = g_state->Open(
            true, "AdMob rewarded video", unit_,
            [self] {
                AdNetworks::PostSlot(self, &AdMobRewardedAd::OnUserEarnedReward,
                                     AdMobReward{"Reward", 1});
            },
            [self](bool) { AdNetworks::PostSlot(self, &AdMobRewardedAd::OnAdClosed); });
        if (!opened) {
            AdNetworks::PostSlot(self, &AdMobRewardedAd::OnAdFailedToShow,
                                 std::string("Another ad is showing"));
            return;
        }
        loaded_ = false;
        AdNetworks::PostSlot(self, &AdMobRewardedAd::OnAdOpening);
    }

  private:
    std::string unit_;
    bool loaded_ = false;
};

class DesktopAdMob : public AdMobSdk {
  public:
    void Initialize(const std::string&) override {}
    std::shared_ptr<AdMobBannerView> CreateBannerView(const std::string& unitId,
                                                      std::optional<AdMobAdSize> size,
                                                      AdMobAdPosition position) override {
        // An empty size compares unequal to MediumRectangle, so such a view is labelled as an
        // ordinary banner.
        const bool box = size == AdMobAdSize::MediumRectangle;
        return std::make_shared<DesktopBannerView>(box ? "AdMob native rectangle" : "AdMob banner",
                                                   unitId, size, position);
    }
    std::shared_ptr<AdMobInterstitialAd> CreateInterstitialAd(const std::string& unitId) override {
        return std::make_shared<DesktopInterstitial>(unitId);
    }
    std::shared_ptr<AdMobRewardedAd> CreateRewardedAd(const std::string& unitId) override {
        return std::make_shared<DesktopRewarded>(unitId);
    }
};

// ---- Unity Ads -------------------------------------------------------------------

class DesktopUnityAds : public UnityAdsSdk {
  public:
    void Initialize(const std::string& gameId, bool testMode) override {
        gameId_ = gameId;
        testMode_ = testMode;
    }
    // Adding a listener twice has no effect, so it hears each event once. The list does not own
    // its listeners: one that goes away must be removed first.
    void AddListener(UnityAdsListener* l) override {
        if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end())
            listeners_.push_back(l);
    }
    void RemoveListener(UnityAdsListener* l) override { std::erase(listeners_, l); }
    void Load(const std::string& placement) override {
        if (!g_state) return;
        // Capturing this works because the timers and this object belong to the same State, and
        // the timers run through its Tick.
        g_state->After(DesktopAdNetworks::loadDelay, [this, placement] {
            if (DesktopAdNetworks::fill) {
                ready_.insert(placement);
                Deliver([placement](UnityAdsListener& l) { l.OnUnityAdsReady(placement); });
            } else {
                Deliver([placement](UnityAdsListener& l) {
                    l.OnUnityAdsDidError("No fill for placement " + placement);
                });
            }
        });
    }
    bool IsReady(const std::string& placement) const override {
        return ready_.count(placement) > 0;
    }
    void Show() override { Show("video"); }
    void Show(const std::string& placement) override {
        // The placement named "video" is the plain ad; any other name opens the rewarded form with
        // its skip button.
        const bool rewarded = placement != "video";
        if (!IsReady(placement) || DesktopAdNetworks::failShows || !g_state) {
            // A failed attempt also drops the readiness, so the placement needs a new Load. When
            // another ad is already up, further down, the placement stays ready and just this
            // showing counts as Failed.
            ready_.erase(placement);
            Finish(placement, UnityShowResult::Failed);
            return;
        }
        const std::string label = rewarded ? "Unity Ads rewarded video" : "Unity Ads video";
        const bool opened =
            g_state->Open(rewarded, label, "placement " + placement + " · game " + gameId_, {},
                          [this, placement, rewarded](bool skipped) {
                              // Skipped is reported for a rewarded video left before its end; a
                              // plain video counts as Finished however it closes.
                              Finish(placement, rewarded && skipped ? UnityShowResult::Skipped
                                                                    : UnityShowResult::Finished);
                          });
        if (!opened) {
            Finish(placement, UnityShowResult::Failed);
            return;
        }
        ready_.erase(placement);
        Deliver([placement](UnityAdsListener& l) { l.OnUnityAdsDidStart(placement); });
    }
    void BannerSetPosition(UnityBannerPosition position) override {
        // The position is kept even when no banner exists yet, and BannerShow uses it on creation.
        position_ = FromUnity(position);
        if (banner_) banner_->SetPosition(position_);
    }
    void BannerShow(const std::string& placement) override {
        if (!IsReady(placement)) return;
        if (!banner_) {
            banner_ = std::make_shared<DesktopBannerView>(
                "Unity Ads banner", "placement " + placement, AdMobAdSize::Banner, position_);
        }
        // The placement was found ready above, so the view is marked loaded directly. Unlike a
        // full-window ad, a banner does not use up the readiness and can be hidden and shown
        // again.
        banner_->SetLoaded(true);
        banner_->Show();
    }
    void BannerHide() override {
        if (banner_) banner_->Hide();
    }

  private:
    void Finish(const std::string& placement, UnityShowResult result) {
        Deliver(
            [placement, result](UnityAdsListener& l) { l.OnUnityAdsDidFinish(placement, result); });
    }
    // Walks over a copy, because a listener may add or remove listeners while it is called.
    // Checking the live list before each call skips one that was removed earlier in the same
    // delivery; one added meanwhile hears the next event.
    void Deliver(std::function<void(UnityAdsListener&)> call) {
        AdNetworks::Post([this, call = std::move(call)] {
            const auto now = listeners_;
            for (UnityAdsListener* l : now)
                if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end())
                    call(*l);
        });
    }

    std::string gameId_;
    bool testMode_ = false;
    std::vector<UnityAdsListener*> listeners_;
    std::set<std::string> ready_;
    AdMobAdPosition position_ = AdMobAdPosition::Bottom;
    std::shared_ptr<DesktopBannerView> banner_;
};

}  // namespace

// ---- The networks and their script interface ----------------------------------------

DesktopAdNetworks::DesktopAdNetworks() : state_(std::make_unique<State>()) {
    // The newest object becomes the current one for the SDK classes and for the static script
    // calls.
    g_state = state_.get();
    state_->admob = std::make_unique<DesktopAdMob>();
    state_->unity = std::make_unique<DesktopUnityAds>();
    showing.clear();
}

DesktopAdNetworks::~DesktopAdNetworks() {
    // An ad that is still up is dropped without its onClose callback, so the screen block and the
    // showing text are reset here.
    if (state_->full) {
        ScreenBlock::SetFullScreenAd(false);
        showing.clear();
    }
    state_->unity.reset();
    state_->admob.reset();
    // Cleared just when it still points here, since a newer DesktopAdNetworks may have put its own
    // State in place.
    if (g_state == state_.get()) g_state = nullptr;
}

AdMobSdk& DesktopAdNetworks::AdMob() {
    return *state_->admob;
}
UnityAdsSdk& DesktopAdNetworks::Unity() {
    return *state_->unity;
}

void DesktopAdNetworks::Tick() {
    state_->Tick();
}

// Ends a running rewarded video early, with its reward. The ad stays up until Close; an
// interstitial is not affected.
void DesktopAdNetworks::Complete() {
    if (g_state) g_state->End();
}

// Works until the video has ended and closes the ad without a reward. Afterwards the reward has
// been given, and Close is the way out.
void DesktopAdNetworks::Skip() {
    if (!g_state || !g_state->full || !g_state->full->rewarded || g_state->full->ended) return;
    g_state->Finish(true);
}

void DesktopAdNetworks::Close() {
    if (!g_state || !g_state->full) return;
    // The close button is there only once the countdown or the video is over.
    const auto& f = *g_state->full;
    // The tolerance accepts a call made right as the countdown reaches zero, where rounding could
    // leave the difference just short of it.
    const bool closable = f.rewarded ? f.ended : Now() - f.openedAt >= kCloseCountdown - 1e-6;
    if (closable) g_state->Finish(false);
}

// Scripts get the addresses of the static settings, so a changed loadDelay, fill or failShows
// applies from the next load or showing on.
void DesktopAdNetworks::Register() {
    TypeRegistry::Get()
        .Static<DesktopAdNetworks>("DesktopAds")
        .Static("loadDelay", &loadDelay)
        .Static("fill", &fill)
        .Static("failShows", &failShows)
        .Static("showing", &showing)
        .StaticMethod("Complete", &DesktopAdNetworks::Complete)
        .StaticMethod("Skip", &DesktopAdNetworks::Skip)
        .StaticMethod("Close", &DesktopAdNetworks::Close);
}

}  // namespace cd
