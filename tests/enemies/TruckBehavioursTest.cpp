// Trucks drive their route only while the player is within 600 units, and stand while
// something lies within 10 units ahead of them.
#include "CaseName.h"
#include "enemies/EnemyTestKit.h"

#include "enemies/TruckBehaviours.h"

namespace enemies_test {
namespace {

// A truck at the origin heading +z along a route straight ahead, the player at `player` and
// maybe a wall at `wall`.
ts::Object* Convoy(EnemyWorld& w, const ts::Vec3& player, const ts::Vec3* wall = nullptr) {
    // Both route points lie on the z axis ahead of the truck, so it need not turn and its z
    // position alone measures the way driven. A null wall leaves the road clear.
    std::string json = R"([
        {"name": "Route", "components": [{"type": "PatrolRoute",
                                          "points": ["Route/P0", "Route/P1"]}],
         "children": [{"name": "P0", "position": [0, 0, 100], "components": [{"type": "PatrolPoint"}]},
                      {"name": "P1", "position": [0, 0, 300], "components": [{"type": "PatrolPoint"}]}]},
        {"name": "Player", "position": [)" +
                       std::to_string(player.x) + "," + std::to_string(player.y) + "," +
                       std::to_string(player.z) + R"(]},
        {"name": "Truck", "components": [{"type": "TruckBehaviours", "route": "Route"},
                                         {"type": "BoxShape", "size": [3, 3, 6]}]})";
    if (wall)
        json += R"(, {"name": "Wall", "position": [)" + std::to_string(wall->x) + "," +
                std::to_string(wall->y) + "," + std::to_string(wall->z) +
                R"(], "components": [{"type": "BoxShape", "size": [4, 4, 1]}]})";
    w.build(json + "]");
    return w.scene().find("Truck");
}

struct WakeCase {
    const char* name;
    float playerAhead; // units along the truck's way
    bool wall;
    // Read only when "wall" is true; it is the distance to the centre of the wall, whose near face
    // is half a unit closer.
    float wallAhead;
    bool drives;
};

void PrintTo(const WakeCase& c, std::ostream* os) {
    *os << c.name;
}

// The limit of 600 is inclusive, as the pair 600 and 600.1 shows. The two wall cases keep the
// player at 300, well within range, so that only the obstacle can decide.
const WakeCase kWakes[] = {
    {"PlayerAtSixHundredDrives", 600.0f, false, 0, true},
    {"PlayerJustBeyondSixHundredWaits", 600.1f, false, 0, false},
    {"WallFiveUnitsAheadStops", 300.0f, true, 5.0f, false},
    {"WallTwelveUnitsAheadIsNoObstacle", 300.0f, true, 12.0f, true},
};

class TruckBehavioursWake : public ::testing::TestWithParam<WakeCase> {};

TEST_P(TruckBehavioursWake, DrivesOnlyNearThePlayerWithTheWayClear) {
    const WakeCase& c = GetParam();
    EnemyWorld w;
    const ts::Vec3 wall(0, 1, c.wallAhead);
    ts::Object* truck = Convoy(w, {0, 0, c.playerAhead}, c.wall ? &wall : nullptr);
    w.frames(10);
    const float moved = truck->position().z;
    // The wall at 12 has its near face at 11.5, so the truck comes within 10 units of it after 1.5
    // units of travel. The threshold equals that distance, and ten frames, 0.2 s, must be enough
    // to pass it.
    EXPECT_EQ(moved > 1.5f, c.drives) << moved;
    if (!c.drives) {
        EXPECT_EQ(truck->position(), ts::Vec3(0)) << "neither turns nor moves";
    }
}

INSTANTIATE_TEST_SUITE_P(Trucks, TruckBehavioursWake, ::testing::ValuesIn(kWakes),
                         ts::test::CaseName());

TEST(TruckBehaviours, WaitsAgainWhenThePlayerLeavesAndDrivesOnWhenTheWayClears) {
    EnemyWorld w;
    const ts::Vec3 wall(0, 1, 20);
    ts::Object* truck = Convoy(w, {0, 0, 500}, &wall);
    // The near face of the wall is at 19.5, so the truck should halt close to z = 9.5; the bounds
    // of 8 and 10.5 allow for the distance covered in a frame.
    w.frames(60);
    const float atWall = truck->position().z;
    EXPECT_GT(atWall, 8.0f); // drove up to 10 units short of the wall
    EXPECT_LT(atWall, 10.5f);
    w.scene().destroy(w.scene().find("Wall"));
    w.frames(30);
    EXPECT_GT(truck->position().z, atWall + 4.0f);
    w.scene().find("Player")->setPosition({0, 0, -700});
    // One frame passes before the reference position is taken, so the truck has had a chance to
    // notice that the player is now more than 600 units away. From then on the position must not
    // change at all.
    w.frames(1);
    const ts::Vec3 left = truck->position();
    w.frames(30);
    EXPECT_EQ(truck->position(), left);
}

TEST(TruckBehaviours, WithoutAPlayerStandsStill) {
    EnemyWorld w;
    ts::Object* truck = Convoy(w, {0, 0, 100});
    // The player is removed before the first frame, so the truck does not run even once with a
    // player present. At 100 units with a clear road it would otherwise have driven.
    w.scene().destroyImmediate(w.scene().find("Player"));
    w.frames(10);
    EXPECT_EQ(truck->position(), ts::Vec3(0));
}

} // namespace
} // namespace enemies_test
