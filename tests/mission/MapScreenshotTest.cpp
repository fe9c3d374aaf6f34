// Every map drawn by the game in a window under Xvfb, a moment after the main menu picked its
// first mission: the frame is a picture (its pixels vary), the HUD is on it, the helicopter
// stands out from what lies beside it, the sky above the horizon has the map's mood (dark at
// night, warm at dusk, bright by day) and the map's environment was read without an error.
#include "engine/FieldCodec.h"
#include "platform/CoreTestKit.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

enum class Sky { Day, Dusk, Night };

struct MapShot {
    const char* name; // test name
    const char* map;
    int mission; // the map's first mission
    Sky sky;
};

struct Rgb {
    double r = 0, g = 0, b = 0;
};

class Picture {
public:
    explicit Picture(const std::string& path) {
        pixels_ = stbi_load(path.c_str(), &width_, &height_, &channels_, 3);
    }
    ~Picture() { stbi_image_free(pixels_); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool loaded() const { return pixels_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Mean colour of the pixels in [x0, x1) x [y0, y1).
    Rgb mean(int x0, int y0, int x1, int y1) const {
        Rgb sum;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const unsigned char* p = pixels_ + 3 * (y * width_ + x);
                sum.r += p[0];
                sum.g += p[1];
                sum.b += p[2];
            }
        const double n = double(x1 - x0) * (y1 - y0);
        return {sum.r / n, sum.g / n, sum.b / n};
    }
    // Standard deviation of the brightness over every fourth pixel in both directions.
    double brightnessSpread() const {
        double sum = 0, squares = 0;
        int n = 0;
        for (int y = 0; y < height_; y += 4)
            for (int x = 0; x < width_; x += 4) {
                const unsigned char* p = pixels_ + 3 * (y * width_ + x);
                const double l = 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
                sum += l;
                squares += l * l;
                ++n;
            }
        const double m = sum / n;
        return std::sqrt(std::max(0.0, squares / n - m * m));
    }

private:
    int width_ = 0, height_ = 0, channels_ = 0;
    unsigned char* pixels_ = nullptr;
};

double Distance(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

double Brightness(const Rgb& c) {
    return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
}

class MapScreenshot : public ::testing::TestWithParam<MapShot> {};

TEST_P(MapScreenshot, ShowsThePlaceTheHudAndTheHelicopter) {
    if (ts::test::XvfbMissing())
        GTEST_SKIP() << "xvfb-run is not installed";
    const MapShot& c = GetParam();
    const std::string home = ts::test::TempDir();
    const std::string png = home + "/shot.png";
    ts::test::WriteFile(home + "/pick.jsonl",
                        R"({"frame": 2, "do": "call", "object": "Canvas", "component": "AllGUI", )"
                        R"("operation": "PressedPlayMissionBriefing", "argument": )" +
                            std::to_string(c.mission) + "}\n");
    // Each run looks for a free X display from a number of its own: parallel runs starting
    // from the same one race for it, and the loser fails after its game has run.
    const std::string command =
        "XDG_DATA_HOME='" + home + "/data' XDG_CONFIG_HOME='" + home +
        "/config' LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -n $((100 + $$ % 5000)) -s '-screen 0 "
        "1280x720x24' '" TS_BINARY
        "' --offline --scene 'main menu' --frames 30 --dt 0.0166667 --input '" +
        home + "/pick.jsonl' --dump '" + home + "/dump.json' --screenshot '" + png + "' > '" +
        home + "/log' 2>&1";
    const int status = std::system(command.c_str());
    const std::string log = ts::test::ReadFile(home + "/log");
    ASSERT_EQ(status, 0) << log;
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
    const ts::Json dump = ts::Json::parse(ts::test::ReadFile(home + "/dump.json"), nullptr, false);
    ASSERT_FALSE(dump.is_discarded());
    ASSERT_EQ(dump["scene"], c.map) << "the shot is of the map";

    const Picture shot(png);
    ASSERT_TRUE(shot.loaded());
    ASSERT_EQ(shot.width(), 1280);
    ASSERT_EQ(shot.height(), 720);
    EXPECT_GT(shot.brightnessSpread(), 25.0) << "a flat frame";
    // The HUD: the blue exit button in the top-right corner, left of its "X".
    const Rgb exitButton = shot.mean(1095, 30, 1105, 75);
    EXPECT_GT(exitButton.b, exitButton.r + 50) << "no exit button";
    // The helicopter under the cross: its body differs from the scene on either side of it.
    const Rgb body = shot.mean(628, 460, 652, 520);
    EXPECT_GT(Distance(body, shot.mean(520, 470, 560, 520)), 12.0) << "no helicopter";
    EXPECT_GT(Distance(body, shot.mean(720, 470, 760, 520)), 12.0) << "no helicopter";
    // The sky between the enemy count and the radar, above the briefing card.
    const Rgb sky = shot.mean(360, 100, 1040, 180);
    switch (c.sky) {
    case Sky::Night:
        EXPECT_LT(Brightness(sky), 40.0) << "a night map under a bright sky";
        break;
    case Sky::Dusk:
        EXPECT_GT(Brightness(sky), 90.0) << "a dusk sky too dark";
        EXPECT_GT(sky.r, sky.g + 20) << "a dusk sky that is not red";
        break;
    case Sky::Day:
        EXPECT_GT(Brightness(sky), 120.0) << "a day sky too dark";
        EXPECT_LT(sky.r, sky.g + 10) << "a day sky as red as dusk";
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryMap, MapScreenshot,
                         ::testing::Values(MapShot{"Sea", "Sea", 1, Sky::Day},
                                           MapShot{"Desert", "Desert", 4, Sky::Day},
                                           MapShot{"ArabianCity", "ArabianCity", 7, Sky::Day},
                                           MapShot{"Snow", "Snow", 10, Sky::Day},
                                           MapShot{"DarkOcean", "DarkOcean", 13, Sky::Night},
                                           MapShot{"Sea1", "Sea 1", 16, Sky::Day},
                                           MapShot{"Desert1", "Desert 1", 19, Sky::Dusk},
                                           MapShot{"Sea2", "Sea 2", 22, Sky::Day},
                                           MapShot{"Snow1", "Snow 1", 25, Sky::Dusk},
                                           MapShot{"DarkOcean1", "DarkOcean 1", 28, Sky::Night}),
                         [](const ::testing::TestParamInfo<MapShot>& info) {
                             return info.param.name;
                         });

} // namespace
