// Cross-promotion against the local configuration server: the group and
// enabled queries, the list, the three picture routines, the three displays
// with their rotations and clicks, every server fault, and package
// identifiers that may not be joined into addresses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "adkit/CrossPromoBanner.h"
#include "adkit/CrossPromoClientController.h"
#include "adkit/CrossPromoInterstitial.h"
#include "adkit/CrossPromotionServerController.h"
#include "platform/services/AppServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/adkit/ToolkitFixture.h"
#include "tests/net/ConfigServerProcess.h"
#include "tests/net/TempDir.h"

namespace cd::test {
namespace {

using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

// Each test edits a private copy of the sample server's files, then calls Start to build the scene
// and Settle to run it until the downloads end.
class CrossPromotionTest : public ToolkitFixture {
  protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        // The opened addresses are kept statically, so those of an earlier test have to be removed
        // before the clicks are checked.
        AppServices::ClearOpenedURLs();
        // The sample server's cross-promotion, to be changed per test.
        fs::copy(fs::path(CITYDRIVE_SERVER_SAMPLE) / "CrossPromotion",
                 root.Path() / "CrossPromotion", fs::copy_options::recursive);
    }
    // Replaces the app list with one group, the one the sample assigns to this app. Called before
    // Start, so the new list is there for the first request.
    void Group(const std::string& listJson) {
        root.Write("CrossPromotion/MoreApps.json", "{\"Group1\": " + listJson + "}");
    }

    // The toolkit with its displays, against a server on `root`.
    void Start(int status = 0) {
        // Status 0 lets the server answer normally; another value, such as 404, is what it answers
        // instead.
        server = std::make_unique<ConfigServerProcess>(
            ConfigServerOptions{root.Path().string(), 0, status});
        ASSERT_TRUE(server->Running());
        UseServer(server->BaseUrl());
        GameObject* t = Toolkit(DomainName::DOMAIN_1);
        // Placed on the toolkit object itself, which matters to Settle: it watches the routine
        // count of this object.
        controller = t->AddComponent<CrossPromotionServerController>();
        // Icons: a panel with the button, the badge and the close button.
        GameObject* ig = world.CreateObject("Icons", t);
        GameObject* panel = world.CreateObject("Panel", ig);
        panel->AddComponent<RectTransform>();
        GameObject* button = world.CreateObject("Button", panel);
        button->AddComponent<Image>();
        GameObject* badge = world.CreateObject("Badge", panel);
        GameObject* hide = world.CreateObject("Hide", panel);
        icons = ig->AddComponent<CrossPromoClientController>();
        icons->_crossPromoBtn = button->AddComponent<Button>();
        icons->_Bagde = badge->AddComponent<Image>();
        icons->_CrossPromoPannel = panel;
        icons->_hideButton = hide;
        // Each screen gets its own numbers so a mix-up shows. For s = 1, which is Loading, the
        // place is (10, 20), the size 101 by 101, and the close button is off; the other three
        // screens show it.
        for (int s = 0; s < 4; ++s)
            icons->_crossPromoModel.push_back(
                {static_cast<ScreeName>(s),
                 s == 1 ? StatusOfCrossButtonShow::NO : StatusOfCrossButtonShow::YES,
                 {10.f * s, 20.f * s, 0},
                 {100.f + s, 100.f + s}});
        // Banner.
        GameObject* bg = world.CreateObject("Banner", t);
        GameObject* bpanel = world.CreateObject("Panel", bg);
        GameObject* bbutton = world.CreateObject("Button", bpanel);
        bbutton->AddComponent<Image>();
        banner = bg->AddComponent<CrossPromoBanner>();
        banner->_crossPromoBtn = bbutton->AddComponent<Button>();
        banner->_CrossPromoPannel = bpanel;
        // Interstitial.
        GameObject* xg = world.CreateObject("Inter", t);
        GameObject* xpanel = world.CreateObject("Panel", xg);
        // The panel starts hidden, so a test that finds it active knows that showInterstitial
        // opened it.
        xpanel->SetActive(false);
        GameObject* picture = world.CreateObject("Picture", xpanel);
        GameObject* install = world.CreateObject("Install", xpanel);
        inter = xg->AddComponent<CrossPromoInterstitial>();
        inter->_interstitialPanel = xpanel;
        inter->_adImage = picture->AddComponent<Image>();
        inter->_installButton = install->AddComponent<Button>();
    }
    // Frames until the download routines of the toolkit object are over
    // (the server answers in wall time; at most 10 s of it).
    void Settle() {
        // The limit is in wall time, so a server that never answers leads to failed checks and not
        // to a test that hangs.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The routines start in this frame. Without it the count could still be 0 and the loop
        // would end before anything was requested.
        world.Frame(0.02f);
        while (controller->gameObject()->routineCount > 0 &&
               std::chrono::steady_clock::now() < end) {
            world.Frame(0.02f);
            // A frame advances game time at once, but the server is a separate process that needs
            // real time to answer.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // One more frame for whatever the displays still have to do after the last routine has
        // ended.
        world.Frame(0.02f);
    }
    // Gives the lines of one component with the prefix cut off, so tests can compare its whole
    // output. rfind with position 0 checks just the start of the line.
    static Strings ToolkitLines(const std::string& self) {
        Strings out;
        const std::string prefix = "LumoLogsManager: " + self + ": ";
        for (const LogLine& l : DevLog::Lines())
            if (l.text.rfind(prefix, 0) == 0) out.push_back(l.text.substr(prefix.size()));
        return out;
    }
    // Counts lines that contain the part, not occurrences, so a line that holds it twice counts
    // once.
    static size_t Count(const Strings& lines, const std::string& part) {
        return static_cast<size_t>(
            std::count_if(lines.begin(), lines.end(),
                          [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }
    // The interstitial is judged by its loaded flag, since its panel stays hidden until asked for;
    // the other two are judged by their panels.
    bool NothingShown() const {
        return !inter->_isLoaded && !icons->_CrossPromoPannel->activeSelf() &&
               !banner->_CrossPromoPannel->activeSelf();
    }

    // Declared before the server and so destroyed after it: the served folder outlives the server
    // object.
    TempDir root;
    std::unique_ptr<ConfigServerProcess> server;
    CrossPromotionServerController* controller = nullptr;
    CrossPromoClientController* icons = nullptr;
    CrossPromoBanner* banner = nullptr;
    CrossPromoInterstitial* inter = nullptr;
};

TEST_F(CrossPromotionTest, OwnPackageIsSkippedAndTheDisplaysFillAndTurnInRealTime) {
    // The app's own package stands in the middle, so skipping it must not end the walk through the
    // list; the one after it still has to load.
    Group(R"(["org.citydrive.parking", "org.citydrive.game", "org.citydrive.bikes"])");
    Start();
    world.Frame(0.02f);                    // the displays' first frame
    // Asking too early shows nothing but is remembered: once the icons have arrived the panel
    // appears at Loading's place without a second call.
    icons->ShowIcons(ScreeName::Loading);  // before the icons arrive: nothing shows
    world.Frame(0.02f);
    EXPECT_FALSE(icons->_CrossPromoPannel->activeSelf());
    Settle();
    const Strings lines = ToolkitLines("CrossPromotionServerController");
    EXPECT_EQ(Count(lines, "icon Loading start For Package .... "), 2u);
    EXPECT_EQ(Count(lines, "org.citydrive.game"), 0u);
    EXPECT_EQ(controller->group, "Group1");
    EXPECT_EQ(controller->IsEnabled, "1");
    // The interstitial holds two apps; the icon panel is shown at Loading's place.
    EXPECT_TRUE(inter->_isLoaded);
    EXPECT_EQ(inter->maxCount, 2);
    EXPECT_EQ(inter->currentPackage, "org.citydrive.parking");
    EXPECT_EQ(inter->_adImage->sprite, "crosspromo/interstitial/org.citydrive.parking");
    GameObject* panel = icons->_CrossPromoPannel.get();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(panel->transform().localScale().x, 1.f);
    // These are the numbers Start gave to screen 1: 10 * 1 for the place and 100 + 1 for the size.
    EXPECT_EQ(panel->transform().localPosition().x, 10.f);
    EXPECT_EQ(panel->GetComponent<RectTransform>()->sizeDelta.x, 101.f);
    EXPECT_FALSE(icons->_hideButton->activeSelf());  // Loading shows no close button
    EXPECT_TRUE(banner->_CrossPromoPannel->activeSelf());
    // The banner's panel is active but scaled to 0, so it runs and turns while staying invisible
    // until it is asked for.
    EXPECT_EQ(banner->_CrossPromoPannel->transform().localScale().x, 0.f);  // until asked
    // Turning every 5 s of real time, also with the game paused.
    const std::string first = icons->currentPackage;
    Time::timeScale = 0;
    // 255 frames of 0.02 s make 5.1 s, just over one turn of 5 s. With the time scale at 0, scaled
    // time stands still, so a rotation based on it would never move on.
    for (int i = 0; i < 255; ++i)
        world.Frame(0.02f);
    EXPECT_NE(icons->currentPackage, first);
    EXPECT_NE(banner->currentPackage, "");
    // The scale is static and would otherwise stay at 0 for the tests that follow.
    Time::timeScale = 1;
    // Clicks: event and store page.
    std::string err;
    ASSERT_TRUE(Button::ScriptClick(icons->_crossPromoBtn->gameObject(), err)) << err;
    EXPECT_EQ(AppServices::OpenedURLs().back(),
              "https://play.google.com/store/apps/details?id=" + icons->currentPackage);
    EXPECT_EQ(AnalyticsServices::SentEvents().back(), "cp_icon_clk_" + icons->currentPackage);
    inter->showInterstitial();
    ASSERT_TRUE(Button::ScriptClick(inter->_installButton->gameObject(), err)) << err;
    EXPECT_EQ(AnalyticsServices::SentEvents().back(), "cp_inter_clk_org.citydrive.parking");
    // Pressing install also hides the interstitial, and hiding moves it on to the next app in the
    // list.
    EXPECT_EQ(inter->currentPackage, "org.citydrive.bikes");  // the press closed it
}

TEST_F(CrossPromotionTest, ThreeShowingsUseTheListUpAndTheFourthDoesNothing) {
    Start();  // the sample's group: this app and three others
    Settle();
    ASSERT_EQ(inter->maxCount, 3);
    int opened = 0;
    // The event is static and the handler refers to a local counter, so it has to be removed
    // before the test returns.
    const auto token =
        CrossPromoInterstitial::_onAdOpening.Add([&](const std::string&) { ++opened; });
    Strings shown;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(inter->_isLoaded);
        inter->showInterstitial();
        EXPECT_TRUE(inter->_interstitialPanel->activeSelf());
        // Read while the panel is open, because hiding moves on to the next package.
        shown.push_back(inter->currentPackage);
        inter->hideInterstitial();
        EXPECT_FALSE(inter->_interstitialPanel->activeSelf());
    }
    // Each app is shown once: after three showings nothing is loaded. The fourth call must neither
    // open the panel nor raise the event, so the counter stays at 3.
    EXPECT_FALSE(inter->_isLoaded);
    inter->showInterstitial();
    EXPECT_FALSE(inter->_interstitialPanel->activeSelf());
    EXPECT_EQ(opened, 3);
    EXPECT_EQ(shown,
              (Strings{"org.citydrive.parking", "org.citydrive.bikes", "org.citydrive.heli"}));
    EXPECT_EQ(AnalyticsServices::SentEvents().back(), "cp_inter_Impr_org.citydrive.heli");
    CrossPromoInterstitial::_onAdOpening.Remove(token);
}

TEST_F(CrossPromotionTest, TheCloseButtonHidesTheIconsUntilBroughtBack) {
    Start();
    Settle();
    icons->ShowIcons(ScreeName::MainMenu);
    EXPECT_TRUE(icons->_hideButton->activeSelf());
    icons->HideBtnClick();
    // 300 frames of 0.02 s are 6 s, enough for at least one turn, which must not bring back a
    // panel the player has closed.
    for (int i = 0; i < 300; ++i)
        world.Frame(0.02f);  // the rotation goes on without showing the panel
    // A plain request does not override the close button. ShowIconsAfterHiddenInterval does, and
    // it also clears HideFlag.
    icons->ShowIcons(ScreeName::MainMenu);
    EXPECT_FALSE(icons->_CrossPromoPannel->activeSelf());
    icons->ShowIconsAfterHiddenInterval();
    EXPECT_TRUE(icons->_CrossPromoPannel->activeSelf());
    EXPECT_FALSE(icons->HideFlag);
    icons->HideIcons();
    EXPECT_EQ(icons->_CrossPromoPannel->transform().localScale().x, 0.f);
    // There are models for screens 0 to 3. For 7 the place and size must not be looked up, but the
    // panel still becomes visible.
    icons->ShowIcons(static_cast<ScreeName>(7));  // outside the four screens: the scale only
    EXPECT_EQ(icons->_CrossPromoPannel->transform().localScale().x, 1.f);
}

TEST_F(CrossPromotionTest, EnabledAnswerMustBeExactlyOne) {
    // The value is compared as it stands, without trimming: " 1 " is not "1" and means disabled.
    root.Write("CrossPromotion/EnableController.json", R"({"org.citydrive.game": " 1 "})");
    Start();
    Settle();
    // The whole output is compared, so this also shows that no picture began to load after the
    // refusal.
    EXPECT_EQ(ToolkitLines("CrossPromotionServerController"),
              Strings{"Cross Promotion Is Disabled From Server Side"});
    EXPECT_TRUE(NothingShown());
}

TEST_F(CrossPromotionTest, NotFoundShowsNothing) {
    Start(404);
    Settle();
    const Strings lines = ToolkitLines("CrossPromotionServerController");
    ASSERT_FALSE(lines.empty());
    // The first line is the server's status line, so the cause of the failure can be read from the
    // log.
    EXPECT_EQ(lines.front(), "HTTP/1.1 404 Not Found");
    EXPECT_TRUE(NothingShown());
}

TEST_F(CrossPromotionTest, AnswerWithoutAGroupShowsNothing) {
    // "none" is an answer the server gives properly, but it names no group, so the controller
    // stops before loading pictures.
    root.Write("CrossPromotion/GroupsController.json", R"({"org.citydrive.game": "none"})");
    Start();
    Settle();
    EXPECT_EQ(ToolkitLines("CrossPromotionServerController"), Strings{"Package name missmatch"});
    EXPECT_TRUE(NothingShown());
}

TEST_F(CrossPromotionTest, ListThatIsNotJsonOrLacksTheGroupShowsNothing) {
    for (const char* list :
         {"<html>", R"({"Group2": ["org.citydrive.heli"]})", R"({"Group1": "x"})", R"([1, 2])"}) {
        SCOPED_TRACE(list);
        // Four ways to be unusable: not JSON, an object without the group, a group that is a text
        // and not an array, and an array where an object is expected.
        root.Write("CrossPromotion/MoreApps.json", list);
        GameObject* g = world.CreateObject("Again");
        g->AddComponent<CrossPromotionServerController>();
        // The scene and server are built in the first round and kept; later rounds change just the
        // served list and add another controller.
        if (!server) Start();
        Settle();
        EXPECT_EQ(Count(ToolkitLines("CrossPromotionServerController"), "Loading start"), 0u);
        EXPECT_TRUE(NothingShown());
        Destroy(g);
    }
}

TEST_F(CrossPromotionTest, FailingPicturesAreSkippedAndAnEmptyRoutineRaisesNothing) {
    // A different fault for each kind of picture: every icon is missing, one banner is missing,
    // and one interstitial arrives but cannot be decoded.
    fs::remove_all(root.Path() / "CrossPromotion/Icons");
    fs::remove(root.Path() / "CrossPromotion/Banner/org.citydrive.bikes.jpg");
    root.Write("CrossPromotion/Interstitials/org.citydrive.heli.jpg", "not a picture");
    Start();
    Settle();
    const Strings lines = ToolkitLines("CrossPromotionServerController");
    EXPECT_EQ(Count(lines, "Load Cross Promo Icon Error: HTTP/1.1 404 Not Found"), 3u);
    EXPECT_EQ(Count(lines, "Load Cross Promo Banner Error: "), 1u);
    EXPECT_EQ(Count(lines, "LoadInterstitials: "), 1u);
    // With no icon loaded at all, the icon routine must not announce itself, so its panel stays
    // off. The banner routine lost one picture of three and still shows.
    EXPECT_FALSE(icons->_CrossPromoPannel->activeSelf());
    // Three apps less the one whose picture could not be decoded.
    EXPECT_EQ(inter->maxCount, 2);
    EXPECT_TRUE(banner->_CrossPromoPannel->activeSelf());
}

TEST_F(CrossPromotionTest, MalformedPackageIdentifiersAreSkippedWithOneLineEach) {
    // Far longer than any real identifier, to check that the refusal line shortens what it quotes.
    const std::string huge(10000, 'a');
    // Six bad entries: a parent path, a slash, a question mark, an empty text, the overlong name
    // and a number. The good one comes last, so the bad ones must be skipped and not end the list.
    Group(R"(["../x", "a/b", "x?y", "", ")" + huge + R"(", 7, "org.citydrive.parking"])");
    Start();
    Settle();
    const Strings lines = ToolkitLines("CrossPromotionServerController");
    // One line per bad entry, although three routines load pictures: the list is checked once and
    // not again for each kind.
    EXPECT_EQ(Count(lines, "Skipped malformed package identifier"), 6u);
    EXPECT_EQ(Count(lines, "Loading start For Package .... "), 3u);  // parking, three kinds
    EXPECT_EQ(Count(lines, "Loading start For Package .... org.citydrive.parking"), 3u);
    for (const std::string& l : lines)
        EXPECT_LT(l.size(), 200u);  // a 10,000-character name is cut in its line
    EXPECT_EQ(inter->maxCount, 1);
}

TEST_F(CrossPromotionTest, NoDomainIsOneErrorLineAndNoRequest) {
    Start();
    // A second controller of a holder without a domain.
    for (DomainName d : {DomainName::DOMAIN_1})
        LumoConstants::SetDomainBaseURL(d, "");
    // The domain is cleared after Start, so the first controller is unaffected and the second one
    // finds none.
    LumoAllPluginsDonotDestroy::current->_domianNameURL = DomainName::NONE;
    ads->_LumoLogs = true;
    GameObject* g = world.CreateObject("Second");
    // No frame runs between this and the check, so the controller must report the missing domain
    // as soon as it is added.
    g->AddComponent<CrossPromotionServerController>();
    EXPECT_TRUE(HasLine(
        "LumoLogsManager: CrossPromotionServerController: Dear Developer Select Domain Name For "
        "Cross Promotion",
        LogLevel::Error));
}

}  // namespace
}  // namespace cd::test
