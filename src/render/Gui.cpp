/*
 * Records what components draw as a flat list of coloured, textured quads and makes no graphics
 * calls itself. beginGui empties the list, the draw methods append to it through addQuad, and the
 * list stays readable after endGui until the next pass begins. Colour and rotation are applied as
 * a quad is recorded, so resetting them later leaves earlier quads alone. Text becomes one quad
 * per laid-out glyph, and its layout is cached between passes.
 */
#include "render/Gui.h"

#include "engine/Log.h"
#include "render/Font.h"
#include "render/GeneratedTextures.h"
#include "render/TextureLoader.h"

#include <algorithm>
#include <cmath>

namespace ts {

TS_SYSTEM(Gui, 10);

namespace {

// A white disc with a soft one-pixel edge, for round shapes (touch zones).
void PublishCircleTexture() {
    constexpr int kSize = 128;
    ImageData disc;
    disc.width = disc.height = kSize;
    disc.rgba.assign(kSize * kSize * 4, 255);
    const float r = kSize * 0.5f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Distances are taken from pixel centres, hence the 0.5. In the leftmost column at y =
            // 64, d is about 63.502, so alpha is about 0.498 and is stored as 126.
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            const float alpha = std::clamp(r - d, 0.0f, 1.0f);
            disc.rgba[(y * kSize + x) * 4 + 3] = static_cast<uint8_t>(alpha * 255.0f);
        }
    GeneratedTextures::Get().put(Gui::kCircleTexture, std::move(disc));
}

// Layouts not drawn for this many passes are dropped.
constexpr uint64_t kLayoutKeepPasses = 60;

} // namespace

struct Gui::TextLayout {
    std::string text;
    std::vector<GlyphQuad> glyphs;
    uint64_t lastPass = 0;
};

// Has to agree with the defaulted comparison of TextKey: it covers the same fields, and the text
// is hashed by content, so a view of the caller's string finds the stored entry.
size_t Gui::TextKeyHash::operator()(const TextKey& k) const {
    size_t h = std::hash<std::string_view>()(k.text);
    for (float f : {k.x, k.y, k.width, k.height, k.size})
        h = h * 1000003u ^ std::hash<float>()(f);
    return h * 31u + static_cast<size_t>(k.align) * 2u + (k.wrap ? 1u : 0u);
}

Gui::Gui(Engine& engine) : engine_(engine) {
    if (!GeneratedTextures::Get().find(kCircleTexture))
        PublishCircleTexture();
}

Gui::~Gui() = default;

Gui& Gui::Of(Engine& engine) {
    return *engine.system<Gui>();
}

float Gui::screenWidth() const {
    return static_cast<float>(engine_.screenWidth());
}

float Gui::screenHeight() const {
    return static_cast<float>(engine_.screenHeight());
}

glm::ivec2 Gui::textureSize(const Texture& texture) const {
    if (texture.empty())
        return {0, 0};
    // The cache is keyed by path alone, so a texture whose size changes under the same path keeps
    // reporting the first one.
    if (auto it = sizes_.find(texture.path); it != sizes_.end())
        return it->second;
    const glm::ivec2 size = TextureLoader::size(engine_.assets(), texture.path);
    // Only a readable size is remembered: a generated texture may appear later.
    if (size.x > 0 && size.y > 0)
        sizes_[texture.path] = size;
    return size;
}

void Gui::beginGui() {
    quads_.clear();
    resetState();
    ++pass_;
    // The sweep runs only every 60th pass, so an unused layout lives a little longer than the
    // limit: one last drawn in pass 100 has age 20 at pass 120 and stays, then age 80 at pass 180
    // and goes.
    if (pass_ % kLayoutKeepPasses == 0)
        std::erase_if(layouts_, [this](const auto& entry) {
            return pass_ - entry.second->lastPass > kLayoutKeepPasses;
        });
}

void Gui::endGui() {
    resetState();
}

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
    // The newest rotation is applied last, so its pivot is in plain screen pixels, untouched by
    // earlier rotations. Turning 90 degrees about (100, 100) takes (110, 100) to (100, 110).
    transform_ = back * rot * toOrigin * transform_;
}

// Elements of an unordered_set keep their address when it grows, so the returned view stays valid
// as long as the name is not erased.
std::string_view Gui::internTexture(const std::string& path) {
    return *textureNames_.insert(path).first;
}

void Gui::addQuad(const Rect& rect, std::string_view texture, Vec2 uv0, Vec2 uv1) {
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
    addQuad(rect, internTexture(texture.path), {0.0f, 0.0f}, {1.0f, 1.0f});
}

void Gui::drawTextureRegion(const Rect& rect, const Texture& texture, Vec2 uv0, Vec2 uv1) {
    if (texture.empty())
        return;
    addQuad(rect, internTexture(texture.path), uv0, uv1);
}

void Gui::drawRect(const Rect& rect) {
    addQuad(rect, "", {0.0f, 0.0f}, {1.0f, 1.0f});
}

// A font that failed to load is kept as well, so the file is tried and the error logged only once;
// callers get null each time.
const Font* Gui::font() {
    if (!font_) {
        font_ = std::make_unique<Font>(Font::DefaultPath(), kFontTexture);
        if (!font_->ok())
            Log::Error("GUI text is not drawn: " + font_->error());
    }
    return font_->ok() ? font_.get() : nullptr;
}

Vec2 Gui::measureText(const std::string& text, float size, float wrapWidth) {
    const Font* f = font();
    if (!f)
        return {0.0f, 0.0f};
    float width = 0.0f;
    const std::vector<std::string> lines = f->wrap(text, size, wrapWidth);
    for (const std::string& line : lines)
        width = std::max(width, f->lineWidth(line, size));
    return {width, f->lineHeight(size) * static_cast<float>(lines.size())};
}

void Gui::drawText(const Rect& rect, const std::string& text, float size, TextAlign align,
                   bool wrap) {
    if (text.empty() || size <= 0.0f)
        return;
    const Font* f = font();
    if (!f)
        return;
    const TextKey key{text, rect.x, rect.y, rect.width, rect.height, size, align, wrap};
    auto it = layouts_.find(key);
    if (it == layouts_.end()) {
        auto layout = std::make_unique<TextLayout>();
        layout->text = text;
        const std::vector<std::string> lines = f->wrap(text, size, wrap ? rect.width : 0.0f);
        const float lineHeight = f->lineHeight(size);
        // Two lines of 20 pixels in a rectangle 100 high start 30 below its top. Text taller than
        // the rectangle gets a negative offset and sticks out equally above and below.
        float top = rect.y + (rect.height - lineHeight * static_cast<float>(lines.size())) * 0.5f;
        for (const std::string& line : lines) {
            const float slack = rect.width - f->lineWidth(line, size);
            const float left = align == TextAlign::Left     ? rect.x
                               : align == TextAlign::Center ? rect.x + slack * 0.5f
                                                            : rect.x + slack;
            f->layoutLine(line, left, top, size, layout->glyphs);
            top += lineHeight;
        }
        TextKey stored = key;
        // The lookup key views the caller's string, which may be gone by the next pass. The stored
        // key must view the layout's own copy, which stays put because only the pointer to the
        // layout is moved.
        stored.text = layout->text;
        it = layouts_.emplace(stored, std::move(layout)).first;
    }
    it->second->lastPass = pass_;
    for (const GlyphQuad& g : it->second->glyphs)
        addQuad(g.rect, kFontTexture, g.uv0, g.uv1);
}

} // namespace ts
