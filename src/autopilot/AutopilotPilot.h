#pragma once
// The autopilot's hands: each frame it looks at the battlefield as the player sees it (the
// radar's enemies, the aiming cross, the lock marker, the HUD's health and ammunition) and
// answers with what a player would do with the device: a tilt and the touch zones held.
//
// It flies to the nearest enemy at cruise height, then puts the enemy under the aiming cross,
// fires guided missiles while a lock is shown, rockets and the gun while the cross is on an
// enemy, climbs over and turns away from terrain and buildings ahead, and breaks off to recover
// when its health falls fast.

#include "engine/Math.h"
#include "engine/Ref.h"

#include <array>
#include <optional>
#include <vector>

namespace ts {
class Object;
class Scene;
struct Ray;
} // namespace ts

// What the autopilot holds on the device this frame.
struct PilotInput {
    ts::Vec2 tilt{0.0f}; // g; x sideways (positive turns right), y forward (lowers the nose)
    std::array<bool, 5> zones{}; // touch zones: forward, reverse, gun, rockets, guided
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
    void aimAt(ts::Scene& scene, const ts::Object& player, const ts::Vec3& point, PilotInput& in,
               float gain = 1.0f) const;
    PilotInput gunJet(ts::Scene& scene, const ts::Object& player, const ts::Object& jet,
                      double now);
    ts::Vec3 interceptPoint(const ts::Object& player, const ts::Object& jet) const;
    ts::Vec3 leadPoint(const ts::Object& player, const ts::Object& jet) const;
    std::optional<ts::Ray> gunLine(ts::Scene& scene, const ts::Object& player) const;
    ts::Vec3 gunAimFor(ts::Scene& scene, const ts::Object& player, const ts::Vec3& point) const;
    bool gunOn(ts::Scene& scene, const ts::Object& player, const ts::Vec3& point) const;
    void holdHeight(ts::Scene& scene, const ts::Object& player, float wanted, PilotInput& in) const;
    void fire(ts::Scene& scene, const ts::Object& player, PilotInput& in) const;
    bool avoidObstacles(ts::Scene& scene, const ts::Object& player, PilotInput& in) const;
    bool recovering(const ts::Object& player, double now);
    void leaveUnreachable(const ts::Object& player, bool aiming, const PilotInput& in, double now);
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
    double aimedInVainSince_ = 0.0; // game time aiming began without a shot since
    float healthMark_ = -1.0f;      // health at healthMarkTime_
    double healthMarkTime_ = 0.0;
    double recoverUntil_ = -1.0;
    ts::Vec3 recoverFrom_{0.0f};
    std::vector<Sighting> sightings_;
};
