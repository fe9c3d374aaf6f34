#pragma once
// The player's own touch layout: one rectangle for each of the five zones (Forward, Reverse,
// Gun, Missile, Guided, in zone order), placed on the layout editor and kept in the store as
// text (see the README's "TouchCustomLayout"). Rectangles are fractions of the screen, (0, 0)
// top left, so a layout made on one screen keeps its places on another.
//
// The editing rules, in screen pixels: every zone stays inside the safe area, no side gets
// shorter than the minimum (a thumb must still hit it), and no zone may cover another zone or
// an obstacle (the editor's own bar). A move or a resize goes as far as it can toward where
// it is asked to go and stops against whatever is in the way, sliding along it.

#include "engine/Math.h"
#include "render/Gui.h"

#include <array>
#include <string>
#include <vector>

class CustomLayout {
public:
    static constexpr int kZones = 5;
    // The names the editor shows, by zone index.
    static constexpr const char* kNames[kZones] = {"Forward", "Reverse", "Gun", "Missile",
                                                   "Guided"};
    // The shortest side a zone may have, as a share of the screen's shorter side.
    static constexpr float kMinimumShare = 0.10f;

    std::array<ts::Rect, kZones> zones; // fractions of the screen, (0, 0) top left

    // The standard layout's zones (the squares round their circles) on a screen of `screen`
    // pixels.
    static CustomLayout Standard(ts::Vec2 screen);
    // Reads the stored text. Returns what is wrong (empty when it reads): not an object of the
    // five zone names, a rectangle that is not [x, y, width, height] of finite numbers inside
    // the screen with sides above zero, or two zones that overlap.
    static std::string Parse(const std::string& text, CustomLayout& out);
    // The text Parse reads.
    std::string text() const;

    // The zones in pixels of `screen`, and back.
    std::array<ts::Rect, kZones> toPixels(ts::Vec2 screen) const;
    static CustomLayout FromPixels(const std::array<ts::Rect, kZones>& pixels, ts::Vec2 screen);
};

// Edits of a layout in pixels, under the rules above.
class ZoneArranger {
public:
    enum Corner { TopLeft = 0, TopRight = 1, BottomRight = 2, BottomLeft = 3 };

    ts::Rect bounds;                                  // the safe area, pixels
    float minimum = 0.0f;                             // shortest side a zone may have, pixels
    std::vector<ts::Rect> obstacles;                  // no zone may cover these
    std::array<ts::Rect, CustomLayout::kZones> zones; // pixels

    // Keeps every zone inside the bounds and at least the minimum on each side (a layout made
    // for another screen or safe area); zones that then overlap may still move apart.
    void settle();
    // Moves zone `index` by `delta` pixels as far as it can go.
    void move(int index, ts::Vec2 delta);
    // Moves one corner of zone `index` by `delta` pixels as far as it can go; the opposite
    // corner stays.
    void resize(int index, Corner corner, ts::Vec2 delta);
    // Whether `r` may be zone `index`: inside the bounds, no side under the minimum, covering
    // no obstacle and no other zone; of one it covers already (a layout made for another
    // screen) no more than now, so the two can be pulled apart.
    bool allowed(int index, const ts::Rect& r) const;

    static bool Overlap(const ts::Rect& a, const ts::Rect& b);

private:
    // Applies `step(t)` for the largest t in [0, 1] whose rectangle is allowed, first along x
    // then along y.
    template <class Step>
    void approach(int index, Step step);
};
