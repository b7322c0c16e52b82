/*
 * Builds the test ads, banners and alert boxes as plain UI objects in code. Root supplies a canvas
 * that outlives scene loads, and Frame, Banner and Alert build their windows under it with Rect,
 * Label and ButtonAt. Interstitial and Rewarded return a FullScreen of references, through which
 * the caller can change the texts, progress bar and buttons while the ad is up. Clicks travel back
 * by method name to a component on the window's own object: DesktopAdOverlay passes them to
 * DesktopAdNetworks, while DesktopAlertBox destroys its window and keeps ScreenBlock's count of
 * open alerts.
 */
#include "adkit/DesktopAdWidgets.h"

#include "adkit/DesktopAdNetworks.h"
#include "adkit/ScreenBlock.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace cd {
namespace {

const Color kWhite{1, 1, 1, 1};
const Color kMuted{0.78f, 0.84f, 0.92f, 1};
const Color kAccent{1.0f, 0.82f, 0.30f, 1};

}  // namespace

// The Close buttons name this method by text, so a rename must also change the ButtonAt calls in
// Interstitial and Rewarded.
void DesktopAdOverlay::Close() {
    DesktopAdNetworks::Close();
}
void DesktopAdOverlay::Skip() {
    DesktopAdNetworks::Skip();
}

GameObject* TestAdWidgets::Root(Ref<GameObject>& cache, const char* name, int sortingOrder) {
    World* world = World::Current();
    if (world == nullptr) return nullptr;
    // The cached canvas is reused only while it belongs to the current world and is not destroyed;
    // otherwise a new one takes its place. The name and sorting order matter only when it is made.
    if (GameObject* g = cache.get(); g && g->world() == world && !g->destroyed()) return g;
    GameObject* g = world->CreateObject(name);
    g->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    world->DontDestroyOnLoad(g);
    cache = g;
    return g;
}

// Equal anchors pin the rectangle to one point of the parent and make `size` its real size. With
// anchors {0, 0} to {1, 1} the size is added to the parent's own, so {0, 0} fills it exactly.
GameObject* TestAdWidgets::Rect(GameObject* parent, const std::string& name, Vector2 anchorMin,
                                Vector2 anchorMax, Vector2 pivot, Vector2 position, Vector2 size) {
    GameObject* g = parent->world()->CreateObject(name, parent);
    auto* r = g->AddComponent<RectTransform>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->pivot = pivot;
    r->sizeDelta = size;
    g->transform().SetLocalPosition({position.x, position.y, 0});
    return g;
}

Text* TestAdWidgets::Label(GameObject* parent, const std::string& name, const std::string& text,
                           int fontSize, Vector2 anchor, Vector2 position, Vector2 size,
                           const Color& color) {
    GameObject* g = Rect(parent, name, anchor, anchor, {0.5f, 0.5f}, position, size);
    auto* t = g->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = TextAnchor::MiddleCenter;
    return t;
}

GameObject* TestAdWidgets::ButtonAt(GameObject* parent, const std::string& name,
                                    const std::string& label, Vector2 anchor, Vector2 position,
                                    Vector2 size, GameObject* target, const std::string& method,
                                    const Color& color) {
    GameObject* g = Rect(parent, name, anchor, anchor, {0.5f, 0.5f}, position, size);
    auto* panel = g->AddComponent<Panel>();
    panel->color = color;
    panel->cornerRadius = 12;
    auto* button = g->AddComponent<Button>();
    button->onClick.push_back(ButtonBinding{target, method, std::nullopt, false, {}});
    Text* t = Label(g, "Text", label, 28, {0.5f, 0.5f}, {0, 0}, size, {0.05f, 0.07f, 0.1f, 1});
    t->fontStyle = Text::FontStyle::Bold;
    return g;
}

namespace {

// The common frame of a full-window test ad.
TestAdWidgets::FullScreen Frame(GameObject* root, const std::string& kind,
                                const std::string& network, const std::string& unit) {
    TestAdWidgets::FullScreen w;
    GameObject* g = TestAdWidgets::Rect(root, kind, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* panel = g->AddComponent<Panel>();
    panel->color = {0.06f, 0.08f, 0.13f, 0.97f};
    panel->cornerRadius = 0;
    g->AddComponent<DesktopAdOverlay>();
    auto* title = TestAdWidgets::Label(g, "Title", "Test ad", 84, {0.5f, 0.5f}, {0, 170},
                                       {900, 110}, kAccent);
    title->fontStyle = Text::FontStyle::Bold;
    TestAdWidgets::Label(g, "Network", network, 40, {0.5f, 0.5f}, {0, 80}, {1000, 56}, kWhite);
    TestAdWidgets::Label(g, "Unit", unit, 26, {0.5f, 0.5f}, {0, 30}, {1100, 40}, kMuted);
    w.object = g;
    return w;
}

}  // namespace

TestAdWidgets::FullScreen TestAdWidgets::Interstitial(GameObject* root, const std::string& network,
                                                      const std::string& unit) {
    FullScreen w = Frame(root, "Interstitial", network, unit);
    GameObject* g = w.object.get();
    w.countdown = Label(g, "Countdown", "", 34, {0.5f, 0.5f}, {0, -80}, {600, 50}, kMuted);
    // Placed by its centre from the top right corner: 120 in with a half width of 100 leaves 20
    // units to the right edge, and 60 down with a half height of 32 leaves 28 to the top.
    w.close = ButtonAt(g, "Close", "Close  X", {1, 1}, {-120, -60}, {200, 64}, g, "Close",
                       {0.92f, 0.94f, 0.97f, 1});
    // Hidden until the countdown is over. `fill` and `skip` stay empty for an interstitial, so
    // test them before use.
    w.close->SetActive(false);
    return w;
}

TestAdWidgets::FullScreen TestAdWidgets::Rewarded(GameObject* root, const std::string& network,
                                                  const std::string& unit) {
    FullScreen w = Frame(root, "Rewarded", network, unit);
    GameObject* g = w.object.get();
    GameObject* bar = Rect(g, "Bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -60}, {800, 28});
    auto* back = bar->AddComponent<Panel>();
    back->color = {0.2f, 0.24f, 0.32f, 1};
    back->cornerRadius = 14;
    GameObject* fill = Rect(bar, "Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* image = fill->AddComponent<Image>();
    image->sprite = "pill";
    image->color = kAccent;
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Horizontal;
    image->fillAmount = 0;
    image->raycastTarget = false;
    w.fill = image;
    w.countdown = Label(g, "Time", "", 34, {0.5f, 0.5f}, {0, -120}, {600, 50}, kWhite);
    w.skip = ButtonAt(g, "Skip", "Skip", {1, 0}, {-120, 70}, {200, 64}, g, "Skip",
                      {0.80f, 0.84f, 0.90f, 1});
    w.close = ButtonAt(g, "Close", "Close  X", {1, 1}, {-120, -60}, {200, 64}, g, "Close",
                       {0.92f, 0.94f, 0.97f, 1});
    w.close->SetActive(false);
    return w;
}

GameObject* TestAdWidgets::Banner(GameObject* root, const std::string& name,
                                  const std::string& network, const std::string& unit, Vector2 size,
                                  Vector2 anchor, bool box) {
    // A banner 1280 or wider stretches over the full width and keeps only its height: 1280 x 90
    // becomes anchors 0 to 1 with size {0, 90}. A narrower one, such as 320 x 50, keeps its own
    // size, and using the anchor as pivot holds it inside the edge it is pinned to.
    const bool spanning = size.x >= 1280;
    GameObject* g = spanning ? Rect(root, name, {0, anchor.y}, {1, anchor.y}, {0.5f, anchor.y},
                                    {0, 0}, {0, size.y})
                             : Rect(root, name, anchor, anchor, anchor, {0, 0}, size);
    auto* panel = g->AddComponent<Panel>();
    panel->color = box ? Color{0.96f, 0.97f, 0.99f, 0.97f} : Color{0.98f, 0.93f, 0.70f, 0.97f};
    panel->cornerRadius = 4;
    panel->outlineColor = {0.25f, 0.3f, 0.4f, 1};
    panel->outlineWidth = 2;
    const Color ink{0.1f, 0.12f, 0.18f, 1};
    const float w = spanning ? 1280.f : size.x;
    if (box) {
        auto* t = Label(g, "Title", "Test ad", 40, {0.5f, 0.5f}, {0, 60}, {w - 20, 50}, ink);
        t->fontStyle = Text::FontStyle::Bold;
        Label(g, "Network", network, 22, {0.5f, 0.5f}, {0, 10}, {w - 20, 32}, ink);
        Label(g, "Unit", unit, 12, {0.5f, 0.5f}, {0, -30}, {w - 12, 40}, ink);
    } else {
        // The two lines fit a strip 50 high: the title covers -2 to 22 around the middle and the
        // unit -22 to -2, so they meet without overlapping.
        auto* t =
            Label(g, "Title", "Test ad · " + network, 18, {0.5f, 0.5f}, {0, 10}, {w - 12, 24}, ink);
        t->fontStyle = Text::FontStyle::Bold;
        Label(g, "Unit", unit, 13, {0.5f, 0.5f}, {0, -12}, {w - 12, 20}, ink);
    }
    return g;
}

// Counts the box as open and remembers that in `counted_`, so the destructor takes back just what
// was added here. With two boxes ScreenBlock gets 1 and 2 as they open, then 1 and 0 as they go.
void DesktopAlertBox::Awake() {
    counted_ = true;
    ScreenBlock::SetAlertCount(++open_);
}

DesktopAlertBox::~DesktopAlertBox() {
    // A box destroyed before its Awake never raised the count and must not lower it.
    if (!counted_) return;
    counted_ = false;
    ScreenBlock::SetAlertCount(--open_);
}

void DesktopAlertBox::OK() {
    // The count falls in the destructor, not here, so a box that goes away in another manner is
    // also taken off it.
    Destroy(gameObject());
}

GameObject* TestAdWidgets::Alert(GameObject* root, const std::string& message) {
    // A dimmed window that takes every click, with the box in the middle.
    GameObject* g = Rect(root, "Alert", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* dim = g->AddComponent<Panel>();
    dim->color = {0, 0, 0, 0.55f};
    dim->cornerRadius = 0;
    g->AddComponent<DesktopAlertBox>()->message = message;
    GameObject* box = Rect(g, "Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {620, 260});
    auto* panel = box->AddComponent<Panel>();
    panel->color = {0.97f, 0.97f, 0.98f, 1};
    panel->cornerRadius = 10;
    Text* text = Label(box, "Message", message, 28, {0.5f, 0.5f}, {0, 40}, {560, 130},
                       {0.1f, 0.1f, 0.12f, 1});
    text->wrap = true;
    // The target is the window `g`, not `box`, because DesktopAlertBox with its OK method sits on
    // the window.
    ButtonAt(box, "OK", "OK", {0.5f, 0}, {0, 50}, {180, 60}, g, "OK", {0.30f, 0.55f, 0.95f, 1});
    return g;
}

}  // namespace cd
