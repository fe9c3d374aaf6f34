// Height fields: the surface answered by heightAt is the one bodies and rays meet; heightmaps
// and bad data.
#include "PhysicsTestKit.h"

#include "physics/TerrainShape.h"

#include <stb/stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace ts::physics_test {

namespace {

// 3 x 3 samples over 20 x 20 units, 0..1 of a height scale of 4.
Json TerrainJson(Vec3 position, Vec3 scale) {
    return {{"name", "Ground"},
            {"position", {position.x, position.y, position.z}},
            {"scale", {scale.x, scale.y, scale.z}},
            {"components",
             {{{"type", "TerrainShape"},
               {"heights", {0.0, 0.5, 1.0, 0.25, 0.0, 0.75, 1.0, 0.5, 0.0}},
               {"size", {20, 4, 20}}}}}};
}

} // namespace

class TerrainShapeTest : public PhysicsWorldTest {};

TEST_F(TerrainShapeTest, HeightAtIsTheSurfaceRaysMeet) {
    struct Case {
        Vec3 position, scale;
    };
    const Case placements[] = {{{0, 0, 0}, {1, 1, 1}}, {{5, -3, 7}, {2, 0.5f, 1}}};
    for (const Case& p : placements) {
        Object* ground = build(TerrainJson(p.position, p.scale));
        const TerrainShape& terrain = *ground->getComponent<TerrainShape>();
        // Points on both triangles of several cells, on grid lines and at samples.
        const Vec2 points[] = {{-7, -8}, {-2, -3},   {3, -9}, {8, 2},
                               {1, 1},   {-9.5f, 9}, {0, 0},  {5, 5}};
        for (const Vec2& q : points) {
            const float x = p.position.x + q.x * p.scale.x, z = p.position.z + q.y * p.scale.z;
            SCOPED_TRACE(testing::Message() << "at " << x << ", " << z);
            const auto hit = physics().raycast({x, 50, z}, {0, -1, 0}, 100.0f);
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit->object, ground);
            EXPECT_NEAR(terrain.heightAt(x, z), hit->point.y, ts::test::kNear);
        }
        scene().destroyImmediate(ground);
    }
}

TEST_F(TerrainShapeTest, SamplesCornersAndEdges) {
    const TerrainShape& terrain =
        *build(TerrainJson({0, 1, 0}, {1, 1, 1}))->getComponent<TerrainShape>();
    ASSERT_EQ(terrain.sampleResolution(), 3);
    EXPECT_FLOAT_EQ(terrain.samples()[2], 4.0f);
    struct Case {
        float x, z, height;
    };
    const Case cases[] = {
        {-10, -10, 1.0f}, // first sample, row 0 at -z
        {10, -10, 5.0f},  // row 0, last column
        {-10, 10, 5.0f},  // last row, first column
        {0, 0, 1.0f},     // the centre sample
        {-30, -10, 1.0f}, // outside: the nearest edge
        {10, 40, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(terrain.heightAt(c.x, c.z), c.height, ts::test::kClose) << c.x << ", " << c.z;
}

TEST_F(TerrainShapeTest, HeightmapRowsRunFromTheFarEdge) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "ts_terrain_test";
    std::filesystem::create_directories(dir / "textures");
    // Top row white, bottom row black.
    const unsigned char pixels[] = {255, 255, 0, 0};
    ASSERT_TRUE(stbi_write_png((dir / "textures/hills.png").c_str(), 2, 2, 1, pixels, 2));
    EngineConfig config = WorldConfig();
    config.assets = AssetPaths(dir.string(), TS_GENERATED_ASSETS);
    Engine other(config);
    Scene scene(other, "maps");
    Object* o = scene.createObject("Hills");
    o->setActive(false);
    auto* terrain = o->addComponent<TerrainShape>();
    terrain->heightmap.path = "textures/hills.png";
    terrain->size = {10, 3, 10};
    o->setActive(true);
    ASSERT_EQ(terrain->sampleResolution(), 2);
    EXPECT_NEAR(terrain->heightAt(0, 5), 3.0f, ts::test::kClose);  // far edge: the image's top row
    EXPECT_NEAR(terrain->heightAt(0, -5), 0.0f, ts::test::kClose); // near edge: its bottom row
    scene.destroyImmediate(o);
    std::filesystem::remove_all(dir);
}

// A small file may declare a huge image: its size is refused before the pixels are read.
TEST_F(TerrainShapeTest, HeightmapTooLargeIsRefusedBeforeReading) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "ts_terrain_huge";
    std::filesystem::create_directories(dir / "textures");
    const std::string file = (dir / "textures/huge.png").string();
    const unsigned char pixels[] = {255, 255, 0, 0};
    ASSERT_TRUE(stbi_write_png(file.c_str(), 2, 2, 1, pixels, 2));
    // The header's width and height (big-endian, after the signature and the IHDR tag) become
    // 16,000 x 16,000; the image decoder does not check the chunk's checksum.
    std::fstream png(file, std::ios::in | std::ios::out | std::ios::binary);
    const unsigned char side[] = {0, 0, 0x3E, 0x80};
    png.seekp(16);
    png.write(reinterpret_cast<const char*>(side), 4);
    png.write(reinterpret_cast<const char*>(side), 4);
    png.close();
    EngineConfig config = WorldConfig();
    config.assets = AssetPaths(dir.string(), TS_GENERATED_ASSETS);
    Engine other(config);
    Scene scene(other, "maps");
    Log::Clear();
    Object* o = scene.createObject("Hills");
    o->setActive(false);
    auto* terrain = o->addComponent<TerrainShape>();
    terrain->heightmap.path = "textures/huge.png";
    o->setActive(true);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "is 16000 x 16000 pixels; at most 4097"));
    EXPECT_FLOAT_EQ(terrain->heightAt(0, 0), 0.0f);
    scene.destroyImmediate(o);
    std::filesystem::remove_all(dir);
}

TEST_F(TerrainShapeTest, UnusableDataIsReportedAndCollidesAsNothing) {
    struct Case {
        const char* name;
        Json fields;
        const char* logged;
    };
    const Case cases[] = {
        {"count not a square", {{"heights", {0, 1, 0}}}, "heights holds 3 values"},
        {"count not the resolution's square",
         {{"heights", {0, 1, 0, 1}}, {"resolution", 3}},
         "resolution 3"},
        {"no depth", {{"size", {10, 1, 0}}}, "positive width and depth"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::Clear();
        Json terrain = {{"type", "TerrainShape"}};
        terrain.update(c.fields);
        Object* o = build({{"name", "Bad"}, {"components", {terrain}}});
        EXPECT_TRUE(Log::Contains(LogLevel::Error, c.logged));
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "'Bad'"));
        EXPECT_FALSE(physics().raycast({0, 10, 0}, {0, -1, 0}, 20.0f));
        EXPECT_FLOAT_EQ(o->getComponent<TerrainShape>()->heightAt(0, 0), 0.0f);
        scene().destroyImmediate(o);
    }
}

} // namespace ts::physics_test
