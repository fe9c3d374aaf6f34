#pragma once
// The enemy jets' flight model. Every physics step it turns the jet's body towards a smoothed
// target point, banks and pitches it a little more, and pulls its velocity towards the nose at
// the flight speed (speed + extraSpeed). In direct mode the body rests and the jet is moved
// straight ahead at 40 units per second instead (deck roll, climb-out, obstacle escape).

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

class WeaponController;

namespace ts {
class Body;
}

class FlightSystem : public ts::Component {
public:
    // --- configuration ---
    float speed = 50.0f;           // units per second; extraSpeed decays towards it
    float boostSpeed = 1000.0f;    // units per second; SpeedUp pulls extraSpeed towards it
    float extraSpeed = 100.0f;     // units per second on top of speed
    float rotationRate = 0.2f;     // body-to-steering blend per second of physics time
    float followRate = 10.0f;      // smoothed-target follow factor per second
    bool directMode = false;       // body at rest, jet moved ahead at kDirectSpeed
    bool flying = false;           // false: no steering, the velocity is pulled to zero
    ts::Vec3 targetPosition{0.0f}; // world point steered at; written by the pilot
    float pitchFactor = 1.0f;      // degrees of extra pitch per unit of the target's local up
    float rollFactor = 10.0f;      // degrees of extra roll per unit of the target's local right

    // --- run-time state ---
    ts::Ref<WeaponController> weapons;              // own launchers, cached at start
    ts::Vec3 smoothTarget{0.0f};                    // world
    ts::Quat steerRotation{1.0f, 0.0f, 0.0f, 0.0f}; // towards smoothTarget (not in the dump)

    static constexpr float kDirectSpeed = 40.0f; // units per second in direct mode

    // --- moments ---
    // Caches the body and the weapon controller.
    void start() override;
    // Direct mode, or steering and the velocity pull, then the speed decay.
    void fixedUpdate() override;

    // --- operations ---
    // Pulls extraSpeed towards boostSpeed by a factor of frame time x 10.
    void SpeedUp();
    // speed + extraSpeed, units per second.
    float flightSpeed() const { return speed + extraSpeed; }

private:
    ts::Ref<ts::Body> body_;

    void moveDirect(float step);
    ts::Vec3 steer(ts::Body& body, float step);
};
