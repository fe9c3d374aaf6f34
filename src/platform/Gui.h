#pragma once
// The immediate-mode GUI pass: components draw from onGUI in screen pixels with the origin at
// the TOP LEFT. Everything drawn in a frame is recorded in a draw list that the window draws
// over the 3D scene (one draw call per run of quads sharing a texture).
//
//   Gui& gui = Gui::Of(engine());
//   gui.setColor({1, 1, 1, 0.5f});
//   gui.drawTexture({left, top, width, height}, texture);

#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Math.h"

#include <string>
#include <vector>

namespace ts {

// A rectangle in GUI pixels: left and top from the top-left corner, width and height.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool contains(const Vec2& p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
};

enum class TextAlign { Left, Center, Right };

// One textured quad of the draw list: four corners in GUI pixels (top-left origin).
struct GuiQuad {
    std::string texture;   // asset path, "" for a plain colour, or a generated key ("font:...")
    Vec2 corners[4];       // top-left, top-right, bottom-right, bottom-left
    Vec2 uv0{0.0f, 0.0f};  // texture coordinates of the top-left corner
    Vec2 uv1{1.0f, 1.0f};  // and of the bottom-right corner
    Vec4 color{1.0f};
};

class Gui : public EngineSystem {
public:
    explicit Gui(Engine& engine);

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
    // A line of text (DejaVu Sans) of `size` pixels in the current colour.
    void drawText(const Rect& rect, const std::string& text, float size, TextAlign align);
    // The drawing colour (RGBA 0..1); white at the start of every component's pass.
    void setColor(const Vec4& color) { color_ = color; }
    const Vec4& color() const { return color_; }
    // Rotates what is drawn next by `degrees` (clockwise on screen) about `pivot` (pixels);
    // rotations add up and last until the end of the current component's pass.
    void rotateAroundPivot(float degrees, const Vec2& pivot);
    // Drops the colour and rotation (the engine calls this between components).
    void resetState();

    // --- queries ---
    float screenWidth() const;
    float screenHeight() const;
    // Pixel size of a texture (0, 0 when it cannot be read); works headless.
    glm::ivec2 textureSize(const Texture& texture) const;

    // --- the frame's draw list ---
    const std::vector<GuiQuad>& drawList() const { return quads_; }
    void beginGui() override;
    void endGui() override;

private:
    void addQuad(const Rect& rect, const std::string& texture, Vec2 uv0, Vec2 uv1);

    Engine& engine_;
    Vec4 color_{1.0f};
    glm::mat3 transform_{1.0f}; // 2D affine transform in GUI pixels
    std::vector<GuiQuad> quads_;
};

} // namespace ts
