#pragma once
// Runs the real game in a window under Xvfb (Mesa's software renderer), writes the screenshot of
// one frame of a scene and reads its pixels back, for the tests that judge what a player sees.

#include "TestKit.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "render/Camera.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace ts::test {

constexpr int kShotWidth = 1280, kShotHeight = 720;

struct Shot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    // The pixel at (x, y) from the top left.
    glm::ivec3 at(int x, int y) const {
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
    // Mean brightness (0..255) of the square of `half` pixels round (x, y).
    float luminance(int x, int y, int half) const {
        float sum = 0.0f;
        int n = 0;
        for (int j = std::max(0, y - half); j <= std::min(height - 1, y + half); ++j)
            for (int i = std::max(0, x - half); i <= std::min(width - 1, x + half); ++i, ++n) {
                const glm::ivec3 c = at(i, j);
                sum += 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
            }
        return n ? sum / n : 0.0f;
    }
};

inline int MaxDifference(glm::ivec3 a, glm::ivec3 b) {
    const glm::ivec3 d = glm::abs(a - b);
    return std::max({d.r, d.g, d.b});
}

// Draws `frames` frames of 1/60 s of `scene` (the look fixtures over the game's assets) at the
// render quality `quality` and returns the last one; nullopt (with a test failure naming the log)
// when the run or the file failed.
inline std::optional<Shot> TakeShot(const std::string& scene, int frames,
                                    const std::string& quality = "medium") {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("ts-shot-" + std::to_string(::getpid()) + "-" + std::to_string(frames) + "-" + quality);
    std::filesystem::create_directories(dir);
    const std::string settings = (dir / "settings.json").string();
    std::ofstream(settings) << R"({"renderQuality": ")" << quality << R"("})";
    const std::string shot = (dir / "shot.png").string(), log = (dir / "log.txt").string();
    // Each run looks for a free X display from a number of its own: parallel runs starting
    // from the same one race for it, and the loser fails after its game has run.
    const std::string command =
        "cd '" + dir.string() + "' && HOME='" + dir.string() + "' XDG_DATA_HOME='" + dir.string() +
        "' XDG_CONFIG_HOME='" + dir.string() +
        "' SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -n $((100 "
        "+ $$ % 5000)) -s "
        "'-screen 0 1280x720x24' '" TS_BINARY "' --assets '" TS_TEST_FIXTURES "/looks' --scene '" +
        scene + "' --frames " + std::to_string(frames) + " --dt 0.0166667 --offline --settings '" +
        settings + "' --screenshot '" + shot + "' > '" + log + "' 2>&1";
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << "the run of '" << scene << "' failed; see " << log;
        return std::nullopt;
    }
    Shot image;
    int channels = 0;
    stbi_uc* data = stbi_load(shot.c_str(), &image.width, &image.height, &channels, 3);
    if (!data) {
        ADD_FAILURE() << "no screenshot at " << shot;
        return std::nullopt;
    }
    image.rgb.assign(data, data + static_cast<size_t>(image.width) * image.height * 3);
    stbi_image_free(data);
    std::filesystem::remove_all(dir);
    return image;
}

// Where world points of a scene land on its screenshot: the scene loaded headless, asked of its
// main camera (pixels from the top left).
class SceneProjection {
public:
    explicit SceneProjection(const std::string& scene) {
        Log::SetEcho(false);
        engine_ = std::make_unique<Engine>(TestConfig(FixturesOverGame("looks")));
        EXPECT_EQ(engine_->loadScene(scene), "");
    }
    glm::ivec2 pixel(const Vec3& world) const {
        const Camera* camera = Camera::Main(*engine_->scene());
        EXPECT_NE(camera, nullptr);
        const Vec3 p = camera ? camera->worldToScreenPoint(world) : Vec3(0.0f);
        return {static_cast<int>(p.x), kShotHeight - 1 - static_cast<int>(p.y)};
    }

private:
    std::unique_ptr<Engine> engine_;
};

// A frame a player would call blank: one colour nearly everywhere.
inline void ExpectNotBlank(const Shot& shot, const std::string& what) {
    const glm::ivec3 corner = shot.at(shot.width / 2, shot.height / 2);
    int differing = 0;
    for (int y = 0; y < shot.height; y += 4)
        for (int x = 0; x < shot.width; x += 4)
            differing += MaxDifference(shot.at(x, y), corner) > 12;
    EXPECT_GT(differing, shot.width * shot.height / 16 / 10) << what << " is nearly one colour";
}

} // namespace ts::test
