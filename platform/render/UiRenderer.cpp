/*
 * Draws 2D shapes and text through Dear ImGui and owns the ImGui context, its SDL and OpenGL back
 * ends and the font atlas. The faces are baked on the CPU first, Init takes them over, and the
 * first BeginFrame moves the atlas to the GPU. From then on BeginFrame opens a frame, the helpers
 * add shapes to the list they get from drawList(), and EndFrame turns that list into GL calls.
 * Outside a frame drawList() gives null, which is what makes stray drawing calls harmless.
 */
#include "platform/render/UiRenderer.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>

#include "platform/services/DevLog.h"

namespace cd {
namespace {

// Sizes each face is baked at; text is drawn from the nearest size at or
// above the one asked for, so it is scaled down (sharp) rather than up.
constexpr float kRegularSizes[] = {16, 24, 36, 54, 80};
// Both lists must stay in ascending order, because Font takes the first face that is large enough.
// Bold starts at 24, so bold text of 16 pixels is the 24 face scaled to two thirds.
constexpr float kBoldSizes[] = {24, 36, 54, 80};

// Latin-1 plus dashes, quotes, bullet, ellipsis and the euro sign.
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0x20AC, 0x20AC, 0};

// ImGui clamps each channel to 0..1 before packing it into 8 bits, so an over-bright colour
// saturates instead of wrapping round.
ImU32 Colour(const glm::vec4& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.x, c.y, c.z, c.w));
}

ImVec2 V(glm::vec2 p) {
    return ImVec2(p.x, p.y);
}

// Asked before a font is added, because ImGui asserts when it cannot open the file it is told to
// load.
bool Readable(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return f.good();
}

}  // namespace

UiRenderer::~UiRenderer() {
    Shutdown();
}

// Touches no member, which lets it run on another thread. The Face entries point into the atlas,
// so the two must travel and die together; moving the unique_ptr keeps the pointers valid.
UiRenderer::Fonts UiRenderer::BakeFonts(const std::string& fontPath) {
    const std::string regular = fontPath.empty() ? kFontPath : fontPath;
    Fonts fonts;
    fonts.atlas = std::make_unique<ImFontAtlas>();
    ImFontAtlas& atlas = *fonts.atlas;
    fonts.dejaVu = Readable(regular);
    if (fonts.dejaVu) {
        auto add = [&](const std::string& path, float size, std::vector<Face>& out) {
            ImFontConfig cfg;
            // Large faces need no sub-pixel oversampling; it would only grow the atlas.
            cfg.OversampleH = size >= 36 ? 1 : 2;
            cfg.OversampleV = 1;
            if (ImFont* f = atlas.AddFontFromFileTTF(path.c_str(), size, &cfg, kGlyphRanges))
                out.push_back({size, f});
        };
        for (float s : kRegularSizes)
            add(regular, s, fonts.regular);
        // `fontPath` replaces the regular file only. Without the bold file the list stays empty
        // here and is filled from the regular faces below.
        if (Readable(kBoldFontPath))
            for (float s : kBoldSizes)
                add(kBoldFontPath, s, fonts.bold);
    }
    // Reached when the file is unreadable and also when no face came out of it. Either way
    // `regular` ends up with at least one face, which Init relies on when it calls front().
    if (fonts.regular.empty()) {
        fonts.missing = regular;
        fonts.dejaVu = false;
        ImFontConfig cfg;
        cfg.SizePixels = 13;
        fonts.regular.push_back({13, atlas.AddFontDefault(&cfg)});
    }
    // Copies the entries, not the fonts: bold text then uses the same ImFont objects as regular
    // text.
    if (fonts.bold.empty()) fonts.bold = fonts.regular;
    // The rasterising, the slow part, done here rather than in the first frame.
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    // Called for its side effect, as it builds the atlas on first use; the pixels are fetched
    // again in UploadAtlas. ClearInputData has to come after it, since the build reads the font
    // files' data.
    atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
    // The faces' glyphs are built: the font files read for them (a copy per
    // face, 6.6 MB for DejaVu) are not needed again.
    atlas.ClearInputData();
    return fonts;
}

// May be called again, as it shuts the previous context down first. When a back end fails, the
// steps already taken are undone in reverse and context_ returns to null, so ready() is false and
// drawing does nothing.
bool UiRenderer::Init(SDL_Window* window, void* glContext, bool gles, Fonts fonts) {
    Shutdown();
    IMGUI_CHECKVERSION();
    if (!fonts.missing.empty())
        DevLog::Warning("UI: font " + fonts.missing + " not found, using the built-in font");
    atlas_ = std::move(fonts.atlas);
    regular_ = std::move(fonts.regular);
    bold_ = std::move(fonts.bold);
    dejaVu_ = fonts.dejaVu;
    // This atlas has not reached the GPU yet, so the next BeginFrame has to upload it.
    texDataFreed_ = false;
    // ImGui frees only an atlas it made itself; one passed in stays owned by atlas_.
    context_ = ImGui::CreateContext(atlas_.get());
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini beside the game
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 6;
    io.FontDefault = regular_.front().font;
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext)) {
        DevLog::Error("UI: ImGui SDL back end failed to start");
        ImGui::DestroyContext(context_);
        context_ = nullptr;
        return false;
    }
    if (!ImGui_ImplOpenGL3_Init(gles ? "#version 300 es" : "#version 330 core")) {
        DevLog::Error("UI: ImGui OpenGL back end failed to start");
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(context_);
        context_ = nullptr;
        return false;
    }
    return true;
}

// Needs the GL context current, because the OpenGL back end deletes its GL objects here. Does
// nothing when there is no context, so the destructor may follow an explicit call.
void UiRenderer::Shutdown() {
    if (!context_) return;
    ImGui::SetCurrentContext(context_);
    // A frame still open is closed without being rendered.
    if (inFrame_) ImGui::EndFrame();
    inFrame_ = false;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context_);
    context_ = nullptr;
    // Freed only after the context that used it. The face lists point into it and are emptied too,
    // so Font returns null from here on.
    atlas_.reset();
    regular_.clear();
    bold_.clear();
}

void UiRenderer::ProcessEvent(const SDL_Event& event) {
    if (!context_) return;
    ImGui::SetCurrentContext(context_);
    ImGui_ImplSDL2_ProcessEvent(&event);
}

// The OpenGL back end uploads the atlas as RGBA (8 MB for the faces baked,
// and as much again to convert it). The glyphs only need their coverage: the
// back end is handed a one-pixel stand-in, and its texture then takes the
// atlas's one channel, read as white with that coverage as alpha, which is
// exactly what the RGBA form holds.
void UiRenderer::UploadAtlas() {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    unsigned char* coverage = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsAlpha8(&coverage, &width, &height);
    static unsigned int white = 0xffffffffu;
    // The back end asks the atlas for RGBA pixels, and ImGui converts only when this pointer is
    // null. Setting it beforehand is what avoids the large conversion.
    atlas.TexPixelsRGBA32 = &white;
    atlas.TexWidth = atlas.TexHeight = 1;
    ImGui_ImplOpenGL3_NewFrame();  // makes its shaders and the stand-in texture
    // Must be null again before ClearTexData below, which would otherwise try to free the static
    // pixel.
    atlas.TexPixelsRGBA32 = nullptr;
    atlas.TexWidth = width;
    atlas.TexHeight = height;
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(atlas.TexID)));
    // Rows hold one byte per pixel, so their length need not be a multiple of four as GL assumes
    // by default.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, coverage);
    // A coverage of 128 is sampled as (1, 1, 1, 0.5). The channels are set one at a time because
    // OpenGL ES 3.0 lacks the call that sets all four.
    const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    atlas.ClearTexData();  // on the GPU now
}

// A second call within a frame is ignored. The back ends go before ImGui::NewFrame, which reads
// the display size and time step that the SDL one has just written.
void UiRenderer::BeginFrame() {
    if (!context_ || inFrame_) return;
    ImGui::SetCurrentContext(context_);
    if (!texDataFreed_) {
        UploadAtlas();
        texDataFreed_ = true;
    } else {
        ImGui_ImplOpenGL3_NewFrame();
    }
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    inFrame_ = true;
}

// Renders into whichever framebuffer is bound, so the caller must have bound the window's own by
// now.
void UiRenderer::EndFrame() {
    if (!context_ || !inFrame_) return;
    ImGui::SetCurrentContext(context_);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    inFrame_ = false;
}

ImDrawList* UiRenderer::drawList() const {
    if (!context_ || !inFrame_) return nullptr;
    ImGui::SetCurrentContext(context_);
    return ImGui::GetBackgroundDrawList();
}

// Size 20 gives the 24 face; size 100 has no face large enough and gets the largest, 80, scaled
// up.
ImFont* UiRenderer::Font(float pixelSize, bool bold) const {
    const auto& faces = bold ? bold_ : regular_;
    if (faces.empty()) return nullptr;
    for (const auto& f : faces)
        if (f.size >= pixelSize) return f.font;
    return faces.back().font;
}

void UiRenderer::FillRect(const UiRect& r, const glm::vec4& colour, float rounding) {
    if (auto* dl = drawList()) dl->AddRectFilled(V(r.min), V(r.max), Colour(colour), rounding);
}

void UiRenderer::StrokeRect(const UiRect& r, const glm::vec4& colour, float thickness,
                            float rounding) {
    if (auto* dl = drawList())
        dl->AddRect(V(r.min), V(r.max), Colour(colour), rounding, 0, thickness);
}

void UiRenderer::GradientRect(const UiRect& r, const glm::vec4& top, const glm::vec4& bottom) {
    if (auto* dl = drawList()) {
        ImU32 t = Colour(top), b = Colour(bottom);
        // ImGui takes the corner colours clockwise from the top left, hence top twice and then
        // bottom twice.
        dl->AddRectFilledMultiColor(V(r.min), V(r.max), t, t, b, b);
    }
}

void UiRenderer::FillCircle(glm::vec2 centre, float radius, const glm::vec4& colour) {
    if (auto* dl = drawList()) dl->AddCircleFilled(V(centre), radius, Colour(colour), 0);
}

void UiRenderer::StrokeCircle(glm::vec2 centre, float radius, const glm::vec4& colour,
                              float thickness) {
    if (auto* dl = drawList()) dl->AddCircle(V(centre), radius, Colour(colour), 0, thickness);
}

void UiRenderer::FillPie(glm::vec2 centre, float radius, float fill, const glm::vec4& colour) {
    auto* dl = drawList();
    // Written as !(fill > 0) so that NaN is turned away too.
    if (!dl || !(fill > 0) || radius <= 0) return;
    fill = std::min(fill, 1.0f);
    if (fill >= 1.0f) {
        dl->AddCircleFilled(V(centre), radius, Colour(colour), 0);
        return;
    }
    // Screen y points down, so increasing angles run clockwise; 12 o'clock is -pi/2.
    // Slices of at most a quarter turn keep every piece convex.
    constexpr float kPi = std::numbers::pi_v<float>;
    const float start = -kPi / 2, end = start + fill * 2 * kPi;
    const ImU32 c = Colour(colour);
    // A fill of 0.6 ends at 126 degrees and gives slices from -90 to 0, 0 to 90 and 90 to 126. The
    // small margin stops rounding from adding a sliver after the last full quarter. The 36 degree
    // slice gets ceil(6.4) = 7 segments, in step with 64 for a whole circle.
    for (float a = start; a < end - 1e-5f; a += kPi / 2) {
        float b = std::min(a + kPi / 2, end);
        int segments = std::max(2, static_cast<int>(std::ceil((b - a) / (2 * kPi) * 64)));
        dl->PathLineTo(V(centre));
        dl->PathArcTo(V(centre), radius, a, b, segments);
        dl->PathFillConvex(c);
    }
}

void UiRenderer::FillTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, const glm::vec4& colour) {
    if (auto* dl = drawList()) dl->AddTriangleFilled(V(a), V(b), V(c), Colour(colour));
}

void UiRenderer::Line(glm::vec2 a, glm::vec2 b, const glm::vec4& colour, float thickness) {
    if (auto* dl = drawList()) dl->AddLine(V(a), V(b), Colour(colour), thickness);
}

// Needs no open frame, only the loaded faces, so layout can be worked out before drawing starts.
// The end pointer is passed because a string_view need not end in a null character.
glm::vec2 UiRenderer::MeasureText(std::string_view text, const TextStyle& style,
                                  float wrapWidth) const {
    ImFont* font = Font(style.size, style.bold);
    if (!font || text.empty()) return {0, 0};
    ImVec2 s = font->CalcTextSizeA(style.size, 1e30f, wrapWidth > 0 ? wrapWidth : 0.0f, text.data(),
                                   text.data() + text.size());
    return {s.x, s.y};
}

void UiRenderer::Text(const UiRect& box, std::string_view text, const TextStyle& style) {
    auto* dl = drawList();
    ImFont* font = Font(style.size, style.bold);
    if (!dl || !font || text.empty() || style.size <= 0) return;
    // Zero means no wrapping further down, so a box without width is treated as one pixel wide to
    // keep wrapping on.
    const float wrap = style.wrap ? std::max(1.0f, box.Size().x) : 0.0f;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    const glm::vec2 size = box.Size();
    // Relies on the order of TextAnchor: MiddleRight is 5, which gives column 2 and row 1.
    const int column = static_cast<int>(style.anchor) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(style.anchor) / 3;     // 0 upper, 1 middle, 2 lower
    const float lineHeight = style.size;

    // Lay out line by line so each line is aligned on its own.
    struct Line {
        const char* begin;
        const char* end;
        float width;
    };
    std::vector<Line> lines;
    const char* p = begin;
    while (true) {
        const char* lineEnd = std::find(p, end, '\n');
        const char* q = p;
        // The body runs at least once, so an empty stretch still makes a line: "a\n\nb" takes
        // three lines and "a\n" two.
        do {
            const char* cut = lineEnd;
            if (wrap > 0)
                cut = font->CalcWordWrapPositionA(style.size / font->FontSize, q, lineEnd, wrap);
            if (cut == q && q < lineEnd) cut = q + 1;  // always make progress
            float w = font->CalcTextSizeA(style.size, 1e30f, 0, q, cut).x;
            lines.push_back({q, cut, w});
            q = cut;
            // Spaces after a cut are dropped, so a wrapped line starts with its word and is
            // aligned by what is visible.
            while (q < lineEnd && *q == ' ')
                ++q;
        } while (q < lineEnd);
        if (lineEnd == end) break;
        p = lineEnd + 1;
    }
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    float y = box.min.y;
    // Three lines of 20 in a box 100 tall start 20 down when centred and 40 down when at the
    // bottom. A block taller than the box gets a negative offset and sticks out, as nothing here
    // clips it.
    if (row == 1) y += (size.y - blockHeight) * 0.5f;
    if (row == 2) y += size.y - blockHeight;
    const ImU32 colour = Colour(style.colour);
    // Follows the text's own alpha, so fading text takes its shadow with it: at 0.5 the shadow has
    // 0.225.
    const ImU32 shadow = Colour({0, 0, 0, 0.45f * style.colour.w});
    const float offset = std::max(1.0f, style.size / 18.0f);
    for (const auto& line : lines) {
        float x = box.min.x;
        if (column == 1) x += (size.x - line.width) * 0.5f;
        if (column == 2) x += size.x - line.width;
        // Whole pixels keep scaled glyphs crisp.
        ImVec2 at(std::round(x), std::round(y));
        // The shadow is added first because the list paints in order and the glyphs must land on
        // top.
        if (style.shadow)
            dl->AddText(font, style.size, ImVec2(at.x + offset, at.y + offset), shadow, line.begin,
                        line.end);
        dl->AddText(font, style.size, at, colour, line.begin, line.end);
        y += lineHeight;
    }
}

}  // namespace cd
