#include "RenderTestKit.h"

#include "geometry/Model.h"
#include "render/Renderer.h"

namespace ts::test {
namespace {

TEST(RenderModel, ReadsPartsWithDefaults) {
    Model m;
    ASSERT_EQ(ParseModel(Json::parse(R"({"parts": [
        {"name": "Body", "mesh": "sphere", "position": [1, 2, 3], "rotation": [0, 90, 0],
         "scale": [2, 2, 2], "color": [1, 0, 0, 1]},
        {}]})"),
                         "m.json", m),
              "");
    ASSERT_EQ(m.parts.size(), 2u);
    EXPECT_EQ(m.parts[0].mesh, "sphere");
    EXPECT_EQ(m.parts[1].mesh, "box");
    EXPECT_EQ(m.parts[1].color, Vec4(1.0f));
    // The part's matrix scales, then turns, then moves: local +x of the part ends up at -z.
    const Vec3 p = Vec3(m.parts[0].localMatrix() * glm::vec4(1, 0, 0, 1));
    EXPECT_NEAR(glm::distance(p, Vec3(1, 2, 1)), 0.0f, kTight);
}

TEST(RenderModel, ErrorsNameTheFileTheLocationAndWhatWasExpected) {
    struct Case {
        const char* doc;
        const char* error;
    };
    const Case cases[] = {
        {R"([])", "m.json: /parts: expected {\"parts\": [ <part>, ... ]}"},
        {R"({"parts": {}})", "m.json: /parts: expected {\"parts\""},
        {R"({"parts": [], "lights": []})", "m.json: /: unknown key beside \"parts\""},
        {R"({"parts": [5]})", "m.json: /parts/0: expected a part object"},
        {R"({"parts": [{}, {"mesh": "teapot"}]})", "m.json: /parts/1/mesh: unknown mesh 'teapot'"},
        {R"({"parts": [{"mesh": "terrain"}]})", "/parts/0/mesh: unknown mesh 'terrain'"},
        {R"({"parts": [{"position": [1, 2]}]})",
         "/parts/0/position: expected an array of 3 numbers"},
        {R"({"parts": [{"colour": [1, 1, 1, 1]}]})", "/parts/0/colour: unknown key 'colour'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        Model m;
        const std::string error = ParseModel(Json::parse(c.doc), "m.json", m);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(RenderModel, ShippedModelsReadAndTheHelicopterHasARotor) {
    ModelLibrary library{GameAssets()};
    for (const char* name : {"helicopter", "truck", "boat", "jet", "soldier"}) {
        SCOPED_TRACE(name);
        std::string error;
        const Model* m = library.get(std::string("models/") + name + ".json", error);
        ASSERT_NE(m, nullptr) << error;
        EXPECT_GE(m->parts.size(), 5u);
    }
    std::string error;
    const Model* heli = library.get("models/helicopter.json", error);
    EXPECT_TRUE(std::any_of(heli->parts.begin(), heli->parts.end(),
                            [](const ModelPart& p) { return p.name == "Rotor"; }));
    EXPECT_EQ(library.get("models/missing.json", error), nullptr);
    EXPECT_EQ(error, "no model at assets/models/missing.json");
}

class RenderRendererTest : public RenderTest {};

// Parts follow the descendant named like them: without a pivot from that object's place, with
// one turning about the pivot as the object turns, wherever the template put the object.
TEST_F(RenderRendererTest, PartsFollowTheirNamesakesAboutTheirPivots) {
    build(R"({"objects": [{"name": "Truck", "position": [10, 0, 0], "rotation": [0, 90, 0],
        "children": [{"name": "Gun", "children": [{"name": "Turret", "position": [5, 5, 5],
                                                     "rotation": [0, 90, 0]}]}]}]})");
    const Object& truck = *engine->scene()->find("Truck");
    ModelPart fixed, follower, turning;
    fixed.name = "Cab";
    fixed.position = follower.position = turning.position = {0, 2, 3};
    follower.name = turning.name = "Turret";
    turning.pivot = Vec3(0, 2, 0);
    auto at = [&](const ModelPart& p) {
        return Vec3(PartWorldMatrix(truck, p) * glm::vec4(0, 0, 0, 1));
    };
    struct Case {
        const char* name;
        const ModelPart& part;
        Vec3 world;
    };
    // The truck faces +x: its +z is the world's +x. The turret is turned a further 90 degrees,
    // so a part 3 ahead of the pivot swings round to the truck's right (world -z).
    const Case cases[] = {
        {"no namesake: the model's frame", fixed, {13, 2, 0}},
        // The turret sits at (15, 5, -5), facing -z: the part 2 up and 3 ahead of it.
        {"namesake without pivot: from the turret's place", follower, {15, 7, -8}},
        {"namesake with pivot: about the pivot", turning, {10, 2, -3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec3 p = at(c.part);
        EXPECT_NEAR(glm::distance(p, c.world), 0.0f, 1e-4f) << p.x << ", " << p.y << ", " << p.z;
    }
}

TEST_F(RenderRendererTest, UnknownMeshesAreLoggedWithTheObjectsPath) {
    build(R"({"objects": [{"name": "Ship", "children": [
        {"name": "Hull", "components": [{"type": "Renderer", "mesh": "hull"}]},
        {"name": "Deck", "components": [{"type": "Renderer", "mesh": "models/deck.json"}]},
        {"name": "Mast", "components": [{"type": "Renderer", "mesh": "cylinder"}]}]}]})");
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Ship/Hull: Renderer: unknown mesh 'hull'"));
    EXPECT_TRUE(
        Log::Contains(LogLevel::Error, "Ship/Deck: Renderer: no model at assets/models/deck.json"));
    EXPECT_FALSE(Log::Contains(LogLevel::Error, "Ship/Mast"));
}

} // namespace
} // namespace ts::test
