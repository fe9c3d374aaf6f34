/*
 * Keeps the ordered waypoints and answers questions about them; movers read the list and advance
 * their own index, so the route itself holds no progress. Looking up the closest point also
 * refreshes the cached positions movers steer by, while drawing and editing use the live positions
 * of the waypoint objects. Both ends of a loop are joined by index arithmetic modulo the number of
 * points, and back-and-forth routes are treated apart wherever that wrap would be wrong.
 */
#include "enemies/PatrolRoute.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "render/DebugDraw.h"

#include <algorithm>
#include <limits>
#include <string>

TS_COMPONENT(PatrolRoute) {
    t.field("pingPong", &PatrolRoute::pingPong);
    t.field("points", &PatrolRoute::points);
    t.field("routeColor", &PatrolRoute::routeColor);
    t.field("showRoute", &PatrolRoute::showRoute);
    t.field("movers", &PatrolRoute::movers);
    t.operation("InsertPatrolPointAt", &PatrolRoute::InsertPatrolPointAt);
    t.operation("RemovePatrolPointAt", &PatrolRoute::RemovePatrolPointAt);
}

namespace {
const ts::Vec4 kLegColor{0.5f, 0.5f, 1.0f, 1.0f};
constexpr float kPointRadius = 0.5f; // units
constexpr float kRingRadius = 3.0f;  // units
// cos 120 degrees: a route leg more than 120 degrees from the approach is already passed.
constexpr double kPassedCosine = -0.5;
// Rounding of positions in floats must not push an angle of exactly 120 degrees over it.
constexpr double kCosineTolerance = 1e-6;

// Whether the angle between the leg and the approach is over 120 degrees (compared by cosine).
bool PassedBy(const ts::Vec3& leg, const ts::Vec3& approach) {
    const glm::dvec3 l(leg), a(approach);
    const double lengths = glm::length(l) * glm::length(a);
    return lengths > 0.0 && glm::dot(l, a) < (kPassedCosine - kCosineTolerance) * lengths;
}
} // namespace

// --- moments ---

void PatrolRoute::start() {
    if (pingPong && points.size() == 1)
        ts::Log::Warning("PatrolRoute " + object().path() +
                         ": a back-and-forth route needs two points; its one point is "
                         "driven as a loop");
}

void PatrolRoute::onGUI() {
    if (!ts::DebugDraw::Enabled(engine()) || points.empty() || !showRoute)
        return;
    const size_t n = points.size();
    // Four points make four legs in a loop, the last running back to point 0, but three when
    // walked back and forth.
    const size_t legs = walksBackAndForth() ? n - 1 : n;
    for (size_t i = 0; i < legs; ++i) {
        const PatrolPoint* from = points[i].get();
        const PatrolPoint* to = points[(i + 1) % n].get();
        if (!from || !to)
            return;
        const ts::Vec3 a = from->object().position();
        ts::DebugDraw::Line(engine(), a, to->object().position(), kLegColor);
        ts::DebugDraw::SolidSphere(engine(), a, kPointRadius, kLegColor);
        ts::DebugDraw::WireSphere(engine(), a, kRingRadius, routeColor);
    }
}

// --- operations ---

void PatrolRoute::Register(ts::Object& mover) {
    movers.emplace_back(&mover);
}

bool PatrolRoute::UnRegister(const ts::Object& mover) {
    // Compares object identity, so with duplicates one call removes one registration.
    const auto it = std::find_if(movers.begin(), movers.end(),
                                 [&](const ts::Ref<ts::Object>& m) { return m.get() == &mover; });
    if (it == movers.end())
        return false;
    movers.erase(it);
    return true;
}

int PatrolRoute::GetClosestPatrolPoint(const ts::Vec3& p) {
    if (points.empty())
        return 0;
    const int n = static_cast<int>(points.size());
    int closest = 0;
    float best = std::numeric_limits<float>::infinity();
    for (int i = 0; i < n; ++i) {
        PatrolPoint* point = points[i].get();
        if (!point)
            continue;
        // The refresh comes before the comparison, so the choice and the later steering use the
        // same position.
        point->position = point->object().position();
        const ts::Vec3 d = point->position - p;
        const float squared = glm::dot(d, d);
        // Strictly smaller keeps the earlier index on a tie; squared distances order the same way
        // without a square root.
        if (squared < best) {
            best = squared;
            closest = i;
        }
    }
    // The last point of a back-and-forth route has no leg onwards, and the modulo below would
    // wrongly lead to point 0.
    if (closest == n - 1 && pingPong)
        return closest;
    const int next = (closest + 1) % n;
    const PatrolPoint* c = points[closest].get();
    const PatrolPoint* following = points[next].get();
    if (!c || !following)
        return closest;
    // Both vectors must run in travel order, from mover to nearest and from nearest to next, for
    // the angle test to hold.
    return PassedBy(following->position - c->position, c->position - p) ? next : closest;
}

int PatrolRoute::GetIndexOfPatrolPoint(const PatrolPoint* point) const {
    for (size_t i = 0; i < points.size(); ++i)
        if (points[i].get() == point)
            return static_cast<int>(i);
    return -1;
}

ts::Object* PatrolRoute::InsertPatrolPointAt(int index) {
    ts::Object* waypoint = scene().createObject("PatrolPoint" + std::to_string(index), &object());
    waypoint->setLocalPosition(ts::Vec3(0.0f));
    const int n = static_cast<int>(points.size());
    // The waypoint is positioned before its component is added, so the position cached on waking
    // is the final one. The clamp turns an index of 9 on a four-point route into 4, an append.
    auto place = [&](const ts::Vec3& world, int at) {
        waypoint->setPosition(world);
        points.insert(points.begin() + std::clamp(at, 0, n),
                      ts::Ref<PatrolPoint>(waypoint->addComponent<PatrolPoint>()));
        return waypoint;
    };
    if (n == 0)
        return place(object().position(), 0);
    // An entry whose waypoint is gone counts as lying at the route's own position.
    auto at = [&](int i) {
        const PatrolPoint* point = points[i].get();
        return point ? point->object().position() : object().position();
    };
    if (pingPong && n >= 2 && (index == 0 || index >= n)) {
        // Mirrors the second point across the first, so the route grows by one equal leg: points
        // at x = 0 and 10 give -10 here, and 20 at the far end.
        if (index == 0)
            return place(2.0f * at(0) - at(1), 0);
        return place(2.0f * at(n - 1) - at(n - 2), index);
    }
    // Wraps any index into the list: with four points, 4 becomes 0 and -1 becomes 3. The double
    // modulo is needed because the C++ remainder of a negative number is not positive.
    const int k = ((index % n) + n) % n;
    // Index 0 lies between the last and first points. With a single point both neighbours are the
    // same, so the new one lands on it.
    const int previous = k == 0 ? n - 1 : k - 1;
    return place((at(previous) + at(k)) * 0.5f, k);
}

void PatrolRoute::RemovePatrolPointAt(int index) {
    if (index < 0 || index >= static_cast<int>(points.size())) {
        ts::Log::Warning("PatrolRoute " + object().path() + ": no point at index " +
                         std::to_string(index) + " to remove");
        return;
    }
    // The pointer is fetched before the erase, which drops the only entry leading to it here; the
    // list no longer names the waypoint when it is destroyed.
    PatrolPoint* point = points[index].get();
    points.erase(points.begin() + index);
    if (point)
        scene().destroyImmediate(&point->object());
}
