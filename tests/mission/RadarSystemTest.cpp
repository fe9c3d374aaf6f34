// The radar: its layout for the screen at start, the range and inscribed-circle culls, the icon
// scale, north up or turning with the player, the order of what it draws, and the shapes and
// colours of the palettes.
#include "CaseName.h"
#include "mission/MissionTestKit.h"

#include "mission/RadarSystem.h"
#include "player/GlobalGameState.h"

#include "render/Gui.h"

#include <cmath>

namespace mission_test {
namespace {

// Pixel tolerance for positions and sizes that went through float arithmetic. The turning test
// uses a looser 1e-2, since rotation adds rounding of its own.
constexpr float kTol = 1e-3f;
const char* kBlip = "textures/blip16x8.png"; // 16 x 8
const char* kArrow = "textures/arrow24.png"; // 24 x 24, the centre icon

// The mean of the corners stays the middle of the quad when it is turned, so this serves upright
// and turned icons alike.
ts::Vec2 Centre(const ts::GuiQuad& q) {
    return (q.corners[0] + q.corners[1] + q.corners[2] + q.corners[3]) / 4.0f;
}
// Measures edge lengths rather than extents along the axes, so a turned 24 x 24 arrow still
// measures 24. This needs the corners to run round the quad in order, with 0 to 1 as the top edge.
ts::Vec2 Size(const ts::GuiQuad& q) {
    return {glm::distance(q.corners[0], q.corners[1]), glm::distance(q.corners[1], q.corners[2])};
}

// A radar on "Player" (heading given, at the origin) and one target tagged "Enemy" at `target`.
struct Radar {
    int width = 1280, height = 720;
    // Draw pastes this straight after "alignment": 1, hence the leading comma. A case may name
    // "alignment" again; the layout cases expect the later value to win.
    std::string fields; // extra RadarSystem fields, comma-led
    // An offset from the player, not a world position: Draw adds the player's (10, 40, -20), so
    // the default target stands at (10, 40, 30).
    ts::Vec3 target{0, 0, 50};
    float heading = 0;
};

// Builds the scene, runs one frame and returns the quads drawn in it. The player stands away from
// the origin, so a radar that placed icons by world position instead of by the offset from its
// player would fail. The screen size is that of `w`, which the caller has already made.
std::vector<ts::GuiQuad> Draw(MissionWorld& w, const Radar& r) {
    w.build(R"([{"name": "Player", "position": [10, 40, -20], "rotation": [0, )" +
            std::to_string(r.heading) + R"(, 0], "components": [
                  {"type": "RadarSystem", "targetIcons": [")" +
            kBlip + R"("], "targetTags": ["Enemy"], "alignment": 1)" + r.fields + R"(}]},
                {"name": "Target", "tag": "Enemy", "position": [)" +
            std::to_string(10 + r.target.x) + "," + std::to_string(40 + r.target.y) + "," +
            std::to_string(-20 + r.target.z) + "]}]");
    w.frames(1);
    return ts::Gui::Of(w.engine).drawList();
}

struct LayoutCase {
    const char* name;
    int width, height;
    std::string fields;
    // Expected radarSize after the start, in pixels: the configured size times the whole number of
    // 800-pixel steps in the screen width.
    float size;
    // Expected top-left corner of the radar's square, in screen pixels with y down.
    ts::Vec2 position;
};

// GoogleTest picks this overload up by argument-dependent lookup and prints the name instead of
// the raw bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class RadarLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(RadarLayout, SizeGrowsByWholeStepsOf800PixelsAndThePositionFollowsTheAlignment) {
    const LayoutCase& c = GetParam();
    // The world gets its screen size before the scene is built, because the radar works out its
    // layout from it when it starts.
    MissionWorld w(c.width, c.height);
    Draw(w, {c.width, c.height, c.fields});
    const RadarSystem* radar = w.component<RadarSystem>("Player");
    EXPECT_FLOAT_EQ(radar->radarSize, c.size);
    EXPECT_NEAR(radar->radarPosition.x, c.position.x, kTol);
    EXPECT_NEAR(radar->radarPosition.y, c.position.y, kTol);
    // The icon size comes from the 16 x 8 texture and does not follow the screen: it is the same
    // at 1920 pixels, where the radar doubles, and at 720, where its size is 0.
    EXPECT_FLOAT_EQ(radar->iconWidth, 16.0f);
    EXPECT_FLOAT_EQ(radar->iconHeight, 8.0f);
}

// Widths of 720, 1280 and 1920 hold 0, 1 and 2 whole steps of 800, so the default 400 becomes 0,
// 400 and 800. The offset scales by the exact ratio to 800 x 480 instead: at 1920 x 1080, [10,
// -20] becomes (10 * 2.4, -20 * 2.25) = (24, -45), and the bottom-left corner position 1080 - 400
// = 680 moves up to 635. At 1281 pixels the middle, (1281 - 300) / 2 = 490.5, drops to the whole
// pixel 490.
INSTANTIATE_TEST_SUITE_P(
    Screens, RadarLayout,
    ::testing::Values(
        LayoutCase{"Wide720", 720, 480, "", 0, {0, 0}},
        LayoutCase{"Wide1280", 1280, 720, "", 400, {0, 0}},
        LayoutCase{"Wide1920", 1920, 1080, "", 800, {0, 0}},
        LayoutCase{"Exactly800x480RightBot",
                   800,
                   480,
                   R"(, "alignment": 4, "radarSize": 200)",
                   200,
                   {600, 280}},
        // The aligned corner stays on screen: the radar's right edge at the screen's.
        LayoutCase{
            "RightTop1280", 1280, 720, R"(, "alignment": 2, "radarSize": 300)", 300, {980, 0}},
        LayoutCase{"LeftBotOffset1920",
                   1920,
                   1080,
                   R"(, "alignment": 3, "radarSize": 200, "positionOffset": [10, -20])",
                   400,
                   {24, 635}},
        LayoutCase{
            "MiddleBot1281", 1281, 720, R"(, "alignment": 6, "radarSize": 300)", 300, {490, 420}},
        LayoutCase{"NoneUsesTheOffset",
                   1600,
                   960,
                   R"(, "alignment": 0, "positionOffset": [100, 48])",
                   800,
                   {200, 96}}),
    ts::test::CaseName());

struct TargetCase {
    const char* name;
    std::string fields;
    ts::Vec3 target;
    // When false, offset and size stay zero and are not read, as the test returns after checking
    // that nothing was drawn.
    bool drawn;
    ts::Vec2 offset; // icon centre from the radar centre, pixels (x right, y down)
    ts::Vec2 size;   // icon size, pixels
};

void PrintTo(const TargetCase& c, std::ostream* os) {
    *os << c.name;
}

class RadarTargets : public ::testing::TestWithParam<TargetCase> {};

// The scene sets neither a centre icon nor a frame, so the target's blip is the one quad that can
// appear, and an empty list means the target was culled.
TEST_P(RadarTargets, RangeCircleAndScaleDecideWhereAndHowBigTheIconIs) {
    const TargetCase& c = GetParam();
    MissionWorld w;
    Radar r;
    r.fields = c.fields;
    r.target = c.target;
    const std::vector<ts::GuiQuad> quads = Draw(w, r);
    if (!c.drawn) {
        EXPECT_TRUE(quads.empty());
        return;
    }
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texture, kBlip);
    // 200 is the radar's centre on both axes: a 400-pixel square with its top-left corner at (0,
    // 0).
    EXPECT_NEAR(Centre(quads[0]).x, 200 + c.offset.x, kTol);
    EXPECT_NEAR(Centre(quads[0]).y, 200 + c.offset.y, kTol);
    EXPECT_NEAR(Size(quads[0]).x, c.size.x, kTol);
    EXPECT_NEAR(Size(quads[0]).y, c.size.y, kTol);
    // The alpha a radar draws with when the scene leaves radarAlpha unset.
    EXPECT_FLOAT_EQ(quads[0].color.a, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, RadarTargets,
    ::testing::Values(
        TargetCase{"North99", "", {0, 0, 99}, true, {0, -99}, {16, 8}},
        TargetCase{"North101", "", {0, 0, 101}, false},
        TargetCase{"EastIsRight", "", {60, 0, 0}, true, {60, 0}, {16, 8}},
        // The range is three-dimensional; the map ignores the height.
        TargetCase{"HighAboveIsOutOfRange", "", {0, 100, 10}, false},
        TargetCase{"HeightIgnoredOnTheMap", "", {30, 50, -40}, true, {30, 40}, {16, 8}},
        // Only icons wholly inside the inscribed circle (radius 200) are drawn.
        TargetCase{
            "InsideTheCircle", R"(, "radarRange": 300)", {0, 0, -191}, true, {0, 191}, {16, 8}},
        TargetCase{"TouchingTheCircle", R"(, "radarRange": 300)", {0, 0, -192}, false},
        TargetCase{"HalfScaleIconsAtHalfSize",
                   R"(, "worldScale": 0.5)",
                   {0, 0, 40},
                   true,
                   {0, -80},
                   {8, 4}},
        TargetCase{"HalfScaleRange", R"(, "worldScale": 0.5)", {0, 0, 51}, false},
        TargetCase{"FourfoldScaleIconsAtAQuarter",
                   R"(, "worldScale": 4)",
                   {-200, 0, 0},
                   true,
                   {-50, 0},
                   {4, 2}},
        TargetCase{
            "ZeroScaleBecomesOne", R"(, "worldScale": 0)", {0, 0, 99}, true, {0, -99}, {16, 8}}),
    ts::test::CaseName());

TEST(RadarSystem, TintKeepsItsColourWithTheRadarsAlpha) {
    MissionWorld w;
    Radar r;
    // The tint has alpha 1 and the radar 0.75, so the 0.75 expected below can only have come from
    // radarAlpha.
    r.fields = R"(, "tint": [0.2, 1, 0.4, 1], "radarAlpha": 0.75)";
    const auto quads = Draw(w, r);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].color, ts::Vec4(0.2f, 1.0f, 0.4f, 0.75f));
}

struct TurnCase {
    const char* name;
    // False keeps north up and turns the centre icon to the heading; true keeps the icon upright
    // and turns the targets round it.
    bool rotateWithPlayer;
    ts::Vec3 target;
    ts::Vec2 targetOffset; // from the radar centre, pixels
    float arrowTurn;       // degrees the centre icon is turned, clockwise on screen
};

void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << c.name;
}

class RadarTurning : public ::testing::TestWithParam<TurnCase> {};

TEST_P(RadarTurning, NorthUpTurnsTheArrowATurningMapKeepsItUpright) {
    const TurnCase& c = GetParam();
    MissionWorld w;
    Radar r;
    r.heading = 90; // facing east
    r.target = c.target;
    // The frame and the centre icon share one texture here, so the checks below tell them apart by
    // order and size: 400 pixels against 24.
    r.fields = std::string(R"(, "centreIcon": ")") + kArrow + R"(", "frameTexture": ")" + kArrow +
               R"(", "rotateWithPlayer": )" + (c.rotateWithPlayer ? "true" : "false");
    const auto quads = Draw(w, r);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].texture, kBlip) << "targets first, then the frame, then the centre icon";
    EXPECT_NEAR(Centre(quads[0]).x, 200 + c.targetOffset.x, 1e-2);
    EXPECT_NEAR(Centre(quads[0]).y, 200 + c.targetOffset.y, 1e-2);
    EXPECT_NEAR(Centre(quads[1]).x, 200, 1e-2) << "the frame covers the square";
    EXPECT_NEAR(Size(quads[1]).x, 400, 1e-2);
    const ts::GuiQuad& arrow = quads[2];
    EXPECT_NEAR(Centre(arrow).x, 200, 1e-2);
    EXPECT_NEAR(Centre(arrow).y, 200, 1e-2);
    EXPECT_NEAR(Size(arrow).x, 24, 1e-2);
    // Corner 0 to corner 1 points right on an upright icon. With y down, a positive atan2 angle is
    // a clockwise turn: at 90 degrees the edge runs straight down, (0, 24).
    const ts::Vec2 top = arrow.corners[1] - arrow.corners[0]; // the arrow's top edge
    EXPECT_NEAR(glm::degrees(std::atan2(top.y, top.x)), c.arrowTurn, 1e-2);
}

// The player faces east. With north up the heading leaves the targets alone, so east stays at the
// right. On the turning map the east target is dead ahead and moves to the top, (0, -50), and the
// north one lies to the player's left, (-50, 0).
INSTANTIATE_TEST_SUITE_P(
    Headings, RadarTurning,
    ::testing::Values(TurnCase{"NorthUpEastTargetRight", false, {50, 0, 0}, {50, 0}, 90},
                      TurnCase{"NorthUpNorthTargetAbove", false, {0, 0, 50}, {0, -50}, 90},
                      TurnCase{"TurningMapHeadingUp", true, {50, 0, 0}, {0, -50}, 0},
                      TurnCase{"TurningMapNorthToTheLeft", true, {0, 0, 50}, {-50, 0}, 0}),
    ts::test::CaseName());

// Each case starts from a radar known to draw two quads, the blip and the centre icon, so an empty
// list afterwards is the work of the change alone.
TEST(RadarSystem, HiddenDisabledOrWithoutItsPlayerItDrawsNothing) {
    struct Case {
        const char* name;
        std::function<void(MissionWorld&)> change;
    };
    const Case cases[] = {
        {"NotVisible",
         [](MissionWorld& w) { w.component<RadarSystem>("Player")->visible = false; }},
        {"Disabled",
         [](MissionWorld& w) { w.component<RadarSystem>("Player")->setEnabled(false); }},
        {"PlayerGone",
         [](MissionWorld& w) {
             // This radar sits on another object, so it outlives the player it follows. The radar
             // on "Player" goes away with its object and could not show this.
             ts::Object* other = w.scene().createObject("Other");
             auto* radar = other->addComponent<RadarSystem>();
             radar->targetIcons = {{kBlip}};
             radar->targetTags = {"Enemy"};
             radar->player = w.scene().find("Player");
             w.frames(1);
             // The player is at (10, 40, -20), so the point lies 5 to the west and 25 to the
             // north: (200 - 5, 200 - 25) = (195, 175). Without a player the same call gives (0,
             // 0).
             EXPECT_EQ(radar->ConvertToNavPosition({5, 0, 5}), ts::Vec2(195, 175));
             w.scene().destroy(w.scene().find("Player"));
             w.frames(1);
             EXPECT_EQ(radar->ConvertToNavPosition({5, 0, 5}), ts::Vec2(0, 0));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MissionWorld w;
        Radar r;
        r.fields = std::string(R"(, "centreIcon": ")") + kArrow + "\"";
        ASSERT_EQ(Draw(w, r).size(), 2u);
        c.change(w);
        // The draw list still holds the quads of the earlier frame until another one runs.
        w.frames(1);
        EXPECT_TRUE(ts::Gui::Of(w.engine).drawList().empty());
    }
}

TEST(RadarSystem, AnAlignmentPastTheLastIsRefusedByTheSceneFile) {
    MissionWorld w;
    std::vector<ts::Object*> roots;
    // Goes to the scene builder directly instead of through w.build, to get the error text back.
    // The valid alignments are 0 to 6, so 7 is the first one refused, and a refused scene must
    // leave no root objects.
    const ts::Json doc = ts::Json::parse(
        R"({"objects": [{"name": "Player", "components": [{"type": "RadarSystem", "alignment": 7}]}]})");
    const std::string error =
        ts::SceneBuilder(w.engine, w.scene()).buildSceneJson(doc, "test", roots);
    EXPECT_NE(error.find("alignment"), std::string::npos) << error;
    EXPECT_NE(error.find("from 0 to 6"), std::string::npos) << error;
    EXPECT_TRUE(roots.empty());
}

// The target is tagged and only 10 units away, so the missing lists are what keeps it off the
// radar; the scene still builds and runs.
TEST(RadarSystem, MissingIconsOrTagsAreLogged) {
    MissionWorld w;
    w.build(R"([{"name": "Player", "components": [{"type": "RadarSystem"}]},
                {"name": "Target", "tag": "Enemy", "position": [0, 0, 10]}])");
    w.frames(1);
    EXPECT_TRUE(ts::Log::Contains(ts::LogLevel::Error,
                                  "targetIcons and targetTags must each hold at least one entry"));
    EXPECT_TRUE(ts::Gui::Of(w.engine).drawList().empty());
}

// --- palettes ---

// Sets the palette for one test and leaves the default to the others.
struct PaletteScope {
    // The palette is a static shared by the whole test process. Restoring it in the destructor
    // also covers a test that an ASSERT leaves early. It goes back to Default, not to the value
    // before, so scopes must not be nested.
    explicit PaletteScope(MarkerPalette p) { GlobalGameState::palette = p; }
    ~PaletteScope() { GlobalGameState::palette = MarkerPalette::Default; }
};

// KindOf needs no radar and no frame: it judges by the object's tag and components. The truck and
// both ships share the tag "Enemy", so for them the component decides.
TEST(RadarSystem, KindsAreAirByTagShipsByWhatSinksThemAndGroundOtherwise) {
    struct Case {
        const char* name;
        std::string object; // scene-file JSON of the target
        RadarSystem::Kind kind;
    };
    const Case cases[] = {
        {"truck", R"({"name": "T", "tag": "Enemy"})", RadarSystem::Kind::Ground},
        {"drone", R"({"name": "T", "tag": "AirEnemy"})", RadarSystem::Kind::Air},
        {"destroyer", R"({"name": "T", "tag": "Enemy", "components": [{"type": "ShipDestroyer"}]})",
         RadarSystem::Kind::Ship},
        {"small vessel",
         R"({"name": "T", "tag": "Enemy", "components": [{"type": "ManageHealth"}]})",
         RadarSystem::Kind::Ship},
    };
    for (const Case& c : cases) {
        MissionWorld w;
        w.build("[" + c.object + "]");
        EXPECT_EQ(RadarSystem::KindOf(*w.scene().find("T")), c.kind) << c.name;
    }
}

struct PaletteCase {
    const char* name;
    MarkerPalette palette;
    // Expected textures of the truck, the drone and the vessel, and of the centre icon.
    const char* ground;
    const char* air;
    const char* ship;
    const char* centre;
};
void PrintTo(const PaletteCase& c, std::ostream* os) {
    *os << c.name;
}

class RadarPalettes : public ::testing::TestWithParam<PaletteCase> {};

TEST_P(RadarPalettes, EnemiesTakeTheirKindsShapeInTheEnemyColourThePlayerItsOwn) {
    const PaletteCase& c = GetParam();
    // Made before the world and therefore destroyed after it, so the palette holds for the world's
    // whole life.
    const PaletteScope scope(c.palette);
    MissionWorld w;
    // Two tags share the single entry of targetIcons, so the drone also falls back on the blip in
    // the default palette. The shape textures are set for every palette, which lets the default
    // case prove that it ignores them.
    w.build(std::string(R"([{"name": "Player", "components": [{"type": "RadarSystem",
          "targetIcons": [")") +
            kBlip + R"("], "targetTags": ["Enemy", "AirEnemy"],
          "alignment": 1, "radarAlpha": 0.75, "tint": [0.2, 1, 0.4, 1], "centreIcon": ")" +
            kArrow + R"(", "frameTexture": ")" + kArrow + R"(",
          "groundIcon": "textures/radar_ground.png", "airIcon": "textures/radar_air.png",
          "shipIcon": "textures/radar_ship.png", "shapedCentreIcon": "textures/radar_self.png"}]},
        {"name": "Truck", "tag": "Enemy", "position": [0, 0, 50]},
        {"name": "Drone", "tag": "AirEnemy", "position": [50, 0, 0]},
        {"name": "Vessel", "tag": "Enemy", "position": [-50, 0, 0],
         "components": [{"type": "ManageHealth"}]}])");
    w.frames(1);
    const std::vector<ts::GuiQuad>& quads = ts::Gui::Of(w.engine).drawList();
    ASSERT_EQ(quads.size(), 5u) << "three enemies, the frame, the centre";
    const bool shaped = c.palette != MarkerPalette::Default;
    // The default draws the enemies under the frame, a palette its shapes over it.
    const int frame = shaped ? 0 : 3;
    // Default order: enemies 0 to 2, frame 3, centre 4. With a palette: frame 0, enemies 1 to 3,
    // centre 4.
    const int first = shaped ? 1 : 0;
    const MarkerColours colours = ColoursOf(c.palette);
    const ts::Vec4 tint{0.2f, 1.0f, 0.4f, 0.75f};
    // A palette replaces the tint's red, green and blue but keeps the radar's alpha of 0.75.
    const ts::Vec4 enemy = shaped ? ts::Vec4(ts::Vec3(colours.enemy), 0.75f) : tint;
    struct Expected {
        const char* texture;
        ts::Vec2 offset; // from the radar centre
    };
    // Tags in order: the truck and the vessel ("Enemy"), then the drone.
    const Expected icons[] = {{c.ground, {0, -50}}, {c.ship, {-50, 0}}, {c.air, {50, 0}}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(icons[i].texture);
        const ts::GuiQuad& q = quads[first + i];
        EXPECT_EQ(q.texture, icons[i].texture);
        EXPECT_EQ(q.color, enemy);
        EXPECT_NEAR(Centre(q).x, 200 + icons[i].offset.x, kTol);
        EXPECT_NEAR(Centre(q).y, 200 + icons[i].offset.y, kTol);
        // Shapes at their own 48 pixels, the blip at its 16 x 8.
        EXPECT_NEAR(Size(q).x, shaped ? 48 : 16, kTol);
        EXPECT_NEAR(Size(q).y, shaped ? 48 : 8, kTol);
    }
    EXPECT_NEAR(Size(quads[frame]).x, 400, kTol);
    EXPECT_EQ(quads[frame].color, tint) << "the frame keeps the tint";
    EXPECT_EQ(quads[4].texture, c.centre);
    EXPECT_EQ(quads[4].color, shaped ? ts::Vec4(ts::Vec3(colours.player), 0.75f) : tint);
}

// These must match the paths written into the scene of the palette test above.
constexpr const char* kGround = "textures/radar_ground.png";
constexpr const char* kAir = "textures/radar_air.png";
constexpr const char* kShip = "textures/radar_ship.png";
constexpr const char* kSelf = "textures/radar_self.png";

INSTANTIATE_TEST_SUITE_P(
    Palettes, RadarPalettes,
    ::testing::Values(
        PaletteCase{"default", MarkerPalette::Default, kBlip, kBlip, kBlip, kArrow},
        PaletteCase{"deuteranopia", MarkerPalette::Deuteranopia, kGround, kAir, kShip, kSelf},
        PaletteCase{"protanopia", MarkerPalette::Protanopia, kGround, kAir, kShip, kSelf},
        PaletteCase{"tritanopia", MarkerPalette::Tritanopia, kGround, kAir, kShip, kSelf}),
    ts::test::CaseName());

// Culled by the first icon's size, a larger shape shows every enemy the blip would.
TEST(RadarSystem, AShapeShowsWhereTheFirstIconWould) {
    const PaletteScope scope(MarkerPalette::Deuteranopia);
    MissionWorld w;
    Radar r;
    // A range of 300 takes the range cull out of play, so the circle alone decides.
    r.fields = R"(, "radarRange": 300, "groundIcon": "textures/radar_ground.png")";
    r.target = {0, 0, -191}; // 191 + 8 is inside the 200-pixel circle, 191 + 24 is not
    const std::vector<ts::GuiQuad> quads = Draw(w, r);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texture, "textures/radar_ground.png");
    // South is down the screen: 200 + 191 = 391. The 48-pixel shape then reaches 391 + 24 = 415,
    // past the circle's edge at 400, and is drawn all the same.
    EXPECT_NEAR(Centre(quads[0]).y, 200 + 191, kTol);
}

// Only the ground shape is set, so the drone has none for its kind and the centre icon has no
// shaped form. Both keep their plain textures, and the blip its 16-pixel width, even though a
// palette is on.
TEST(RadarSystem, AKindWithoutItsShapeKeepsTheFirstIcon) {
    const PaletteScope scope(MarkerPalette::Protanopia);
    MissionWorld w;
    w.build(std::string(R"([{"name": "Player", "components": [{"type": "RadarSystem",
          "targetIcons": [")") +
            kBlip + R"("], "targetTags": ["AirEnemy"], "alignment": 1,
          "groundIcon": "textures/radar_ground.png", "centreIcon": ")" +
            kArrow + R"("}]},
        {"name": "Drone", "tag": "AirEnemy", "position": [50, 0, 0]}])");
    w.frames(1);
    const std::vector<ts::GuiQuad>& quads = ts::Gui::Of(w.engine).drawList();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].texture, kBlip);
    EXPECT_NEAR(Size(quads[0]).x, 16, kTol);
    EXPECT_EQ(quads[1].texture, kArrow);
}

} // namespace
} // namespace mission_test
