#pragma once
// Minimap: the round, heading-up map of the gameplay HUD. It shows the
// streets around the player (from the city's own street, lawn and runway
// boxes, read once when it starts), every shown MinimapMarker as its icon
// (destination, passengers, drop-off, bays, checkpoints, boarding points),
// with markers beyond the rim pinned to it, and the player as an arrow in
// the middle pointing up. North is marked on the rim.
//
// It draws over the canvases from OnGUI, laid out in its HUD canvas's units
// at the top-right corner under the pause button, and only while the game
// runs: not behind the objective, pause or result panels. The key M (or
// the toggle button beside it) shows and hides it; the choice is stored
// under "MinimapHidden" (1 hidden; a missing key shows the map).
//
// Per frame it composes the map (Compose: projection, street cutting,
// markers) into plain shapes and then draws them; Compose is what the
// benchmark times.
#include <string>
#include <vector>

#include "hud/MinimapView.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace cd {

class Button;
class Canvas;
class UiRenderer;

class Minimap : public Component {
  public:
    static constexpr const char* kKeyHidden = "MinimapHidden";

    std::vector<Ref<GameObject>> streets;  // roots of the street boxes
    std::vector<Ref<GameObject>> areas;    // lawns, the runway: boxes drawn in their colour
    float range = 130.f;                   // world metres from the centre to the rim
    float radius = 92.f;                   // canvas units
    Vector2 margin{20, 112};               // from the canvas's top-right corner to the map's
    Ref<Button> toggleButton;              // pressed by the key M too

    // One icon of a composed map, in map units (see MinimapView).
    struct Icon {
        Vector2 at{0};
        float heading = 0;  // degrees clockwise from up, for icons that turn
        Color color;
        float size = 1;
        std::string icon;
        bool pinned = false;
    };
    // A composed map: the player, the cut street and area pieces, the icons.
    struct Frame {
        bool hasPlayer = false;
        Vector2 north{0, 1};
        std::vector<Vector2> corners;  // pieces of streets, then of areas
        std::vector<int> counts;
        int streetPieces = 0;  // the first pieces are streets
        std::vector<Color> areaColors;
        std::vector<Icon> icons;
    };

    // Shown unless the player hid it (stored).
    bool shownByChoice() const;
    // Shows or hides it and stores the choice.
    void Toggle();
    // Whether it draws this frame: by choice, during play, with a player.
    bool showing() const;

    // The actor the map follows: the walker on foot, else the car the
    // vehicle manager drives, else the level's vehicle, the helicopter or
    // the plane, whichever is shown; null when none is.
    GameObject* Player() const;
    // Composes the map around `player` into `out` (storage kept).
    void Compose(GameObject* player, Frame& out) const;
    const MinimapView& view() const { return view_; }

    void Start() override;
    void Update() override;
    void OnGUI() override;

    static void Register();

  private:
    void Collect(GameObject* root, bool street, Color color);
    void Draw(UiRenderer& ui, const Frame& frame) const;

    mutable MinimapView view_;
    std::vector<MinimapArea> streetBoxes_;
    std::vector<MinimapArea> areaBoxes_;
    std::vector<Color> areaColors_;
    Ref<Canvas> canvas_;
    Frame frame_;
    mutable std::vector<Vector2> scratchCorners_;
    mutable std::vector<int> scratchCounts_;
    mutable std::vector<int> scratchSources_;
};

}  // namespace cd
