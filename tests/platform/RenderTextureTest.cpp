/*
 * Checks the game's textures as pixels in memory, with no engine or window set up. Each test goes
 * through TextureLoader: size answers (0, 0) where there is no texture, while load fills an
 * ImageData and returns an empty string, or the reason it failed. Names are either paths under the
 * assets folder or keys of images put into GeneratedTextures beforehand.
 */
#include "RenderTestKit.h"

#include "render/GeneratedTextures.h"
#include "render/TextureLoader.h"

namespace ts::test {
namespace {

// Built at the first call and kept until the program ends, so the reference stays valid and the
// tests share one set of paths.
const AssetPaths& Assets() {
    static const AssetPaths assets = GameAssets();
    return assets;
}

TEST(RenderTexture, EveryGameTextureIsGeneratedAndItsSizeIsKnownHeadless) {
    struct Case {
        const char* name;
        glm::ivec2 size;
    };
    // These sizes are fixed expectations: a texture generated at another size needs its row
    // changed too.
    const Case cases[] = {
        {"cross", {128, 128}},
        {"radar_frame", {256, 256}},
        {"radar_enemy", {32, 32}},
        {"radar_player", {32, 32}},
        {"lock_candidate", {128, 128}},
        {"lock_locked", {128, 128}},
        {"healthbar_back", {128, 16}},
        {"healthbar_fill", {128, 16}},
        {"button", {256, 64}},
        {"button_hover", {256, 64}},
        {"button_pressed", {256, 64}},
        {"panel", {256, 256}},
        {"lock_overlay", {256, 256}},
        {"sound_on", {64, 64}},
        {"sound_off", {64, 64}},
        {"music_on", {64, 64}},
        {"music_off", {64, 64}},
        {"hit_flash", {256, 256}},
        {"zone_forward", {128, 128}},
        {"zone_reverse", {128, 128}},
        {"zone_gun", {128, 128}},
        {"zone_missile", {128, 128}},
        {"zone_guided", {128, 128}},
        {"ammo_gun", {128, 128}},
        {"ammo_missile", {128, 128}},
        {"ammo_guided", {128, 128}},
        {"pause", {64, 64}},
        {"white", {4, 4}},
        {"smoke", {128, 128}},
        {"spark", {64, 64}},
        {"burnt", {128, 128}},
        {"ground", {256, 256}},
        {"water", {256, 256}},
        {"sand", {256, 256}},
        {"snow", {256, 256}},
        {"title", {512, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A missing file gives (0, 0), so this comparison reports it as well as a wrong size.
        EXPECT_EQ(TextureLoader::size(Assets(), std::string("textures/") + c.name + ".png"),
                  c.size);
    }
}

TEST(RenderTexture, IconsAreCutOutAndGroundIsOpaque) {
    struct Case {
        const char* path;
        glm::ivec2 pixel;
        bool opaque;
    };
    // Corners of the icons must be clear, while the ground and water are checked right at their
    // edges, where they must still be opaque.
    const Case cases[] = {
        {"textures/cross.png", {2, 2}, false},
        {"textures/cross.png", {64, 64}, true},
        {"textures/radar_frame.png", {1, 1}, false},
        {"textures/zone_gun.png", {0, 0}, false},
        {"textures/lock_overlay.png", {128, 128}, true},
        {"textures/ground.png", {0, 0}, true},
        {"textures/water.png", {255, 255}, true},
        {"textures/white.png", {3, 3}, true},
        // Lock markers leave their middle clear, so the enemy inside stays in sight.
        {"textures/lock_locked.png", {64, 64}, false},
        {"textures/lock_candidate.png", {64, 64}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.pixel.x));
        ImageData image;
        ASSERT_EQ(TextureLoader::load(Assets(), c.path, image), "");
        // Pixels lie row by row, four bytes each with alpha last. In an image 128 wide, pixel (64,
        // 64) starts at byte (64 * 128 + 64) * 4 = 33024, so its alpha is byte 33027.
        const uint8_t alpha = image.rgba[(c.pixel.y * image.width + c.pixel.x) * 4 + 3];
        // Two checks, so that a half-clear pixel fails either way: alpha 128 breaks the first when
        // opaque is expected and the second when clear is expected.
        EXPECT_EQ(alpha == 255, c.opaque) << int(alpha);
        EXPECT_EQ(alpha == 0, !c.opaque) << int(alpha);
    }
}

TEST(RenderTexture, GeneratedKeysAndMissingFiles) {
    // 6 x 2 pixels of four bytes make the 48 bytes. The key is no file path, so size and load have
    // to find the image in the store.
    GeneratedTextures::Get().put("test:stripe", ImageData{6, 2, std::vector<uint8_t>(48, 255), 0});
    EXPECT_EQ(TextureLoader::size(Assets(), "test:stripe"), glm::ivec2(6, 2));
    ImageData image;
    EXPECT_EQ(TextureLoader::load(Assets(), "test:stripe", image), "");
    EXPECT_EQ(image.rgba.size(), 48u);
    EXPECT_EQ(TextureLoader::size(Assets(), "textures/none.png"), glm::ivec2(0, 0));
    // A path that climbs out of the assets folder counts as no texture.
    EXPECT_EQ(TextureLoader::size(Assets(), "../CMakeLists.txt"), glm::ivec2(0, 0));
    EXPECT_EQ(TextureLoader::load(Assets(), "textures/none.png", image),
              "texture 'textures/none.png': no such file under assets/");
    // A file that is not an image is refused with a reason, never read as pixels.
    const std::string error = TextureLoader::load(Assets(), "models/jet.json", image);
    // Matches just the start of the message; the reason that follows is left open.
    EXPECT_NE(error.find("texture 'models/jet.json': cannot read"), std::string::npos) << error;
}

} // namespace
} // namespace ts::test
