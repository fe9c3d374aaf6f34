#pragma once
// The colours of the radar icons, the lock markers and the health bars. The default palette
// is the game's own look: every icon and marker in the colours of its own texture, one round
// radar blip for every enemy. The three colour-blind palettes draw white shape textures in
// two colours the named colour vision tells apart (a hostile one for enemies and the locked
// marker, a friendly one for the player, the lock candidates and health), and the shapes say
// the same again: on the radar a square for ground enemies, a triangle for air enemies and a
// diamond for ships; a square of corner brackets for a lock candidate, a ringed reticle for
// the locked target.

#include "engine/Math.h"

enum class MarkerPalette {
    Default = 0,      // the textures' own colours, no shapes
    Deuteranopia = 1, // blue and orange (Okabe and Ito)
    Protanopia = 2,   // blue and gold (IBM's colour-blind-safe set)
    Tritanopia = 3,   // cyan and red (Paul Tol's bright set)
};
constexpr MarkerPalette EnumLast(MarkerPalette) {
    return MarkerPalette::Tritanopia;
}

// Drawing colours (RGBA 0..1) of one palette; all white for the default, which leaves every
// texture its own colour.
struct MarkerColours {
    ts::Vec4 enemy{1.0f};     // radar icons of enemies
    ts::Vec4 player{1.0f};    // the radar's centre icon
    ts::Vec4 candidate{1.0f}; // the marker over a target that could be locked
    ts::Vec4 locked{1.0f};    // the marker over the locked target
    ts::Vec4 health{1.0f};    // the fill of health bars
};

// The colours of `palette`.
MarkerColours ColoursOf(MarkerPalette palette);
// Whether `palette` draws the shape textures (every palette but the default).
bool DrawsShapes(MarkerPalette palette);
// The name the settings panel shows ("Default", "Deuteranopia", ...).
const char* PaletteName(MarkerPalette palette);
