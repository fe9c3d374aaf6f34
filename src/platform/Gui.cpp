/*
 * Records a frame's interface as a list of quads instead of drawing it. beginGui() empties the
 * list, each draw call sends its rectangle through the current transform and colour into
 * addQuad(), and drawList() hands out the result. Colour and transform carry over from one call to
 * the next until resetState().
 */
#include "platform/Gui.h"

#include <stb/stb_image.h>

#include <cmath>
#include <map>

namespace ts {

TS_SYSTEM(Gui, 10);

Gui::Gui(Engine& engine) : engine_(engine) {}

Gui& Gui::Of(Engine& engine) { return *engine.system<Gui>(); }

float Gui::screenWidth() const { return static_cast<float>(engine_.screenWidth()); }

float Gui::screenHeight() const { return static_cast<float>(engine_.screenHeight()); }

glm::ivec2 Gui::textureSize(const Texture& texture) const {
    if (texture.empty())
        return {0, 0};
    const std::string path = engine_.assets().resolve(texture.path);
    int w = 0, h = 0, n = 0;
    // Reads just the image header, so no pixels are decoded.
    if (path.empty() || !stbi_info(path.c_str(), &w, &h, &n))
        return {0, 0};
    return {w, h};
}

void Gui::beginGui() {
    quads_.clear();
    resetState();
}

// The quads stay, so the list can be read until the next beginGui().
void Gui::endGui() { resetState(); }

void Gui::resetState() {
    color_ = Vec4(1.0f);
    transform_ = glm::mat3(1.0f);
}

void Gui::rotateAroundPivot(float degrees, const Vec2& pivot) {
    const float r = glm::radians(degrees);
    const float c = std::cos(r), s = std::sin(r);
    // Screen y grows downwards, so this turns clockwise as seen on screen.
    glm::mat3 toOrigin(1.0f), back(1.0f), rot(1.0f);
    toOrigin[2] = glm::vec3(-pivot, 1.0f);
    back[2] = glm::vec3(pivot, 1.0f);
    rot[0] = glm::vec3(c, s, 0.0f);
    rot[1] = glm::vec3(-s, c, 0.0f);
    // Applied right to left, so earlier rotations act first and the pivot is in final screen
    // pixels. With 90 degrees about (10, 0), the point (20, 0) becomes (10, 0), then (0, 10), then
    // (10, 10).
    transform_ = back * rot * toOrigin * transform_;
}

void Gui::addQuad(const Rect& rect, const std::string& texture, Vec2 uv0, Vec2 uv1) {
    GuiQuad q;
    q.texture = texture;
    const Vec2 corners[4] = {{rect.x, rect.y},
                             {rect.x + rect.width, rect.y},
                             {rect.x + rect.width, rect.y + rect.height},
                             {rect.x, rect.y + rect.height}};
    for (int i = 0; i < 4; ++i)
        q.corners[i] = Vec2(transform_ * glm::vec3(corners[i], 1.0f));
    q.uv0 = uv0;
    q.uv1 = uv1;
    q.color = color_;
    quads_.push_back(q);
}

void Gui::drawTexture(const Rect& rect, const Texture& texture) {
    if (texture.empty())
        return;
    addQuad(rect, texture.path, {0.0f, 0.0f}, {1.0f, 1.0f});
}

void Gui::drawTextureRegion(const Rect& rect, const Texture& texture, Vec2 uv0, Vec2 uv1) {
    if (texture.empty())
        return;
    addQuad(rect, texture.path, uv0, uv1);
}

// Does not go through drawTexture(), which would drop the empty name that marks a plain colour
// here.
void Gui::drawRect(const Rect& rect) { addQuad(rect, "", {0.0f, 0.0f}, {1.0f, 1.0f}); }

void Gui::drawText(const Rect& rect, const std::string& text, float size, TextAlign align) {
    // Interim: text is laid out by the font layer when it lands.
}

} // namespace ts
