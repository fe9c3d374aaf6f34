/*
 * Picks a scale for each anchor group and radar by trying sizes against everything else on the
 * screen. start() and setRequested() only store the wish; update() compares it and the screen size
 * with the last fitted values and calls fit() on a change. fit() collects pieces and obstacles,
 * resets the pieces to 1, then settles them one after another, so each choice narrows the room for
 * later ones. Trial sizes are measured through the live UiRects, whose scale is changed and put
 * back around each DrawnExtent call.
 */
#include "mission/HudLayout.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/TypeRegistry.h"
#include "mission/Indicator.h"
#include "mission/RadarSystem.h"
#include "player/PlayerOptions.h"
#include "services/AdService.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "ui/TouchControls.h"
#include "ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <functional>

TS_COMPONENT(HudLayout) {
    t.field("elements", &HudLayout::elements);
    t.state("requested", &HudLayout::requested);
    t.state("scales", &HudLayout::scales);
    t.state("radarScale", &HudLayout::radarScale);
}

namespace {

constexpr float kStep = 0.05f;
constexpr float kSlack = 0.5f; // pixels of rounding allowed between neighbours

ts::Rect Union(const ts::Rect& a, const ts::Rect& b) {
    const float left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const float right = std::max(a.x + a.width, b.x + b.width);
    const float bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

// Boxes must overlap by more than kSlack on both axes. Spans 0..10 and 9.6..20 share 0.4 pixels
// and count as clear; 0..10 and 9..20 share a whole pixel and collide.
bool Overlap(const ts::Rect& a, const ts::Rect& b) {
    return a.x + kSlack < b.x + b.width && b.x + kSlack < a.x + a.width &&
           a.y + kSlack < b.y + b.height && b.y + kSlack < a.y + a.height;
}

// Clamping the centre into the rectangle gives its nearest point, which is the centre itself when
// that lies inside. The radius comes from the box's width alone. For centre (50, 50) and radius
// 20, a rectangle spanning x 60..100 and y 40..60 is 10 away and collides.
bool OverlapCircle(const ts::Rect& r, const ts::Rect& circleBox) {
    const ts::Vec2 c = circleBox.center();
    const float radius = circleBox.width * 0.5f;
    const ts::Vec2 nearest{std::clamp(c.x, r.x, r.x + r.width),
                           std::clamp(c.y, r.y, r.y + r.height)};
    return glm::distance(nearest, c) < radius - kSlack;
}

bool Inside(const ts::Rect& r, const ts::Rect& screen) {
    return r.x >= screen.x - kSlack && r.y >= screen.y - kSlack &&
           r.x + r.width <= screen.x + screen.width + kSlack &&
           r.y + r.height <= screen.y + screen.height + kSlack;
}

void Visit(const ts::Object& o, const std::function<void(const ts::Object&)>& visit) {
    visit(o);
    for (const ts::Object* child : o.children())
        Visit(*child, visit);
}

// One scalable piece of the HUD: the canvas elements hung on one anchor (they grow together
// about it, so they never close in on one another), or a radar.
struct Piece {
    // A piece holds either rects or a radar, never both; the group search in fit() relies on
    // `rects` being non-empty before it takes the front.
    std::vector<ts::UiRect*> rects;
    RadarSystem* radar = nullptr;
    float scale = 1.0f;
};

bool SameAnchor(const ts::UiRect& a, const ts::UiRect& b) {
    return a.anchorMin == b.anchorMin && a.anchorMax == b.anchorMax;
}

} // namespace

std::optional<ts::Rect> HudLayout::DrawnExtent(ts::Gui& gui, const ts::Object& element) {
    std::optional<ts::Rect> extent;
    // The first rectangle replaces the empty optional; starting from a zero rectangle would
    // stretch the union to the screen's origin.
    auto add = [&extent](const ts::Rect& r) { extent = extent ? Union(*extent, r) : r; };
    Visit(element, [&](const ts::Object& o) {
        const ts::Rect r = ts::UiRect::RectOf(o);
        if (o.getComponent<ts::Image>())
            add(r);
        const ts::Text* text = o.getComponent<ts::Text>();
        if (!text || text->text.empty())
            return;
        const float size = text->size * ts::UiRect::ScaleOf(o);
        const ts::Vec2 m = gui.measureText(text->text, size, text->wrap ? r.width : 0.0f);
        // The measured text counts, not its rectangle, so text wider than the rectangle sticks out
        // of it. Text 40 wide in a rectangle at x 10, 100 wide, starts at 10 for Left, 70 for
        // Right and 40 otherwise.
        const float left = text->alignment == ts::TextAlign::Left    ? r.x
                           : text->alignment == ts::TextAlign::Right ? r.x + r.width - m.x
                                                                     : r.x + (r.width - m.x) * 0.5f;
        add({left, r.y + (r.height - m.y) * 0.5f, m.x, m.y});
    });
    return extent;
}

void HudLayout::start() {
    requested = PlayerOptions::Load(engine().prefs()).hudScale / 100.0f;
}

void HudLayout::setRequested(float scale) {
    requested = scale;
}

void HudLayout::update() {
    const ts::Vec2 screen{static_cast<float>(engine().screenWidth()),
                          static_cast<float>(engine().screenHeight())};
    // Exact comparison works because the fitted values are plain copies. They start at zero, so
    // the first update with a non-zero screen size goes on to fit().
    if (screen == fittedScreen_ && requested == fittedScale_)
        return;
    // Must be stored before fit(), which takes the screen rectangle and the banner strip from
    // fittedScreen_.
    fittedScreen_ = screen;
    fittedScale_ = requested;
    fit();
}

void HudLayout::fit() {
    ts::Gui& gui = ts::Gui::Of(engine());
    std::vector<Piece> pieces;
    for (const ts::Ref<ts::Object>& e : elements) {
        ts::UiRect* r = e ? e->getComponent<ts::UiRect>() : nullptr;
        if (!r)
            continue;
        // Comparing with the group's first rect is enough, as each later member joined by having
        // the same anchors.
        auto group = std::find_if(pieces.begin(), pieces.end(), [r](const Piece& p) {
            return !p.rects.empty() && SameAnchor(*p.rects.front(), *r);
        });
        if (group == pieces.end())
            pieces.push_back({{r}});
        else
            group->rects.push_back(r);
    }
    for (RadarSystem* radar : scene().findComponents<RadarSystem>())
        pieces.push_back({{}, radar});
    // What the HUD must leave clear: the touch zones, the aiming cross and the top-centre
    // strip an advert banner may cover.
    struct Obstacle {
        ts::Rect rect;
        bool circle = false;
    };
    const ts::Rect screen{0.0f, 0.0f, fittedScreen_.x, fittedScreen_.y};
    std::vector<Obstacle> obstacles{
        {ts::AdService::StandardBannerRect(fittedScreen_, ts::BannerPosition::Top)}};
    for (ts::TouchControls* controls : scene().findComponents<ts::TouchControls>()) {
        controls->layout();
        for (const ts::TouchZone& z : controls->zones)
            obstacles.push_back({z.screenRect, z.shape == ts::ZoneShape::Circle});
    }
    for (const Indicator* cross : scene().findComponents<Indicator>())
        obstacles.push_back({cross->crossRect()});
    auto apply = [](Piece& p, float scale) {
        p.scale = scale;
        for (ts::UiRect* r : p.rects)
            r->scale = scale;
        if (p.radar)
            p.radar->setHudScale(scale);
    };
    auto extentsAt = [&gui](const Piece& p, float scale) {
        std::vector<ts::Rect> out;
        if (p.radar)
            out.push_back(p.radar->rectAt(scale));
        for (ts::UiRect* r : p.rects) {
            // DrawnExtent reads the scale from the live UiRect, so the trial value is written
            // there and the old one restored afterwards. The radar needs no such swap, since
            // rectAt takes the scale as an argument.
            const float was = r->scale;
            r->scale = scale;
            if (const std::optional<ts::Rect> e = DrawnExtent(gui, r->object()))
                out.push_back(*e);
            r->scale = was;
        }
        return out;
    };
    auto clear = [&](const ts::Rect& r, size_t index) {
        if (!Inside(r, screen))
            return false;
        for (const Obstacle& o : obstacles)
            if (o.circle ? OverlapCircle(r, o.rect) : Overlap(r, o.rect))
                return false;
        // Other pieces are measured at their present scale: the chosen one for those already
        // settled, 1 for those still to come. Members of the same piece are not tested against
        // each other.
        for (size_t j = 0; j < pieces.size(); ++j)
            if (j != index)
                for (const ts::Rect& other : extentsAt(pieces[j], pieces[j].scale))
                    if (Overlap(r, other))
                        return false;
        return true;
    };
    // A piece that draws nothing has no extents and so fits at the first scale tried.
    auto fits = [&](size_t index, float scale) {
        for (const ts::Rect& r : extentsAt(pieces[index], scale))
            if (!clear(r, index))
                return false;
        return true;
    };

    // From the layout as designed, each piece in turn takes the first scale that fits, from
    // the asked one back towards 1.
    for (Piece& p : pieces)
        apply(p, 1.0f);
    // A request of 1.2 gives 4 steps: 1.2, 1.15, 1.1 and 1.05. A request of 0.8 climbs instead:
    // 0.8, 0.85, 0.9 and 0.95. The value 1 is not tried, as it is already applied and simply stays
    // when nothing fits; a request of 1 gives no steps.
    const int steps = static_cast<int>(std::lround(std::abs(requested - 1.0f) / kStep));
    const float towardsOne = requested > 1.0f ? -kStep : kStep;
    for (size_t i = 0; i < pieces.size(); ++i)
        for (int step = 0; step < steps; ++step)
            if (const float k = requested + step * towardsOne; fits(i, k)) {
                apply(pieces[i], k);
                break;
            }

    scales.clear();
    radarScale = 1.0f;
    for (const ts::Ref<ts::Object>& e : elements) {
        const ts::UiRect* r = e ? e->getComponent<ts::UiRect>() : nullptr;
        // References without a UiRect get an entry of 1, so the indexes of `scales` match those of
        // `elements`.
        scales.push_back(r ? r->scale : 1.0f);
    }
    // With several radars, the last one's scale is the one recorded.
    for (const Piece& p : pieces)
        if (p.radar)
            radarScale = p.scale;
}
