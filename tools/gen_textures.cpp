// Makes the game's textures: argv[1] is the output directory; writes <out>/textures/<name>.png.
//
// Every shape is drawn from its signed distance in pixels, so edges are anti-aliased by
// coverage; icons are white (or lightly coloured) so the GUI's colour can tint them, with a
// dark rim where they must read over bright ground. Ground textures tile: their noise wraps.

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr float kPi = 3.14159265358979f;

struct Color {
    float r = 0, g = 0, b = 0, a = 0;
};

Color Rgba(float r, float g, float b, float a = 1.0f) {
    return {r, g, b, a};
}
// Scales the existing alpha rather than replacing it, so pixel coverage and a colour's own
// transparency multiply: coverage 0.5 on alpha 0.8 gives 0.4.
Color WithAlpha(Color c, float a) {
    return {c.r, c.g, c.b, c.a * a};
}
// Does not clamp t: 0 gives p, 1 gives q, and values outside that range extrapolate. Callers clamp
// where their t can leave the range. Alpha is blended along with the colour.
Color Mix(Color p, Color q, float t) {
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t,
            p.a + (q.a - p.a) * t};
}

struct P {
    float x, y;
};
P operator-(P a, P b) {
    return {a.x - b.x, a.y - b.y};
}
float Dot(P a, P b) {
    return a.x * b.x + a.y * b.y;
}
float Len(P a) {
    return std::sqrt(Dot(a, a));
}

// Signed distances in pixels: negative inside.
using Sdf = std::function<float(P)>;

// The returned function captures its parameters by value, as the other shape builders here do, so
// a shape can outlive the call that built it.
Sdf Circle(P c, float r) {
    return [=](P p) { return Len(p - c) - r; };
}
// Distance to the circle line of radius r, less half the width, so the stroke lies half inside and
// half outside r: radius 30 and width 4 cover 28 to 32 pixels.
Sdf Ring(P c, float r, float width) {
    return [=](P p) { return std::abs(Len(p - c) - r) - width / 2; };
}
// A stroke with round ends, `width` pixels across in full. The ends reach half a width beyond a
// and b.
Sdf Segment(P a, P b, float width) {
    return [=](P p) {
        const P pa = p - a, ba = b - a;
        // h is the position of the nearest point along the segment, 0 at a and 1 at b; clamping it
        // makes the round caps. The floor on the divisor avoids 0/0 when a equals b, which then
        // draws a dot.
        const float h = std::clamp(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-6f), 0.0f, 1.0f);
        return Len({pa.x - ba.x * h, pa.y - ba.y * h}) - width / 2;
    };
}
// `half` is the half size out to the straight edges, and the corner radius is taken from inside
// it. Centre {64, 8} with half {63, 7} spans x 1 to 127 and y 1 to 15. The radius should not
// exceed the smaller half size.
Sdf RoundRect(P c, P half, float radius) {
    return [=](P p) {
        const float qx = std::abs(p.x - c.x) - half.x + radius;
        const float qy = std::abs(p.y - c.y) - half.y + radius;
        // The first term measures from the inner corner point and matters outside the inner box;
        // the second gives the depth inside it. With half {63, 7} and radius 6 the centre has qx
        // -57 and qy -1, so the result is 0 - 1 - 6 = -7, the depth to the nearest edge.
        return Len({std::max(qx, 0.0f), std::max(qy, 0.0f)}) + std::min(std::max(qx, qy), 0.0f) -
               radius;
    };
}
// A convex polygon, its corners in either order.
Sdf Polygon(std::vector<P> pts) {
    // The shoelace sum is positive for corners that run clockwise on screen, where y points down.
    // Other lists are reversed, because the sign of the edge distances below depends on that
    // order.
    float area = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const P a = pts[i], b = pts[(i + 1) % pts.size()];
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0)
        std::reverse(pts.begin(), pts.end());
    return [=](P p) {
        // Starts far inside, so the first edge always replaces it. The largest edge distance wins:
        // a point is inside only when it is behind every edge, which is why the polygon must be
        // convex. Beyond a corner the value is less than the true distance, so a grown polygon
        // keeps pointed corners instead of round ones.
        float d = -1e9f;
        for (size_t i = 0; i < pts.size(); ++i) {
            const P a = pts[i], b = pts[(i + 1) % pts.size()];
            const P e = b - a;
            const float l = Len(e);
            // Outward normal of a clockwise edge in y-down pixels.
            d = std::max(d, ((p.x - a.x) * -e.y + (p.y - a.y) * e.x) / -l);
        }
        return d;
    };
}
// The nearer shape wins. A shape that returns 1e9 everywhere is the empty start for building a
// union in a loop, since min drops it. Each call adds a layer of nested functions that is
// evaluated for every pixel.
Sdf Union(Sdf a, Sdf b) {
    return [=](P p) { return std::min(a(p), b(p)); };
}
// Negating b turns it inside out, so max keeps the points that are in a and outside b. The order
// of the arguments matters.
Sdf Subtract(Sdf a, Sdf b) {
    return [=](P p) { return std::max(a(p), -b(p)); };
}
// The band straddles the edge of the shape, half the width on each side. Callers that want the
// line to stay within a body pass a slightly smaller shape.
Sdf Outline(Sdf a, float width) {
    return [=](P p) { return std::abs(a(p)) - width / 2; };
}

// A canvas of floating-point RGBA pixels with straight (not premultiplied) alpha, stored row by
// row from the top. Later paints cover earlier ones, so the order of calls is the order of layers.
// Values may leave the 0 to 1 range while drawing and are clamped only when saved.
class Image {
public:
    // Widening w before the multiplication keeps the product out of int. Pixels start as
    // transparent black from the defaults of Color.
    Image(int w, int h) : w_(w), h_(h), px_(size_t(w) * h) {}
    int width() const { return w_; }
    int height() const { return h_; }

    // Paints `c` over the image where the shape covers a pixel (anti-aliased edge).
    void fill(const Sdf& shape, Color c) {
        fillWith(shape, [&](P) { return c; });
    }
    // Paints a colour that varies over the image.
    void fillWith(const Sdf& shape, const std::function<Color(P)>& color) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                // Samples at the pixel's centre, so shapes with whole-number edges meet pixel
                // borders exactly and come out sharp.
                const P p{x + 0.5f, y + 0.5f};
                // Turns distance into coverage over a ramp one pixel wide: -0.5 or less gives 1,
                // the edge itself gives 0.5, and 0.5 or more gives 0. The colour function is
                // called only where coverage is above 0.
                const float coverage = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
                if (coverage > 0.0f)
                    over(x, y, WithAlpha(color(p), coverage));
            }
    }
    // Overwrites each pixel, alpha included, without blending, so anything drawn before is lost.
    // Use it as the first step on an image.
    void each(const std::function<Color(P)>& color) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                px_[size_t(y) * w_ + x] = color({x + 0.5f, y + 0.5f});
    }
    // Draws a shape with a dark rim so it reads over any background.
    void icon(const Sdf& shape, Color c, float rim = 3.0f) {
        // Subtracting from a distance grows the shape by that many pixels. The rim must be painted
        // first, because it also fills the area under the shape; a translucent c therefore shows
        // some of the dark through.
        fill([&](P p) { return shape(p) - rim; }, Rgba(0.05f, 0.07f, 0.1f, 0.55f));
        fill(shape, c);
    }
    // Converts to 8 bits a channel and writes an RGBA PNG. Returns false when stb reports a
    // failure; it does not create directories, so the path's folder must exist.
    bool save(const std::string& path) const {
        std::vector<uint8_t> out(px_.size() * 4);
        for (size_t i = 0; i < px_.size(); ++i) {
            const Color& c = px_[i];
            const float v[4] = {c.r, c.g, c.b, c.a};
            // Clamping comes before the narrowing to a byte, since grain and sparkle can push a
            // colour past 1, which would wrap to a dark value. Rounding sends 0.5 to 128 (127.5
            // rounded up).
            for (int k = 0; k < 4; ++k)
                out[i * 4 + k] = uint8_t(std::lround(std::clamp(v[k], 0.0f, 1.0f) * 255));
        }
        return stbi_write_png(path.c_str(), w_, h_, 4, out.data(), w_ * 4) != 0;
    }

private:
    // Standard "source over destination" for straight alpha: colours are weighted by their alpha
    // and divided by the result's. Alpha 0.5 over 0.5 gives 0.75, with the new colour counting for
    // 0.5 / 0.75, or two thirds.
    void over(int x, int y, Color s) {
        Color& d = px_[size_t(y) * w_ + x];
        const float a = s.a + d.a * (1 - s.a);
        // Two fully transparent layers would divide by zero below.
        if (a <= 0) {
            d = {};
            return;
        }
        d = {(s.r * s.a + d.r * d.a * (1 - s.a)) / a, (s.g * s.a + d.g * d.a * (1 - s.a)) / a,
             (s.b * s.a + d.b * d.a * (1 - s.a)) / a, a};
    }
    int w_, h_;
    std::vector<Color> px_;
};

// --- noise that wraps every `period` cells, for tiling textures ---
float Hash(int x, int y, int seed) {
    // A repeatable pseudo-random value in [0, 1] for a lattice point, so every run yields the same
    // noise. The arithmetic is unsigned because it relies on wrapping, which would be undefined
    // for int. Keeping 24 bits lets a float hold the number exactly.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffffff) / float(0xffffff);
}
// Blends the hashes of the four lattice points around (x, y). `period` must be positive; the value
// repeats after that many cells in both directions.
float ValueNoise(float x, float y, int period, int seed) {
    const int xi = int(std::floor(x)), yi = int(std::floor(y));
    const float fx = x - xi, fy = y - yi;
    auto at = [&](int i, int j) {
        // The double remainder brings negative indices into range, as % keeps the sign in C++:
        // with period 4, -1 becomes -1 + 4 = 3. Index 4 becomes 0, which joins the last cell to
        // the first.
        return Hash(((i % period) + period) % period, ((j % period) + period) % period, seed);
    };
    // Smoothstep weights have zero slope at 0 and 1, so cell borders do not show as creases.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float top = at(xi, yi) + (at(xi + 1, yi) - at(xi, yi)) * sx;
    const float bottom = at(xi, yi + 1) + (at(xi + 1, yi + 1) - at(xi, yi + 1)) * sx;
    return top + (bottom - top) * sy;
}
// Fractal noise in [0, 1] over an image of `size` pixels, tiling.
float Fbm(P p, int size, int cells, int octaves, int seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        // Each octave doubles the cells and halves the weight. Since the period equals the number
        // of cells across the image, each octave repeats exactly at the edge. With cells 4 and
        // octaves 4 the periods are 4, 8, 16 and 32.
        const int period = cells << o;
        sum += amp * ValueNoise(p.x / size * period, p.y / size * period, period, seed + o);
        norm += amp;
        amp *= 0.5f;
    }
    // Dividing by the sum of weights keeps the result in [0, 1] for any number of octaves: four
    // weigh 0.5 + 0.25 + 0.125 + 0.0625 = 0.9375. At least one octave is needed, or this is 0/0.
    return sum / norm;
}

// --- the textures ---
using Maker = std::function<Image()>;

Image Cross() {
    Image im(128, 128);
    const P c{64, 64};
    Sdf s = Ring(c, 30, 4);
    // Four arms at right angles, from 14 to 50 pixels out, so they cross the ring at 30 and leave
    // a gap around the centre dot.
    for (int i = 0; i < 4; ++i) {
        const float a = i * kPi / 2;
        const P dir{std::cos(a), std::sin(a)};
        s = Union(s, Segment({c.x + dir.x * 14, c.y + dir.y * 14},
                             {c.x + dir.x * 50, c.y + dir.y * 50}, 4));
    }
    s = Union(s, Circle(c, 3.5f));
    im.icon(s, Rgba(1, 1, 1), 2.0f);
    return im;
}

Image RadarFrame() {
    Image im(256, 256);
    const P c{128, 128};
    // Layers go from back to front: the translucent disc, the range rings and cross lines, then
    // the bright border over the lines' ends, and last a thin dark edge that reaches the image's
    // border at 128 pixels from the centre.
    im.fillWith(Circle(c, 124), [&](P p) {
        const float t = Len(p - c) / 124;
        return Mix(Rgba(0.05f, 0.22f, 0.12f, 0.55f), Rgba(0.02f, 0.12f, 0.07f, 0.7f), t);
    });
    for (float r : {41.0f, 82.0f})
        im.fill(Ring(c, r, 1.5f), Rgba(0.4f, 1, 0.6f, 0.45f));
    im.fill(Segment({c.x, 8}, {c.x, 248}, 1.5f), Rgba(0.4f, 1, 0.6f, 0.35f));
    im.fill(Segment({8, c.y}, {248, c.y}, 1.5f), Rgba(0.4f, 1, 0.6f, 0.35f));
    im.fill(Ring(c, 123, 5), Rgba(0.55f, 0.95f, 0.7f, 0.95f));
    im.fill(Ring(c, 127, 2), Rgba(0.02f, 0.06f, 0.04f, 0.8f));
    return im;
}

Image RadarEnemy() {
    Image im(32, 32);
    // The glow's alpha falls from 0.5 at the centre to 0 at 15 pixels, within the 16-pixel half
    // size, so it is not cut off square. The solid dot and its highlight go on top.
    im.fillWith(Circle({16, 16}, 15), [](P p) {
        const float t = Len(p - P{16, 16}) / 15;
        return Rgba(1, 0.2f, 0.15f, 0.5f * (1 - t));
    });
    im.fill(Circle({16, 16}, 7), Rgba(1, 0.25f, 0.2f));
    im.fill(Circle({14, 14}, 2.5f), Rgba(1, 0.8f, 0.75f, 0.8f));
    return im;
}

// The helicopter on the radar: an arrowhead, nose up, on 32 pixels.
Sdf RadarArrow() {
    // The notched tail makes the outline concave, which Polygon cannot draw, so it is two mirrored
    // triangles. Their seam at x = 16 lies between pixel centres; those next to it are 0.5 inside,
    // which is full coverage, so no line shows.
    return Union(Polygon({{16, 3}, {28, 28}, {16, 21}}), Polygon({{16, 3}, {16, 21}, {4, 28}}));
}

Image RadarPlayer() {
    Image im(32, 32);
    im.icon(RadarArrow(), Rgba(0.85f, 1, 0.9f), 1.5f);
    return im;
}

// The colour-blind palettes' radar shapes: white, so the palette's colour tints them, at 48
// pixels (19 on the radar at 2.5 world units a pixel), one silhouette per kind.
Image RadarShape(const Sdf& shape) {
    Image im(48, 48);
    im.icon(shape, Rgba(1, 1, 1), 2.5f);
    return im;
}

// The same arrow in white, so that a colour-blind palette's colour tints it.
Image RadarSelf() {
    Image im(32, 32);
    im.icon(RadarArrow(), Rgba(1, 1, 1), 1.5f);
    return im;
}

// Four L-shaped corners of a square canvas of `size` pixels. `inset` is the distance of each
// corner from the border and `arm` the length of both strokes.
Sdf Brackets(float size, float inset, float arm, float width) {
    Sdf s = [](P) { return 1e9f; };
    for (int sx : {-1, 1})
        for (int sy : {-1, 1}) {
            // The signs pick the corner and, subtracted below, point its arms inward. For size
            // 128, inset 10 and arm 30, sign -1 gives 64 - 54 = 10 with the arm ending at 40; sign
            // 1 gives 118 and 88.
            const P corner{size / 2 + sx * (size / 2 - inset), size / 2 + sy * (size / 2 - inset)};
            s = Union(s, Segment(corner, {corner.x - sx * arm, corner.y}, width));
            s = Union(s, Segment(corner, {corner.x, corner.y - sy * arm}, width));
        }
    return s;
}

Image LockCandidate() {
    Image im(128, 128);
    im.icon(Brackets(128, 10, 30, 6), Rgba(1, 0.9f, 0.25f), 2.0f);
    return im;
}

Image LockLocked() {
    // Open in the middle: the locked enemy, a few pixels across far off, stays in sight.
    Image im(128, 128);
    // The diamond is only an outline. Its sides are 28 / sqrt(2), about 19.8 pixels from the
    // centre; less half the stroke and the rim, about 15 stay clear.
    im.icon(Union(Brackets(128, 8, 34, 7),
                  Outline(Polygon({{64, 36}, {92, 64}, {64, 92}, {36, 64}}), 5)),
            Rgba(1, 0.2f, 0.15f), 2.0f);
    return im;
}

// The colour-blind palettes' markers, white: a square of corner brackets over what could be
// locked, a ring with four inward points over the locked target, so the two differ by shape.
Image LockCandidateShape() {
    Image im(128, 128);
    im.icon(Brackets(128, 12, 28, 7), Rgba(1, 1, 1), 2.0f);
    return im;
}

Image LockLockedShape() {
    Image im(128, 128);
    Sdf s = Ring({64, 64}, 38, 7);
    for (int i = 0; i < 4; ++i) {
        const float a = i * kPi / 2;
        // `side` is `dir` turned a quarter, which gives the two base corners 11 pixels to each
        // side of the point's axis.
        const P dir{std::cos(a), std::sin(a)}, side{-dir.y, dir.x};
        const P tip{64 + dir.x * 22, 64 + dir.y * 22};
        const P base{64 + dir.x * 58, 64 + dir.y * 58};
        s = Union(s, Polygon({tip,
                              {base.x + side.x * 11, base.y + side.y * 11},
                              {base.x - side.x * 11, base.y - side.y * 11}}));
    }
    // Open in the middle, as the default marker is, so a distant target stays in sight.
    im.icon(Subtract(s, Circle({64, 64}, 26)), Rgba(1, 1, 1), 2.0f);
    return im;
}

Image HealthBack() {
    Image im(128, 16);
    im.fill(RoundRect({64, 8}, {63, 7}, 6), Rgba(0.02f, 0.02f, 0.03f, 0.8f));
    im.fill(Outline(RoundRect({64, 8}, {62.5f, 6.5f}, 6), 1.5f), Rgba(0.8f, 0.85f, 0.9f, 0.6f));
    return im;
}

Image HealthFill() {
    Image im(128, 16);
    // Covers x 3 to 125 and y 3 to 13, two pixels inside the back plate's 1 to 127 and 1 to 15, so
    // the plate frames it when both are drawn at the same size.
    im.fillWith(RoundRect({64, 8}, {61, 5}, 4.5f), [](P p) {
        // White with a soft highlight on top, so the GUI's colour tints it.
        const float t = (p.y - 3) / 10;
        return Mix(Rgba(1, 1, 1), Rgba(0.72f, 0.72f, 0.72f), std::clamp(t, 0.0f, 1.0f));
    });
    return im;
}

// `light` scales the body and the sheen but not the border or the shadow, so the button's states
// differ only in brightness. The brightest body channel, 0.7, stays below 1 up to a light of about
// 1.4.
Image Button(float light) {
    Image im(256, 64);
    const Sdf body = RoundRect({128, 32}, {124, 28}, 14);
    // The body grown by 2 pixels makes a soft dark border; it has to be painted before the body
    // covers it.
    im.fill([&](P p) { return body(p) - 2; }, Rgba(0, 0, 0, 0.35f));
    im.fillWith(body, [&](P p) {
        const float t = p.y / 64;
        return Mix(Rgba(0.28f * light, 0.45f * light, 0.7f * light),
                   Rgba(0.12f * light, 0.22f * light, 0.4f * light), t);
    });
    im.fill(Outline(RoundRect({128, 32}, {122.5f, 26.5f}, 13), 2.5f), Rgba(0.75f, 0.88f, 1, 0.8f));
    im.fill(RoundRect({128, 17}, {110, 6}, 6), Rgba(1, 1, 1, 0.12f * light));
    return im;
}

Image Panel() {
    Image im(256, 256);
    const Sdf body = RoundRect({128, 128}, {124, 124}, 22);
    im.fillWith(body, [](P p) {
        return Mix(Rgba(0.1f, 0.14f, 0.2f, 0.88f), Rgba(0.05f, 0.07f, 0.11f, 0.92f), p.y / 256);
    });
    // The outline's outer side is at 121 + 1.5 = 122.5, within the body's 124, so a strip of body
    // remains outside the line.
    im.fill(Outline(RoundRect({128, 128}, {121, 121}, 20), 3), Rgba(0.55f, 0.7f, 0.9f, 0.85f));
    return im;
}

// Every measure is a fraction of s. About c the lock reaches from -0.57 s at the top of the
// shackle to 0.65 s at the bottom of the body.
Sdf Padlock(P c, float s) {
    const Sdf body = RoundRect({c.x, c.y + s * 0.25f}, {s * 0.5f, s * 0.4f}, s * 0.1f);
    // The rectangle begins at the ring's centre line, c.y - 0.2 s, and removes the lower half of
    // the ring. The legs carry on straight down from there and end inside the body, whose top is
    // at c.y - 0.15 s.
    const Sdf shackle = Subtract(Ring({c.x, c.y - s * 0.2f}, s * 0.3f, s * 0.14f),
                                 RoundRect({c.x, c.y + s * 0.2f}, {s, s * 0.4f}, 0));
    const Sdf legs =
        Union(Segment({c.x - s * 0.3f, c.y - s * 0.2f}, {c.x - s * 0.3f, c.y}, s * 0.14f),
              Segment({c.x + s * 0.3f, c.y - s * 0.2f}, {c.x + s * 0.3f, c.y}, s * 0.14f));
    const Sdf hole = Union(Circle({c.x, c.y + s * 0.18f}, s * 0.09f),
                           Segment({c.x, c.y + s * 0.18f}, {c.x, c.y + s * 0.42f}, s * 0.07f));
    // The keyhole is cut last, from the whole union; cutting the body alone would let another part
    // fill it again.
    return Subtract(Union(Union(body, shackle), legs), hole);
}

Image LockOverlay() {
    Image im(256, 256);
    im.fill(RoundRect({128, 128}, {124, 124}, 20), Rgba(0.02f, 0.03f, 0.05f, 0.72f));
    // The lock is taller below its anchor than above, so the anchor is at y 124: it then spans
    // about 61 to 196, close to centred on 128.
    im.icon(Padlock({128, 124}, 110), Rgba(0.95f, 0.8f, 0.35f), 3.0f);
    return im;
}

Sdf Speaker() {
    return Union(RoundRect({16, 32}, {7, 9}, 2), Polygon({{20, 23}, {34, 11}, {34, 53}, {20, 41}}));
}

Image Sound(bool on) {
    Image im(64, 64);
    Sdf s = Speaker();
    if (on) {
        // Sound waves: rings around the speaker's mouth with everything left of x = 37 cut away,
        // which leaves the arcs on the right.
        for (float r : {12.0f, 21.0f})
            s = Union(
                s, Subtract(Ring({30, 32}, r, 4), Polygon({{0, 0}, {37, 0}, {37, 64}, {0, 64}})));
    } else {
        s = Union(s, Union(Segment({42, 24}, {56, 40}, 4.5f), Segment({56, 24}, {42, 40}, 4.5f)));
    }
    im.icon(s, on ? Rgba(1, 1, 1) : Rgba(0.75f, 0.75f, 0.78f));
    return im;
}

Image Music(bool on) {
    Image im(64, 64);
    Sdf note = Union(Union(Circle({20, 46}, 7), Circle({44, 40}, 7)),
                     Union(Segment({26, 46}, {26, 14}, 4), Segment({50, 40}, {50, 8}, 4)));
    note = Union(note, Polygon({{26, 12}, {51, 6}, {51, 14}, {26, 20}}));
    if (!on)
        note =
            Union(Subtract(note, Segment({8, 8}, {56, 56}, 10)), Segment({10, 10}, {54, 54}, 4.5f));
    im.icon(note, on ? Rgba(1, 1, 1) : Rgba(0.75f, 0.75f, 0.78f));
    return im;
}

Image HitFlash() {
    Image im(256, 256);
    im.each([](P p) {
        const float dx = (p.x - 128) / 128, dy = (p.y - 128) / 128;
        const float d = std::sqrt(dx * dx + dy * dy);
        // d is 0 at the centre, 1 at the middle of a side and about 1.41 in a corner. The overlay
        // is clear up to 0.45; at a side a is 0.61 and the alpha about 0.34, and in the corners a
        // reaches 1 and the alpha 0.9.
        const float a = std::clamp((d - 0.45f) / 0.9f, 0.0f, 1.0f);
        return Rgba(1, 0.1f, 0.05f, a * a * 0.9f);
    });
    return im;
}

// A round touch zone with its symbol.
Image Zone(const Sdf& symbol) {
    // The symbol must be laid out for this 128-pixel canvas and fit inside the ring, whose inner
    // side is 56 pixels from the centre.
    Image im(128, 128);
    im.fill(Circle({64, 64}, 60), Rgba(1, 1, 1, 0.16f));
    im.fill(Ring({64, 64}, 58, 4), Rgba(1, 1, 1, 0.7f));
    im.icon(symbol, Rgba(1, 1, 1, 0.95f), 2.0f);
    return im;
}

// A weapon's sign alone, for the ammunition counters beside their numbers.
Image AmmoIcon(const Sdf& symbol) {
    Image im(128, 128);
    im.icon(symbol, Rgba(1, 1, 1, 0.95f), 5.0f);
    return im;
}

Sdf Rocket(P c, float s) {
    const Sdf body = RoundRect({c.x, c.y + s * 0.05f}, {s * 0.12f, s * 0.35f}, s * 0.1f);
    const Sdf nose = Polygon({{c.x, c.y - s * 0.5f},
                              {c.x + s * 0.12f, c.y - s * 0.25f},
                              {c.x - s * 0.12f, c.y - s * 0.25f}});
    const Sdf fins = Union(Polygon({{c.x + s * 0.1f, c.y + s * 0.15f},
                                    {c.x + s * 0.28f, c.y + s * 0.42f},
                                    {c.x + s * 0.1f, c.y + s * 0.38f}}),
                           Polygon({{c.x - s * 0.1f, c.y + s * 0.15f},
                                    {c.x - s * 0.1f, c.y + s * 0.38f},
                                    {c.x - s * 0.28f, c.y + s * 0.42f}}));
    return Union(Union(body, nose), fins);
}

Image Pause() {
    Image im(64, 64);
    im.fill(Circle({32, 32}, 30), Rgba(0.05f, 0.07f, 0.1f, 0.55f));
    im.fill(Ring({32, 32}, 28, 3), Rgba(1, 1, 1, 0.85f));
    im.fill(Union(RoundRect({24, 32}, {4.5f, 13}, 2), RoundRect({40, 32}, {4.5f, 13}, 2)),
            Rgba(1, 1, 1));
    return im;
}

Image White() {
    Image im(4, 4);
    im.each([](P) { return Rgba(1, 1, 1); });
    return im;
}

Image Smoke() {
    Image im(128, 128);
    im.each([](P p) {
        const float d = Len(p - P{64, 64}) / 62;
        const float n = Fbm(p, 128, 4, 4, 11);
        // Noise scales the distance by 0.75 to 1.25, which makes the outline ragged: at n = 0.5
        // the puff ends at 62 pixels, and higher noise pulls it in. Squaring the alpha softens the
        // fade.
        const float a = std::clamp(1 - d * (0.75f + 0.5f * n), 0.0f, 1.0f);
        const float shade = 0.65f + 0.35f * n;
        return Rgba(shade, shade, shade, a * a * 0.85f);
    });
    return im;
}

Image Spark() {
    Image im(64, 64);
    im.each([](P p) {
        const float dx = p.x - 32, dy = p.y - 32;
        const float d = std::sqrt(dx * dx + dy * dy) / 32;
        const float rays =
            std::max(std::exp(-std::abs(dx) * 0.6f), std::exp(-std::abs(dy) * 0.6f)) * (1 - d);
        const float glow = std::exp(-d * d * 9);
        const float a = std::clamp(glow + rays * 0.8f, 0.0f, 1.0f);
        return Mix(Rgba(1, 0.55f, 0.1f, a), Rgba(1, 0.98f, 0.85f, a), glow);
    });
    return im;
}

Image Burnt() {
    Image im(128, 128);
    im.each([](P p) {
        const float d = Len(p - P{64, 64}) / 62;
        const float n = Fbm(p, 128, 5, 4, 23);
        // Noise eats the edge but not the middle: at d = 0 the result is at least 1.6 - 0.6 = 1,
        // so the centre is solid whatever the noise.
        const float a = std::clamp((1 - d) * 1.6f - n * 0.6f, 0.0f, 1.0f);
        return Rgba(0.06f + 0.06f * n, 0.05f + 0.04f * n, 0.04f, a * 0.9f);
    });
    return im;
}

// A tiling ground texture: two colours blended by fractal noise, with fine grain.
Image Ground(Color low, Color high, int seed, float grain) {
    Image im(256, 256);
    im.each([&](P p) {
        const float n = Fbm(p, 256, 4, 5, seed);
        // One random value for each pixel, in the range of plus or minus half of `grain`. The same
        // amount goes to all three channels, so the grain changes brightness and barely the hue.
        const float g = (Hash(int(p.x), int(p.y), seed + 99) - 0.5f) * grain;
        // Stretches the noise for more contrast: below about 0.14 the colour is purely `low`,
        // above about 0.86 purely `high`.
        Color c = Mix(low, high, std::clamp(n * 1.4f - 0.2f, 0.0f, 1.0f));
        return Rgba(c.r + g, c.g + g, c.b + g);
    });
    return im;
}

Image Water() {
    Image im(256, 256);
    im.each([](P p) {
        const float n = Fbm(p, 256, 3, 4, 41);
        // The factors 4 and 2 are whole numbers of waves across the image, and the noise that
        // bends them wraps too, so the pattern tiles. A fractional factor would leave a visible
        // seam.
        const float ripple =
            0.5f + 0.5f * std::sin((p.x / 256 * 4 + p.y / 256 * 2) * 2 * kPi + n * 6);
        // The high power leaves only the crests: a ripple of 0.5 gives almost nothing, while 1
        // adds the full 0.06.
        const float sparkle = std::pow(ripple, 16.0f) * 0.06f;
        const Color c = Mix(Rgba(0.05f, 0.22f, 0.38f), Rgba(0.12f, 0.42f, 0.58f), n);
        return Rgba(c.r + sparkle, c.g + sparkle, c.b + sparkle);
    });
    return im;
}

// --- terrain layers: tiling, about 0.5 bright on average so the shader's light sets the tone ---
Image TerrainGrass() {
    Image im(256, 256);
    im.each([](P p) {
        const float n = Fbm(p, 256, 4, 5, 51);
        const float blades = Hash(int(p.x), int(p.y), 52);
        // Dry patches come from broader noise with a threshold: none below about 0.39, rising to
        // full at about 0.94. Even there only 0.6 of the dry colour is mixed in.
        const float dry = std::clamp(Fbm(p, 256, 2, 3, 53) * 1.8f - 0.7f, 0.0f, 1.0f);
        Color c = Mix(Rgba(0.20f, 0.36f, 0.11f), Rgba(0.36f, 0.50f, 0.18f), n);
        c = Mix(c, Rgba(0.48f, 0.48f, 0.24f), dry * 0.6f);
        const float g = (blades - 0.5f) * 0.08f;
        return Rgba(c.r + g, c.g + g * 1.4f, c.b + g);
    });
    return im;
}

Image TerrainSand() {
    Image im(256, 256);
    im.each([](P p) {
        const float n = Fbm(p, 256, 4, 4, 61);
        // Wind ripples across the sand, bent by noise.
        const float ripple = 0.5f + 0.5f * std::sin((p.y / 256 * 24 + n * 3) * 2 * kPi);
        const float g = (Hash(int(p.x), int(p.y), 62) - 0.5f) * 0.06f;
        const Color c = Mix(Rgba(0.70f, 0.60f, 0.42f), Rgba(0.86f, 0.77f, 0.56f), n);
        const float shade = 0.94f + 0.06f * ripple;
        return Rgba(c.r * shade + g, c.g * shade + g, c.b * shade + g);
    });
    return im;
}

Image TerrainRock() {
    Image im(256, 256);
    im.each([](P p) {
        const float n = Fbm(p, 256, 4, 5, 71);
        // Ridged noise draws cracks and ledges.
        const float ridge = 1 - std::abs(Fbm(p, 256, 6, 4, 72) * 2 - 1);
        const float crack = std::pow(ridge, 8.0f);
        const Color c = Mix(Rgba(0.34f, 0.31f, 0.28f), Rgba(0.55f, 0.52f, 0.48f), n);
        const float dark = 1 - crack * 0.45f;
        return Rgba(c.r * dark, c.g * dark, c.b * dark);
    });
    return im;
}

Image TerrainSnow() {
    Image im(256, 256);
    im.each([](P p) {
        const float n = Fbm(p, 256, 4, 5, 81);
        // Roughly one pixel in 200 glints. The sum can pass 1, which the clamp on saving cuts to
        // white.
        const float sparkle = Hash(int(p.x), int(p.y), 82) > 0.995f ? 0.08f : 0.0f;
        const Color c = Mix(Rgba(0.80f, 0.85f, 0.93f), Rgba(0.96f, 0.97f, 1.0f), n);
        return Rgba(c.r + sparkle, c.g + sparkle, c.b + sparkle);
    });
    return im;
}

// Grey noise about 0.5: the fine detail near the camera and the wobble of layer borders.
Image TerrainDetail() {
    Image im(256, 256);
    im.each([](P p) {
        // The weights add up to 1, so the result stays in [0, 1] and averages about 0.5. The hash
        // adds grain at the scale of one pixel.
        const float n = Fbm(p, 256, 8, 4, 91) * 0.7f + Hash(int(p.x), int(p.y), 92) * 0.3f;
        return Rgba(n, n, n);
    });
    return im;
}

// A tiling normal map of small waves: x and y slopes in red and green around 0.5, up in blue.
Image WaterNormal() {
    Image im(256, 256);
    auto height = [](P p) { return Fbm(p, 256, 6, 4, 101); };
    im.each([&](P p) {
        // Slope from the neighbours on both sides. Adding 255 and wrapping at 256 steps back one
        // pixel without going negative, so slopes match across the tile's edges. The factor 40
        // sets how steep the waves look.
        const float dx = (height({std::fmod(p.x + 1, 256.0f), p.y}) -
                          height({std::fmod(p.x + 255, 256.0f), p.y})) *
                         40;
        const float dy = (height({p.x, std::fmod(p.y + 1, 256.0f)}) -
                          height({p.x, std::fmod(p.y + 255, 256.0f)})) *
                         40;
        const float len = std::sqrt(dx * dx + dy * dy + 1);
        // The normal is (-dx, -dy, 1) scaled to length 1 and moved from [-1, 1] to [0, 1]. Flat
        // water gives (0.5, 0.5, 1).
        return Rgba(0.5f - 0.5f * dx / len, 0.5f - 0.5f * dy / len, 0.5f + 0.5f / len);
    });
    return im;
}

// A soft disc, dark where the item's colour is dark: the blob shadow under aircraft.
Image BlobShadow() {
    Image im(64, 64);
    im.each([](P p) {
        const float d = Len(p - P{32, 32}) / 31;
        const float a = std::clamp(1 - d, 0.0f, 1.0f);
        // Smoothstep falls off gently at both the centre and the rim, and reaches 0 at 31 pixels,
        // just inside the 32-pixel half size.
        return Rgba(1, 1, 1, a * a * (3 - 2 * a));
    });
    return im;
}

// --- particle sprites: white or lightly tinted so each effect's colours set them ---
Image ParticleSmoke() {
    Image im(128, 128);
    im.each([](P p) {
        const float d = Len(p - P{64, 64}) / 60;
        const float n = Fbm(p, 128, 4, 4, 111);
        // At 60 pixels the first factor is 0 and the result is below 0, so the sprite fades out
        // before its border whatever the noise, and no square edge shows.
        const float a = std::clamp((1 - d) * (0.9f + 0.6f * n) - 0.15f, 0.0f, 1.0f);
        const float shade = 0.7f + 0.3f * n;
        // a * (2 - a) lifts the middle values, 0.5 to 0.75, for a denser puff than plain alpha
        // would give.
        return Rgba(shade, shade, shade, a * (2 - a) * 0.9f);
    });
    return im;
}

Image ParticleFire() {
    Image im(128, 128);
    im.each([](P p) {
        const float d = Len(p - P{64, 64}) / 60;
        const float n = Fbm(p, 128, 4, 4, 121);
        const float heat = std::clamp(1 - d * (1.1f - 0.4f * n), 0.0f, 1.0f);
        const Color c = Mix(Rgba(1, 0.35f, 0.05f), Rgba(1, 0.95f, 0.75f), heat * heat);
        // Alpha saturates at a heat of 0.625, while the colour goes on from orange towards pale
        // yellow as heat squared, so the bright core lies inside an already opaque area.
        return WithAlpha(c, std::clamp(heat * 1.6f, 0.0f, 1.0f));
    });
    return im;
}

Image ParticleFlash() {
    Image im(64, 64);
    im.each([](P p) {
        const float dx = p.x - 32, dy = p.y - 32;
        const float d = std::sqrt(dx * dx + dy * dy) / 32;
        const float angle = std::atan2(dy, dx);
        // Five petals. The multiplier must be a whole number, or the jump of atan2 from pi to -pi
        // on the left side would show as a cut.
        const float petals = 0.5f + 0.5f * std::cos(angle * 5);
        // The petals set how far the flash reaches: 0.45 of the half size between them and 1.0
        // along their middle. The round core, added to the alpha, hides where they meet.
        const float shape = std::clamp(1 - d / (0.45f + 0.55f * petals * petals), 0.0f, 1.0f);
        const float core = std::exp(-d * d * 14);
        return Rgba(1, 0.85f + 0.15f * core, 0.55f + 0.45f * core,
                    std::clamp(shape * 1.2f + core, 0.0f, 1.0f));
    });
    return im;
}

Image ParticleSpark() {
    Image im(32, 32);
    im.each([](P p) {
        const float d = Len(p - P{16, 16}) / 16;
        // The 1.2 pushes the peak over 1 and the clamp flattens it, which gives a solid dot of
        // about 3 pixels in radius before the falloff.
        const float a = std::clamp(std::exp(-d * d * 5) * 1.2f, 0.0f, 1.0f);
        return Rgba(1, 1, 1, a);
    });
    return im;
}

Image ParticleSplash() {
    Image im(128, 128);
    im.each([](P p) {
        const float d = Len(p - P{64, 64}) / 60;
        const float n = Fbm(p, 128, 8, 3, 131);
        // A steep threshold breaks the noise into drops: 0 at 0.45 and 1 at 0.65. Below it a faint
        // mist of 0.35 remains.
        const float drops = std::clamp((n - 0.45f) * 5, 0.0f, 1.0f);
        const float a = std::clamp((1 - d) * 1.5f, 0.0f, 1.0f) * (0.35f + 0.65f * drops);
        return Rgba(0.92f, 0.96f, 1.0f, a);
    });
    return im;
}

// Charred paint for the damaged stage of vehicles: soot over dark metal with rust flecks.
Image BurntMetal() {
    Image im(128, 128);
    im.each([](P p) {
        const float n = Fbm(p, 128, 4, 5, 141);
        // Rust appears only where the finer noise passes 0.6, and is full from 0.85. It covers at
        // most 0.7 of the metal's colour.
        const float rust = std::clamp((Fbm(p, 128, 8, 3, 142) - 0.6f) * 4, 0.0f, 1.0f);
        Color c = Mix(Rgba(0.09f, 0.08f, 0.07f), Rgba(0.24f, 0.22f, 0.2f), n);
        c = Mix(c, Rgba(0.36f, 0.17f, 0.07f), rust * 0.7f);
        return c;
    });
    return im;
}

// Block letters of the title, as strokes in a 10 x 14 cell.
Sdf Letter(char ch, P o, float s, float w) {
    auto L = [&](float x0, float y0, float x1, float y1) {
        return Segment({o.x + x0 * s, o.y + y0 * s}, {o.x + x1 * s, o.y + y1 * s}, w);
    };
    switch (ch) {
    case 'T':
        return Union(L(0, 0, 10, 0), L(5, 0, 5, 14));
    case 'I':
        return Union(Union(L(2, 0, 8, 0), L(2, 14, 8, 14)), L(5, 0, 5, 14));
    case 'L':
        return Union(L(1, 0, 1, 14), L(1, 14, 9, 14));
    case 'S':
        return Union(
            Union(Union(L(9, 0, 1, 0), L(1, 0, 1, 7)), Union(L(1, 7, 9, 7), L(9, 7, 9, 14))),
            L(9, 14, 1, 14));
    // The bowl's strokes stop one unit short of its corners. In the title that gap is about 5
    // pixels, which the round caps of 7-pixel strokes bridge, giving a bevelled corner.
    case 'R':
        return Union(
            Union(Union(L(1, 0, 1, 14), L(1, 0, 8, 0)), Union(L(9, 1, 9, 6), L(8, 7, 1, 7))),
            L(4, 7, 9, 14));
    case 'K':
        return Union(Union(L(1, 0, 1, 14), L(1, 8, 9, 0)), L(4, 5, 9, 14));
    case 'E':
        return Union(Union(L(1, 0, 1, 14), L(1, 0, 9, 0)), Union(L(1, 7, 7, 7), L(1, 14, 9, 14)));
    default:
        return [](P) { return 1e9f; };
    }
}

Image Title() {
    Image im(512, 128);
    const std::string word = "TILTSTRIKE";
    const float s = 3.6f, advance = 13 * s, w = 7;
    // Centres the word: each letter takes 13 units, but the last has no 3-unit space after it. Ten
    // letters are 468 - 10.8 = 457.2 pixels wide, so the first starts at 27.4.
    const float start = (512 - advance * word.size() + 3 * s) / 2;
    Sdf text = [](P) { return 1e9f; };
    for (size_t i = 0; i < word.size(); ++i)
        text = Union(text, Letter(word[i], {start + i * advance, 64 - 7 * s}, s, w));
    // Three layers of the same shape, widest first: a translucent one grown by 5 pixels, a dark
    // rim grown by 3, then the letters with their gradient. Any other order would cover the
    // letters.
    im.fill([&](P p) { return text({p.x - 3, p.y + 4}) - 5; }, Rgba(0, 0, 0, 0.45f));
    im.fill([&](P p) { return text(p) - 3; }, Rgba(0.05f, 0.08f, 0.12f));
    im.fillWith(text, [](P p) {
        return Mix(Rgba(1, 0.92f, 0.55f), Rgba(0.95f, 0.45f, 0.1f),
                   std::clamp((p.y - 36) / 56, 0.0f, 1.0f));
    });
    im.fill(Segment({start, 106}, {512 - start, 106}, 3), Rgba(0.95f, 0.6f, 0.2f, 0.9f));
    return im;
}

// The desktop icon: a helicopter seen from above, rotor and tail, on the menus' navy tile.
Image Icon() {
    Image im(256, 256);
    im.fillWith(RoundRect({128, 128}, {120, 120}, 36), [](P p) {
        return Mix(Rgba(0.1f, 0.16f, 0.26f), Rgba(0.04f, 0.06f, 0.1f), p.y / 256);
    });
    im.fill(Outline(RoundRect({128, 128}, {116, 116}, 32), 4), Rgba(0.95f, 0.6f, 0.2f));
    const Sdf body = Union(Union(Circle({128, 116}, 34), Segment({128, 140}, {128, 214}, 14)),
                           Segment({108, 206}, {148, 206}, 10));
    const Sdf rotor = Union(Segment({44, 72}, {212, 160}, 9), Segment({44, 160}, {212, 72}, 9));
    // Body and rotor are painted as one shape, so the gradient runs through both and their
    // crossings do not show. The dark hub follows, on top.
    im.fillWith(Union(body, rotor), [](P p) {
        return Mix(Rgba(1, 0.92f, 0.55f), Rgba(0.95f, 0.45f, 0.1f),
                   std::clamp((p.y - 60) / 160, 0.0f, 1.0f));
    });
    im.fill(Circle({128, 116}, 10), Rgba(0.05f, 0.08f, 0.12f));
    return im;
}

// The table that drives the program: main goes through it in order, calls each maker once and
// saves the image under the entry's name. Nothing is drawn while the table is built. To add a
// texture, add an entry; names must be unique, as a repeated one would overwrite the earlier file.
std::vector<std::pair<std::string, Maker>> Textures() {
    // Symbols shared by the touch zones and the ammunition icons, all on a 128-pixel canvas. The
    // lambdas below capture them by copy, because they run after this function has returned and
    // its locals are gone.
    const Sdf up = Union(Polygon({{64, 28}, {94, 68}, {34, 68}}), RoundRect({64, 80}, {10, 18}, 2));
    const Sdf down =
        Union(Polygon({{64, 100}, {34, 60}, {94, 60}}), RoundRect({64, 48}, {10, 18}, 2));
    const Sdf gun =
        Union(Union(Ring({64, 64}, 22, 6), Circle({64, 64}, 5)),
              Union(Union(Segment({64, 28}, {64, 44}, 6), Segment({64, 84}, {64, 100}, 6)),
                    Union(Segment({28, 64}, {44, 64}, 6), Segment({84, 64}, {100, 64}, 6))));
    const Sdf guided =
        Union(Rocket({64, 70}, 64), Outline(Polygon({{64, 14}, {84, 34}, {64, 54}, {44, 34}}), 5));
    return {
        {"cross", Cross},
        {"radar_frame", RadarFrame},
        {"radar_enemy", RadarEnemy},
        {"radar_player", RadarPlayer},
        {"lock_candidate", LockCandidate},
        {"lock_locked", LockLocked},
        {"radar_ground",
         [] {
             return RadarShape(RoundRect({24, 24}, {17, 17}, 2));
         }},
        {"radar_air",
         [] {
             return RadarShape(Polygon({{24, 4}, {44, 42}, {4, 42}}));
         }},
        {"radar_ship",
         [] {
             return RadarShape(Polygon({{24, 3}, {45, 24}, {24, 45}, {3, 24}}));
         }},
        {"radar_self", RadarSelf},
        {"lock_candidate_shape", LockCandidateShape},
        {"lock_locked_shape", LockLockedShape},
        {"healthbar_back", HealthBack},
        {"healthbar_fill", HealthFill},
        {"button", [] { return Button(1.0f); }},
        {"button_hover", [] { return Button(1.3f); }},
        {"button_pressed", [] { return Button(0.7f); }},
        {"panel", Panel},
        {"lock_overlay", LockOverlay},
        {"sound_on", [] { return Sound(true); }},
        {"sound_off", [] { return Sound(false); }},
        {"music_on", [] { return Music(true); }},
        {"music_off", [] { return Music(false); }},
        {"hit_flash", HitFlash},
        {"zone_forward", [up] { return Zone(up); }},
        {"zone_reverse", [down] { return Zone(down); }},
        {"zone_gun", [gun] { return Zone(gun); }},
        {"zone_missile",
         [] {
             return Zone(Rocket({64, 64}, 80));
         }},
        {"zone_guided", [guided] { return Zone(guided); }},
        {"ammo_gun", [gun] { return AmmoIcon(gun); }},
        {"ammo_missile",
         [] {
             return AmmoIcon(Rocket({64, 64}, 100));
         }},
        {"ammo_guided", [guided] { return AmmoIcon(guided); }},
        {"pause", Pause},
        {"white", White},
        {"smoke", Smoke},
        {"spark", Spark},
        {"burnt", Burnt},
        {"ground",
         [] { return Ground(Rgba(0.2f, 0.33f, 0.12f), Rgba(0.38f, 0.48f, 0.2f), 5, 0.06f); }},
        {"water", Water},
        {"sand",
         [] { return Ground(Rgba(0.72f, 0.6f, 0.4f), Rgba(0.86f, 0.76f, 0.54f), 7, 0.05f); }},
        {"snow",
         [] { return Ground(Rgba(0.82f, 0.86f, 0.92f), Rgba(0.97f, 0.98f, 1.0f), 9, 0.03f); }},
        {"title", Title},
        {"icon", Icon},
        {"terrain_grass", TerrainGrass},
        {"terrain_sand", TerrainSand},
        {"terrain_rock", TerrainRock},
        {"terrain_snow", TerrainSnow},
        {"terrain_detail", TerrainDetail},
        {"water_normal", WaterNormal},
        {"blob_shadow", BlobShadow},
        {"particle_smoke", ParticleSmoke},
        {"particle_fire", ParticleFire},
        {"particle_flash", ParticleFlash},
        {"particle_spark", ParticleSpark},
        {"particle_splash", ParticleSplash},
        {"burnt_metal", BurntMetal},
    };
}

} // namespace

// Returns 0 when every texture was written, 1 when the directory or a file could not be, and 2
// when the argument is missing.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: gen_textures OUTPUT_DIRECTORY\n");
        return 2;
    }
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / "textures";
    std::error_code ec;
    // The overload with an error code reports failure without throwing. Missing parent directories
    // are made too, and a directory that is already there is not an error.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "gen_textures: cannot create %s: %s\n", dir.c_str(),
                     ec.message().c_str());
        return 1;
    }
    for (const auto& [name, make] : Textures()) {
        const std::string path = (dir / (name + ".png")).string();
        // Each image lives only for this statement, so one canvas is held at a time. The first
        // failure ends the run; files written before it stay on disk.
        if (!make().save(path)) {
            std::fprintf(stderr, "gen_textures: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
