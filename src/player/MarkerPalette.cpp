#include "player/MarkerPalette.h"

namespace {

constexpr ts::Vec4 Rgb(int hex) {
    return {((hex >> 16) & 0xff) / 255.0f, ((hex >> 8) & 0xff) / 255.0f, (hex & 0xff) / 255.0f,
            1.0f};
}

// The hostile colour marks enemies and the locked target; the friendly one the player, what
// could be locked and health.
MarkerColours TwoColours(int hostile, int friendly) {
    return {Rgb(hostile), Rgb(friendly), Rgb(friendly), Rgb(hostile), Rgb(friendly)};
}

} // namespace

MarkerColours ColoursOf(MarkerPalette palette) {
    switch (palette) {
    case MarkerPalette::Default:
        return {};
    case MarkerPalette::Deuteranopia:
        return TwoColours(0xE69F00, 0x56B4E9); // orange, sky blue
    case MarkerPalette::Protanopia:
        return TwoColours(0xFFB000, 0x648FFF); // gold, blue
    case MarkerPalette::Tritanopia:
        return TwoColours(0xEE6677, 0x66CCEE); // red, cyan
    }
    return {};
}

bool DrawsShapes(MarkerPalette palette) {
    return palette != MarkerPalette::Default;
}

const char* PaletteName(MarkerPalette palette) {
    switch (palette) {
    case MarkerPalette::Default:
        return "Default";
    case MarkerPalette::Deuteranopia:
        return "Deuteranopia";
    case MarkerPalette::Protanopia:
        return "Protanopia";
    case MarkerPalette::Tritanopia:
        return "Tritanopia";
    }
    return "Default";
}
