#pragma once
// The combat pilot of an enemy helicopter, switched on by its cruise (HelicopterBehaviour):
// attacks head-on while its missile launcher (ShootGuideMissile on the same object) fires,
// flies on when it overshoots or loses its aim, turns right on the spot until the player is
// ahead again, and steers around what its probes find ahead or below. It keeps out of a band
// of 20 units around the player's height, on the side it is on.
//
// Probes, from the helicopter's position: ahead 50 units, straight down 25, to the right 40;
// they hit every collider but those they start in. A missile or bullet (tags "missile",
// "bullet") in the way holds the helicopter for that frame without changing its state.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"

#include <optional>
#include <string>

class ShootGuideMissile;

// The combat pilot's states.
enum class HeliState : int {
    Attack = 0, // close in at the player and fire
    Idle = 1,   // fly straight on for idleTime
    Turn = 2,   // turn right until the player is within 20 degrees of the nose
    Avoid = 3,  // steer around an obstacle
};
constexpr HeliState EnumLast(HeliState) {
    return HeliState::Avoid;
}

class HelicopterBehaviourF : public ts::Component {
public:
    // --- configuration ---
    ts::Ref<ts::Object> player; // the helicopter hunted; the object "Player" when not set
    float moveSpeed = 10.0f;    // units per second forward in Attack, Idle and Avoid
    float turnSpeed = 0.3f;     // per second: rate factor of the heading blend in Attack
    float climbSpeed = 3.0f;    // units per second of the height keeping
    float idleTime = 10.0f;     // seconds of Idle before it turns back
    float avoidTime = 4.0f;     // seconds clear of obstacles after which Avoid ends
    HeliState state = HeliState::Attack;

    // --- state ---
    float idleStart = 0.0f;      // game time Idle began, seconds
    float avoidStart = 0.0f;     // game time of the last obstacle in Avoid, seconds
    ts::Vec3 flatToPlayer{0.0f}; // offset to the player, its vertical part dropped
    float flatDistance = 0.0f;   // units between the two positions seen from above
    float angleToPlayer = 0.0f;  // degrees between the nose and flatToPlayer, 0 to 180

    // --- moments ---
    // Finds the launcher on the same object and the player.
    void start() override;
    // Measures the player, then runs the current state.
    void update() override;

private:
    static constexpr float kHeightBand = 20.0f;    // units around the player's height
    static constexpr float kAheadProbe = 50.0f;    // units
    static constexpr float kDownProbe = 25.0f;     // units
    static constexpr float kSideProbe = 40.0f;     // units
    static constexpr float kOvershoot = 15.0f;     // units: closer than this, Attack breaks off
    static constexpr float kAttackCone = 60.0f;    // degrees: wider than this, Attack breaks off
    static constexpr float kTurnCone = 20.0f;      // degrees: Turn ends within it
    static constexpr float kTurnRate = 50.0f;      // degrees per second, Turn
    static constexpr float kAvoidTurnRate = 10.0f; // degrees per second, Avoid
    static constexpr float kAvoidClimb = 5.0f;     // units per second, Avoid over ground
    static constexpr float kGroundHold = 3.0f;     // seconds added to avoidStart over ground

    ts::Ref<ShootGuideMissile> missileLauncher;

    void measure(const ts::Object& target);
    void keepHeight(const ts::Object& target, float dt);
    // The obstacle rule of Attack, Idle and Turn: true when the frame ends here.
    bool blocked();
    void attack(const ts::Object& target, float dt, float now);
    void idle(const ts::Object& target, float dt, float now);
    void turn(const ts::Object& target, float dt);
    void avoid(float dt, float now);

    std::optional<std::string> probe(const ts::Vec3& direction, float length) const;
    static bool isProjectile(const std::string& tag);
    void setFiring(bool on);
    void moveForward(float dt);
    void yaw(float degrees);
};
