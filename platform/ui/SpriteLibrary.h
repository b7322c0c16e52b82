#pragma once
// SpriteLibrary: the pictures UI images draw, by name. Built in are plain
// shapes and a set of flat icons drawn as vector shapes (so the repository
// carries no picture files); pictures the game decodes at run time (the
// cross-promotion icons) are added with AddPicture and drawn as textures.
//
// Shapes: "" and "rounded" (rounded rectangle), "rect", "pill", "circle",
// "ring". Icons: see BuiltInNames(); they are white shapes tinted by the
// image colour, drawn in the largest centred square of the rectangle.
// An unknown name draws a rounded rectangle and logs one warning.
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/RgbaImage.h"
#include "platform/render/UiRenderer.h"

namespace cd {

struct SpriteFill {
    enum class Method { None, Horizontal, Vertical, Radial };
    Method method = Method::None;
    int origin = 0;    // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top;
                       // radial: 0 bottom, 1 right, 2 top, 3 left
    float amount = 1;  // 0..1
    bool clockwise = true;
};

class SpriteLibrary {
  public:
    // Every built-in shape and icon name.
    static const std::vector<std::string>& BuiltInNames();
    // True for built-in names and added pictures.
    static bool Has(std::string_view name);

    // Adds or replaces a picture; its texture is made the first time it is drawn.
    static void AddPicture(const std::string& name, RgbaImage image);
    static void RemovePicture(std::string_view name);
    // Width over height of the sprite's own shape (1 for shapes and icons).
    static float Aspect(std::string_view name);

    // Draws the sprite into `rect` (window pixels), tinted by `colour`.
    // `pixelsPerUnit` scales line widths with the canvas.
    static void Draw(UiRenderer& ui, std::string_view name, const UiRect& rect,
                     const glm::vec4& colour, float pixelsPerUnit, const SpriteFill& fill = {});

    // Frees every picture texture; call while the GL context is current,
    // before it goes. Pictures stay and are uploaded again when next drawn.
    static void ReleaseTextures();
};

}  // namespace cd
