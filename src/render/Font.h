#pragma once
// A TrueType font baked into a texture atlas and published in GeneratedTextures (white glyphs,
// coverage in alpha), with the layout of lines of text. Sizes are pixel heights (ascent to
// descent); positions are GUI pixels from the top left.

#include "engine/Math.h"
#include "render/Gui.h"

#include <string>
#include <string_view>
#include <vector>

namespace ts {

// One glyph of laid-out text: where it lands and which part of the atlas it shows.
struct GlyphQuad {
    Rect rect;
    Vec2 uv0{0.0f}; // atlas coordinates of the top-left corner, 0..1
    Vec2 uv1{1.0f}; // and of the bottom-right corner
};

class Font {
public:
    // Reads `ttfPath` and bakes it at `bakeSize` pixels into the generated texture `key`.
    // On failure ok() is false and error() says what and where.
    Font(const std::string& ttfPath, const std::string& key, float bakeSize = 48.0f);

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // The GeneratedTextures key of the atlas.
    const std::string& textureKey() const { return key_; }

    // Width in pixels of one line at `size` pixels.
    float lineWidth(std::string_view line, float size) const;
    // Distance in pixels between the tops of two lines at `size`.
    float lineHeight(float size) const;
    // Splits text at '\n' and, when maxWidth > 0, between words so no line is wider (a single
    // word wider than maxWidth keeps its own line).
    std::vector<std::string> wrap(const std::string& text, float size, float maxWidth) const;
    // Appends the glyphs of one line starting at `left`, with the line's top at `top`.
    void layoutLine(std::string_view line, float left, float top, float size,
                    std::vector<GlyphQuad>& out) const;

    // DejaVu Sans from the fonts-dejavu-core package.
    static const char* DefaultPath();

private:
    struct Glyph {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0; // atlas, 0..1
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0; // box from the pen on the baseline, bake pixels
        float advance = 0;                    // bake pixels
    };
    const Glyph& glyphOf(char32_t codepoint) const;

    std::string key_;
    std::string error_;
    float bakeSize_;
    float ascent_ = 0.0f;       // bake pixels above the baseline
    float lineHeight_ = 0.0f;   // bake pixels
    std::vector<Glyph> glyphs_; // printable ASCII, then Latin-1
};

} // namespace ts
