#include "autopilot/AutopilotPilot.h"

#include "combat/FlightSystem.h"
#include "combat/MoverMYMissile.h"
#include "enemies/AntiAirGunControl.h"
#include "enemies/GunnerAim.h"
#include "enemies/ManageHealth.h"
#include "enemies/ShootBullet.h"
#include "enemies/SoldierBehaviour.h"
#include "enemies/VehicleDestroyer.h"
#include "engine/Layers.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "mission/Indicator.h"
#include "physics/Physics.h"
#include "physics/Shape.h"
#include "player/GlobalGameState.h"
#include "player/WeaponLauncher.h"
#include "render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float kDegrees = 57.29578f;
constexpr float kMaxTilt = 0.35f;          // g: a firm but ordinary tilt of the device
constexpr float kObstacleLook = 90.0f;     // units probed ahead for terrain and buildings
constexpr float kRecoverSeconds = 7.0f;    // how long a break-off lasts
constexpr float kTargetPatience = 45.0f;   // seconds on one target before trying another
constexpr float kHealthDropAlarm = 120.0f; // health lost within kHealthWindow that breaks off
constexpr double kHealthWindow = 4.0;
constexpr float kSittingDistance = 60.0f; // units from its enemy a sitting target hovers
constexpr int kGuidedPerJet = 6;          // guided missiles kept back for each jet left
constexpr float kJetReach = 320.0f;       // units: a jet nearer than this is worth turning to
constexpr int kGuidedPerTarget = 1;       // guided missiles homing on one target at a time
// A guided missile leaves at 80 units per second and reaches 150 within two seconds; it goes
// off after 4.5 s and loses a target that gets more than 60 degrees off its nose.
constexpr float kGuidedSpeed = 120.0f;      // units per second, its average over a chase
constexpr float kGuidedCatchSeconds = 3.0f; // the longest chase worth a missile
constexpr float kMaxSightlineTurn = 0.8f;   // radians per second the line to the jet may swing
// A missile homes on a point above the jet's thin body: one that comes in level or from above
// passes over it; one that climbs to the jet flies into it.
constexpr float kGuidedClimbDegrees = 12.0f;
constexpr float kGunReach = 300.0f;        // units: the farthest a jet is fired at with the gun
constexpr double kJetRethink = 1.0;        // seconds between choices of the jet to chase
constexpr float kSlowJet = 70.0f;          // units per second: a jet the helicopter can close on
constexpr float kJetWait = 1000.0f;        // units: a fast jet nearer than this is waited for
constexpr float kHelicopterSpeed = 55.0f;  // units per second at full forward thrust
constexpr float kLongestIntercept = 20.0f; // seconds ahead a meeting with a slow jet is planned
constexpr float kAbove = 35.0f;            // units above a ground target the attack starts
constexpr float kThreatMargin = 20.0f;     // units beyond an enemy's reach still counted within
// Shots take time to arrive, so a moving target is led: the cross goes where it will be.
constexpr float kGunRoundSpeed = 300.0f; // units per second
constexpr float kRocketSpeed = 120.0f;   // units per second
constexpr float kLeadTolerance = 1.5f;   // units: a shot this close to the led point is worth it
// Degrees: the highest the cross looks above the horizon, and the lowest below it with some
// room to spare for the muzzles' offset.
constexpr float kSteepest = 10.0f;
constexpr float kDeepest = 36.0f;
constexpr float kShotReach = 330.0f; // units: farther, shots are not worth firing
// Units along the cross's ray to where the launchers aim when the ray meets nothing.
constexpr float kCrossFarPoint = 1000.0f;
constexpr float kTrackSmoothing = 0.3f; // seconds over which the target's motion is averaged
// How the helicopter answers the tilt: heading turns kTurnPerTilt degrees a second per g of
// sideways tilt; the nose follows the forward tilt (kPitchPerTilt degrees per g) within about
// a second, so it is asked for more than it should end at to get there sooner.
constexpr float kTurnPerTilt = 500.0f;
constexpr float kPitchPerTilt = 50.0f;
constexpr float kPitchUrge = 3.0f;
constexpr float kPitchLead = 2.0f; // seconds the nose is asked ahead of a climbing line of sight
constexpr float kTurnGain = 25.0f; // degrees of cross offset per g of sideways tilt

ts::Vec3 Flat(const ts::Vec3& v) {
    return {v.x, 0.0f, v.z};
}

// Signed horizontal angle from `from` to `to`, degrees, positive to the right (seen from above).
float Bearing(const ts::Vec3& from, const ts::Vec3& to) {
    return std::atan2(to.x * from.z - to.z * from.x, to.x * from.x + to.z * from.z) * kDegrees;
}

// Already dying, as the eye sees it: a burning wreck, a sinking ship. Hits on it only raise
// more explosions.
bool IsDown(const ts::Object* o) {
    for (; o; o = o->parent()) {
        if (const VehicleDestroyer* v = o->getComponent<VehicleDestroyer>(); v && v->health <= 0)
            return true;
        if (const ManageHealth* m = o->getComponent<ManageHealth>(); m && m->sinking)
            return true;
    }
    return false;
}

// An enemy still fighting, or part of one.
bool IsEnemy(const ts::Object* o) {
    for (const ts::Object* p = o; p; p = p->parent())
        if (p->tag() == "Enemy" || p->tag() == "AirEnemy")
            return !IsDown(p);
    return false;
}

bool IsAircraft(const ts::Object* o) {
    for (; o; o = o->parent())
        if (o->tag() == "AirEnemy")
            return true;
    return false;
}

bool IsObstacle(const ts::RaycastHit& hit) {
    return hit.tag != "water" && hit.tag != "Particle" && hit.tag != "bullet" &&
           hit.tag != "Bullet" && hit.tag != "missile" && !IsEnemy(hit.object);
}

// Height of the ground (or water) under a point, by a ray from high above.
float GroundHeight(ts::Scene& scene, const ts::Vec3& at) {
    const auto hit = scene.physics().raycast({at.x, 400.0f, at.z}, {0.0f, -1.0f, 0.0f}, 800.0f,
                                             ts::LayerMask({"Default", "Water", "Terrain"}));
    return hit ? hit->point.y : 0.0f;
}

// How far an enemy's guns reach, as a player learns it: the range of its machine guns, its
// anti-aircraft aim or its rifle, whichever is longest (0: it does not shoot).
float ThreatRange(const ts::Object& enemy) {
    float range = 0.0f;
    for (const ShootBullet* gun : enemy.getComponentsInChildren<ShootBullet>())
        range = std::max(range, gun->range > 0.0f ? gun->range : RangeOfKind(gun->rangeKind));
    for (const AntiAirGunControl* aa : enemy.getComponentsInChildren<AntiAirGunControl>())
        range = std::max(range, aa->range);
    for (const SoldierBehaviour* rifle : enemy.getComponentsInChildren<SoldierBehaviour>())
        range = std::max(range, rifle->range);
    return range;
}

// Whether `enemy` can be seen from `at`: nothing but other enemies and shots in between.
bool InView(ts::Scene& scene, const ts::Vec3& at, const ts::Object& enemy) {
    const ts::Vec3 to = enemy.position() + ts::Vec3{0.0f, 1.0f, 0.0f} - at;
    const float distance = glm::length(to);
    const auto hit = scene.physics().raycast(at, to, distance);
    return !hit || !IsObstacle(*hit) || hit->distance > distance - 3.0f;
}

// Where the helicopter's gun rounds start: the gun mount, or the helicopter without one. The
// camera sits higher, so a target it sees over a roof's edge may still be out of the gun's.
ts::Vec3 GunPosition(ts::Scene& scene, const ts::Object& player) {
    const ts::Object* gun = scene.find("Player/weapon/Bullet");
    return gun ? gun->position() : player.position();
}

// The player's guided missiles in the air homing on `target`, as the eye follows them.
int GuidedInFlightAt(ts::Scene& scene, const ts::Object& target) {
    int count = 0;
    for (const ts::Object* o : scene.findAllWithTag("missile"))
        if (const MoverMYMissile* mover = o->getComponent<MoverMYMissile>())
            count += mover->target.get() == &target ? 1 : 0;
    return count;
}

// The middle of an enemy's body, where shots are aimed (its position is often at its feet).
ts::Vec3 BodyCentre(const ts::Object& enemy) {
    const ts::Shape* shape = enemy.getComponentInChildren<ts::Shape>();
    return shape ? shape->object().transformPoint(shape->center) : enemy.position();
}

// Where the launchers aim, as they do: the first thing the ray through the cross meets, or a
// point far along it.
ts::Vec3 CrossEnd(ts::Scene& scene, const ts::Ray& cross) {
    const auto hit = scene.physics().raycast(cross.origin, cross.direction, 2000.0f);
    return hit ? hit->point : cross.origin + cross.direction * kCrossFarPoint;
}

// Each muzzle of a launcher fires parallel to the line from the launcher to the point aimed
// at, so its shots pass beside that point by the muzzle's offset.
std::vector<ShotLine> MuzzleLines(const WeaponLauncher& launcher, const ts::Vec3& aimedAt) {
    std::vector<ShotLine> lines;
    const ts::Vec3 along = ts::Normalized(aimedAt - launcher.object().position());
    for (const ts::Ref<ts::Object>& muzzle : launcher.muzzles)
        if (muzzle)
            lines.push_back({muzzle->position(), along});
    return lines;
}

// The muzzles' mean offset from their launcher, square to a line of sight `look` (unit).
ts::Vec3 MuzzleOffsetAcross(const WeaponLauncher& launcher, const ts::Vec3& look) {
    ts::Vec3 offset{0.0f};
    int count = 0;
    for (const ts::Ref<ts::Object>& muzzle : launcher.muzzles)
        if (muzzle) {
            offset += muzzle->position() - launcher.object().position();
            ++count;
        }
    if (count == 0)
        return offset;
    offset /= static_cast<float>(count);
    return offset - look * glm::dot(offset, look);
}

bool IsJet(const ts::Object& o) {
    return o.getComponent<FlightSystem>() != nullptr;
}

WeaponLauncher* Launcher(ts::Scene& scene, const char* path) {
    ts::Object* o = scene.find(path);
    return o ? o->getComponent<WeaponLauncher>() : nullptr;
}

} // namespace

PilotInput AutopilotPilot::fly(ts::Scene& scene, double now) {
    PilotInput in;
    ts::Object* player = scene.find("Player");
    if (!player)
        return in;
    if (!evade)
        return sitAmongEnemies(scene, *player, now);
    watchJets(scene, now);
    if (recovering(*player, now)) {
        steer(*player, player->position() + (player->position() - recoverFrom_), in);
        holdHeight(scene, *player, 105.0f, in);
        in.zones[0] = true;
        avoidObstacles(scene, *player, in);
        return in;
    }
    ts::Object* target = chooseTarget(scene, *player, now);
    if (!target) {
        holdHeight(scene, *player, cruiseHeight, in);
        return in;
    }
    if (ts::Object* threat = threatInReach(scene, player->position(), now);
        threat && threat != target) {
        // Whoever has the helicopter within the reach of its guns is fought first.
        target_ = ts::Ref<ts::Object>(threat);
        targetSince_ = now;
        target = threat;
    }
    track(*target, now);
    if (IsJet(*target) && GlobalGameState::bullets > 0)
        return gunJet(scene, *player, *target);
    const ts::Vec3 toTarget = target->position() - player->position();
    const float distance = glm::length(Flat(toTarget));
    const float bearing = Bearing(Flat(player->forward()), Flat(toTarget));
    // Outside the reach of the target's guns where the launchers still reach it.
    const float standOff = std::clamp(ThreatRange(*target) + 35.0f, minStandOff, maxStandOff);
    const float attackRange = standOff + 80.0f;
    if (distance < attackRange && !InView(scene, GunPosition(scene, *player), *target)) {
        circleForView(scene, *player, in);
    } else if (distance < attackRange && std::fabs(bearing) < 35.0f) {
        aim(scene, *player, in);
        // The nose rises and dips only so far: a target beyond that is backed away from.
        const float elevation = std::atan2(toTarget.y, distance) * kDegrees;
        const bool tooSteep = elevation > kSteepest || elevation < -kDeepest;
        in.zones[0] = distance > standOff && !tooSteep;
        in.zones[1] = distance < standOff * 0.5f || tooSteep;
    } else {
        steer(*player, target->position(), in);
        // Well above a target on a roof, so that the shots do not graze the roof on the way.
        const float wanted = target->tag() == "AirEnemy"
                                 ? target->position().y
                                 : std::max(cruiseHeight, target->position().y + kAbove);
        holdHeight(scene, *player, wanted, in);
        in.zones[0] = std::fabs(bearing) < 60.0f || distance > attackRange;
    }
    avoidObstacles(scene, *player, in);
    fire(scene, *player, in);
    return in;
}

// Flies to the nearest enemy and hovers beside it, within the reach of its guns, never firing
// nor breaking off: a sitting target.
PilotInput AutopilotPilot::sitAmongEnemies(ts::Scene& scene, const ts::Object& player, double now) {
    PilotInput in;
    ts::Object* target = chooseTarget(scene, player, now);
    holdHeight(scene, player, cruiseHeight, in);
    if (!target)
        return in;
    steer(player, target->position(), in);
    in.zones[0] = glm::length(Flat(target->position() - player.position())) > kSittingDistance;
    avoidObstacles(scene, player, in);
    return in;
}

// The enemy whose guns reach `at` most surely (nearest for its reach), if any; a jet passes
// too fast to be turned on.
ts::Object* AutopilotPilot::threatInReach(ts::Scene& scene, const ts::Vec3& at, double now) const {
    ts::Object* worst = nullptr;
    float worstShare = 1.0f;
    for (const char* tag : {"Enemy", "AirEnemy"})
        for (ts::Object* o : scene.findAllWithTag(tag)) {
            // A wreck's guns are off, and its attached blasts make its parts many to look at.
            if (IsJet(*o) || IsDown(o) || (o == skipped_.get() && now < skippedUntil_))
                continue;
            const float reach = ThreatRange(*o);
            if (reach <= 0.0f)
                continue;
            // The sight line is looked along only for a gun within reach.
            const float share = glm::length(o->position() - at) / (reach + kThreatMargin);
            if (share < worstShare && InView(scene, at, *o)) {
                worst = o;
                worstShare = share;
            }
        }
    return worst;
}

ts::Object* AutopilotPilot::chooseTarget(ts::Scene& scene, const ts::Object& player, double now) {
    if (target_ && now - targetSince_ > kTargetPatience) {
        skipped_ = target_;
        skippedUntil_ = now + 30.0;
        target_ = {};
    }
    // A jet's chase is reconsidered every second: it may have flown off, or another come near.
    if (target_ && IsJet(*target_) && now - targetSince_ > kJetRethink)
        target_ = {};
    if (target_ && target_->activeInHierarchy() && !IsDown(target_.get()))
        return target_.get();
    ts::Object* best = nullptr;
    float bestScore = 0.0f;
    for (const char* tag : {"Enemy", "AirEnemy"})
        for (ts::Object* o : scene.findAllWithTag(tag)) {
            if ((o == skipped_.get() && now < skippedUntil_) || IsDown(o))
                continue;
            const ts::Vec3 to = o->position() - player.position();
            // Nearer first, and those already ahead before those behind.
            const float turn = std::fabs(Bearing(Flat(player.forward()), Flat(to)));
            float score = glm::length(Flat(to)) + turn * 1.5f;
            // A jet far off outflies the helicopter: fight what can be reached first and
            // meet the jets when they come in to attack.
            if (IsJet(*o) && glm::length(to) > kJetReach)
                score += 5000.0f;
            // Of the jets, a slow one (climbing) first: the gun can stay on it.
            if (IsJet(*o))
                score += glm::length(velocityOf(*o));
            if (!best || score < bestScore) {
                best = o;
                bestScore = score;
            }
        }
    if (!best && skipped_ && skipped_->activeInHierarchy() && !IsDown(skipped_.get()))
        best = skipped_.get();
    target_ = ts::Ref<ts::Object>(best);
    targetSince_ = now;
    return best;
}

void AutopilotPilot::steer(const ts::Object& player, const ts::Vec3& goal, PilotInput& in) const {
    const float bearing = Bearing(Flat(player.forward()), Flat(goal - player.position()));
    in.tilt.x = std::clamp(bearing / 80.0f, -kMaxTilt, kMaxTilt);
}

// Puts the led target under the aiming cross. The launchers aim at what the ray through the
// cross meets: a target on the ground is met, so the cross goes beside its led point by the gun
// muzzles' offset and the rounds meet it.
void AutopilotPilot::aim(ts::Scene& scene, const ts::Object& player, PilotInput& in) const {
    const ts::Camera* camera = ts::Camera::Main(scene);
    ts::Vec3 lead = leadPoint(player, kGunRoundSpeed);
    if (const WeaponLauncher* gun = Launcher(scene, "Player/weapon/Bullet"); gun && camera)
        lead -= MuzzleOffsetAcross(*gun, ts::Normalized(lead - camera->object().position()));
    aimAt(scene, player, lead, in);
}

// Puts an aircraft's led point on the gun's line. The ray through the cross passes beside an
// aircraft in the sky and meets nothing near, so the launchers aim at a point far along it and
// their shots cross the camera's line of sight only there: the cross goes on the far point of
// the line from the gun through the led point, as a player learns from the tracers.
void AutopilotPilot::aimAlongGun(ts::Scene& scene, const ts::Object& player, PilotInput& in) const {
    const ts::Vec3 gun = GunPosition(scene, player);
    const ts::Vec3 lead = leadPoint(player, kGunRoundSpeed);
    aimAt(scene, player, gun + ts::Normalized(lead - gun) * kCrossFarPoint, in);
}

// Turns and tips the helicopter so that `point` comes under the aiming cross: the cross's
// offset from it on the screen turns the heading and tips the nose, as a player's eye would,
// and the target's drift across the view is followed by turning with it.
void AutopilotPilot::aimAt(ts::Scene& scene, const ts::Object& player, const ts::Vec3& point,
                           PilotInput& in) const {
    ts::Camera* camera = ts::Camera::Main(scene);
    const Indicator* cross = player.getComponent<Indicator>();
    if (!camera || !cross || !target_) {
        steer(player, target_ ? target_->position() : player.position(), in);
        return;
    }
    const ts::Vec3 screen = camera->worldToScreenPoint(point);
    if (screen.z <= 0.0f) {
        steer(player, point, in);
        return;
    }
    const float height = static_cast<float>(scene.engine().screenHeight());
    const float degreesPerPixel = camera->fieldOfView / height;
    const float across = (screen.x - cross->aimPoint.x) * degreesPerPixel;
    const float below = (cross->aimPoint.y - screen.y) * degreesPerPixel;
    // The bearing's drift (degrees a second) as the target crosses the line of sight.
    const ts::Vec3 sight = leadPoint(player, kGunRoundSpeed) - player.position();
    const ts::Vec3 to = Flat(sight);
    const float range = std::max(glm::length(to), 1.0f);
    const float drift = (to.x * trackedVelocity_.z - to.z * trackedVelocity_.x) / (range * range);
    const float follow = -drift * kDegrees / kTurnPerTilt;
    in.tilt.x = std::clamp(across / kTurnGain + follow, -kMaxTilt, kMaxTilt);
    const float pitch = player.eulerAngles().x;
    const float signedPitch = pitch > 180.0f ? pitch - 360.0f : pitch;
    // An aircraft's line of sight climbs or sinks (degrees a second) as it does: the nose is
    // asked ahead of it, or it lags behind a climbing jet.
    float climb = 0.0f;
    if (IsAircraft(target_.get())) {
        const float sightRange = std::max(glm::length(sight), 1.0f);
        const float closing = glm::dot(Flat(trackedVelocity_), to) / range;
        climb =
            (trackedVelocity_.y * range - sight.y * closing) / (sightRange * sightRange) * kDegrees;
    }
    const float wantedPitch =
        std::clamp(signedPitch + below * kPitchUrge - climb * kPitchLead, -15.0f, 40.0f);
    in.tilt.y = std::clamp(wantedPitch / kPitchPerTilt, -0.8f, 0.8f);
}

// The target is hidden behind a building or a hill: climb and fly round it, as one would to
// see it from another side.
void AutopilotPilot::circleForView(ts::Scene& scene, const ts::Object& player,
                                   PilotInput& in) const {
    const ts::Vec3 to = Flat(target_->position() - player.position());
    const ts::Vec3 side{-to.z, 0.0f, to.x}; // a quarter turn to the right of the target
    steer(player,
          player.position() + glm::normalize(to * 0.35f + glm::normalize(side) * glm::length(to)),
          in);
    holdHeight(scene, player, 105.0f, in);
    in.zones[0] = true;
}

// Follows the target's motion from one frame to the next; a new target starts at rest.
void AutopilotPilot::track(ts::Object& target, double now) {
    if (tracked_.get() != &target) {
        tracked_ = ts::Ref<ts::Object>(&target);
        trackedAt_ = target.position();
        trackedTime_ = now;
        trackedVelocity_ = ts::Vec3(0.0f);
        return;
    }
    const float dt = static_cast<float>(now - trackedTime_);
    if (dt <= 0.0f)
        return;
    const ts::Vec3 velocity = (target.position() - trackedAt_) / dt;
    const float share = std::min(1.0f, dt / kTrackSmoothing);
    trackedVelocity_ += (velocity - trackedVelocity_) * share;
    trackedAt_ = target.position();
    trackedTime_ = now;
}

// Where the target will be when a shot of `projectileSpeed` fired now reaches it.
ts::Vec3 AutopilotPilot::leadPoint(const ts::Object& player, float projectileSpeed) const {
    if (!target_)
        return player.position();
    const ts::Vec3 centre = BodyCentre(*target_);
    ts::Vec3 point = centre;
    for (int i = 0; i < 2; ++i) {
        const float flight = glm::length(point - player.position()) / projectileSpeed;
        point = centre + trackedVelocity_ * flight;
    }
    return point;
}

void AutopilotPilot::holdHeight(ts::Scene& scene, const ts::Object& player, float wanted,
                                PilotInput& in) const {
    const ts::Vec3 ahead = player.position() + Flat(player.forward()) * 60.0f;
    const float ground =
        std::max(GroundHeight(scene, player.position()), GroundHeight(scene, ahead));
    const float goal = std::clamp(std::max(wanted, ground + 35.0f), 42.0f, 108.0f);
    const float error = player.position().y - goal; // positive: too high, lower the nose
    in.tilt.y = std::clamp(error / 60.0f, -0.4f, 0.4f);
}

void AutopilotPilot::fire(ts::Scene& scene, const ts::Object& player, PilotInput& in) const {
    if (WeaponLauncher* guided = Launcher(scene, "Player/weapon/GuideMissile")) {
        const ts::Object* locked = guided->lockedTarget.get();
        in.zones[4] = locked && guidedWorthFiring(scene, player, *locked);
    }
    ts::Camera* camera = ts::Camera::Main(scene);
    const Indicator* cross = player.getComponent<Indicator>();
    if (!camera || !cross)
        return;
    const ts::Ray ray = camera->screenPointToRay(cross->aimPoint);
    const ts::Vec3 aimedAt = CrossEnd(scene, ray);
    // An aircraft crossing the cross is fired at on sight: it is big, and gone in a moment.
    const auto seen = scene.physics().raycast(ray.origin, ray.direction, kShotReach);
    const bool aircraft = seen && IsAircraft(seen->object);
    if (const WeaponLauncher* gun = Launcher(scene, "Player/weapon/Bullet"))
        in.zones[2] =
            GlobalGameState::bullets > 0 &&
            (aircraft || shotTells(scene, player, MuzzleLines(*gun, aimedAt), kGunRoundSpeed));
    if (const WeaponLauncher* rockets = Launcher(scene, "Player/weapon/Missile"))
        in.zones[3] =
            GlobalGameState::missiles > 0 &&
            (aircraft || shotTells(scene, player, MuzzleLines(*rockets, aimedAt), kRocketSpeed));
}

// A jet is met with the gun, the cross on the point it will reach when the rounds do; out of
// the gun's reach the helicopter faces it at its height. Guided missiles go when they can
// catch it.
PilotInput AutopilotPilot::gunJet(ts::Scene& scene, const ts::Object& player,
                                  const ts::Object& jet) {
    PilotInput in;
    const ts::Vec3 toLead = leadPoint(player, kGunRoundSpeed) - player.position();
    const float distance = glm::length(toLead);
    const float bearing = Bearing(Flat(player.forward()), Flat(toLead));
    if (distance < kGunReach && std::fabs(bearing) < 35.0f) {
        aimAlongGun(scene, player, in);
        in.zones[0] = distance > kGunReach * 0.6f;
    } else {
        // A fast jet outflies the helicopter but comes back to attack it: it is faced and
        // waited for. A slow one (climbing) is met where the courses cross; a far one closed on.
        const bool slow = glm::length(velocityOf(jet)) < kSlowJet;
        steer(player, slow ? interceptPoint(player, jet) : jet.position(), in);
        holdHeight(scene, player, jet.position().y, in);
        in.zones[0] = slow || distance > kJetWait;
    }
    avoidObstacles(scene, player, in);
    fire(scene, player, in);
    in.zones[3] = false; // rockets fly too slowly to meet a jet
    return in;
}

// Where a helicopter at full speed meets a slow jet that holds its course (a chase from
// behind is lost), looked at no further than kLongestIntercept ahead.
ts::Vec3 AutopilotPilot::interceptPoint(const ts::Object& player, const ts::Object& jet) const {
    const ts::Vec3 from = Flat(jet.position() - player.position());
    const ts::Vec3 v = Flat(velocityOf(jet));
    // |from + v t| = kHelicopterSpeed t, solved for the first t > 0.
    const float a = glm::dot(v, v) - kHelicopterSpeed * kHelicopterSpeed;
    const float b = 2.0f * glm::dot(from, v);
    const float c = glm::dot(from, from);
    const float disc = b * b - 4.0f * a * c;
    float t = kLongestIntercept;
    if (a < 0.0f && disc >= 0.0f)
        t = std::min(t, (-b - std::sqrt(disc)) / (2.0f * a));
    return jet.position() + velocityOf(jet) * t;
}

// Whether a shot along one of `lines` would tell: it meets an enemy first, or passes close to
// where the target will be when a shot of `projectileSpeed` gets there, with nothing in the
// way before it.
bool AutopilotPilot::shotTells(ts::Scene& scene, const ts::Object& player,
                               const std::vector<ShotLine>& lines, float projectileSpeed) const {
    for (const ShotLine& line : lines) {
        const auto hit = scene.physics().raycast(line.from, line.along, kShotReach);
        if (hit && IsEnemy(hit->object))
            return true;
        if (!target_ || glm::length(target_->position() - player.position()) > kShotReach)
            continue;
        const ts::Vec3 offset = leadPoint(player, projectileSpeed) - line.from;
        const float along = glm::dot(offset, line.along);
        const float blockedAt = hit ? hit->distance : kShotReach;
        if (along > 0.0f && blockedAt > along - kLeadTolerance * 2.0f &&
            glm::length(offset - line.along * along) < kLeadTolerance)
            return true;
    }
    return false;
}

// Guided missiles are kept back for the jets left and fired at one only when they can catch it.
bool AutopilotPilot::guidedWorthFiring(ts::Scene& scene, const ts::Object& player,
                                       const ts::Object& locked) const {
    if (!IsEnemy(&locked) || GlobalGameState::guidedMissiles <= 0)
        return false;
    // One at a time: the next goes only if the first misses.
    if (GuidedInFlightAt(scene, locked) >= kGuidedPerTarget)
        return false;
    if (IsJet(locked))
        return guidedWillCatch(player, locked);
    // A vessel that counts only gun rounds and rockets is not worth a guided missile.
    if (locked.getComponent<ManageHealth>())
        return false;
    int jets = 0;
    for (const ts::Object* o : scene.findAllWithTag("AirEnemy"))
        jets += IsJet(*o) ? 1 : 0;
    return GlobalGameState::guidedMissiles > kGuidedPerJet * jets;
}

// A jet flying away faster than a missile closes, or crossing the sight line faster than a
// missile turns, is missed: the missile reaches it only when it closes within a short chase.
bool AutopilotPilot::guidedWillCatch(const ts::Object& player, const ts::Object& jet) const {
    const ts::Vec3 to = jet.position() - player.position();
    const float distance = glm::length(to);
    if (distance < 1.0f)
        return false;
    const ts::Vec3 sight = to / distance;
    const ts::Vec3 velocity = velocityOf(jet);
    const float away = glm::dot(velocity, sight);
    const float across = glm::length(velocity - away * sight);
    const float closing = kGuidedSpeed - away;
    const float elevation = std::asin(std::clamp(sight.y, -1.0f, 1.0f)) * kDegrees;
    return closing > 0.0f && distance / closing < kGuidedCatchSeconds &&
           across / distance < kMaxSightlineTurn && elevation > kGuidedClimbDegrees;
}

// Follows every jet from frame to frame, as a player's eye does, to tell how it moves.
void AutopilotPilot::watchJets(ts::Scene& scene, double now) {
    std::erase_if(sightings_, [](const Sighting& s) { return !s.jet; });
    for (ts::Object* o : scene.findAllWithTag("AirEnemy")) {
        if (!IsJet(*o))
            continue;
        auto seen = std::find_if(sightings_.begin(), sightings_.end(),
                                 [o](const Sighting& s) { return s.jet.get() == o; });
        if (seen == sightings_.end()) {
            sightings_.push_back({ts::Ref<ts::Object>(o), o->position(), ts::Vec3(0.0f), now});
            continue;
        }
        const double dt = now - seen->time;
        if (dt <= 0.0)
            continue;
        const ts::Vec3 moved = (o->position() - seen->position) / static_cast<float>(dt);
        seen->velocity += (moved - seen->velocity) * 0.3f;
        seen->position = o->position();
        seen->time = now;
    }
}

ts::Vec3 AutopilotPilot::velocityOf(const ts::Object& jet) const {
    for (const Sighting& s : sightings_)
        if (s.jet.get() == &jet)
            return s.velocity;
    return ts::Vec3(0.0f);
}

// Terrain or a building ahead: climb over it, and turn away when it is higher than the
// helicopter may fly.
bool AutopilotPilot::avoidObstacles(ts::Scene& scene, const ts::Object& player,
                                    PilotInput& in) const {
    const ts::Vec3 from = player.position();
    const ts::Vec3 ahead = glm::normalize(Flat(player.forward()) + ts::Vec3{0.0f, 0.0001f, 0.0f});
    const auto hit = scene.physics().raycast(from, ahead, kObstacleLook);
    if (!hit || !IsObstacle(*hit))
        return false;
    in.tilt.y = -0.4f; // nose up: climb
    if (from.y > 100.0f || hit->distance < 35.0f) {
        in.tilt.x = kMaxTilt;
        in.zones[0] = false;
        in.zones[1] = hit->distance < 25.0f;
    }
    return true;
}

// Breaks off for a few seconds when the helicopter is losing health fast.
bool AutopilotPilot::recovering(const ts::Object& player, double now) {
    const float health = GlobalGameState::health;
    if (now < recoverUntil_)
        return true;
    if (healthMark_ < 0.0f || now - healthMarkTime_ > kHealthWindow || health > healthMark_) {
        healthMark_ = health;
        healthMarkTime_ = now;
        return false;
    }
    if (healthMark_ - health < kHealthDropAlarm)
        return false;
    recoverUntil_ = now + kRecoverSeconds;
    recoverFrom_ = target_ ? target_->position() : player.position() - player.forward();
    healthMark_ = -1.0f;
    return true;
}
