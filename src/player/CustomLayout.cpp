/*
 * Keeps the touch zones as fractions of the screen and lets them be moved and resized in pixels.
 * CustomLayout converts between fractions, pixels and JSON text. ZoneArranger works on pixel
 * rectangles: move and resize each hand a step function to approach, which tries it against
 * allowed one axis at a time and stores the result, while settle forces zones into the bounds. The
 * array index ties a rectangle to its name in kNames, so the order must be the same throughout.
 */
#include "player/CustomLayout.h"

#include "engine/FieldCodec.h"
#include "ui/TouchControls.h"

#include <algorithm>
#include <cmath>

namespace {

// Touching edges are not an overlap; rounding of the stored fractions is not either.
constexpr float kSlack = 1e-3f;

// Moves a fraction by at most 0.00005, or 0.04 pixel on a side of 800. That is far below kSlack,
// so zones that touch still pass the overlap test after being saved and read back.
float Round4(float v) {
    return std::round(v * 10000.0f) / 10000.0f;
}

float Right(const ts::Rect& r) {
    return r.x + r.width;
}

float Bottom(const ts::Rect& r) {
    return r.y + r.height;
}

// std::clamp, but a range turned round (a zone larger than the bounds) gives its low end.
float Clamp(float v, float lo, float hi) {
    // The order matters: with lo 10 and hi 4, min gives at most 4 and max then lifts it to 10.
    // std::clamp is undefined for such a range.
    return std::max(lo, std::min(v, hi));
}

ts::Rect FromEdges(float left, float top, float right, float bottom) {
    return {left, top, right - left, bottom - top};
}

// Two 100 x 100 squares set 90 apart on one axis share 10 * 100 = 1000. Both extents must be
// positive, as two negative ones would multiply to a false positive area.
float SharedArea(const ts::Rect& a, const ts::Rect& b) {
    const float w = std::min(Right(a), Right(b)) - std::max(a.x, b.x);
    const float h = std::min(Bottom(a), Bottom(b)) - std::max(a.y, b.y);
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

} // namespace

// Relies on DefaultZones giving at least kZones entries, in the order of kNames.
CustomLayout CustomLayout::Standard(ts::Vec2 screen) {
    const std::vector<ts::TouchZone> standard = ts::TouchControls::DefaultZones();
    std::array<ts::Rect, kZones> pixels;
    for (int i = 0; i < kZones; ++i)
        pixels[i] = ts::TouchControls::PlaceZone(standard[i], screen, false);
    return FromPixels(pixels, screen);
}

// Returns an empty string on success, otherwise the first problem found. The result is built in a
// local and copied to out at the very end, so a refused text leaves the caller's layout as it was.
std::string CustomLayout::Parse(const std::string& text, CustomLayout& out) {
    // The false turns exceptions off: malformed text comes back as a discarded value, tested next.
    const ts::Json j = ts::Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object())
        return "not a JSON object of the five zones";
    CustomLayout read;
    for (int i = 0; i < kZones; ++i) {
        const std::string name = kNames[i];
        if (!j.contains(name))
            return "no rectangle for " + name;
        const ts::Json& r = j[name];
        const bool numbers =
            r.is_array() && r.size() == 4 && std::all_of(r.begin(), r.end(), [](const ts::Json& v) {
                // The type test must come first, because get<double> throws on a string or an
                // array.
                return v.is_number() && std::isfinite(v.get<double>());
            });
        if (!numbers)
            return name + ": expected [x, y, width, height] in fractions of the screen";
        const ts::Rect z{r[0].get<float>(), r[1].get<float>(), r[2].get<float>(),
                         r[3].get<float>()};
        // The edges get the slack but the size does not: x 0.9 with width 0.1004 ends at 1.0004
        // and passes, while a width of 0 is refused.
        if (z.width <= 0.0f || z.height <= 0.0f || z.x < -kSlack || z.y < -kSlack ||
            Right(z) > 1.0f + kSlack || Bottom(z) > 1.0f + kSlack)
            return name + ": the rectangle is empty or leaves the screen";
        read.zones[i] = z;
    }
    // The names were all found above, so a different count means extra keys.
    if (j.size() != kZones)
        return "zones other than the five";
    for (int i = 0; i < kZones; ++i)
        for (int k = i + 1; k < kZones; ++k)
            if (ZoneArranger::Overlap(read.zones[i], read.zones[k]))
                return std::string(kNames[i]) + " overlaps " + kNames[k];
    out = read;
    return {};
}

// Rounding can turn a very thin side into nothing: a width of 0.00004 is written as 0, which Parse
// then refuses.
std::string CustomLayout::text() const {
    ts::Json j = ts::Json::object();
    for (int i = 0; i < kZones; ++i) {
        const ts::Rect& z = zones[i];
        j[kNames[i]] = {Round4(z.x), Round4(z.y), Round4(z.width), Round4(z.height)};
    }
    return j.dump();
}

// x and width scale with the screen's width, y and height with its height: {0.1, 0.5, 0.2, 0.25}
// on 800 x 480 gives {80, 240, 160, 120}. A screen of another aspect therefore changes a zone's
// proportions.
std::array<ts::Rect, CustomLayout::kZones> CustomLayout::toPixels(ts::Vec2 screen) const {
    std::array<ts::Rect, kZones> out;
    for (int i = 0; i < kZones; ++i)
        out[i] = {zones[i].x * screen.x, zones[i].y * screen.y, zones[i].width * screen.x,
                  zones[i].height * screen.y};
    return out;
}

// The inverse of toPixels; both sides of the screen must be non-zero, as they are divisors.
CustomLayout CustomLayout::FromPixels(const std::array<ts::Rect, kZones>& pixels, ts::Vec2 screen) {
    CustomLayout out;
    for (int i = 0; i < kZones; ++i)
        out.zones[i] = {pixels[i].x / screen.x, pixels[i].y / screen.y, pixels[i].width / screen.x,
                        pixels[i].height / screen.y};
    return out;
}

// Works in whatever unit the rectangles use, and the slack follows: 0.001 of the screen when Parse
// calls it, a thousandth of a pixel when ZoneArranger does.
bool ZoneArranger::Overlap(const ts::Rect& a, const ts::Rect& b) {
    return a.x + kSlack < Right(b) && b.x + kSlack < Right(a) && a.y + kSlack < Bottom(b) &&
           b.y + kSlack < Bottom(a);
}

bool ZoneArranger::allowed(int index, const ts::Rect& r) const {
    const float e = 0.01f; // a hundredth of a pixel of rounding
    if (r.x < bounds.x - e || r.y < bounds.y - e || Right(r) > Right(bounds) + e ||
        Bottom(r) > Bottom(bounds) + e)
        return false;
    // The minimum gives way to bounds smaller than itself; otherwise no size could pass.
    const float least = std::min({minimum, bounds.width, bounds.height});
    if (r.width < least - e || r.height < least - e)
        return false;
    // Covering more of something than the zone already covers.
    const auto encroaches = [&](const ts::Rect& other) {
        // Compares with the place stored in zones, so a zone that already overlaps can still be
        // pulled free: if it covers 200 square pixels now, 150 is accepted and 250 refused. The e
        // counts as square pixels here.
        return Overlap(r, other) && SharedArea(r, other) > SharedArea(zones[index], other) + e;
    };
    for (const ts::Rect& o : obstacles)
        if (encroaches(o))
            return false;
    for (int k = 0; k < CustomLayout::kZones; ++k)
        if (k != index && encroaches(zones[k]))
            return false;
    return true;
}

// Treats each zone alone, so it can leave zones overlapping. Size is fixed before position because
// the position limits depend on it: in bounds from 0 to 800, a zone 100 wide at x 760 moves to
// 700.
void ZoneArranger::settle() {
    for (ts::Rect& z : zones) {
        const float least = std::min({minimum, bounds.width, bounds.height});
        z.width = Clamp(z.width, least, bounds.width);
        z.height = Clamp(z.height, least, bounds.height);
        z.x = Clamp(z.x, bounds.x, Right(bounds) - z.width);
        z.y = Clamp(z.y, bounds.y, Bottom(bounds) - z.height);
    }
}

// Takes x first, then y from wherever x ended, so a diagonal drag blocked on one axis still slides
// along the other. step(r, axis, t) must return r with the share t of the change made on that axis
// alone.
template <class Step>
void ZoneArranger::approach(int index, Step step) {
    // The trial runs on a copy because allowed measures overlap against zones[index]; writing back
    // earlier would shift that reference between the axes.
    ts::Rect now = zones[index];
    for (int axis = 0; axis < 2; ++axis) {
        if (allowed(index, step(now, axis, 1.0f))) {
            now = step(now, axis, 1.0f);
            continue;
        }
        // Allowed where it is, refused at the end: halve the way to the last allowed place.
        float lo = 0.0f, hi = 1.0f;
        // Twenty halvings cut the uncertainty to about a millionth of the step, under 0.001 pixel
        // for a step of 800.
        for (int k = 0; k < 20; ++k) {
            const float mid = 0.5f * (lo + hi);
            (allowed(index, step(now, axis, mid)) ? lo : hi) = mid;
        }
        // Uses lo, not hi: lo is 0 or a share that passed the test, while hi is the refused side.
        now = step(now, axis, lo);
    }
    zones[index] = now;
}

void ZoneArranger::move(int index, ts::Vec2 delta) {
    if (index < 0 || index >= CustomLayout::kZones)
        return;
    approach(index, [&](const ts::Rect& r, int axis, float t) {
        ts::Rect out = r;
        if (axis == 0) {
            // Cuts the drag at the bounds before the search: a zone ending at 780 in bounds ending
            // at 800 turns a delta of 50 into 20, so it can come to rest against the edge.
            const float dx = Clamp(delta.x, bounds.x - r.x, Right(bounds) - Right(r));
            out.x += std::max(0.0f, t) * dx;
        } else {
            const float dy = Clamp(delta.y, bounds.y - r.y, Bottom(bounds) - Bottom(r));
            out.y += std::max(0.0f, t) * dy;
        }
        return out;
    });
}

// Moves the two edges that meet at the corner and holds the opposite two still. Each axis changes
// one edge, which lets approach stop them separately.
void ZoneArranger::resize(int index, Corner corner, ts::Vec2 delta) {
    if (index < 0 || index >= CustomLayout::kZones)
        return;
    const bool left = corner == TopLeft || corner == BottomLeft;
    const bool top = corner == TopLeft || corner == TopRight;
    approach(index, [&](const ts::Rect& r, int axis, float t) {
        const float least = std::min({minimum, bounds.width, bounds.height});
        float l = r.x, u = r.y, rt = Right(r), b = Bottom(r);
        // The limit keeps the edge from crossing its opposite: with the left edge at 200, the
        // right at 300 and a least size of 60, a drag of +70 stops at 240. t then sets how much of
        // that way is taken.
        if (axis == 0 && left)
            l += t * (Clamp(l + delta.x, bounds.x, rt - least) - l);
        else if (axis == 0)
            rt += t * (Clamp(rt + delta.x, l + least, Right(bounds)) - rt);
        else if (top)
            u += t * (Clamp(u + delta.y, bounds.y, b - least) - u);
        else
            b += t * (Clamp(b + delta.y, u + least, Bottom(bounds)) - b);
        return FromEdges(l, u, rt, b);
    });
}
