// Patrol routes: the point a mover heads for first, the index walks of loops and back-and-forth
// routes, the editing operations and the debug overlay.
#include "CaseName.h"
#include "enemies/EnemyTestKit.h"

#include "enemies/PatrolMoveController.h"
#include "enemies/PatrolRoute.h"
#include "render/Gui.h"

#include <sstream>

namespace enemies_test {
namespace {

// A route object "Route" with waypoint children at `points` (world), and its component.
std::string RouteJson(const std::vector<ts::Vec3>& points, bool pingPong) {
    // Two texts grow side by side: the child objects and the path strings the route uses to refer
    // to them. The name written as "P" plus the index must match the path "Route/P" plus the
    // index, or the route would refer to waypoints that do not exist.
    std::ostringstream children, refs;
    for (size_t i = 0; i < points.size(); ++i) {
        const ts::Vec3& p = points[i];
        children << (i ? "," : "") << R"({"name": "P)" << i << R"(", "position": [)" << p.x << ","
                 << p.y << "," << p.z << R"(], "components": [{"type": "PatrolPoint"}]})";
        // The separator is written in front of an entry and left out for index 0, so no trailing
        // comma can break the JSON. Index 1 gives ,"Route/P1". An empty point list leaves both
        // arrays empty, which the empty-route cases rely on.
        refs << (i ? "," : "") << R"("Route/P)" << i << '"';
    }
    std::ostringstream o;
    o << R"({"name": "Route", "components": [{"type": "PatrolRoute", "pingPong": )"
      << (pingPong ? "true" : "false") << R"(, "points": [)" << refs.str()
      << R"(]}], "children": [)" << children.str() << "]}";
    return o.str();
}

// RouteJson yields a bare object so that other tests can join more objects to it; the square
// brackets added here make the array that build takes.
PatrolRoute* BuildRoute(EnemyWorld& w, const std::vector<ts::Vec3>& points, bool pingPong) {
    w.build("[" + RouteJson(points, pingPong) + "]");
    return w.component<PatrolRoute>("Route");
}

struct ClosestCase {
    const char* name;
    std::vector<ts::Vec3> points;
    bool pingPong;
    ts::Vec3 from;
    int expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const ClosestCase& c, std::ostream* os) {
    *os << c.name;
}

// The leg from P1 to P2 runs along (2, 2, 0); an approach of (0, -1, -1) meets it at 120
// degrees exactly, so a mover at P1 + (0, 1, 1) has just not passed P1.
const ClosestCase kClosest[] = {
    {"NearestAhead", {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, false, {9, 0, -3}, 1},
    {"TieGoesToTheLowerIndex",
     {{-10, 0, 0}, {-10, 0, 50}, {10, 0, 0}, {10, 0, 50}},
     false,
     {0, 0, -5},
     0},
    {"ExactlyOneHundredTwentyDegrees", {{0, 0, 0}, {10, 0, 0}, {12, 2, 0}}, false, {10, 1, 1}, 1},
    {"JustOverOneHundredTwentyDegrees",
     {{0, 0, 0}, {10, 0, 0}, {12, 2, 0}},
     false,
     {10.02f, 1, 1},
     2},
    {"PassedLastPointOfALoopWrapsToTheFirst",
     {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}},
     false,
     {9, 0, 9},
     0},
    {"LastPointOfABackAndForthRoute", {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, true, {9, 0, 9}, 2},
    {"EmptyRoute", {}, false, {5, 5, 5}, 0},
};

class PatrolRouteClosest : public ::testing::TestWithParam<ClosestCase> {};

// A point counts as passed when the approach to it and the leg leaving it differ by more than 120
// degrees. From (9, 0, 9) the nearest point is (10, 0, 10), approached along (1, 0, 1). In a loop
// the next leg runs back along (-10, 0, -10), 180 degrees off, so index 0 is expected. A
// back-and-forth route has no leg beyond its last point, so index 2 stays.
TEST_P(PatrolRouteClosest, HeadsForTheNearestUnlessPassed) {
    const ClosestCase& c = GetParam();
    EnemyWorld w;
    PatrolRoute* route = BuildRoute(w, c.points, c.pingPong);
    EXPECT_EQ(route->GetClosestPatrolPoint(c.from), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Points, PatrolRouteClosest, ::testing::ValuesIn(kClosest),
                         ts::test::CaseName());

// The returned index is ignored on purpose, since only the side effect matters. The first check
// has to come before the call: it shows that moving the waypoint object alone leaves the cached
// position old.
TEST(PatrolRoute, ClosestPointRefreshesTheCachedPositions) {
    EnemyWorld w;
    PatrolRoute* route = BuildRoute(w, {{0, 0, 0}, {0, 0, 10}}, false);
    w.scene().find("Route/P1")->setPosition({0, 0, 30});
    EXPECT_EQ(route->points[1]->position, ts::Vec3(0, 0, 10)); // cached when it woke
    route->GetClosestPatrolPoint({0, 0, 0});
    EXPECT_EQ(route->points[1]->position, ts::Vec3(0, 0, 30));
}

// --- index walks: a fast mover that turns at once reaches a point every few frames ---

struct WalkCase {
    const char* name;
    std::vector<ts::Vec3> points;
    bool pingPong;
    std::vector<int> indexes; // the point steered at, each time it changes
    bool warned;
};

void PrintTo(const WalkCase& c, std::ostream* os) {
    *os << c.name;
}

// A back-and-forth route turns at its end points without listing them twice: 0, 1, 2, 1, 0. With a
// single point the index cannot change, so one entry is expected, and only the back-and-forth
// variant warns.
const WalkCase kWalks[] = {
    {"TwoPointBackAndForth", {{0, 0, 0}, {0, 0, 10}}, true, {0, 1, 0, 1, 0}, false},
    {"ThreePointBackAndForth",
     {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}},
     true,
     {0, 1, 2, 1, 0, 1},
     false},
    {"Loop", {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, false, {0, 1, 2, 0, 1}, false},
    {"OnePointLoop", {{0, 0, 0}}, false, {0}, false},
    {"OnePointBackAndForthIsALoop", {{0, 0, 0}}, true, {0}, true},
};

class PatrolRouteWalk : public ::testing::TestWithParam<WalkCase> {};

// The boat starts 3 units short of the first point and covers 25 * 0.02 = 0.5 units a frame. It
// therefore comes within the reach distance of 1.5 after about three frames, and a 10-unit leg
// takes about twenty.
TEST_P(PatrolRouteWalk, VisitsThePointsInRouteOrder) {
    const WalkCase& c = GetParam();
    EnemyWorld w;
    w.build("[" + RouteJson(c.points, c.pingPong) + R"(,
        {"name": "Boat", "position": [0, 0, -3],
         "components": [{"type": "PatrolMoveController", "route": "Route",
                         "reachDistance": 1.5, "moveSpeed": 25, "turnSpeed": 1000}]}])");
    auto* boat = w.component<PatrolMoveController>("Boat");
    std::vector<int> seen;
    // The cap of 400 frames, about 200 units of travel, ends the loop for a mover that gets stuck.
    // The list then stays too short and the comparison below fails instead of the test hanging.
    for (int frame = 0; frame < 400 && seen.size() < c.indexes.size(); ++frame) {
        w.frames(1);
        // Only changes are stored, so the many frames spent steering at one point collapse into a
        // single entry.
        if (seen.empty() || seen.back() != boat->currentPointIndex)
            seen.push_back(boat->currentPointIndex);
    }
    EXPECT_EQ(seen, c.indexes);
    EXPECT_EQ(boat->direction == 1 || boat->direction == -1, true);
    // This compares both ways: rows that expect no warning fail if the message is in the log.
    EXPECT_EQ(ts::Log::Contains(ts::LogLevel::Warning, "driven as a loop"), c.warned);
    // The mover keeps going: it never stops on a route.
    const ts::Vec3 before = w.scene().find("Boat")->position();
    w.frames(1);
    // One frame at full speed moves the boat about 0.5 units; the limit of 0.4 leaves room for
    // rounding and turning.
    EXPECT_GT(glm::length(w.scene().find("Boat")->position() - before), 0.4f);
}

INSTANTIATE_TEST_SUITE_P(Routes, PatrolRouteWalk, ::testing::ValuesIn(kWalks),
                         ts::test::CaseName());

// --- editing ---

struct InsertCase {
    const char* name;
    std::vector<ts::Vec3> points;
    bool pingPong;
    // This is the index asked for, which can differ from the resulting list position in "at". A
    // loop of two points asked for index 3 puts the point at 3 mod 2 = 1.
    int index;
    ts::Vec3 placed;
    int at; // index of the new point in the list
};

void PrintTo(const InsertCase& c, std::ostream* os) {
    *os << c.name;
}

// Between two neighbours the new point lands on their midpoint; in a loop, index 0 lies between
// the last and the first, (10, 0, 10) and (0, 0, 0), giving (5, 0, 5). Beyond the end of a
// back-and-forth route the last leg is repeated: from 0 to 10 along z, the next point is at 20,
// and the one before the first at -10.
const InsertCase kInserts[] = {
    {"EmptyRouteAtItsOrigin", {}, false, 0, {0, 0, 0}, 0},
    {"BackAndForthBeforeTheFirst", {{0, 0, 0}, {0, 0, 10}}, true, 0, {0, 0, -10}, 0},
    {"BackAndForthAfterTheLast", {{0, 0, 0}, {0, 0, 10}}, true, 2, {0, 0, 20}, 2},
    {"LoopAtTheStartClosesTheRing", {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, false, 0, {5, 0, 5}, 0},
    {"LoopInTheMiddle", {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, false, 1, {0, 0, 5}, 1},
    {"LoopPastTheEndWraps", {{0, 0, 0}, {0, 0, 10}}, false, 3, {0, 0, 5}, 1},
    {"BackAndForthInTheMiddle", {{0, 0, 0}, {0, 0, 10}}, true, 1, {0, 0, 5}, 1},
};

class PatrolRouteInsert : public ::testing::TestWithParam<InsertCase> {};

TEST_P(PatrolRouteInsert, PlacesTheNewPointBetweenOrBeyond) {
    const InsertCase& c = GetParam();
    EnemyWorld w;
    PatrolRoute* route = BuildRoute(w, c.points, c.pingPong);
    w.scene().find("Route")->setPosition(ts::Vec3(0)); // the origin a first point takes
    ts::Object* point = route->InsertPatrolPointAt(c.index);
    ASSERT_NE(point, nullptr);
    // The name carries the index asked for, even where the list position wraps: "PatrolPoint3"
    // ends up at position 1.
    EXPECT_EQ(point->name(), "PatrolPoint" + std::to_string(c.index));
    EXPECT_EQ(point->parent(), w.scene().find("Route"));
    EXPECT_LT(glm::length(point->position() - c.placed), ts::test::kClose);
    EXPECT_EQ(route->points.size(), c.points.size() + 1);
    EXPECT_EQ(route->GetIndexOfPatrolPoint(point->getComponent<PatrolPoint>()), c.at);
    // The cached position of the new point must be right at once, before a frame has run.
    EXPECT_EQ(route->points[c.at]->position, point->position());
}

INSTANTIATE_TEST_SUITE_P(Points, PatrolRouteInsert, ::testing::ValuesIn(kInserts),
                         ts::test::CaseName());

// The pointer to the last point is taken before the removal, to show that the same component
// slides from index 2 to 1. No frame runs before the lookup of P1, so a removal delayed to the end
// of the frame would fail here. Index 5 is out of range and must leave the list as it is.
TEST(PatrolRoute, RemovingAPointDestroysItsWaypointAtOnce) {
    EnemyWorld w;
    PatrolRoute* route = BuildRoute(w, {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, false);
    const PatrolPoint* last = route->points[2].get();
    route->RemovePatrolPointAt(1);
    EXPECT_EQ(w.scene().find("Route/P1"), nullptr);
    ASSERT_EQ(route->points.size(), 2u);
    EXPECT_EQ(route->GetIndexOfPatrolPoint(last), 1);
    route->RemovePatrolPointAt(5);
    EXPECT_EQ(route->points.size(), 2u);
    EXPECT_TRUE(ts::Log::Contains(ts::LogLevel::Warning, "no point at index 5"));
}

// Hull carries the controller but its parent Ship is what gets registered, while Boat has no
// parent and is registered itself.
TEST(PatrolRoute, RegistersMoversAndTheirParents) {
    EnemyWorld w;
    w.build("[" + RouteJson({{0, 0, 0}, {0, 0, 10}}, false) + R"(,
        {"name": "Ship", "children": [{"name": "Hull",
            "components": [{"type": "PatrolMoveController", "route": "Route"}]}]},
        {"name": "Boat", "components": [{"type": "PatrolMoveController", "route": "Route"}]}])");
    w.frames(1);
    auto* route = w.component<PatrolRoute>("Route");
    ASSERT_EQ(route->movers.size(), 2u);
    EXPECT_EQ(route->movers[0].get(), w.scene().find("Ship"));
    EXPECT_EQ(route->movers[1].get(), w.scene().find("Boat"));
    // Registering Boat again does not filter duplicates: the list becomes Ship, Boat, Boat, and
    // one removal brings it back to two entries. Route was not registered as a mover, so removing
    // it reports false.
    route->Register(*w.scene().find("Boat"));
    EXPECT_TRUE(route->UnRegister(*w.scene().find("Boat")));
    EXPECT_EQ(route->movers.size(), 2u); // only the first occurrence went
    EXPECT_FALSE(route->UnRegister(*w.scene().find("Route")));
}

// --- the overlay: lines, discs and rings in the GUI pass, only with the debug switch on ---

struct OverlayCase {
    const char* name;
    bool debug;
    bool pingPong;
    bool showRoute;
    size_t legs; // legs drawn (each a line, a disc and a ring of 24 segments)
};

void PrintTo(const OverlayCase& c, std::ostream* os) {
    *os << c.name;
}

const OverlayCase kOverlays[] = {
    {"LoopShowsItsClosingLeg", true, false, true, 3},
    {"BackAndForthHasNoClosingLeg", true, true, true, 2},
    {"HiddenWithoutTheDebugSwitch", false, false, true, 0},
    {"HiddenWhenTheRouteIsNotShown", true, false, false, 0},
};

class PatrolRouteOverlay : public ::testing::TestWithParam<OverlayCase> {};

// A leg takes 1 + 1 + 24 = 26 quads, so the closed loop of three legs gives 78 and the open route
// of two gives 52. The flag showRoute is set before the only frame, because the draw list is
// filled during it.
TEST_P(PatrolRouteOverlay, DrawsOnlyWithTheDebugSwitch) {
    const OverlayCase& c = GetParam();
    EnemyWorld w(c.debug);
    w.build("[" + RouteJson({{-5, 0, 40}, {5, 0, 40}, {0, 5, 40}}, c.pingPong) + R"(,
        {"name": "Main Camera", "components": [{"type": "Camera"}]}])");
    w.component<PatrolRoute>("Route")->showRoute = c.showRoute;
    w.frames(1);
    const auto& drawn = ts::Gui::Of(w.engine).drawList();
    EXPECT_EQ(drawn.size(), c.legs * (1 + 1 + 24));
    // Ring segments are told apart by their opaque red. The exact count also requires that lines
    // and discs use another colour.
    size_t rings = 0;
    for (const ts::GuiQuad& q : drawn)
        rings += q.color == ts::Vec4(1, 0, 0, 1);
    EXPECT_EQ(rings, c.legs * 24);
}

INSTANTIATE_TEST_SUITE_P(Switches, PatrolRouteOverlay, ::testing::ValuesIn(kOverlays),
                         ts::test::CaseName());

} // namespace
} // namespace enemies_test
