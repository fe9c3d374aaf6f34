#pragma once
// An ordered list of waypoints that enemy vehicles drive along, as a closed loop or back and
// forth. Answers which point a mover heads for first, offers the editing operations of scene
// building, and draws itself as an overlay when the game runs with its debug switch on.

#include "enemies/PatrolPoint.h"

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <vector>

class PatrolRoute : public ts::Component {
public:
    // --- configuration ---
    bool pingPong = false;                       // false: a loop; true: back and forth
    std::vector<ts::Ref<PatrolPoint>> points;    // the waypoints in route order
    ts::Vec4 routeColor{1.0f, 0.0f, 0.0f, 1.0f}; // RGBA of the waypoint rings in the overlay
    bool showRoute = true;                       // overlay on or off (with the debug switch)

    // --- state ---
    std::vector<ts::Ref<ts::Object>> movers; // objects that registered; only grows

    // --- operations (movers and scene building) ---
    // Appends a mover; duplicates are allowed.
    void Register(ts::Object& mover);
    // Removes the first occurrence of a mover; true if it was there.
    bool UnRegister(const ts::Object& mover);
    // Index of the point a mover at `p` (world) should head for first: the nearest (the lower
    // index on a tie), or the one after it when the mover has already passed the nearest.
    // Refreshes every point's cached position. 0 for an empty route.
    int GetClosestPatrolPoint(const ts::Vec3& p);
    // Index of `point` in `points` (by identity), -1 if absent.
    int GetIndexOfPatrolPoint(const PatrolPoint* point) const;
    // Creates a waypoint "PatrolPoint<index>" under the route, placed beyond the open end of a
    // back-and-forth route or halfway between its neighbours, and inserts it; returns it.
    ts::Object* InsertPatrolPointAt(int index);
    // Takes the entry at `index` out of `points` and destroys its waypoint object at once.
    void RemovePatrolPointAt(int index);

    // True when movers walk the route back and forth: a back-and-forth route of one point is
    // driven as a loop.
    bool walksBackAndForth() const { return pingPong && points.size() >= 2; }

    // --- moments ---
    // Warns of a back-and-forth route with a single point (it is driven as a loop).
    void start() override;
    // Draws the route overlay while the debug switch is on.
    void onGUI() override;
};
