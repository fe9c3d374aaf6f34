#pragma once
// What the three missile movers share: one field set, the start, the driven flight with its
// jitter, the near-end detonation and the seeker.
//
// Velocity law (every physics step): velocity = forward axis x speed x step length, so `speed`
// is not in units per second (80 with a 0.02 s step gives 1.6 units per second).

#include "combat/WeaponBase.h"
#include "engine/Math.h"

namespace ts {
class Body;
}

class MissileMoverBase : public WeaponBase {
public:
    float turnRate = 3.0f;     // homing: spherical blend factor per second towards the aim
    float speed = 80.0f;       // drive speed (see the velocity law)
    float maxSpeed = 80.0f;    // speed stops growing once no longer below this
    float acceleration = 1.0f; // growth of speed per second of physics time
    ts::Vec3 noise{20.0f};     // per-axis bound of the velocity jitter, units per second
    float lockCone = 0.5f;     // a direction is ahead when its dot with forward reaches this
    int lockDistance = 70;     // seeker range in units (strictly closer)
    int lockDelayFrames = 40;  // frames before the seeker's first search
    bool seeker = false;       // search for a target by tag while none is held
    float lifetime = 5.0f;     // seconds to removal; goes off 0.5 s earlier
    bool locked = false;       // the seeker found a target
    int frameCounter = 0;      // frames counted towards lockDelayFrames
    float startTime = 0.0f;    // game time (seconds) at which the mover started

    // Registers the shared fields (and WeaponBase's) on a mover type.
    template <class T>
    static void DescribeMissile(ts::TypeBuilder<T>& t) {
        WeaponBase::DescribeBase(t);
        t.field("turnRate", &MissileMoverBase::turnRate);
        t.field("speed", &MissileMoverBase::speed);
        t.field("maxSpeed", &MissileMoverBase::maxSpeed);
        t.field("acceleration", &MissileMoverBase::acceleration);
        t.field("noise", &MissileMoverBase::noise);
        t.field("lockCone", &MissileMoverBase::lockCone);
        t.field("lockDistance", &MissileMoverBase::lockDistance);
        t.field("lockDelayFrames", &MissileMoverBase::lockDelayFrames);
        t.field("seeker", &MissileMoverBase::seeker);
        t.field("lifetime", &MissileMoverBase::lifetime);
        t.field("locked", &MissileMoverBase::locked);
        t.field("frameCounter", &MissileMoverBase::frameCounter);
        t.field("startTime", &MissileMoverBase::startTime);
    }

    // Remembers the start time and schedules the removal after lifetime.
    void start() override;

protected:
    static constexpr float kEarlyDetonation = 0.5f; // seconds before lifetime ends

    // The missile's body, or nullptr with one log line naming the missing body.
    ts::Body* drivenBody();
    // Velocity law plus a random jitter within noise.
    void drive(ts::Body& body);
    // Goes off through the own Damage once lifetime - 0.5 s has passed.
    void nearEndDetonation();
    // Turns towards `aim` (world) by the frame's share of turnRate.
    void turnTowards(const ts::Vec3& aim);
    // True when the direction to `point` (world) is within lockCone of the forward axis.
    bool ahead(const ts::Vec3& point) const;
    // The seeker's frame: the delay, then the nearest target ahead and in range.
    void seek();

private:
    bool reportedNoBody_ = false;
};
