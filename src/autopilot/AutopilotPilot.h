#pragma once
// The autopilot's hands: each frame it looks at the battlefield as the player sees it (the
// radar's enemies, the aiming cross, the lock marker, the HUD's health and ammunition) and
// answers with what a player would do with the device: a tilt and the touch zones held.
//
// It flies to the nearest enemy at cruise height (turning first on any enemy that has it within
// the reach of its guns), then puts the enemy under the aiming cross, led by the enemy's motion
// over the shots' flight, fires guided missiles while a lock is shown, rockets and the gun
// while the cross is on an enemy or on its led point, flies round an enemy hidden behind a
// building or a hill, climbs over and turns away from terrain and buildings ahead, and breaks
// off to recover when its health falls fast. Jets it meets with the gun, waiting for a fast
// one's attack run and cutting off a slow one's course, the cross put where the gun's rounds
// pass through the jet's led point, and it fires a guided missile at a jet only when one can
// catch it. Enemies already dying (sinking, burning) it leaves for the next.

#include "engine/Math.h"
#include "engine/Ref.h"

#include <array>
#include <vector>

namespace ts {
class Object;
class Scene;
} // namespace ts

// What the autopilot holds on the device this frame.
struct PilotInput {
    ts::Vec2 tilt{0.0f}; // g; x sideways (positive turns right), y forward (lowers the nose)
    std::array<bool, 5> zones{}; // touch zones: forward, reverse, gun, rockets, guided
};

// The straight path of the shots from one muzzle (world).
struct ShotLine {
    ts::Vec3 from{0.0f};
    ts::Vec3 along{0.0f, 0.0f, 1.0f}; // unit
};

class AutopilotPilot {
public:
    bool evade = true; // false: hover beside the nearest enemy, never evade nor fire (defeat tests)
    float cruiseHeight = 70.0f; // units above the ground while travelling
    float minStandOff = 100.0f; // units: the closest an attack holds back from its target
    float maxStandOff = 300.0f; // units: the farthest (within the guided missiles' lock)

    // One frame of flying in `scene` at game time `now` (seconds).
    PilotInput fly(ts::Scene& scene, double now);
    // The enemy being attacked (empty between targets).
    ts::Object* target() const { return target_.get(); }

private:
    PilotInput sitAmongEnemies(ts::Scene& scene, const ts::Object& player, double now);
    ts::Object* chooseTarget(ts::Scene& scene, const ts::Object& player, double now);
    void steer(const ts::Object& player, const ts::Vec3& goal, PilotInput& in) const;
    void aim(ts::Scene& scene, const ts::Object& player, PilotInput& in) const;
    void aimAlongGun(ts::Scene& scene, const ts::Object& player, PilotInput& in) const;
    void aimAt(ts::Scene& scene, const ts::Object& player, const ts::Vec3& point,
               PilotInput& in) const;
    void holdHeight(ts::Scene& scene, const ts::Object& player, float wanted, PilotInput& in) const;
    void fire(ts::Scene& scene, const ts::Object& player, PilotInput& in) const;
    bool avoidObstacles(ts::Scene& scene, const ts::Object& player, PilotInput& in) const;
    bool recovering(const ts::Object& player, double now);
    ts::Object* threatInReach(ts::Scene& scene, const ts::Vec3& at, double now) const;
    void circleForView(ts::Scene& scene, const ts::Object& player, PilotInput& in) const;
    void track(ts::Object& target, double now);
    ts::Vec3 leadPoint(const ts::Object& player, float projectileSpeed) const;
    bool shotTells(ts::Scene& scene, const ts::Object& player, const std::vector<ShotLine>& lines,
                   float projectileSpeed) const;
    PilotInput gunJet(ts::Scene& scene, const ts::Object& player, const ts::Object& jet);
    ts::Vec3 interceptPoint(const ts::Object& player, const ts::Object& jet) const;
    bool guidedWorthFiring(ts::Scene& scene, const ts::Object& player,
                           const ts::Object& locked) const;
    bool guidedWillCatch(const ts::Object& player, const ts::Object& jet) const;
    void watchJets(ts::Scene& scene, double now);
    ts::Vec3 velocityOf(const ts::Object& jet) const;

    // A jet as the eye follows it: where it was last seen and how it has been moving.
    struct Sighting {
        ts::Ref<ts::Object> jet;
        ts::Vec3 position{0.0f}; // world, at `time`
        ts::Vec3 velocity{0.0f}; // units per second, smoothed over a few frames
        double time = 0.0;
    };

    ts::Ref<ts::Object> target_;
    double targetSince_ = 0.0;    // game time the current target was chosen
    ts::Ref<ts::Object> skipped_; // a target given up on, left alone for a while
    double skippedUntil_ = 0.0;
    float healthMark_ = -1.0f; // health at healthMarkTime_
    double healthMarkTime_ = 0.0;
    double recoverUntil_ = -1.0;
    ts::Vec3 recoverFrom_{0.0f};
    // The target's motion as the eye follows it, for leading the shots.
    ts::Ref<ts::Object> tracked_;
    ts::Vec3 trackedAt_{0.0f}; // its position at trackedTime_
    double trackedTime_ = 0.0;
    ts::Vec3 trackedVelocity_{0.0f};  // units per second, smoothed
    std::vector<Sighting> sightings_; // every jet's motion, for the guided missiles' choice
};
