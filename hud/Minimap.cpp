/*
 * Draws a round map in the top right corner, turned with the player, showing flat ground boxes,
 * marker icons and a north sign. Start gathers the boxes once from the scene roots; after that
 * each GUI pass finds the player, lets Compose turn the world into a Frame in map units, and hands
 * that frame to Draw. Compose alone reads the world's objects, while Draw knows only the frame and
 * the screen layout. Whether the map is wanted is a stored setting, read anew on each check.
 */
#include "hud/Minimap.h"

#include <cmath>

#include "core/GamePlayManager.h"
#include "hud/GamePlayUIManager.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/input/InputDevices.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/UiRenderer.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GUI.h"
#include "platform/vehicles/CarController.h"
#include "platform/vehicles/MinimapMarker.h"
#include "platform/vehicles/VehicleSceneManager.h"

namespace cd {
namespace {

bool Shown(const GameObject* g) {
    return g && g->activeInHierarchy();
}

// Heading of an object in degrees, 0 along +z, 90 along +x.
float HeadingOf(const GameObject& g) {
    const Vector3 f = g.transform().forward();
    return std::atan2(f.x, f.z) * math::kRad2Deg;
}

glm::vec4 Vec(const Color& c, float alpha = 1.f) {
    return {c.r, c.g, c.b, c.a * alpha};
}

// A unit vector at `degrees` clockwise from up, in screen space (y down).
glm::vec2 ScreenDir(float degrees) {
    const float a = degrees * math::kDeg2Rad;
    // The minus makes up negative y: 0 degrees gives (0, -1) and 90 degrees gives (1, 0).
    return {std::sin(a), -std::cos(a)};
}

}  // namespace

bool Minimap::shownByChoice() const {
    // Only a stored 1 hides the map; any other value counts as shown.
    return SettingsStore::Current().GetInt(kKeyHidden) != 1;
}

void Minimap::Toggle() {
    SettingsStore::Current().SetInt(kKeyHidden, shownByChoice() ? 1 : 0);
}

bool Minimap::showing() const {
    // A stopped clock hides the map without touching the stored choice, so it comes back when time
    // runs again.
    if (!shownByChoice() || Time::timeScale <= 0.f) return false;
    if (const GamePlayUIManager* hud = GamePlayUIManager::instance)
        if (Shown(hud->_LevelCompltScreen.get()) || Shown(hud->_LevelFailScreen.get()))
            return false;
    return Player() != nullptr;
}

// The order decides when several candidates are active: the character, the vehicle manager's car,
// then the current vehicle, the helicopter and the plane. Inactive ones are passed over, and null
// means that none is active.
GameObject* Minimap::Player() const {
    const GamePlayManager* game = GamePlayManager::instance;
    if (!game) return nullptr;
    if (Shown(game->_currentCharacter.get())) return game->_currentCharacter.get();
    if (const VehicleSceneManager* cars = VehicleSceneManager::instance)
        if (const CarController* car = cars->playerVehicle(); car && Shown(car->gameObject()))
            return car->gameObject();
    for (GameObject* g : {game->_currentVehicle.get(), game->helicopter.get(), game->plane.get()})
        if (Shown(g)) return g;
    return nullptr;
}

void Minimap::Collect(GameObject* root, bool street, Color color) {
    if (!root) return;
    // Flat boxes at least 4 m across: streets, lawns, the runway (the
    // centre lines and kerbs are thinner and stay off the map).
    const auto* mesh = root->GetComponent<MeshRenderer>();
    const Vector3 s = root->transform().lossyScale();
    // A scale of 8 by 0.1 by 60 passes, while a strip 0.2 wide fails on x.
    if (mesh && mesh->mesh == MeshKind::Box && s.y < 0.5f && s.x >= 4.f && s.z >= 4.f) {
        const Vector3 c = root->transform().position();
        // Half the scale goes to each side of the centre, which takes the box mesh to be one unit
        // wide: centre 10 and scale 8 give 6 to 14.
        MinimapArea a{c.x - s.x / 2, c.z - s.z / 2, c.x + s.x / 2, c.z + s.z / 2};
        if (street) {
            streetBoxes_.push_back(a);
        } else {
            // Boxes and colours grow together, so one index fits both; Compose relies on this when
            // it looks up a colour.
            areaBoxes_.push_back(a);
            areaColors_.push_back(mesh->color.a > 0 ? mesh->color : color);
        }
    }
    // Children are visited even when this object was not taken, so a root may be a plain group.
    for (int i = 0; i < root->transform().childCount(); ++i)
        Collect(root->transform().GetChild(i)->gameObject(), street, color);
}

void Minimap::Start() {
    canvas_ = gameObject()->GetComponentInParent<Canvas>();
    // Emptied first, so a repeated Start would not add the same boxes twice.
    streetBoxes_.clear();
    areaBoxes_.clear();
    areaColors_.clear();
    for (const auto& r : streets)
        Collect(r.get(), true, {});
    for (const auto& r : areas)
        Collect(r.get(), false, {0.4f, 0.6f, 0.35f, 1});
}

void Minimap::Update() {
    if (!InputDevices::GetKeyDown(Key::M)) return;
    // Through the button where there is one, so a recording holds the press.
    if (Button* b = toggleButton.get(); b && b->Click()) return;
    // Reached when no button is set or when Click returned false.
    Toggle();
}

// The frame is reused between passes, so both paths must clear or overwrite what the last one
// left. The view and the scratch vectors are members written here despite the const, so calls
// share them.
void Minimap::Compose(GameObject* player, Frame& out) const {
    out.hasPlayer = player != nullptr;
    out.icons.clear();
    out.areaColors.clear();
    if (!player) {
        out.corners.clear();
        out.counts.clear();
        out.streetPieces = 0;
        return;
    }
    view_.range = range;
    // Range and player pose have to be set before the view is asked for north, clipped pieces or
    // projected points.
    view_.SetPlayer(player->transform().position(), HeadingOf(*player));
    out.north = view_.North();

    // Streets, then areas under them in the drawing (drawn first).
    view_.ClipAreas(streetBoxes_, out.corners, out.counts);
    // Taken before the areas are appended, as it marks the border between the two kinds: with 5
    // street and 3 area pieces, counts 0 to 4 are streets and 5 to 7 areas.
    out.streetPieces = static_cast<int>(out.counts.size());
    view_.ClipAreas(areaBoxes_, scratchCorners_, scratchCounts_, &scratchSources_);
    out.corners.insert(out.corners.end(), scratchCorners_.begin(), scratchCorners_.end());
    out.counts.insert(out.counts.end(), scratchCounts_.begin(), scratchCounts_.end());
    // Each source index names the box a piece was cut from, so the colours follow the pieces and
    // not the full box list.
    for (int s : scratchSources_)
        out.areaColors.push_back(areaColors_[static_cast<size_t>(s)]);

    for (MinimapMarker* m : MinimapMarker::Enabled()) {
        // The player's own marker is left out because Draw puts an arrow in the middle for it.
        if (!m->visible || m->gameObject() == player) continue;
        Icon icon;
        icon.at = view_.Project(m->transform().position(), &icon.pinned);
        icon.heading = m->rotateWithObject ? view_.MapHeading(HeadingOf(*m->gameObject())) : 0.f;
        icon.color = m->color;
        icon.size = m->size;
        icon.icon = m->icon;
        out.icons.push_back(std::move(icon));
    }
}

void Minimap::OnGUI() {
    UiRenderer* ui = GUI::Renderer();
    // A true showing() means a player was found, so Compose takes its full path.
    if (!ui || !showing()) return;
    Compose(Player(), frame_);
    Draw(*ui, frame_);
}

void Minimap::Draw(UiRenderer& ui, const Frame& f) const {
    const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    // Without a parent canvas the layout sizes count as plain pixels.
    const float scale = canvas_ ? canvas_->ScaleFor(screen) : 1.f;
    const float r = radius * scale;
    const glm::vec2 c{screen.x - (margin.x + radius) * scale, (margin.y + radius) * scale};
    // Map points have y up and length 1 at the rim. With centre (900, 100) and r 80, the point (0,
    // 1) lands at (900, 20).
    const auto at = [&](const Vector2& m) { return c + glm::vec2(m.x, -m.y) * r; };

    ui.FillCircle(c, r, {0.10f, 0.13f, 0.17f, 0.82f});
    // Areas first (they lie under the streets), then the streets.
    const auto fill = [&](size_t from, int n, const glm::vec4& colour) {
        // A fan from the first corner, which needs convex pieces: 5 corners give triangles 0-1-2,
        // 0-2-3 and 0-3-4, and fewer than 3 draw nothing.
        for (int k = 1; k + 1 < n; ++k)
            ui.FillTriangle(at(f.corners[from]), at(f.corners[from + static_cast<size_t>(k)]),
                            at(f.corners[from + static_cast<size_t>(k) + 1]), colour);
    };
    // Area corners follow all street corners: street counts of 4 and 5 put the first area corner
    // at index 9.
    size_t areaStart = 0;
    for (int i = 0; i < f.streetPieces; ++i)
        areaStart += static_cast<size_t>(f.counts[static_cast<size_t>(i)]);
    // The offset must grow before i does, since it needs the length of the piece just drawn.
    for (size_t i = static_cast<size_t>(f.streetPieces), from = areaStart; i < f.counts.size();
         from += static_cast<size_t>(f.counts[i]), ++i)
        fill(from, f.counts[i], Vec(f.areaColors[i - static_cast<size_t>(f.streetPieces)], 0.9f));
    for (size_t i = 0, from = 0; i < static_cast<size_t>(f.streetPieces);
         from += static_cast<size_t>(f.counts[i]), ++i)
        fill(from, f.counts[i], {0.62f, 0.65f, 0.70f, 1.f});

    const float u = 7.f * scale;  // icon unit
    for (const Icon& icon : f.icons) {
        const glm::vec2 p = at(icon.at);
        const glm::vec4 col = Vec(icon.color);
        const glm::vec4 dark{0.05f, 0.06f, 0.08f, 0.9f};
        const float s = u * icon.size;
        if (icon.icon == "flag") {
            ui.Line(p + glm::vec2(-0.4f * s, 0.9f * s), p + glm::vec2(-0.4f * s, -1.1f * s), dark,
                    2.f * scale);
            ui.FillTriangle(p + glm::vec2(-0.4f * s, -1.1f * s), p + glm::vec2(1.1f * s, -0.6f * s),
                            p + glm::vec2(-0.4f * s, -0.1f * s), col);
        } else if (icon.icon == "person") {
            ui.FillCircle(p + glm::vec2(0, -0.55f * s), 0.4f * s, col);
            ui.FillTriangle(p + glm::vec2(-0.55f * s, 0.7f * s), p + glm::vec2(0.55f * s, 0.7f * s),
                            p + glm::vec2(0, -0.2f * s), col);
        } else if (icon.icon == "car" || icon.icon == "bike" || icon.icon == "helicopter" ||
                   icon.icon == "plane") {
            const glm::vec2 d = ScreenDir(icon.heading), n{-d.y, d.x};
            // The tip lies s ahead, the tail corners 0.7 s behind and 0.6 s to either side, n
            // being d turned by a quarter.
            ui.FillTriangle(p + d * s, p - d * (0.7f * s) + n * (0.6f * s),
                            p - d * (0.7f * s) - n * (0.6f * s), col);
        } else {
            // Any other icon name falls through to a rimmed dot, so an unknown marker still shows.
            ui.FillCircle(p, 0.75f * s, dark);
            ui.FillCircle(p, 0.55f * s, col);
        }
        if (icon.pinned) ui.StrokeCircle(p, 1.15f * s, col, 1.5f * scale);
    }

    // The player: an arrow in the middle, always pointing up.
    const float a = 1.4f * u;
    // Two halves share the edge from the tip to the notch, and their different shades set them
    // apart.
    ui.FillTriangle(c + glm::vec2(0, -a), c + glm::vec2(0.75f * a, 0.8f * a),
                    c + glm::vec2(0, 0.35f * a), {1, 1, 1, 1});
    ui.FillTriangle(c + glm::vec2(0, -a), c + glm::vec2(0, 0.35f * a),
                    c + glm::vec2(-0.75f * a, 0.8f * a), {0.85f, 0.88f, 0.92f, 1});
    // Stroked after the ground and the icons, so the rim lies over whatever reaches the edge.
    ui.StrokeCircle(c, r, {0.95f, 0.95f, 0.97f, 0.9f}, 2.5f * scale);
    // North on the rim.
    const glm::vec2 n = at(f.north);
    ui.FillCircle(n, 9.f * scale, {0.85f, 0.22f, 0.2f, 0.95f});
    TextStyle style;
    style.size = 13.f * scale;
    style.bold = true;
    ui.Text({n - glm::vec2(9.f * scale), n + glm::vec2(9.f * scale)}, "N", style);
}

void Minimap::Register() {
    TypeRegistry::Get()
        .Component<Minimap>("Minimap")
        .Field("streets", &Minimap::streets)
        .Field("areas", &Minimap::areas)
        .Field("range", &Minimap::range)
        .Field("radius", &Minimap::radius)
        .Field("margin", &Minimap::margin)
        .Field("toggleButton", &Minimap::toggleButton)
        .Method("Toggle", &Minimap::Toggle);
}

}  // namespace cd
