// The palettes of the radar, lock markers and health bars: the default one leaves every texture
// its own colours, and each colour-blind palette keeps its hostile and friendly colours, and
// both against the radar's dark green, far apart as the colour vision it is named for sees
// them (Machado, Oliveira and Fernandes' full-severity simulation, differences in CIELAB).

#include "player/MarkerPalette.h"

#include "CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

namespace {

using Matrix = float[3][3];

// Linear-RGB transforms of Machado et al. (2009), severity 1.
constexpr Matrix kProtanopia = {{0.152286f, 1.052583f, -0.204868f},
                                {0.114503f, 0.786281f, 0.099216f},
                                {-0.003882f, -0.048116f, 1.051998f}};
constexpr Matrix kDeuteranopia = {{0.367322f, 0.860646f, -0.227968f},
                                  {0.280085f, 0.672501f, 0.047413f},
                                  {-0.011820f, 0.042940f, 0.968881f}};
constexpr Matrix kTritanopia = {{1.255528f, -0.076749f, -0.178779f},
                                {-0.078411f, 0.930809f, 0.147602f},
                                {0.004733f, 0.691367f, 0.303900f}};

// The radar frame's dark green under the icons.
const ts::Vec4 kRadarGround{0.05f, 0.22f, 0.12f, 1.0f};

float Linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

ts::Vec3 Lab(const ts::Vec3& rgb) {
    const float x = (0.4124f * rgb.r + 0.3576f * rgb.g + 0.1805f * rgb.b) / 0.95047f;
    const float y = 0.2126f * rgb.r + 0.7152f * rgb.g + 0.0722f * rgb.b;
    const float z = (0.0193f * rgb.r + 0.1192f * rgb.g + 0.9505f * rgb.b) / 1.08883f;
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    return {116.0f * f(y) - 16.0f, 500.0f * (f(x) - f(y)), 200.0f * (f(y) - f(z))};
}

// The colour as the simulated vision sees it, in CIELAB.
ts::Vec3 Seen(const ts::Vec4& srgb, const Matrix& m) {
    const float c[3] = {Linear(srgb.r), Linear(srgb.g), Linear(srgb.b)};
    ts::Vec3 out;
    for (int i = 0; i < 3; ++i)
        out[i] = std::clamp(m[i][0] * c[0] + m[i][1] * c[1] + m[i][2] * c[2], 0.0f, 1.0f);
    return Lab(out);
}

float Apart(const ts::Vec4& a, const ts::Vec4& b, const Matrix& m) {
    return glm::distance(Seen(a, m), Seen(b, m));
}

struct VisionCase {
    const char* name;
    MarkerPalette palette;
    const Matrix& vision;
};
void PrintTo(const VisionCase& c, std::ostream* os) {
    *os << c.name;
}

class MarkerPaletteVision : public ::testing::TestWithParam<VisionCase> {};

// A difference of 50 is far more than two shades of one colour (red against green is 16 for
// deuteranopia, the default markers' red against their yellow 33).
constexpr float kFarApart = 50.0f;

TEST_P(MarkerPaletteVision, HostileAndFriendlyStayFarApartForThatVision) {
    const VisionCase& c = GetParam();
    const MarkerColours colours = ColoursOf(c.palette);
    EXPECT_TRUE(DrawsShapes(c.palette));
    EXPECT_GT(Apart(colours.locked, colours.candidate, c.vision), kFarApart)
        << "locked against candidate";
    EXPECT_GT(Apart(colours.enemy, colours.player, c.vision), kFarApart)
        << "enemies against the player on the radar";
    EXPECT_GT(Apart(colours.enemy, kRadarGround, c.vision), kFarApart) << "enemies on the radar";
    EXPECT_GT(Apart(colours.player, kRadarGround, c.vision), kFarApart) << "player on the radar";
    EXPECT_GT(Apart(colours.health, {0.02f, 0.02f, 0.03f, 1.0f}, c.vision), kFarApart)
        << "health on the bar's dark back";
}

INSTANTIATE_TEST_SUITE_P(
    Palettes, MarkerPaletteVision,
    ::testing::Values(VisionCase{"deuteranopia", MarkerPalette::Deuteranopia, kDeuteranopia},
                      VisionCase{"protanopia", MarkerPalette::Protanopia, kProtanopia},
                      VisionCase{"tritanopia", MarkerPalette::Tritanopia, kTritanopia}),
    ts::test::CaseName());

TEST(MarkerPalette, TheDefaultLeavesTheTexturesTheirOwnColoursAndDrawsNoShapes) {
    const MarkerColours c = ColoursOf(MarkerPalette::Default);
    for (const ts::Vec4& colour : {c.enemy, c.player, c.candidate, c.locked, c.health})
        EXPECT_EQ(colour, ts::Vec4(1.0f));
    EXPECT_FALSE(DrawsShapes(MarkerPalette::Default));
    EXPECT_STREQ(PaletteName(MarkerPalette::Default), "Default");
    EXPECT_STREQ(PaletteName(MarkerPalette::Tritanopia), "Tritanopia");
}

} // namespace
