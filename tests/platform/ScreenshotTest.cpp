// Runs the real game in a window under Xvfb (Mesa's software renderer) and reads the pixels of
// its screenshot of tests/fixtures/render/scenes/test_render.json: a camera at the origin looking
// along +z with a 60-degree field of view, squares of 2 x 2 units facing it 10 units away (three
// of them sharing the plane mesh and the white texture in different colours), lit by a
// pure ambient light of exactly 1 (no sun, no fog), and a canvas with a shown and a hidden panel.

#include "TestKit.h"

#include "render/TextureLoader.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace ts {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kTolerance = 3; // of 255, for the software rasteriser's rounding

struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    glm::ivec3 at(int x, int y) const { // from the top left
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

// The screen rectangle, in pixels from the top left, of a 2 x 2 square centred at (x, y, 10).
struct PixelRect {
    float left, top, right, bottom;
};
PixelRect SquareAt(float x, float y) {
    const float pixelsPerUnit = (kHeight / 2.0f) / (10.0f * std::tan(glm::radians(30.0f)));
    const float cx = kWidth / 2.0f + x * pixelsPerUnit, cy = kHeight / 2.0f - y * pixelsPerUnit;
    return {cx - pixelsPerUnit, cy - pixelsPerUnit, cx + pixelsPerUnit, cy + pixelsPerUnit};
}

int MaxDifference(glm::ivec3 a, glm::ivec3 b) {
    const glm::ivec3 d = glm::abs(a - b);
    return std::max({d.r, d.g, d.b});
}

void ExpectColor(const Pixels& image, int x, int y, glm::ivec3 expected, const char* what) {
    const glm::ivec3 got = image.at(x, y);
    EXPECT_LE(MaxDifference(got, expected), kTolerance)
        << what << " at (" << x << ", " << y << "): got " << got.r << " " << got.g << " " << got.b;
}

// Every pixel inside the rectangle (4 pixels in from its edges) has `inside`, and the pixels just
// outside its four edges have `outside`.
void ExpectSquare(const Pixels& image, const PixelRect& r, glm::ivec3 inside, glm::ivec3 outside,
                  const char* what) {
    const int l = int(std::ceil(r.left)) + 4, t = int(std::ceil(r.top)) + 4;
    const int rr = int(std::floor(r.right)) - 4, b = int(std::floor(r.bottom)) - 4;
    for (int y = t; y <= b; y += 8)
        for (int x = l; x <= rr; x += 8)
            ExpectColor(image, x, y, inside, what);
    const int cx = (l + rr) / 2, cy = (t + b) / 2;
    ExpectColor(image, int(r.left) - 3, cy, outside, what);
    ExpectColor(image, int(r.right) + 3, cy, outside, what);
    ExpectColor(image, cx, int(r.top) - 3, outside, what);
    ExpectColor(image, cx, int(r.bottom) + 3, outside, what);
}

TEST(Screenshot, WindowUnderXvfbDrawsTheSceneWhereTheCameraSeesIt) {
    if (ts::test::XvfbMissing())
        GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("ts-screenshot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string shot = (dir / "shot.png").string();
    // Each run looks for a free X display from a number of its own: parallel runs starting
    // from the same one race for it, and the loser fails after its game has run.
    const std::string command =
        "cd '" + dir.string() + "' && HOME='" + dir.string() + "' XDG_DATA_HOME='" + dir.string() +
        "' XDG_CONFIG_HOME='" + dir.string() +
        "' SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -n $((100 "
        "+ $$ % 5000)) -s "
        "'-screen 0 1280x720x24' '" TS_BINARY "' --assets '" TS_TEST_FIXTURES
        "/render' --scene test_render --seconds 0.05 --dt 0.0166667 --offline "
        "--screenshot '" +
        shot + "' > '" + (dir / "log.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "see " << (dir / "log.txt");
    // A run bounded by time shows its last frame, not its first.
    std::ifstream log(dir / "log.txt");
    const std::string logText((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(logText.find("screenshot of frame 3 written"), std::string::npos) << logText;

    Pixels image;
    int channels = 0;
    stbi_uc* data = stbi_load(shot.c_str(), &image.width, &image.height, &channels, 3);
    ASSERT_NE(data, nullptr) << "no screenshot at " << shot;
    image.rgb.assign(data, data + static_cast<size_t>(image.width) * image.height * 3);
    stbi_image_free(data);
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);

    const glm::ivec3 clear(51, 102, 153); // the camera's clear colour (0.2, 0.4, 0.6)
    ExpectColor(image, 5, 5, clear, "top-left corner");
    ExpectColor(image, kWidth - 5, kHeight - 5, clear, "bottom-right corner");
    // Squares that share a mesh and a texture are drawn together, each with its own place and
    // colour.
    const struct {
        Vec2 at;
        glm::ivec3 color;
        const char* what;
    } shared[] = {{{-4, 0}, {255, 0, 0}, "red square"},
                  {{-4, 3}, {0, 255, 0}, "green square"},
                  {{4, -3}, {0, 0, 255}, "blue square"}};
    for (const auto& square : shared)
        ExpectSquare(image, SquareAt(square.at.x, square.at.y), square.color, clear, square.what);
    // The shown panel carries the snow texture: its centre shows the texture's own colour.
    ImageData snow;
    ASSERT_EQ(TextureLoader::load(test::GameAssets(), "textures/snow.png", snow), "");
    const PixelRect shown = SquareAt(0, 3);
    const glm::ivec3 centre =
        image.at(int((shown.left + shown.right) / 2), int((shown.top + shown.bottom) / 2));
    const uint8_t* texel = &snow.rgba[(128 * snow.width + 128) * 4];
    EXPECT_LE(MaxDifference(centre, glm::ivec3(texel[0], texel[1], texel[2])), 24);
    EXPECT_GT(centre.b, 200);
    // The hidden panel's object is inactive and the last square's Renderer is disabled.
    ExpectSquare(image, SquareAt(4, 0), clear, clear, "hidden panel");
    ExpectSquare(image, SquareAt(0, -3), clear, clear, "disabled renderer");
    // GUI panels of the canvas: anchored at fractions of the screen, drawn over the scene.
    ExpectSquare(image, {0.75f * kWidth, 0.1f * kHeight, 0.9f * kWidth, 0.3f * kHeight},
                 {0, 255, 0}, clear, "shown GUI panel");
    ExpectSquare(image, {0.75f * kWidth, 0.6f * kHeight, 0.9f * kWidth, 0.8f * kHeight}, clear,
                 clear, "hidden GUI panel");
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace ts
