/*
 * Bakes a font's glyphs into one atlas image, publishes it in GeneratedTextures, and measures,
 * wraps and lays out text from the stored glyph boxes. The constructor does all the reading; if it
 * fails, error_ is set, no atlas is published and glyphs_ stays empty, which is why lineWidth()
 * and layoutLine() test ok() first. Stored metrics are in bake pixels, and each query scales them
 * by size / bakeSize_. Measuring and layout share NextCodepoint() and glyphOf(), so the widths
 * wrap() relies on match what is drawn.
 */
#include "render/Font.h"

#include "render/GeneratedTextures.h"

#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>

namespace ts {

namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kAtlasHeight = 512;
// Printable ASCII and the printable half of Latin-1: enough for the game's texts.
constexpr int kAsciiFirst = 32, kAsciiCount = 95;
constexpr int kLatinFirst = 160, kLatinCount = 96;
constexpr char32_t kFallback = U'?';

// Decodes one UTF-8 sequence at `i`, advancing it; malformed bytes read as the fallback.
char32_t NextCodepoint(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i++);
    if (c < 0x80)
        return c;
    // The lead byte's high bits tell how many bytes follow; a stray continuation byte or an
    // invalid lead gives -1. On that or a sequence cut off by the end, only the lead byte is
    // consumed.
    const int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || i + extra > s.size())
        return kFallback;
    // Keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 following bytes. C3 A9 gives 3,
    // then 3 * 64 + 0x29 = 0xE9.
    char32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so the next call reads it as the start of its own
        // sequence.
        if ((byte(i) & 0xC0) != 0x80)
            return kFallback;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

} // namespace

const char* Font::DefaultPath() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

Font::Font(const std::string& ttfPath, const std::string& key, float bakeSize)
    : key_(key), bakeSize_(bakeSize) {
    std::vector<unsigned char> ttf;
    stbtt_fontinfo info;
    if (!ReadFile(ttfPath, ttf) || !stbtt_InitFont(&info, ttf.data(), 0)) {
        error_ = ttfPath + ": cannot read the font";
        return;
    }
    std::vector<unsigned char> coverage(kAtlasWidth * kAtlasHeight);
    stbtt_packedchar packed[kAsciiCount + kLatinCount];
    stbtt_pack_range ranges[2] = {};
    // Both ranges write into one array, ASCII first and Latin-1 right behind it. glyphOf() depends
    // on that order.
    ranges[0] = {bakeSize, kAsciiFirst, nullptr, kAsciiCount, packed, 0, 0};
    ranges[1] = {bakeSize, kLatinFirst, nullptr, kLatinCount, packed + kAsciiCount, 0, 0};
    stbtt_pack_context pack;
    const bool fits =
        stbtt_PackBegin(&pack, coverage.data(), kAtlasWidth, kAtlasHeight, 0, 1, nullptr) &&
        stbtt_PackFontRanges(&pack, ttf.data(), 0, ranges, 2);
    stbtt_PackEnd(&pack);
    if (!fits) {
        error_ = ttfPath + ": the glyphs do not fit the font atlas";
        return;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&info, bakeSize);
    ascent_ = ascent * scale;
    // The descent is negative below the baseline, so subtracting it adds to the height.
    lineHeight_ = (ascent - descent + gap) * scale;
    for (const stbtt_packedchar& p : packed)
        glyphs_.push_back({p.x0 / float(kAtlasWidth), p.y0 / float(kAtlasHeight),
                           p.x1 / float(kAtlasWidth), p.y1 / float(kAtlasHeight), p.xoff, p.yoff,
                           p.xoff2, p.yoff2, p.xadvance});
    ImageData atlas;
    atlas.width = kAtlasWidth;
    atlas.height = kAtlasHeight;
    // Every byte starts at 255, which leaves the colour white; the loop then overwrites only alpha
    // with the coverage.
    atlas.rgba.resize(coverage.size() * 4, 255);
    for (size_t i = 0; i < coverage.size(); ++i)
        atlas.rgba[i * 4 + 3] = coverage[i];
    GeneratedTextures::Get().put(key_, std::move(atlas));
}

// Needs a loaded font, as glyphs_ is indexed unchecked. Characters outside both ranges show the
// question mark, at index 63 - 32 = 31.
const Font::Glyph& Font::glyphOf(char32_t cp) const {
    if (cp >= kAsciiFirst && cp < char32_t(kAsciiFirst + kAsciiCount))
        return glyphs_[cp - kAsciiFirst];
    if (cp >= kLatinFirst && cp < char32_t(kLatinFirst + kLatinCount))
        return glyphs_[kAsciiCount + cp - kLatinFirst];
    return glyphs_[kFallback - kAsciiFirst];
}

float Font::lineHeight(float size) const {
    return lineHeight_ * size / bakeSize_;
}

float Font::lineWidth(std::string_view line, float size) const {
    if (!ok())
        return 0.0f;
    float pen = 0.0f;
    for (size_t i = 0; i < line.size();)
        pen += glyphOf(NextCodepoint(line, i)).advance;
    return pen * size / bakeSize_;
}

std::vector<std::string> Font::wrap(const std::string& text, float size, float maxWidth) const {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        // On the last paragraph end is npos, and substr() cuts the oversized count at the end of
        // the text. Empty text still yields one empty line.
        const std::string paragraph = text.substr(start, end - start);
        std::string line;
        size_t pos = 0;
        // Greedy: words join the line while it still fits.
        while (pos <= paragraph.size()) {
            const size_t space = std::min(paragraph.find(' ', pos), paragraph.size());
            const std::string word = paragraph.substr(pos, space - pos);
            const std::string joined = line.empty() ? word : line + " " + word;
            // An empty line takes its word whatever the width, so a word that is too long cannot
            // loop forever.
            if (maxWidth > 0.0f && !line.empty() && lineWidth(joined, size) > maxWidth) {
                lines.push_back(line);
                line = word;
            } else {
                line = joined;
            }
            // At the last word this steps past the paragraph's size and ends the loop.
            pos = space + 1;
        }
        lines.push_back(line);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

void Font::layoutLine(std::string_view line, float left, float top, float size,
                      std::vector<GlyphQuad>& out) const {
    if (!ok())
        return;
    const float s = size / bakeSize_;
    const float baseline = top + ascent_ * s;
    float pen = left;
    for (size_t i = 0; i < line.size();) {
        const Glyph& g = glyphOf(NextCodepoint(line, i));
        // Glyphs without a box, such as the space, add no quad but still move the pen.
        if (g.x1 > g.x0 && g.y1 > g.y0)
            out.push_back(
                {{pen + g.x0 * s, baseline + g.y0 * s, (g.x1 - g.x0) * s, (g.y1 - g.y0) * s},
                 {g.u0, g.v0},
                 {g.u1, g.v1}});
        pen += g.advance * s;
    }
}

} // namespace ts
