/*
 * Each physics step takes one of two exclusive paths: moveDirect shifts the object itself with the
 * body asleep, or steer rotates the body and returns the velocity it should approach. start has to
 * cache the body first; without one the steered path ends early, while direct movement still
 * works. extraSpeed links the calls: SpeedUp pulls it one way, fixedUpdate draws it back, and
 * steer reads it through flightSpeed for the wanted velocity.
 */
#include "combat/FlightSystem.h"

#include "player/WeaponController.h"

#include "engine/Engine.h"
#include "engine/Object.h"
#include "physics/Body.h"

TS_COMPONENT(FlightSystem) {
    t.field("speed", &FlightSystem::speed);
    t.field("boostSpeed", &FlightSystem::boostSpeed);
    t.field("extraSpeed", &FlightSystem::extraSpeed);
    t.field("rotationRate", &FlightSystem::rotationRate);
    t.field("followRate", &FlightSystem::followRate);
    t.field("directMode", &FlightSystem::directMode);
    t.field("flying", &FlightSystem::flying);
    t.field("targetPosition", &FlightSystem::targetPosition);
    t.field("pitchFactor", &FlightSystem::pitchFactor);
    t.field("rollFactor", &FlightSystem::rollFactor);
    t.state("weapons", &FlightSystem::weapons);
    t.state("smoothTarget", &FlightSystem::smoothTarget);
    t.operation("SpeedUp", &FlightSystem::SpeedUp);
}

void FlightSystem::start() {
    body_ = object().getComponent<ts::Body>();
    weapons = object().getComponent<WeaponController>();
}

void FlightSystem::fixedUpdate() {
    const float step = engine().time().fixedDeltaTime;
    if (directMode) {
        moveDirect(step);
        return;
    }
    ts::Body* body = body_.get();
    if (!body)
        return;
    // Undoes the sleep that moveDirect leaves behind once directMode is switched off.
    body->wakeUp();
    const ts::Vec3 wanted = flying ? steer(*body, step) : ts::Vec3(0.0f);
    const ts::Vec3 v = body->velocity();
    // Closes a share of the gap: a 0.02 s step gives 0.2, so a velocity of 50 with 100 wanted
    // becomes 60. The clamp keeps a step longer than 0.1 s from overshooting.
    body->setVelocity(v + (wanted - v) * ts::Clamp01(step * 10.0f));
    // Settles at speed rather than at zero, so with the defaults the jet cruises at 50 + 50 = 100.
    extraSpeed = ts::Lerp(extraSpeed, speed, step);
}

void FlightSystem::moveDirect(float step) {
    if (ts::Body* body = body_.get())
        body->sleep();
    object().translate(object().forward() * kDirectSpeed * step, ts::Space::World);
}

ts::Vec3 FlightSystem::steer(ts::Body& body, float step) {
    smoothTarget += (targetPosition - smoothTarget) * ts::Clamp01(step * followRate);
    // Normalized, so the extra tilt per step is at most pitchFactor and rollFactor degrees,
    // however far away the target is.
    const ts::Vec3 local = ts::Normalized(object().inverseTransformPoint(smoothTarget));
    steerRotation = ts::LookRotation(smoothTarget - object().position());
    const ts::Quat blended = ts::Nlerp(body.rotation(), steerRotation, step * rotationRate);
    // The nose tips towards a target above or below and the jet banks towards one at the
    // side, a little more every step.
    const ts::Quat turned =
        blended * ts::FromEuler({-local.y * pitchFactor, 0.0f, -local.x * rollFactor});
    body.setRotation(turned);
    return (turned * ts::kForward) * flightSpeed();
}

void FlightSystem::SpeedUp() {
    extraSpeed = ts::Lerp(extraSpeed, boostSpeed, engine().time().deltaTime * 10.0f);
}
