#include "autopilot/AutopilotPilot.h"

#include "combat/FlightSystem.h"
#include "enemies/AntiAirGunControl.h"
#include "enemies/GunnerAim.h"
#include "enemies/ManageHealth.h"
#include "enemies/ShootBullet.h"
#include "enemies/SoldierBehaviour.h"
#include "engine/Layers.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "mission/Indicator.h"
#include "physics/Physics.h"
#include "player/GlobalGameState.h"
#include "player/WeaponLauncher.h"
#include "render/Camera.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr float kDegrees = 57.29578f;
constexpr float kMaxTilt = 0.35f;          // g: a firm but ordinary tilt of the device
constexpr float kObstacleLook = 90.0f;     // units probed ahead for terrain and buildings
constexpr float kRecoverSeconds = 7.0f;    // how long a break-off lasts
constexpr float kTargetPatience = 45.0f;   // seconds on one target before trying another
constexpr float kAimPatience = 8.0f;       // seconds aiming without a shot before trying another
constexpr float kNoseUpReach = 14.0f;      // degrees above the horizon the aiming cross can reach
constexpr float kHealthDropAlarm = 120.0f; // health lost within kHealthWindow that breaks off
constexpr double kHealthWindow = 4.0;
constexpr float kSittingDistance = 60.0f; // units from its enemy a sitting target hovers
constexpr int kGuidedPerJet = 6;          // guided missiles kept back for each jet left
constexpr float kJetReach = 320.0f;       // units: a jet nearer than this is worth turning to
constexpr float kGunReach = 300.0f;       // units: the farthest a jet is fired at with the gun
constexpr float kBulletSpeed = 300.0f;    // units per second, a gun round's
constexpr float kGunTolerance = 2.0f;     // units the rounds may pass off a jet's thin body
// A jet crosses the sight quickly: the cross is pushed onto it harder than onto a ship.
constexpr float kJetAimGain = 2.5f;
constexpr double kJetRethink = 1.0;        // seconds between choices of the jet to chase
constexpr float kSlowJet = 70.0f;          // units per second: a jet the helicopter can close on
constexpr float kJetWait = 1000.0f;        // units: a fast jet nearer than this is waited for
constexpr float kHelicopterSpeed = 55.0f;  // units per second at full forward thrust
constexpr float kLongestIntercept = 20.0f; // seconds ahead a meeting with a slow jet is planned
// A guided missile leaves at 80 units per second and reaches 150 within two seconds; it goes
// off after 4.5 s and loses a target that gets more than 60 degrees off its nose.
constexpr float kGuidedSpeed = 120.0f;      // units per second, its average over a chase
constexpr float kGuidedCatchSeconds = 3.0f; // the longest chase worth a missile
constexpr float kMaxSightlineTurn = 0.8f;   // radians per second the line to the jet may swing
// A missile homes on a point above the jet's thin body: one that comes in level or from above
// passes over it; one that climbs to the jet flies into it.
constexpr float kGuidedClimbDegrees = 12.0f;

ts::Vec3 Flat(const ts::Vec3& v) {
    return {v.x, 0.0f, v.z};
}

// Signed horizontal angle from `from` to `to`, degrees, positive to the right (seen from above).
float Bearing(const ts::Vec3& from, const ts::Vec3& to) {
    return std::atan2(to.x * from.z - to.z * from.x, to.x * from.x + to.z * from.z) * kDegrees;
}

bool IsEnemy(const ts::Object* o) {
    for (; o; o = o->parent())
        if (o->tag() == "Enemy" || o->tag() == "AirEnemy")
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

// Degrees the target stands above the helicopter's horizon.
float Elevation(const ts::Object& from, const ts::Object& to) {
    const ts::Vec3 d = to.position() - from.position();
    return std::atan2(d.y, glm::length(Flat(d))) * kDegrees;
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
    if (IsJet(*target) && GlobalGameState::bullets > 0)
        return gunJet(scene, *player, *target, now);
    const ts::Vec3 toTarget = target->position() - player->position();
    const float distance = glm::length(Flat(toTarget));
    const float bearing = Bearing(Flat(player->forward()), Flat(toTarget));
    // Outside the reach of the target's guns where the launchers still reach it.
    const float standOff = std::clamp(ThreatRange(*target) + 35.0f, minStandOff, maxStandOff);
    const float attackRange = standOff + 80.0f;
    const bool aiming = distance < attackRange && std::fabs(bearing) < 35.0f;
    if (aiming) {
        aim(scene, *player, in);
        in.zones[0] = distance > standOff;
        in.zones[1] = distance < standOff * 0.5f;
    } else {
        steer(*player, target->position(), in);
        const float wanted = target->tag() == "AirEnemy" ? target->position().y : cruiseHeight;
        holdHeight(scene, *player, wanted, in);
        in.zones[0] = std::fabs(bearing) < 60.0f || distance > attackRange;
    }
    avoidObstacles(scene, *player, in);
    fire(scene, *player, in);
    leaveUnreachable(*player, aiming, in, now);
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

ts::Object* AutopilotPilot::chooseTarget(ts::Scene& scene, const ts::Object& player, double now) {
    if (target_ && now - targetSince_ > kTargetPatience) {
        skipped_ = target_;
        skippedUntil_ = now + 30.0;
        target_ = {};
    }
    // A jet's chase is reconsidered every second: it may have flown off, or another come near.
    if (target_ && IsJet(*target_) && now - targetSince_ > kJetRethink)
        target_ = {};
    if (target_ && target_->activeInHierarchy())
        return target_.get();
    ts::Object* best = nullptr;
    float bestScore = 0.0f;
    for (const char* tag : {"Enemy", "AirEnemy"})
        for (ts::Object* o : scene.findAllWithTag(tag)) {
            if (o == skipped_.get() && now < skippedUntil_)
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
    if (!best && skipped_ && skipped_->activeInHierarchy())
        best = skipped_.get();
    target_ = ts::Ref<ts::Object>(best);
    targetSince_ = now;
    return best;
}

// Aiming a long while at a target steeper above than the nose can be raised: it cannot be
// brought under the cross from here, so another is taken and this one left for later.
void AutopilotPilot::leaveUnreachable(const ts::Object& player, bool aiming, const PilotInput& in,
                                      double now) {
    const bool firing = in.zones[2] || in.zones[3] || in.zones[4];
    if (!aiming || firing || !target_ || Elevation(player, *target_) < kNoseUpReach) {
        aimedInVainSince_ = now;
        return;
    }
    if (now - aimedInVainSince_ < kAimPatience)
        return;
    skipped_ = target_;
    skippedUntil_ = now + 30.0;
    target_ = {};
    aimedInVainSince_ = now;
}

void AutopilotPilot::steer(const ts::Object& player, const ts::Vec3& goal, PilotInput& in) const {
    const float bearing = Bearing(Flat(player.forward()), Flat(goal - player.position()));
    in.tilt.x = std::clamp(bearing / 80.0f, -kMaxTilt, kMaxTilt);
}

// Puts the target under the aiming cross: the cross's offset from the target on the screen
// turns the heading and tips the nose, as a player's eye would.
void AutopilotPilot::aim(ts::Scene& scene, const ts::Object& player, PilotInput& in) const {
    aimAt(scene, player, target_ ? target_->position() : player.position(), in);
}

void AutopilotPilot::aimAt(ts::Scene& scene, const ts::Object& player, const ts::Vec3& point,
                           PilotInput& in, float gain) const {
    ts::Camera* camera = ts::Camera::Main(scene);
    const Indicator* cross = player.getComponent<Indicator>();
    if (!camera || !cross) {
        steer(player, point, in);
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
    in.tilt.x = std::clamp(across * gain / 60.0f, -kMaxTilt, kMaxTilt);
    // Pitch follows the tilt with a lag, so the nose is asked for where it should end up.
    const float pitch = player.eulerAngles().x;
    const float signedPitch = pitch > 180.0f ? pitch - 360.0f : pitch;
    const float wantedPitch = std::clamp(signedPitch + below * gain, -15.0f, 40.0f);
    in.tilt.y = std::clamp(wantedPitch / 50.0f, -0.8f, 0.8f);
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
    const auto hit = scene.physics().raycast(ray.origin, ray.direction, 360.0f);
    if (!hit || !IsEnemy(hit->object))
        return;
    const float distance = glm::length(hit->point - player.position());
    in.zones[2] = distance < 330.0f && GlobalGameState::bullets > 0;
    in.zones[3] = distance < 330.0f && GlobalGameState::missiles > 0;
}

// A jet is met with the gun: the cross is put on the point the jet will reach when the rounds
// do, and the gun fires while the rounds' line holds there; out of reach, the helicopter
// faces it at its height. Guided missiles go when they can catch it.
PilotInput AutopilotPilot::gunJet(ts::Scene& scene, const ts::Object& player, const ts::Object& jet,
                                  double now) {
    PilotInput in;
    const ts::Vec3 lead = leadPoint(player, jet);
    const ts::Vec3 toLead = lead - player.position();
    const float distance = glm::length(toLead);
    const float bearing = Bearing(Flat(player.forward()), Flat(toLead));
    const bool aiming = distance < kGunReach && std::fabs(bearing) < 35.0f;
    if (aiming) {
        aimAt(scene, player, gunAimFor(scene, player, lead), in, kJetAimGain);
        in.zones[0] = distance > kGunReach * 0.6f;
    } else {
        // A fast jet outflies the helicopter but comes back to attack it: it is faced and
        // waited for. A slow one (climbing) or a far one is closed on.
        const bool slow = glm::length(velocityOf(jet)) < kSlowJet;
        steer(player, slow ? interceptPoint(player, jet) : jet.position(), in);
        holdHeight(scene, player, jet.position().y, in);
        in.zones[0] = slow || distance > kJetWait;
    }
    avoidObstacles(scene, player, in);
    fire(scene, player, in);
    in.zones[2] = aiming && gunOn(scene, player, lead);
    in.zones[3] = false; // rockets fly too slowly to meet a jet
    leaveUnreachable(player, aiming, in, now);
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

// Where the jet will be when a round fired now reaches it.
ts::Vec3 AutopilotPilot::leadPoint(const ts::Object& player, const ts::Object& jet) const {
    const float flight = glm::length(jet.position() - player.position()) / kBulletSpeed;
    return jet.position() + velocityOf(jet) * flight;
}

// The line the gun's rounds fly: from the gun to where the ray through the aiming cross meets
// something, or to its point 1000 units out (the camera rides behind and above the gun, so the
// two lines part).
std::optional<ts::Ray> AutopilotPilot::gunLine(ts::Scene& scene, const ts::Object& player) const {
    ts::Camera* camera = ts::Camera::Main(scene);
    const Indicator* cross = player.getComponent<Indicator>();
    const ts::Object* gun = scene.find("Player/weapon/Bullet");
    if (!camera || !cross || !gun)
        return std::nullopt;
    const ts::Ray sight = camera->screenPointToRay(cross->aimPoint);
    const auto hit = scene.physics().raycast(sight.origin, sight.direction, 2000.0f);
    const ts::Vec3 aimPoint = hit ? hit->point : sight.origin + sight.direction * 1000.0f;
    return ts::Ray{gun->position(), ts::Normalized(aimPoint - gun->position())};
}

// The point to put the aiming cross on for the gun's rounds to pass through `point`.
ts::Vec3 AutopilotPilot::gunAimFor(ts::Scene& scene, const ts::Object& player,
                                   const ts::Vec3& point) const {
    const ts::Object* gun = scene.find("Player/weapon/Bullet");
    const ts::Vec3 from = gun ? gun->position() : player.position();
    return from + ts::Normalized(point - from) * 1000.0f;
}

// The gun's rounds pass within kGunTolerance of `point`, ahead.
bool AutopilotPilot::gunOn(ts::Scene& scene, const ts::Object& player,
                           const ts::Vec3& point) const {
    const std::optional<ts::Ray> line = gunLine(scene, player);
    if (!line)
        return false;
    const ts::Vec3 to = point - line->origin;
    const float along = glm::dot(to, line->direction);
    return along > 0.0f && glm::length(to - along * line->direction) < kGunTolerance;
}

// Guided missiles are kept back for the jets left and fired at one only when they can catch it.
bool AutopilotPilot::guidedWorthFiring(ts::Scene& scene, const ts::Object& player,
                                       const ts::Object& locked) const {
    if (!IsEnemy(&locked) || GlobalGameState::guidedMissiles <= 0)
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
