/*
 * Turns a sprite name into ImGui draw-list commands. Draw looks a name up first among the pictures
 * added at run time, then among the vector icons, and treats anything else as a plain shape, so an
 * added picture hides a built-in of the same name. Icons are functions that draw through a Pen,
 * which maps unit-square coordinates to pixels. Pictures stay in memory as pixels and gain a GL
 * texture when first drawn, so drawing, replacing or removing them needs the GL context to be
 * current. The picture map and the set of reported names are static and reached without a lock, so
 * calls must not overlap between threads.
 */
#include "platform/ui/SpriteLibrary.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <set>

#include "platform/services/DevLog.h"

namespace cd {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A texture of 0 means "not uploaded yet". The pixels are kept after the upload so that the
// texture can be made again once ReleaseTextures has dropped it. The struct has no destructor for
// the GL object, so whoever overwrites or erases a Picture must delete its texture first.
struct Picture {
    RgbaImage image;
    GLuint texture = 0;
};

// A function-local static is built on first use, so code running during static initialisation can
// already add pictures. std::less<> lets find() take a string_view without building a std::string.
std::map<std::string, Picture, std::less<>>& Pictures() {
    static std::map<std::string, Picture, std::less<>> p;
    return p;
}

// Names already reported as unknown. A sprite is drawn again in each frame, and without this
// memory the log would fill with the same warning.
std::set<std::string, std::less<>>& Warned() {
    static std::set<std::string, std::less<>> w;
    return w;
}

// Packs four floats of 0..1 into ImGui's 8 bits per channel; values outside that range are
// saturated.
ImU32 U32(const glm::vec4& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.x, c.y, c.z, c.w));
}

// Drawing in the unit square of an icon: (0, 0) top left, (1, 1) bottom right.
struct Pen {
    ImDrawList* dl;
    // Top left corner of the icon's square, in pixels.
    glm::vec2 origin;
    float size;
    ImU32 colour;
    float line;  // stroke width in pixels

    // Maps a unit-square point to pixels. With origin (100, 50) and size 40, P(0.5, 0.25) is (120,
    // 60).
    ImVec2 P(float x, float y) const { return ImVec2(origin.x + x * size, origin.y + y * size); }
    // Lengths scale with the icon but take no origin: radii, stroke widths and corner roundings go
    // through here.
    float L(float v) const { return v * size; }
    void Rect(float x0, float y0, float x1, float y1, float round = 0) const {
        dl->AddRectFilled(P(x0, y0), P(x1, y1), colour, L(round));
    }
    // A segment count of 0 lets ImGui pick one from the radius, so small icons stay cheap and
    // large ones round.
    void Circle(float x, float y, float r) const { dl->AddCircleFilled(P(x, y), L(r), colour, 0); }
    // The stroke is centred on the radius: r 0.38 with w 0.08 covers 0.34 to 0.42. Keep r + w / 2
    // within 0.5 for a centred ring, or it leaves the icon's square.
    void Ring(float x, float y, float r, float w) const {
        dl->AddCircle(P(x, y), L(r), colour, 0, L(w));
    }
    void Tri(float ax, float ay, float bx, float by, float cx, float cy) const {
        dl->AddTriangleFilled(P(ax, ay), P(bx, by), P(cx, cy), colour);
    }
    void Line(float ax, float ay, float bx, float by, float w) const {
        dl->AddLine(P(ax, ay), P(bx, by), colour, L(w));
    }
    // Angles are in radians, 0 pointing right and growing clockwise on screen because y points
    // down. a1 may exceed 2 pi, which lets an arc run on past the right-hand side.
    void Arc(float x, float y, float r, float a0, float a1, float w) const {
        dl->PathArcTo(P(x, y), L(r), a0, a1, 24);
        dl->PathStroke(colour, 0, L(w));
    }
    // The points must go round a convex outline in order, as ImGui fills them as a fan from one
    // corner; a concave outline has to be split into several calls.
    void Poly(std::initializer_list<std::pair<float, float>> pts) const {
        std::vector<ImVec2> v;
        for (auto [x, y] : pts)
            v.push_back(P(x, y));
        dl->AddConvexPolyFilled(v.data(), static_cast<int>(v.size()), colour);
    }
};

// The body shared by the two sound icons and the horn. The box runs to 0.32 while the cone starts
// at 0.30, so the overlap leaves no seam between them.
void Speaker(const Pen& p) {
    p.Rect(0.14f, 0.38f, 0.32f, 0.62f);
    p.Poly({{0.30f, 0.38f}, {0.52f, 0.18f}, {0.52f, 0.82f}, {0.30f, 0.62f}});
}

// The body shared by both music icons. The stems end at the height of the heads' centres (0.74 and
// 0.66), so their lower ends are hidden inside the heads.
void Note(const Pen& p) {
    p.Circle(0.30f, 0.74f, 0.11f);
    p.Circle(0.70f, 0.66f, 0.11f);
    p.Rect(0.36f, 0.22f, 0.43f, 0.74f);
    p.Rect(0.76f, 0.14f, 0.83f, 0.66f);
    p.Poly({{0.36f, 0.22f}, {0.83f, 0.12f}, {0.83f, 0.24f}, {0.36f, 0.34f}});
}

// Places ten points 36 degrees apart, outer ones (0.46) alternating with inner ones (0.2),
// starting straight up at (0.5, 0.07). The two lower tips reach just 0.37 below the centre, so the
// centre sits at 0.53 to balance the space above and below.
void Star(const Pen& p, bool filled) {
    std::vector<ImVec2> pts;
    for (int i = 0; i < 10; ++i) {
        float a = -kPi / 2 + static_cast<float>(i) * kPi / 5;
        float r = i % 2 ? 0.2f : 0.46f;
        pts.push_back(p.P(0.5f + r * std::cos(a), 0.53f + r * std::sin(a)));
    }
    if (filled) {
        // A star is not convex: fill it as five points around a pentagon.
        ImVec2 centre = p.P(0.5f, 0.53f);
        // Joins the centre to each pair of neighbouring points; the modulo closes the shape by
        // joining point 9 to point 0.
        for (int i = 0; i < 10; ++i)
            p.dl->AddTriangleFilled(centre, pts[static_cast<size_t>(i)],
                                    pts[static_cast<size_t>((i + 1) % 10)], p.colour);
    } else {
        p.dl->AddPolyline(pts.data(), static_cast<int>(pts.size()), p.colour, ImDrawFlags_Closed,
                          p.L(0.06f));
    }
}

// A positive angle turns clockwise on screen, since y points down. With pi / 2 the tip (0.86, 0.5)
// has dx 0.36 and dy 0 and lands on (0.5, 0.86), pointing down.
void Arrow(const Pen& p, float angle) {
    // Pointing right, then turned about the centre.
    auto at = [&](float x, float y) {
        float dx = x - 0.5f, dy = y - 0.5f;
        return std::pair(0.5f + dx * std::cos(angle) - dy * std::sin(angle),
                         0.5f + dx * std::sin(angle) + dy * std::cos(angle));
    };
    auto [ax, ay] = at(0.86f, 0.5f);
    auto [bx, by] = at(0.50f, 0.16f);
    auto [cx, cy] = at(0.50f, 0.84f);
    p.Tri(ax, ay, bx, by, cx, cy);
    auto [s0x, s0y] = at(0.16f, 0.5f);
    // The shaft runs to 0.55, past the head's base at 0.50, so that the two pieces overlap and
    // show no gap at any angle.
    auto [s1x, s1y] = at(0.55f, 0.5f);
    p.Line(s0x, s0y, s1x, s1y, 0.2f);
}

using IconFn = std::function<void(const Pen&)>;

// A vector, not a map, because BuiltInNames lists the icons in this order. It is built once and
// never changed, which is what lets FindIcon hand out pointers into it.
const std::vector<std::pair<std::string, IconFn>>& Icons() {
    static const std::vector<std::pair<std::string, IconFn>> icons = {
        {"icon_pause",
         [](const Pen& p) {
             p.Rect(0.24f, 0.18f, 0.42f, 0.82f, 0.04f);
             p.Rect(0.58f, 0.18f, 0.76f, 0.82f, 0.04f);
         }},
        {"icon_play", [](const Pen& p) { p.Tri(0.28f, 0.16f, 0.84f, 0.5f, 0.28f, 0.84f); }},
        {"icon_home",
         [](const Pen& p) {
             p.Tri(0.5f, 0.12f, 0.9f, 0.5f, 0.1f, 0.5f);
             p.Rect(0.22f, 0.48f, 0.78f, 0.88f);
         }},
        {"icon_retry",
         [](const Pen& p) {
             // Runs clockwise from -63 degrees round the bottom to 234 degrees, leaving a 63
             // degree gap at the top. The arrow head below covers the end at -63 degrees.
             p.Arc(0.5f, 0.52f, 0.3f, -kPi * 0.35f, kPi * 1.3f, 0.11f);
             p.Tri(0.62f, 0.08f, 0.86f, 0.26f, 0.58f, 0.40f);
         }},
        {"icon_next",
         [](const Pen& p) {
             p.Tri(0.14f, 0.18f, 0.52f, 0.5f, 0.14f, 0.82f);
             p.Tri(0.48f, 0.18f, 0.86f, 0.5f, 0.48f, 0.82f);
         }},
        {"icon_back", [](const Pen& p) { Arrow(p, kPi); }},
        {"icon_arrow_left", [](const Pen& p) { Arrow(p, kPi); }},
        {"icon_arrow_right", [](const Pen& p) { Arrow(p, 0); }},
        {"icon_arrow_up", [](const Pen& p) { Arrow(p, -kPi / 2); }},
        {"icon_arrow_down", [](const Pen& p) { Arrow(p, kPi / 2); }},
        {"icon_close",
         [](const Pen& p) {
             p.Line(0.2f, 0.2f, 0.8f, 0.8f, 0.15f);
             p.Line(0.8f, 0.2f, 0.2f, 0.8f, 0.15f);
         }},
        {"icon_check",
         [](const Pen& p) {
             p.Line(0.16f, 0.52f, 0.40f, 0.76f, 0.15f);
             p.Line(0.40f, 0.76f, 0.86f, 0.26f, 0.15f);
         }},
        {"icon_star", [](const Pen& p) { Star(p, true); }},
        {"icon_star_empty", [](const Pen& p) { Star(p, false); }},
        {"icon_lock",
         [](const Pen& p) {
             // From pi to 2 pi passes over the top, as y points down. The two lines then extend
             // the ends of the arc, at x 0.3 and 0.7, down into the body, which begins at 0.48.
             p.Arc(0.5f, 0.42f, 0.2f, kPi, 2 * kPi, 0.09f);
             p.Line(0.3f, 0.42f, 0.3f, 0.5f, 0.09f);
             p.Line(0.7f, 0.42f, 0.7f, 0.5f, 0.09f);
             p.Rect(0.2f, 0.48f, 0.8f, 0.88f, 0.06f);
         }},
        {"icon_coin",
         [](const Pen& p) {
             p.Circle(0.5f, 0.5f, 0.42f);
             // The pen passed in is const, so a copy carries the second colour. Translucent black
             // darkens whatever tint the coin was given.
             Pen inner = p;
             inner.colour = IM_COL32(0, 0, 0, 70);
             inner.Ring(0.5f, 0.5f, 0.33f, 0.05f);
             // The dollar sign in the current font, centred.
             if (ImFont* font = ImGui::GetFont()) {
                 const float size = p.L(0.5f);
                 // The huge maximum width and the wrap width of 0 ask for the plain size of the
                 // glyph on one line.
                 const ImVec2 t = font->CalcTextSizeA(size, 1e30f, 0, "$");
                 // AddText takes the top left corner, so half the measured size is taken off the
                 // icon's centre.
                 p.dl->AddText(
                     font, size,
                     ImVec2(p.origin.x + p.L(0.5f) - t.x / 2, p.origin.y + p.L(0.5f) - t.y / 2),
                     IM_COL32(110, 70, 0, 200), "$");
             }
         }},
        {"icon_sound_on",
         [](const Pen& p) {
             Speaker(p);
             // Two quarter circles about one centre, 45 degrees either side of straight right.
             p.Arc(0.52f, 0.5f, 0.16f, -kPi / 4, kPi / 4, 0.07f);
             p.Arc(0.52f, 0.5f, 0.30f, -kPi / 4, kPi / 4, 0.07f);
         }},
        {"icon_sound_off",
         [](const Pen& p) {
             Speaker(p);
             p.Line(0.62f, 0.36f, 0.88f, 0.64f, 0.08f);
             p.Line(0.88f, 0.36f, 0.62f, 0.64f, 0.08f);
         }},
        {"icon_music_on", [](const Pen& p) { Note(p); }},
        {"icon_music_off",
         [](const Pen& p) {
             Note(p);
             p.Line(0.1f, 0.1f, 0.9f, 0.9f, 0.08f);
         }},
        {"icon_horn",
         [](const Pen& p) {
             Speaker(p);
             p.Line(0.64f, 0.5f, 0.9f, 0.5f, 0.07f);
             p.Line(0.62f, 0.32f, 0.84f, 0.2f, 0.07f);
             p.Line(0.62f, 0.68f, 0.84f, 0.8f, 0.07f);
         }},
        {"icon_clock",
         [](const Pen& p) {
             p.Ring(0.5f, 0.5f, 0.38f, 0.08f);
             p.Line(0.5f, 0.5f, 0.5f, 0.26f, 0.08f);
             p.Line(0.5f, 0.5f, 0.68f, 0.58f, 0.08f);
         }},
        {"icon_settings",
         [](const Pen& p) {
             for (int i = 0; i < 8; ++i) {
                 float a = static_cast<float>(i) * kPi / 4;
                 // Eight teeth, 45 degrees apart. They start at 0.22, the middle of the ring's
                 // stroke, so they join the ring without a gap.
                 p.Line(0.5f + 0.22f * std::cos(a), 0.5f + 0.22f * std::sin(a),
                        0.5f + 0.42f * std::cos(a), 0.5f + 0.42f * std::sin(a), 0.14f);
             }
             p.Ring(0.5f, 0.5f, 0.22f, 0.14f);
         }},
        {"icon_car",
         [](const Pen& p) {
             p.Rect(0.08f, 0.44f, 0.92f, 0.70f, 0.08f);
             p.Poly({{0.26f, 0.46f}, {0.36f, 0.26f}, {0.66f, 0.26f}, {0.76f, 0.46f}});
             p.Circle(0.28f, 0.72f, 0.1f);
             p.Circle(0.72f, 0.72f, 0.1f);
         }},
        {"icon_person",
         [](const Pen& p) {
             p.Circle(0.5f, 0.28f, 0.15f);
             p.Rect(0.28f, 0.48f, 0.72f, 0.9f, 0.16f);
         }},
        {"icon_plane",
         [](const Pen& p) {
             p.Rect(0.44f, 0.08f, 0.56f, 0.92f, 0.06f);
             // Wings and tail are drawn as left and right halves because a swept wing in one piece
             // has a notch at the fuselage, and Poly needs a convex outline.
             p.Poly({{0.5f, 0.36f}, {0.94f, 0.56f}, {0.94f, 0.64f}, {0.5f, 0.56f}});
             p.Poly({{0.5f, 0.36f}, {0.5f, 0.56f}, {0.06f, 0.64f}, {0.06f, 0.56f}});
             p.Poly({{0.5f, 0.76f}, {0.72f, 0.88f}, {0.72f, 0.92f}, {0.5f, 0.88f}});
             p.Poly({{0.5f, 0.76f}, {0.5f, 0.88f}, {0.28f, 0.92f}, {0.28f, 0.88f}});
         }},
        {"icon_helicopter",
         [](const Pen& p) {
             p.Line(0.1f, 0.2f, 0.9f, 0.2f, 0.06f);
             p.Rect(0.47f, 0.2f, 0.53f, 0.34f);
             p.Rect(0.22f, 0.32f, 0.64f, 0.66f, 0.16f);
             p.Rect(0.6f, 0.44f, 0.92f, 0.52f, 0.03f);
             p.Line(0.22f, 0.78f, 0.66f, 0.78f, 0.05f);
             p.Line(0.32f, 0.64f, 0.3f, 0.78f, 0.05f);
             p.Line(0.54f, 0.64f, 0.56f, 0.78f, 0.05f);
         }},
        {"icon_bike",
         [](const Pen& p) {
             p.Ring(0.22f, 0.66f, 0.16f, 0.07f);
             p.Ring(0.78f, 0.66f, 0.16f, 0.07f);
             p.Line(0.22f, 0.66f, 0.44f, 0.42f, 0.07f);
             p.Line(0.44f, 0.42f, 0.66f, 0.42f, 0.07f);
             p.Line(0.66f, 0.42f, 0.78f, 0.66f, 0.07f);
             p.Line(0.44f, 0.42f, 0.52f, 0.66f, 0.07f);
             p.Line(0.62f, 0.3f, 0.74f, 0.3f, 0.07f);
             p.Line(0.66f, 0.42f, 0.64f, 0.3f, 0.07f);
         }},
        {"icon_help",
         [](const Pen& p) {
             p.Ring(0.5f, 0.5f, 0.4f, 0.08f);
             // The hook of the question mark: from the left, over the top and on to 54 degrees
             // below the right-hand side, ending close to where the stem starts.
             p.Arc(0.5f, 0.38f, 0.14f, kPi, 2.3f * kPi, 0.09f);
             p.Line(0.5f, 0.5f, 0.5f, 0.6f, 0.09f);
             p.Circle(0.5f, 0.73f, 0.06f);
         }},
        {"icon_exit",
         [](const Pen& p) {
             // A full turn less 0.6 radians on either side of straight up, which leaves a gap of
             // about 69 degrees for the bar drawn next.
             p.Arc(0.5f, 0.54f, 0.32f, -kPi / 2 + 0.6f, 1.5f * kPi - 0.6f, 0.1f);
             p.Line(0.5f, 0.1f, 0.5f, 0.5f, 0.1f);
         }},
        {"icon_more",
         [](const Pen& p) {
             p.Rect(0.14f, 0.14f, 0.44f, 0.44f, 0.06f);
             p.Rect(0.56f, 0.14f, 0.86f, 0.44f, 0.06f);
             p.Rect(0.14f, 0.56f, 0.44f, 0.86f, 0.06f);
             p.Rect(0.56f, 0.56f, 0.86f, 0.86f, 0.06f);
         }},
        {"icon_video",
         [](const Pen& p) {
             p.Rect(0.08f, 0.28f, 0.64f, 0.72f, 0.08f);
             p.Poly({{0.66f, 0.5f}, {0.92f, 0.3f}, {0.92f, 0.7f}});
         }},
        {"icon_plus",
         [](const Pen& p) {
             p.Line(0.5f, 0.16f, 0.5f, 0.84f, 0.18f);
             p.Line(0.16f, 0.5f, 0.84f, 0.5f, 0.18f);
         }},
        {"icon_keyboard",
         [](const Pen& p) {
             Pen keys = p;
             keys.colour = IM_COL32(0, 0, 0, 110);
             p.Rect(0.04f, 0.26f, 0.96f, 0.76f, 0.08f);
             for (int row = 0; row < 2; ++row)
                 for (int i = 0; i < 6; ++i) {
                     // Keys are 0.1 wide in steps of 0.14, leaving gaps of 0.04. The sixth key
                     // spans 0.8 to 0.9, still inside the body, which ends at 0.96.
                     const float x = 0.1f + static_cast<float>(i) * 0.14f;
                     const float y = 0.32f + static_cast<float>(row) * 0.14f;
                     keys.Rect(x, y, x + 0.1f, y + 0.1f, 0.02f);
                 }
             keys.Rect(0.24f, 0.6f, 0.76f, 0.7f, 0.02f);
         }},
        {"icon_gamepad",
         [](const Pen& p) {
             p.Rect(0.12f, 0.3f, 0.88f, 0.66f, 0.18f);
             p.Circle(0.24f, 0.66f, 0.12f);
             p.Circle(0.76f, 0.66f, 0.12f);
             Pen marks = p;
             marks.colour = IM_COL32(0, 0, 0, 120);
             // Two bars crossing at (0.30, 0.47) make the direction pad.
             marks.Rect(0.22f, 0.44f, 0.38f, 0.5f);
             marks.Rect(0.27f, 0.39f, 0.33f, 0.55f);
             marks.Circle(0.66f, 0.42f, 0.04f);
             marks.Circle(0.74f, 0.5f, 0.04f);
         }},
        {"icon_touch",
         [](const Pen& p) {
             p.Ring(0.5f, 0.36f, 0.22f, 0.06f);
             p.Rect(0.42f, 0.3f, 0.58f, 0.74f, 0.08f);
             p.Rect(0.34f, 0.56f, 0.72f, 0.9f, 0.12f);
         }},
    };
    return icons;
}

// Listing a name here makes it known to Has and keeps Draw from warning about it. The look comes
// from the comparisons in DrawShape, so a new shape needs a branch there too, or it is drawn as a
// rounded rectangle.
const char* const kShapes[] = {"", "rounded", "rect", "pill", "circle", "ring"};

// Searches linearly and gives null for an unknown name. The pointer refers to the static list and
// stays valid until the program ends.
const IconFn* FindIcon(std::string_view name) {
    for (const auto& [n, fn] : Icons())
        if (n == name) return &fn;
    return nullptr;
}

bool IsShape(std::string_view name) {
    for (const char* s : kShapes)
        if (name == s) return true;
    return false;
}

// The part of `r` a horizontal or vertical fill shows.
UiRect Clip(const UiRect& r, const SpriteFill& f) {
    UiRect c = r;
    const float a = std::clamp(f.amount, 0.0f, 1.0f);
    if (f.method == SpriteFill::Method::Horizontal) {
        // For x from 100 to 300 and an amount of 0.25, w is 50: origin 1 keeps 250..300, and any
        // other origin keeps 100..150.
        const float w = (r.max.x - r.min.x) * a;
        if (f.origin == 1)
            c.min.x = r.max.x - w;
        else
            c.max.x = r.min.x + w;
    } else if (f.method == SpriteFill::Method::Vertical) {
        // For y from 0 to 80 and an amount of 0.25, h is 20: origin 1 keeps 0..20 at the top, any
        // other origin keeps 60..80 at the bottom.
        const float h = (r.max.y - r.min.y) * a;
        if (f.origin == 1)
            c.max.y = r.min.y + h;  // from the top
        else
            c.min.y = r.max.y - h;  // from the bottom (screen y grows down)
    }
    return c;
}

void DrawShape(ImDrawList* dl, std::string_view name, const UiRect& r, ImU32 colour,
               float pixelsPerUnit) {
    const glm::vec2 size = r.Size();
    const float small = std::min(size.x, size.y);
    const ImVec2 a(r.min.x, r.min.y), b(r.max.x, r.max.y);
    if (name == "rect") {
        dl->AddRectFilled(a, b, colour);
    } else if (name == "pill") {
        // A radius of half the shorter side turns the two short ends into half circles.
        dl->AddRectFilled(a, b, colour, small * 0.5f);
    } else if (name == "circle") {
        dl->AddCircleFilled(ImVec2(r.Centre().x, r.Centre().y), small * 0.5f, colour, 0);
    } else if (name == "ring") {
        // Four canvas units wide, but at least one pixel so that the ring stays visible on a small
        // canvas.
        const float w = std::max(1.0f, 4 * pixelsPerUnit);
        // The stroke is centred on the radius, so half its width is taken off to keep the outer
        // edge inside the rectangle. With a short side of 100 and w 4 the radius is 48 and the
        // ring covers 46 to 50.
        dl->AddCircle(ImVec2(r.Centre().x, r.Centre().y), small * 0.5f - w * 0.5f, colour, 0, w);
    } else {
        // Also reached by unknown names. The corner is 22% of the shorter side, capped at 18
        // canvas units: at one pixel per unit a side of 50 gives 11, while 200 gives 18 instead of
        // 44.
        dl->AddRectFilled(a, b, colour, std::min(small * 0.22f, 18 * pixelsPerUnit));
    }
}

// A pie of the rectangle's inscribed circle, or of a picture's texture.
void DrawRadial(ImDrawList* dl, const UiRect& r, const SpriteFill& f, ImU32 colour,
                GLuint texture) {
    const float amount = std::clamp(f.amount, 0.0f, 1.0f);
    if (amount <= 0) return;
    const glm::vec2 c = r.Centre(), half = r.Size() * 0.5f;
    // Screen angles: 0 points right, +pi/2 points down.
    const float starts[] = {kPi / 2, 0, -kPi / 2, kPi};  // bottom, right, top, left
    // An origin outside 0..3 is clamped, which keeps the index inside the array.
    const float start = starts[std::clamp(f.origin, 0, 3)];
    // With y pointing down a positive sweep runs clockwise. Origin 2 with amount 0.25 starts at
    // the top, sweeps pi / 2 and ends pointing right.
    const float sweep = (f.clockwise ? 1.0f : -1.0f) * amount * 2 * kPi;
    // A full turn would take 64 triangles and a quarter takes 16; the minimum of 3 keeps a thin
    // slice from turning into one coarse triangle.
    const int segments = std::max(3, static_cast<int>(std::ceil(amount * 64)));
    // The texture has to be set before PrimReserve: a change of texture starts a new draw command,
    // and the reserved indices are counted in the current one.
    if (texture) dl->PushTextureID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)));
    // PrimVtx writes one vertex and one index, and the loop calls it three times per segment, so
    // the reservation must match exactly. Change both together.
    dl->PrimReserve(segments * 3, segments * 3);
    // The white texel of the font atlas leaves the vertex colour unchanged. This counts on the
    // atlas being the current texture, as it is by default in ImGui.
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    // Gives a pixel its place in the rectangle as 0..1. Draw has already turned away rectangles
    // without width or height, so the divisions are never by zero.
    auto uv = [&](float x, float y) {
        return texture ? ImVec2((x - r.min.x) / (r.max.x - r.min.x),
                                (y - r.min.y) / (r.max.y - r.min.y))
                       : white;
    };
    for (int i = 0; i < segments; ++i) {
        // a1 is computed by the same formula as the next segment's a0, so neighbouring triangles
        // share exactly the same edge.
        const float a0 = start + sweep * static_cast<float>(i) / segments;
        const float a1 = start + sweep * static_cast<float>(i + 1) / segments;
        // Out to the rectangle's edge for a picture, to the inscribed ellipse for a shape.
        auto edge = [&](float a) {
            glm::vec2 d(std::cos(a), std::sin(a));
            if (texture) {
                // Scales the direction until its larger part is 1, which puts it on the border of
                // a square; multiplying by half then fits that to the rectangle. At 45 degrees
                // (0.71, 0.71) becomes (1, 1), the corner.
                const float k = 1.0f / std::max(std::fabs(d.x), std::fabs(d.y));
                d *= k;
            }
            return c + d * half;
        };
        const glm::vec2 p0 = edge(a0), p1 = edge(a1);
        dl->PrimVtx(ImVec2(c.x, c.y), uv(c.x, c.y), colour);
        dl->PrimVtx(ImVec2(p0.x, p0.y), uv(p0.x, p0.y), colour);
        dl->PrimVtx(ImVec2(p1.x, p1.y), uv(p1.x, p1.y), colour);
    }
    if (texture) dl->PopTextureID();
}

// Uploads on first use and returns the stored id afterwards. A picture without pixels gives 0,
// which callers must treat as "no texture".
GLuint TextureOf(Picture& p) {
    if (p.texture || p.image.empty()) return p.texture;
    glGenTextures(1, &p.texture);
    glBindTexture(GL_TEXTURE_2D, p.texture);
    // No mipmaps are uploaded, and GL's default minifying filter needs them; without this line the
    // texture would be incomplete and not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Tells GL that the pixel rows follow one another without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, p.image.width, p.image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, p.image.pixels.data());
    return p.texture;
}

}  // namespace

const std::vector<std::string>& SpriteLibrary::BuiltInNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        // Shapes come first, then icons in list order; an empty entry is left out.
        for (const char* s : kShapes)
            if (*s) n.push_back(s);
        for (const auto& [name, fn] : Icons())
            n.push_back(name);
        return n;
    }();
    return names;
}

// An added picture counts from the moment it is in the map, even when it has no texture yet.
bool SpriteLibrary::Has(std::string_view name) {
    return IsShape(name) || FindIcon(name) || Pictures().count(name) > 0;
}

void SpriteLibrary::AddPicture(const std::string& name, RgbaImage image) {
    // For a new name operator[] makes an empty entry with texture 0, so the same code serves both
    // adding and replacing.
    auto& p = Pictures()[name];
    // Must come before the assignment, which overwrites the id and would leave the old texture
    // with no one to delete it.
    if (p.texture) glDeleteTextures(1, &p.texture);
    p = Picture{std::move(image), 0};
}

// An unknown name is ignored. Otherwise the texture goes first, as erase() destroys the one record
// of its id.
void SpriteLibrary::RemovePicture(std::string_view name) {
    auto& pics = Pictures();
    auto it = pics.find(name);
    if (it == pics.end()) return;
    if (it->second.texture) glDeleteTextures(1, &it->second.texture);
    pics.erase(it);
}

float SpriteLibrary::Aspect(std::string_view name) {
    auto& pics = Pictures();
    auto it = pics.find(name);
    // A picture without height counts as square, which avoids dividing by zero.
    if (it == pics.end() || it->second.image.height <= 0) return 1;
    return static_cast<float>(it->second.image.width) / static_cast<float>(it->second.image.height);
}

void SpriteLibrary::Draw(UiRenderer& ui, std::string_view name, const UiRect& rect,
                         const glm::vec4& colour, float pixelsPerUnit, const SpriteFill& fill) {
    ImDrawList* dl = ui.drawList();
    // Turns away fully transparent colours and empty or inverted rectangles; the helpers below
    // divide by the rectangle's size and count on this.
    if (!dl || colour.w <= 0 || rect.max.x <= rect.min.x || rect.max.y <= rect.min.y) return;
    if (fill.method != SpriteFill::Method::None && fill.amount <= 0) return;
    const ImU32 c = U32(colour);

    auto picture = Pictures().find(name);
    const bool isPicture = picture != Pictures().end();
    const IconFn* icon = isPicture ? nullptr : FindIcon(name);
    // The insert stands last in the condition, so a name enters the set only when it is neither
    // picture, icon nor shape; second is true just the first time.
    if (!isPicture && !icon && !IsShape(name) && Warned().insert(std::string(name)).second)
        DevLog::Warning("UI: unknown sprite \"" + std::string(name) + "\", drawing a plain shape");

    // A full radial fill falls through and shows the sprite itself. A partial one without a
    // texture is a plain pie in the tint, whatever the name.
    if (fill.method == SpriteFill::Method::Radial && fill.amount < 1) {
        DrawRadial(dl, rect, fill, c, isPicture ? TextureOf(picture->second) : 0);
        return;
    }
    const bool clipped = fill.method == SpriteFill::Method::Horizontal ||
                         fill.method == SpriteFill::Method::Vertical;
    if (clipped) {
        // The sprite is still drawn at its full size and merely cut off, so a bar at 50% shows
        // half the picture rather than a squeezed one. The final true keeps any clip already in
        // force.
        UiRect clip = Clip(rect, fill);
        dl->PushClipRect(ImVec2(clip.min.x, clip.min.y), ImVec2(clip.max.x, clip.max.y), true);
    }
    if (isPicture) {
        // A picture without pixels has texture 0 and draws nothing.
        if (GLuint tex = TextureOf(picture->second))
            dl->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex)),
                         ImVec2(rect.min.x, rect.min.y), ImVec2(rect.max.x, rect.max.y),
                         ImVec2(0, 0), ImVec2(1, 1), c);
    } else if (icon) {
        const glm::vec2 size = rect.Size();
        // Icons stay square: in a rectangle of 200 by 100 the side is 100, with 50 pixels left
        // free on the left and right.
        const float side = std::min(size.x, size.y);
        const glm::vec2 origin = rect.Centre() - glm::vec2(side * 0.5f);
        (*icon)(Pen{dl, origin, side, c, std::max(1.0f, side * 0.08f)});
    } else {
        DrawShape(dl, name, rect, c, pixelsPerUnit);
    }
    // Must balance the push above, or the clip would cut whatever is drawn next; keep early
    // returns out of the lines between.
    if (clipped) dl->PopClipRect();
}

void SpriteLibrary::ReleaseTextures() {
    for (auto& [name, p] : Pictures())
        if (p.texture) {
            glDeleteTextures(1, &p.texture);
            // Zero makes TextureOf upload the kept pixels again at the next draw.
            p.texture = 0;
        }
}

}  // namespace cd
