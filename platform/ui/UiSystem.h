#pragma once
// UiSystem: lays out, draws and hit-tests the canvases of the live scene.
//   FrameBegin  pointers (mouse and fingers) go to the topmost widget under
//               them: a press and release over the same Button clicks it,
//               a stick follows the pointer that took it, a pedal is held
//               while its pointer is; Escape (and pad B where the canvas
//               takes navigation) presses the topmost showing button whose
//               shortcut is "Escape" and that a click could reach; the
//               keyboard and gamepad focus moves and presses (FocusNavigator)
//   Draw        every active canvas in sorting order onto the window, the
//               focused button framed
// Headless (no window) the layout and hit testing still work on a virtual
// screen of SetScreenSize (1280 x 720 unless set), so tests can click by
// position. Add it to the World after the RenderSystem.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/World.h"
#include "platform/render/Window.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/UiElement.h"

namespace cd {

class Component;

class UiSystem : public EngineSystem {
  public:
    // `window` may be null (headless); it must outlive the system.
    explicit UiSystem(Window* window = nullptr);
    ~UiSystem() override;

    void FrameBegin() override;
    void Draw() override;
    void SceneUnloaded() override;

    // The screen the canvases are laid out on: the window's size in points,
    // else the size set here.
    void SetScreenSize(Vector2 size) { virtualScreen_ = size; }
    Vector2 screenSize() const;

    // Lays out the live UI now; the elements in drawing order. While the
    // objects, components, child orders, active and enabled switches and the
    // canvases' sorting orders are as at the last layout, its elements stand
    // and only their rectangles are placed again, from the first element
    // whose numbers (screen size, canvas settings, RectTransform fields,
    // local position and scale, raycast switches) do not read bit for bit
    // as then; with none, the last layout is given again as it is.
    const std::vector<UiElement>& Layout();
    // Lays out the live UI anew from a walk of its tree, whatever changed:
    // what Layout gives.
    const std::vector<UiElement>& LayoutAnew();
    // How the layouts since the system was made were worked out.
    struct LayoutCounts {
        std::uint64_t walked = 0;  // anew, from a walk of the tree
        std::uint64_t placed = 0;  // the same elements, placed again
        std::uint64_t reused = 0;  // the last layout as it was
    };
    const LayoutCounts& layoutCounts() const { return counts_; }
    // The elements of the last layout, in drawing order.
    const std::vector<UiElement>& lastLayout() const { return layout_; }
    // The element of `object` in the last layout, if it is showing.
    const UiElement* Find(const GameObject* object) const;
    // The topmost element under a point that catches pointers (last layout).
    const UiElement* RaycastAt(Vector2 screenPoint) const;
    // The button a pointer going down at this point would press, if any.
    Button* ButtonAt(Vector2 screenPoint) const;
    // The keyboard and gamepad focus.
    FocusNavigator& focus() { return focus_; }
    const FocusNavigator& focus() const { return focus_; }

  private:
    struct LayoutInputs;
    // Places the elements from `first` on, from the inputs as they are now.
    void PlaceFrom(size_t first);
    Component* HandlerAt(Vector2 screenPoint) const;
    void RoutePointers();
    void PressShortcuts();
    void DrawElement(UiRenderer& ui, const UiElement& e);
    // The player's notices (PlayerNotice) as a banner over the canvases.
    void DrawNotices(UiRenderer& ui);

    Window* window_;
    Vector2 virtualScreen_{1280, 720};
    std::vector<UiElement> layout_;
    std::unique_ptr<LayoutInputs> inputs_;  // what layout_ was worked out from
    LayoutCounts counts_;
    struct Capture {
        Ref<Component> handler;
    };
    std::map<long long, Capture> captures_;  // pointer id -> what it went down on
    std::vector<Ref<Button>> marked_;        // buttons shown hovered or pressed last frame
    std::vector<std::string> notices_;       // the notices on screen
    double noticeUntil_ = 0;                 // real time they go away
    FocusNavigator focus_;
};

}  // namespace cd
