#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <typeinfo>
#include <utility>

#include "platform/engine/ActiveList.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/input/InputDevices.h"
#include "platform/services/PlayerNotice.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GUI.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenPedal.h"
#include "platform/ui/OnScreenStick.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/Text.h"

namespace cd {
namespace {

// Maps element-local canvas units to canvas units: p -> offset + scale * p.
struct Affine {
    Vector2 scale{1, 1};
    Vector2 offset{0, 0};
    Vector2 operator()(Vector2 p) const { return offset + scale * p; }
};

// The widget components of one object, found in one pass over its
// components. The layout visits every shown UI object (twice a frame in the
// window), and a dynamic_cast per component for each widget type was most
// of its time; the type of each component class is worked out once.
struct Widgets {
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;
    Panel* panel = nullptr;  // the first of each kind, as GetComponent finds it
    Image* image = nullptr;
    Text* text = nullptr;
    Button* button = nullptr;
    OnScreenStick* stick = nullptr;
    OnScreenPedal* pedal = nullptr;
};

enum class WidgetKind : uint8_t { None, Rect, Canvas, Panel, Image, Text, Button, Stick, Pedal };

WidgetKind KindOf(const Component& c) {
    // Known by the address of the class's type_info: comparing type_infos by
    // value compares their names, a string compare for every class that is
    // not the one looked for. A class met under a second type_info (from
    // another shared object) only gets a second entry, of the same kind.
    static std::vector<std::pair<const std::type_info*, WidgetKind>> known;
    const std::type_info& type = typeid(c);
    for (const auto& [t, kind] : known)
        if (t == &type) return kind;
    const WidgetKind kind = dynamic_cast<const RectTransform*>(&c)   ? WidgetKind::Rect
                            : dynamic_cast<const Canvas*>(&c)        ? WidgetKind::Canvas
                            : dynamic_cast<const Panel*>(&c)         ? WidgetKind::Panel
                            : dynamic_cast<const Image*>(&c)         ? WidgetKind::Image
                            : dynamic_cast<const Text*>(&c)          ? WidgetKind::Text
                            : dynamic_cast<const Button*>(&c)        ? WidgetKind::Button
                            : dynamic_cast<const OnScreenStick*>(&c) ? WidgetKind::Stick
                            : dynamic_cast<const OnScreenPedal*>(&c) ? WidgetKind::Pedal
                                                                     : WidgetKind::None;
    known.push_back({&type, kind});
    return kind;
}

template <class T>
void Keep(T*& slot, Component* c) {
    if (!slot) slot = static_cast<T*>(c);
}

Widgets WidgetsOf(const GameObject* g) {
    Widgets w;
    for (const auto& owned : g->components()) {
        Component* c = owned.get();
        switch (KindOf(*c)) {
            case WidgetKind::Rect:
                Keep(w.rect, c);
                break;
            case WidgetKind::Canvas:
                Keep(w.canvas, c);
                break;
            case WidgetKind::Panel:
                Keep(w.panel, c);
                break;
            case WidgetKind::Image:
                Keep(w.image, c);
                break;
            case WidgetKind::Text:
                Keep(w.text, c);
                break;
            case WidgetKind::Button:
                Keep(w.button, c);
                break;
            case WidgetKind::Stick:
                Keep(w.stick, c);
                break;
            case WidgetKind::Pedal:
                Keep(w.pedal, c);
                break;
            case WidgetKind::None:
                break;
        }
    }
    return w;
}

template <class T>
T* IfEnabled(T* c) {
    return c && c->enabled() ? c : nullptr;
}

// The bits of a number: equal bits give the same result through the same
// float operations (a value comparison would take 0 for -0 and never take
// a NaN).
std::uint32_t Bits(float v) {
    return std::bit_cast<std::uint32_t>(v);
}
std::uint64_t Bits(Vector2 v) {
    return std::bit_cast<std::uint64_t>(v);
}

// Whether an element catches pointers, from its enabled widgets.
bool CatchesPointer(const UiElement& e) {
    return (e.panel && e.panel->raycastTarget) || (e.image && e.image->raycastTarget) ||
           (e.text && e.text->raycastTarget) || e.button || e.stick || e.pedal;
}

// Where one element's rectangle comes from (found by the walk of the tree;
// holds while the scene's shape does), the inputs it was last placed from,
// and the placement its children start from.
struct Placement {
    const Transform* transform = nullptr;  // null: a canvas's own element
    const RectTransform* rect = nullptr;
    int parent = -1;  // the element of the parent; -1 for a canvas's own
    // Inputs as last read: the RectTransform's fields and the local position
    // (x, y) when there is one, and the local scale (x, y); for a canvas's
    // own element its reference screen and blend.
    Vector2 anchorMin{0, 0}, anchorMax{0, 0}, pivot{0, 0}, sizeDelta{0, 0}, position{0, 0};
    Vector2 scale{0, 0};
    Vector2 reference{0, 0};
    float match = 0;
    // The rectangle before the element's own scale, in its parent's units;
    // the element's units to canvas units; window pixels per canvas unit.
    Vector2 min{0, 0}, max{0, 0};
    Affine toCanvas;
    float canvasScale = 1;

    // True when the inputs read the same as at the last placing.
    bool Holds(const Canvas& canvas) const {
        if (!transform)
            return Bits(reference) == Bits(canvas.referenceResolution) &&
                   Bits(match) == Bits(canvas.matchWidthOrHeight);
        if (rect) {
            const std::uint64_t moved =
                (Bits(anchorMin) ^ Bits(rect->anchorMin)) |
                (Bits(anchorMax) ^ Bits(rect->anchorMax)) | (Bits(pivot) ^ Bits(rect->pivot)) |
                (Bits(sizeDelta) ^ Bits(rect->sizeDelta)) |
                (Bits(position) ^ Bits(Vector2(transform->localPosition())));
            if (moved) return false;
        }
        return Bits(scale) == Bits(Vector2(transform->localScale()));
    }
};

// Adds the elements of `g` and of its showing descendants, depth first,
// with their widgets and where their rectangles come from.
void Collect(std::vector<UiElement>& out, std::vector<Placement>& placements, Canvas* canvas,
             GameObject* g, int parent) {
    const Widgets w = WidgetsOf(g);
    UiElement& e = out.emplace_back();
    e.object = g;
    e.canvas = canvas;
    e.panel = IfEnabled(w.panel);
    e.image = IfEnabled(w.image);
    e.text = IfEnabled(w.text);
    e.button = IfEnabled(w.button);
    e.stick = IfEnabled(w.stick);
    e.pedal = IfEnabled(w.pedal);
    Placement& p = placements.emplace_back();
    if (parent >= 0) {
        p.transform = &g->transform();
        p.rect = w.rect;
        p.parent = parent;
    }
    const int self = static_cast<int>(out.size()) - 1;
    for (Transform* ct : g->transform().children()) {
        GameObject* c = ct->gameObject();
        if (c->activeSelf() && !c->destroyed()) Collect(out, placements, canvas, c, self);
    }
}

}  // namespace

// What the last layout was worked out from: the world, the shape of its
// objects, the listed canvases, the root canvases' orders, the screen, and
// for each element where its rectangle comes from and the inputs it read.
struct UiSystem::LayoutInputs {
    bool known = false;
    World* world = nullptr;
    std::uint64_t shape = 0;        // GameObject::shapeVersion()
    std::vector<Canvas*> canvases;  // ActiveList<Canvas>::All()
    struct Root {
        const Canvas* canvas;
        int sortingOrder;
    };
    std::vector<Root> roots;  // before sorting
    Vector2 screen{0, 0};
    std::vector<Placement> placements;  // one for each element, in drawing order
};

UiSystem::UiSystem(Window* window) : window_(window), inputs_(std::make_unique<LayoutInputs>()) {
    if (window_) GUI::SetRenderer(&window_->ui());
}

// Takes back the renderer handed over in the constructor, which belongs to the window and not to
// this object.
UiSystem::~UiSystem() {
    if (window_) GUI::SetRenderer(nullptr);
}

Vector2 UiSystem::screenSize() const {
    if (window_)
        return {static_cast<float>(window_->width()), static_cast<float>(window_->height())};
    return virtualScreen_;
}

const std::vector<UiElement>& UiSystem::Layout() {
    LayoutInputs& in = *inputs_;
    // The objects and components (and so the elements, their widgets and
    // which are enabled) and the order of the canvases first.
    if (!in.known || in.world != World::Current() || in.shape != GameObject::shapeVersion())
        return LayoutAnew();
    // A canvas joins or leaves the list in its OnEnable or OnDisable, which
    // may run after other components' callbacks of the same change.
    if (in.canvases != ActiveList<Canvas>::All()) return LayoutAnew();
    for (const LayoutInputs::Root& r : in.roots)
        if (r.sortingOrder != r.canvas->sortingOrder) return LayoutAnew();
    // Then the numbers, up to the first element they moved: the elements
    // before it read what they read last time, those after it may sit in it.
    size_t first = 0;
    const Vector2 screen = screenSize();
    if (Bits(screen) == Bits(in.screen)) {
        while (first < layout_.size() && in.placements[first].Holds(*layout_[first].canvas) &&
               CatchesPointer(layout_[first]) == layout_[first].catchesPointer)
            ++first;
    }
    if (first == layout_.size()) {
        ++counts_.reused;
        return layout_;
    }
    ++counts_.placed;
    in.screen = screen;
    PlaceFrom(first);
    return layout_;
}

const std::vector<UiElement>& UiSystem::LayoutAnew() {
    ++counts_.walked;
    layout_.clear();
    LayoutInputs& in = *inputs_;
    in.known = false;
    in.roots.clear();
    in.placements.clear();
    World* world = World::Current();
    if (!world) return layout_;
    in.world = world;
    in.shape = GameObject::shapeVersion();
    in.canvases = ActiveList<Canvas>::All();
    std::vector<Canvas*> roots;
    for (Canvas* c : ActiveList<Canvas>::Of(*world)) {
        // A canvas inside another is laid out as part of the outer one.
        GameObject* p = c->gameObject()->parent();
        while (p && !p->GetComponent<Canvas>())
            p = p->parent();
        if (!p) {
            roots.push_back(c);
            in.roots.push_back({c, c->sortingOrder});
        }
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    for (Canvas* c : roots)
        Collect(layout_, in.placements, c, c->gameObject(), -1);
    in.screen = screenSize();
    PlaceFrom(0);
    in.known = true;
    return layout_;
}

void UiSystem::PlaceFrom(size_t first) {
    LayoutInputs& in = *inputs_;
    const Vector2 screen = in.screen;
    for (size_t i = first; i < layout_.size(); ++i) {
        UiElement& e = layout_[i];
        Placement& p = in.placements[i];
        if (!p.transform) {
            // A canvas's own element: the screen in canvas units.
            const Canvas& c = *e.canvas;
            p.reference = c.referenceResolution;
            p.match = c.matchWidthOrHeight;
            p.canvasScale = c.ScaleFor(screen);
            p.min = {0, 0};
            p.max = screen / p.canvasScale;
            p.toCanvas = Affine{};
        } else {
            const Placement& up = in.placements[static_cast<size_t>(p.parent)];
            p.canvasScale = up.canvasScale;
            p.min = up.min;
            p.max = up.max;
            Vector2 pivot{0.5f, 0.5f};
            if (const RectTransform* rt = p.rect) {
                p.anchorMin = rt->anchorMin;
                p.anchorMax = rt->anchorMax;
                p.pivot = rt->pivot;
                p.sizeDelta = rt->sizeDelta;
                p.position = Vector2(p.transform->localPosition());
                rt->Place(up.min, up.max, p.min, p.max);
                pivot = rt->pivot;
            }
            // The local scale grows the element and its children about its pivot.
            const Vector3 s3 = p.transform->localScale();
            const Vector2 s(s3.x, s3.y);
            p.scale = s;
            const Vector2 q = p.min + (p.max - p.min) * pivot;
            p.toCanvas.scale = up.toCanvas.scale * s;
            p.toCanvas.offset = up.toCanvas.offset + up.toCanvas.scale * (q - s * q);
        }
        const Vector2 a = p.toCanvas(p.min), b = p.toCanvas(p.max);
        const float k = p.canvasScale;
        // Canvas units have y up; the window has y down.
        e.screen.min = {std::min(a.x, b.x) * k, screen.y - std::max(a.y, b.y) * k};
        e.screen.max = {std::max(a.x, b.x) * k, screen.y - std::min(a.y, b.y) * k};
        e.pixelsPerUnit = k * std::fabs(p.toCanvas.scale.y);
        e.catchesPointer = CatchesPointer(e);
    }
}

// Gives null when the object was not part of the last layout, for example because it is inactive.
const UiElement* UiSystem::Find(const GameObject* object) const {
    for (const auto& e : layout_)
        if (e.object == object) return &e;
    return nullptr;
}

const UiElement* UiSystem::RaycastAt(Vector2 p) const {
    for (auto it = layout_.rbegin(); it != layout_.rend(); ++it)
        if (it->catchesPointer && it->screen.Contains(p)) return &*it;
    return nullptr;
}

Component* UiSystem::HandlerAt(Vector2 p) const {
    const UiElement* hit = RaycastAt(p);
    if (!hit) return nullptr;
    // The nearest handler at or above the hit object, as a click on a button's
    // label presses the button.
    for (GameObject* g = hit->object; g; g = g->parent()) {
        const Widgets w = WidgetsOf(g);
        if (auto* b = IfEnabled(w.button)) return b;
        if (auto* s = IfEnabled(w.stick)) return s;
        if (auto* d = IfEnabled(w.pedal)) return d;
        if (w.canvas) break;
    }
    return nullptr;
}

// Null also when a stick or a pedal is the handler there, as the cast then fails.
Button* UiSystem::ButtonAt(Vector2 p) const {
    return dynamic_cast<Button*>(HandlerAt(p));
}

void UiSystem::RoutePointers() {
    for (const Pointer& p : InputDevices::Pointers()) {
        if (p.pressed) {
            Component* h = HandlerAt(p.position);
            // Stored even when nothing was hit: this replaces any older capture of the same id, so
            // a press on empty space cannot end as a click on a button.
            captures_[p.id] = Capture{Ref<Component>(h)};
            if (auto* s = dynamic_cast<OnScreenStick*>(h)) {
                if (const UiElement* e = Find(s->gameObject())) {
                    const Vector2 c = e->screen.Centre();
                    // Turns window pixels into canvas units with y up; at 2 pixels per unit (300,
                    // 400) becomes (150, -200). Centre and pointer use the same conversion, as
                    // does Drag below, so their differences are comparable. The fallback to 1
                    // avoids dividing by zero for an element scaled to nothing.
                    const float k = e->pixelsPerUnit > 0 ? e->pixelsPerUnit : 1;
                    s->Begin({c.x / k, -c.y / k}, {p.position.x / k, -p.position.y / k});
                }
            } else if (auto* d = dynamic_cast<OnScreenPedal*>(h)) {
                d->Press();
            }
        }
        // Runs in the same pass as the press, so a tap that is pressed and released within one
        // frame is still completed.
        auto it = captures_.find(p.id);
        if (it == captures_.end()) continue;
        // A null handler fails the casts below, and the capture then just lasts until the release.
        Component* h = it->second.handler.get();
        if (auto* s = dynamic_cast<OnScreenStick*>(h)) {
            const UiElement* e = Find(s->gameObject());
            const float k = e && e->pixelsPerUnit > 0 ? e->pixelsPerUnit : 1;
            if (p.held) s->Drag({p.position.x / k, -p.position.y / k});
            if (p.released) s->End();
        } else if (auto* d = dynamic_cast<OnScreenPedal*>(h)) {
            if (p.released) d->Release();
        } else if (auto* b = dynamic_cast<Button*>(h)) {
            // A click is a press and a release over the same button.
            if (p.released && HandlerAt(p.position) == b) b->Click();
        }
        if (p.released) captures_.erase(it);
    }
}

void UiSystem::PressShortcuts() {
    const bool key = InputDevices::GetKeyDown(Key::Escape);
    const bool pad = InputDevices::GetPadButtonDown(PadButton::B);
    if (!key && !pad) return;
    // Goes from the top of the drawing order down, so the frontmost matching button wins.
    for (auto it = layout_.rbegin(); it != layout_.rend(); ++it) {
        Button* b = it->button;
        if (!b || b->shortcut != "Escape" || !b->interactable) continue;
        // A button under a shown panel is not the one the player sees.
        if (ButtonAt(it->screen.Centre()) != b) continue;
        if (!key && !focus_.TakesInput(it->canvas))
            continue;  // pad B drives (handbrake) where the canvas takes no navigation
        // Returning at once makes one key press trigger one button, and the list is not walked any
        // further after the click has run.
        b->Click();
        return;
    }
}

void UiSystem::FrameBegin() {
    GUI::BeginFrame();
    Layout();
    RoutePointers();
    focus_.Update(*this);
    PressShortcuts();

    // Looks: hovered under the mouse (with a window), pressed while captured.
    for (auto& r : marked_)
        if (Button* b = r.get()) b->SetPointerState(false, false);
    // Holds just the buttons given a look in the last frame, so the reset above need not visit the
    // others.
    marked_.clear();
    Button* hovered = window_ ? ButtonAt(InputDevices::MousePosition()) : nullptr;
    if (hovered) {
        hovered->SetPointerState(true, false);
        marked_.push_back(hovered);
    }
    // A captured button stays pressed even when the pointer has slid off it. One that is hovered
    // as well is listed twice, which merely resets it twice.
    for (auto& [id, cap] : captures_)
        if (auto* b = dynamic_cast<Button*>(cap.handler.get())) {
            b->SetPointerState(b == hovered, true);
            marked_.push_back(b);
        }
}

void UiSystem::SceneUnloaded() {
    captures_.clear();
    marked_.clear();
    layout_.clear();
    inputs_->known = false;
    focus_.Clear();
}

void UiSystem::DrawElement(UiRenderer& ui, const UiElement& e) {
    const float ppu = e.pixelsPerUnit;
    // A button's tint multiplies the panel, image and text on the same object; sticks and pedals
    // keep their own colours.
    const Color tint = e.button ? e.button->tint() : Color{1, 1, 1, 1};
    auto tinted = [&](const Color& c) {
        return glm::vec4(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a);
    };
    if (e.panel) {
        const Panel& p = *e.panel;
        ui.FillRect(e.screen, tinted(p.color), std::max(0.0f, p.cornerRadius) * ppu);
        if (p.outlineWidth > 0 && p.outlineColor.a > 0)
            ui.StrokeRect(e.screen, tinted(p.outlineColor), p.outlineWidth * ppu,
                          std::max(0.0f, p.cornerRadius) * ppu);
    }
    if (e.image) {
        const Image& im = *e.image;
        UiRect r = e.screen;
        if (im.preserveAspect) {
            const float aspect = SpriteLibrary::Aspect(im.shownSprite());
            glm::vec2 size = r.Size();
            // Shrinks the side that is too long for the picture: a square sprite in 200 by 100
            // becomes 100 by 100, centred in the element.
            if (size.x > size.y * aspect)
                size.x = size.y * aspect;
            else
                size.y = size.x / aspect;
            const glm::vec2 c = r.Centre();
            r = {c - size * 0.5f, c + size * 0.5f};
        }
        // The default method is None, so an image that is not of the Filled type is drawn whole.
        SpriteFill fill;
        if (im.type == Image::Type::Filled) {
            fill.method =
                im.fillMethod == Image::FillMethod::Horizontal ? SpriteFill::Method::Horizontal
                : im.fillMethod == Image::FillMethod::Vertical ? SpriteFill::Method::Vertical
                                                               : SpriteFill::Method::Radial;
            fill.origin = im.fillOrigin;
            fill.amount = im.shownFill();
            fill.clockwise = im.fillClockwise;
        }
        SpriteLibrary::Draw(ui, im.shownSprite(), r, tinted(im.color), ppu, fill);
    }
    if (e.stick) {
        const OnScreenStick& s = *e.stick;
        const glm::vec2 c = e.screen.Centre();
        const float radius = std::min(e.screen.Size().x, e.screen.Size().y) * 0.5f;
        const Color& b = s.baseColor;
        ui.FillCircle(c, radius, {b.r, b.g, b.b, b.a * 0.5f});
        ui.StrokeCircle(c, radius - 2 * ppu, {b.r, b.g, b.b, std::min(1.0f, b.a * 2)}, 3 * ppu);
        // The stick's value has y up and the window has y down, hence the minus. A value of (1, 0)
        // with a range of 50 at 2 pixels per unit moves the knob 100 pixels to the right.
        const glm::vec2 knob = c + glm::vec2(s.value().x, -s.value().y) * s.movementRange * ppu;
        const Color& k = s.knobColor;
        ui.FillCircle(knob, radius * 0.42f, {k.r, k.g, k.b, s.held() ? k.a : k.a * 0.8f});
    }
    if (e.pedal) {
        const OnScreenPedal& d = *e.pedal;
        const Color c = d.color;
        const float dim = d.held() ? 0.75f : 1.0f;
        SpriteLibrary::Draw(ui, d.sprite.empty() ? "rounded" : d.sprite, e.screen,
                            {c.r * dim, c.g * dim, c.b * dim, c.a}, ppu);
        if (d.sprite.empty()) {
            // A dark rim keeps a light pad readable over white rooftops and sky.
            const float small = std::min(e.screen.Size().x, e.screen.Size().y);
            // Uses the same rounding as the "rounded" shape in SpriteLibrary, so the rim follows
            // the pad's corners; change both together.
            ui.StrokeRect(e.screen, {0.08f, 0.09f, 0.12f, 0.6f}, 2.5f * ppu,
                          std::min(small * 0.22f, 18 * ppu));
        }
        if (!d.label.empty()) {
            TextStyle style{.size = std::min(e.screen.Size().y * 0.3f, 30 * ppu),
                            .colour = {0.1f, 0.12f, 0.16f, 1},
                            .bold = true};
            // A label wider than the pad is set smaller until it fits inside
            // its margins ("THRUST" on a narrow pad).
            const float room = e.screen.Size().x - 16 * ppu;
            const float wide = ui.MeasureText(d.label, style).x;
            // Sixteen units are kept free across the width. With room 84 and a measured width of
            // 120 the size is multiplied by 0.7; the factor never drops below 0.4, so the text
            // stays legible.
            if (wide > room && wide > 0) style.size *= std::max(0.4f, room / wide);
            ui.Text(e.screen, d.label, style);
        }
    }
    // Testing e.button first matters: without it, elements that have no button would match when
    // nothing is focused.
    if (e.button && e.button == focus_.focused()) {
        // The focus: a bright frame just outside the button, visible on
        // light and dark pictures alike.
        const float pad = 4 * ppu;
        const UiRect frame{e.screen.min - glm::vec2(pad), e.screen.max + glm::vec2(pad)};
        // Growing the radius by the same pad as the rectangle keeps the frame's corners parallel
        // to the button's. Without a panel a radius of 10 units is assumed.
        const float rounding = (e.panel ? std::max(0.0f, e.panel->cornerRadius) : 10) * ppu + pad;
        // The wide dark stroke goes first and the narrower bright one on top, leaving a dark edge
        // in view.
        ui.StrokeRect(frame, {0.08f, 0.09f, 0.12f, 0.9f}, 7 * ppu, rounding);
        ui.StrokeRect(frame, {1.0f, 0.84f, 0.2f, 1}, 4 * ppu, rounding);
    }
    // Comes last so that the label lies over the panel and image of its own object.
    if (e.text && !e.text->text.empty()) {
        const Text& t = *e.text;
        TextStyle style;
        style.size = static_cast<float>(std::max(1, t.fontSize)) * ppu;
        style.colour = tinted(t.color);
        style.anchor = t.alignment;
        style.bold = t.fontStyle == Text::FontStyle::Bold;
        style.wrap = t.wrap;
        style.shadow = t.shadow;
        ui.Text(e.screen, t.text, style);
    }
}

void UiSystem::Draw() {
    if (!window_ || !window_->ui().inFrame()) return;
    Layout();  // placements after this frame's updates and tweens
    for (const auto& e : layout_)
        DrawElement(window_->ui(), e);
    DrawNotices(window_->ui());
}

void UiSystem::DrawNotices(UiRenderer& ui) {
    // The player's notices wait for the first menu or gameplay screen (the
    // splash passes too quickly to read them), then stay a while over it.
    constexpr double kNoticeSeconds = 10;
    // While nothing is shown, notices are asked for in each drawn frame of these two scenes. Once
    // taken they stay up even if the scene changes, until the time runs out.
    if (notices_.empty()) {
        World* w = World::Current();
        if (!w || (w->sceneName() != "MainMenu" && w->sceneName() != "GamePlay")) return;
        notices_ = PlayerNotice::TakeUnshown();
        if (notices_.empty()) return;
        noticeUntil_ = Time::realtimeSinceStartup + kNoticeSeconds;
    }
    // Clearing the list lets the next drawn frame ask for newer notices.
    if (Time::realtimeSinceStartup > noticeUntil_) {
        notices_.clear();
        return;
    }
    std::string text;
    for (const std::string& n : notices_)
        text += (text.empty() ? "" : "\n") + n;
    const Vector2 screen = screenSize();
    // Narrow enough to stand between the HUD's corner buttons.
    const float width = std::min(screen.x * 0.5f, 640.f);
    TextStyle style;
    style.size = 20;
    style.wrap = true;
    style.anchor = TextAnchor::MiddleCenter;
    // The 32 matches the 16 pixel margins on both sides in the Text call below; if they differed,
    // the text would wrap otherwise than measured and the height would be wrong.
    const glm::vec2 measured = ui.MeasureText(text, style, width - 32);
    const float height = measured.y + 24;
    // At the foot of the screen, clear of the menu's title and the HUD's top bar.
    const float top = screen.y - height - 12;
    const UiRect box{{(screen.x - width) / 2, top}, {(screen.x + width) / 2, top + height}};
    ui.FillRect(box, {0.08f, 0.08f, 0.1f, 0.9f}, 8);
    ui.StrokeRect(box, {0.95f, 0.75f, 0.2f, 1}, 2);
    ui.Text({box.min + glm::vec2(16, 0), box.max - glm::vec2(16, 0)}, text, style);
}

}  // namespace cd
