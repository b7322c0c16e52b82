#pragma once
// TestAdWidgets: the UI objects the desktop ad networks and alert box draw
// with, built in code on persistent canvases of their own. Buttons call the
// DesktopAdOverlay / DesktopAlertBox components on their overlay object.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace cd {

class Image;
class Text;

// The buttons of the full-window test ad.
class DesktopAdOverlay : public Component {
  public:
    void Close();
    void Skip();
};

// One open alert box; OK closes it. While any is open the game gets no input.
class DesktopAlertBox : public Component {
  public:
    std::string message;
    void OK();
    ~DesktopAlertBox() override;
    void Awake() override;
    static int OpenCount() { return open_; }

  private:
    static inline int open_ = 0;
    bool counted_ = false;
};

class TestAdWidgets {
  public:
    struct FullScreen {
        Ref<GameObject> object;
        Ref<Text> countdown;  // interstitial: "Close in N"; video: time left / reward
        Ref<Image> fill;      // video progress
        Ref<GameObject> skip;
        Ref<GameObject> close;
    };

    // The persistent canvas `name` of the current world (made when missing).
    static GameObject* Root(Ref<GameObject>& cache, const char* name, int sortingOrder);
    static FullScreen Interstitial(GameObject* root, const std::string& network,
                                   const std::string& unit);
    static FullScreen Rewarded(GameObject* root, const std::string& network,
                               const std::string& unit);
    // A banner strip (or the native rectangle's box) named `name`, of `size`
    // canvas units at the anchor (also its pivot).
    static GameObject* Banner(GameObject* root, const std::string& name, const std::string& network,
                              const std::string& unit, Vector2 size, Vector2 anchor, bool box);
    // An alert box with `message` and OK over the whole window under `root`;
    // OK closes it (DesktopAlertBox).
    static GameObject* Alert(GameObject* root, const std::string& message);

    // Helpers: a child with a rectangle.
    static GameObject* Rect(GameObject* parent, const std::string& name, Vector2 anchorMin,
                            Vector2 anchorMax, Vector2 pivot, Vector2 position, Vector2 size);
    static Text* Label(GameObject* parent, const std::string& name, const std::string& text,
                       int fontSize, Vector2 anchor, Vector2 position, Vector2 size,
                       const Color& color);
    static GameObject* ButtonAt(GameObject* parent, const std::string& name,
                                const std::string& label, Vector2 anchor, Vector2 position,
                                Vector2 size, GameObject* target, const std::string& method,
                                const Color& color);
};

}  // namespace cd
