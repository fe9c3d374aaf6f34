#pragma once
// The immediate-mode GUI pass: components draw from onGUI in screen pixels with the origin at
// the TOP LEFT. Everything drawn in a frame is recorded in a draw list that the window draws
// over the 3D scene (one draw call per run of quads sharing a texture); tests read the list.
//
// Sections: drawing · state (colour, rotation) · queries · the frame's draw list.
//
//   Gui& gui = Gui::Of(engine());
//   gui.setColor({1, 1, 1, 0.5f});
//   gui.drawTexture({left, top, width, height}, texture);

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Math.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace ts {

class Font;

// A rectangle in GUI pixels: left and top from the top-left corner, width and height.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool contains(const Vec2& p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

enum class TextAlign { Left, Center, Right };
constexpr TextAlign EnumLast(TextAlign) {
    return TextAlign::Right;
}

// One textured quad of the draw list: four corners in GUI pixels (top-left origin).
struct GuiQuad {
    // Asset path, "" for a plain colour, or a generated key ("font:..."); the text lives as long
    // as the GUI system.
    std::string_view texture;
    Vec2 corners[4];      // top-left, top-right, bottom-right, bottom-left
    Vec2 uv0{0.0f, 0.0f}; // texture coordinates of the top-left corner
    Vec2 uv1{1.0f, 1.0f}; // and of the bottom-right corner
    Vec4 color{1.0f};
};

class Gui : public EngineSystem {
public:
    // Generated texture keys: the text font atlas and a white disc on transparent ground.
    static constexpr const char* kFontTexture = "font:dejavu-sans";
    static constexpr const char* kCircleTexture = "gui:circle";

    explicit Gui(Engine& engine);
    ~Gui() override;

    // The engine's GUI.
    static Gui& Of(Engine& engine);

    // --- drawing (valid during the GUI pass) ---
    // Stretches a texture into a rectangle, tinted by the current colour. An empty texture
    // draws nothing.
    void drawTexture(const Rect& rect, const Texture& texture);
    // Part of a texture (uv in 0..1 from the top left) into a rectangle.
    void drawTextureRegion(const Rect& rect, const Texture& texture, Vec2 uv0, Vec2 uv1);
    // A plain rectangle in the current colour.
    void drawRect(const Rect& rect);
    // Text (DejaVu Sans) of `size` pixels in the current colour, lines split at '\n' and, with
    // `wrap`, between words to fit the width; the block is centred vertically in `rect`.
    // Draws nothing (one error line in the log) when the font cannot be read. A layout is kept
    // while the same text is drawn in the same rectangle at the same size and alignment.
    void drawText(const Rect& rect, const std::string& text, float size, TextAlign align,
                  bool wrap = false);

    // --- state: lasts until the end of the current component's pass ---
    // The drawing colour (RGBA 0..1); white at the start of every component's pass.
    void setColor(const Vec4& color) { color_ = color; }
    const Vec4& color() const { return color_; }
    // Rotates what is drawn next by `degrees` (clockwise on screen) about `pivot` (pixels);
    // rotations add up and last until the end of the current component's pass.
    void rotateAroundPivot(float degrees, const Vec2& pivot);
    // Drops the colour and rotation (the engine calls this between components).
    void resetState();

    // --- queries ---
    // Screen size in pixels (the window's drawable size, or the configured size headless).
    float screenWidth() const;
    float screenHeight() const;
    // Pixel size of a texture file or generated texture, (0, 0) when it cannot be read;
    // works headless. Sizes are read once and remembered.
    glm::ivec2 textureSize(const Texture& texture) const;
    // Width and height in pixels of text as drawText lays it out (wrap width 0: no wrapping).
    Vec2 measureText(const std::string& text, float size, float wrapWidth = 0.0f);

    // --- the frame's draw list ---
    // Every quad drawn since the GUI pass began, in drawing order.
    const std::vector<GuiQuad>& drawList() const { return quads_; }
    // Starts a new draw list.
    void beginGui() override;
    void endGui() override;

private:
    // Text laid out once, reused while it is drawn the same way in every pass or so.
    struct TextKey {
        std::string_view text;
        float x, y, width, height, size;
        TextAlign align;
        bool wrap;
        bool operator==(const TextKey&) const = default;
    };
    struct TextKeyHash {
        size_t operator()(const TextKey& k) const;
    };
    struct TextLayout;

    void addQuad(const Rect& rect, std::string_view texture, Vec2 uv0, Vec2 uv1);
    std::string_view internTexture(const std::string& path);
    const Font* font();

    Engine& engine_;
    Vec4 color_{1.0f};
    glm::mat3 transform_{1.0f}; // 2D affine transform in GUI pixels
    std::vector<GuiQuad> quads_;
    std::unordered_set<std::string> textureNames_; // what the draw list's texture views name
    // Keys view their layout's own copy of the text.
    std::unordered_map<TextKey, std::unique_ptr<TextLayout>, TextKeyHash> layouts_;
    uint64_t pass_ = 0;          // GUI passes begun
    std::unique_ptr<Font> font_; // baked at the first text
    mutable std::map<std::string, glm::ivec2> sizes_;
};

} // namespace ts
