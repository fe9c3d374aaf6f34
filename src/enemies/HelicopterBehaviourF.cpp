/*
 * Runs a four-state machine once per frame: the player is measured first, then the handler of the
 * current state moves the helicopter and may choose the next state. The usual cycle is Attack,
 * Idle, Turn and back to Attack, while Avoid can interrupt any of the three and leaves through
 * Idle. A state change takes effect in the next update. Handlers share the measured offset,
 * distance and angle, so measure must run before them. Only Attack turns the launcher's firing
 * flag on.
 */
#include "enemies/HelicopterBehaviourF.h"

#include "enemies/ShootGuideMissile.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "physics/Physics.h"

TS_COMPONENT(HelicopterBehaviourF) {
    t.field("player", &HelicopterBehaviourF::player);
    t.field("moveSpeed", &HelicopterBehaviourF::moveSpeed);
    t.field("turnSpeed", &HelicopterBehaviourF::turnSpeed);
    t.field("climbSpeed", &HelicopterBehaviourF::climbSpeed);
    t.field("idleTime", &HelicopterBehaviourF::idleTime);
    t.field("avoidTime", &HelicopterBehaviourF::avoidTime);
    t.field("state", &HelicopterBehaviourF::state);
    t.field("idleStart", &HelicopterBehaviourF::idleStart);
    t.field("avoidStart", &HelicopterBehaviourF::avoidStart);
    t.field("flatToPlayer", &HelicopterBehaviourF::flatToPlayer);
    t.field("flatDistance", &HelicopterBehaviourF::flatDistance);
    t.field("angleToPlayer", &HelicopterBehaviourF::angleToPlayer);
}

void HelicopterBehaviourF::start() {
    missileLauncher = ts::Ref<ShootGuideMissile>(object().getComponent<ShootGuideMissile>());
    if (!player)
        player = ts::Ref<ts::Object>(scene().find("Player"));
}

void HelicopterBehaviourF::update() {
    const ts::Object* target = player.get();
    if (!target)
        return;
    const float dt = engine().time().deltaTime;
    const float now = static_cast<float>(engine().time().time);
    // These values are taken before the helicopter moves, so the handlers work with the positions
    // from the start of the frame.
    measure(*target);
    switch (state) {
    case HeliState::Attack:
        attack(*target, dt, now);
        break;
    case HeliState::Idle:
        idle(*target, dt, now);
        break;
    case HeliState::Turn:
        turn(*target, dt);
        break;
    case HeliState::Avoid:
        avoid(dt, now);
        break;
    }
}

void HelicopterBehaviourF::measure(const ts::Object& target) {
    const ts::Vec3 own = object().position();
    const ts::Vec3 other = target.position();
    // Height is left out, so a player directly overhead counts as distance 0 and a height
    // difference never widens the aiming angle.
    flatToPlayer = ts::Vec3(other.x - own.x, 0.0f, other.z - own.z);
    flatDistance = glm::length(flatToPlayer);
    angleToPlayer = ts::Angle(object().forward(), flatToPlayer);
}

void HelicopterBehaviourF::keepHeight(const ts::Object& target, float dt) {
    const float d = object().position().y - target.position().y;
    // Five units above the player it climbs until the gap reaches 20, and five units below it
    // sinks likewise. At exactly equal height neither branch applies. The movement follows the
    // helicopter's own up axis, so a tilted one also drifts sideways.
    if (d > 0.0f && d < kHeightBand)
        object().setPosition(object().position() + object().up() * dt * climbSpeed);
    else if (-d > 0.0f && -d < kHeightBand)
        object().setPosition(object().position() - object().up() * dt * climbSpeed);
}

bool HelicopterBehaviourF::blocked() {
    // The downward ray is cast only when the way ahead is clear, so an obstacle ahead decides the
    // outcome when both directions are blocked.
    std::optional<std::string> hit = probe(object().forward(), kAheadProbe);
    if (!hit)
        hit = probe(-ts::kUp, kDownProbe);
    if (!hit)
        return false;
    setFiring(false);
    // A passing round only costs this frame its movement and fire; solid obstacles need steering,
    // which Avoid takes over from the next update.
    if (!isProjectile(*hit))
        state = HeliState::Avoid;
    return true;
}

void HelicopterBehaviourF::attack(const ts::Object& target, float dt, float now) {
    keepHeight(target, dt);
    if (blocked())
        return;
    // Besides ending the attack, this guarantees that flatToPlayer is at least 15 units long
    // below, so it has a direction to normalise.
    if (flatDistance < kOvershoot || angleToPlayer > kAttackCone) {
        setFiring(false);
        state = HeliState::Idle;
        idleStart = now;
        return;
    }
    const ts::Quat facing = ts::LookRotation(ts::Normalized(flatToPlayer), ts::kUp);
    // The blend covers a share of the remaining turn each frame, about 0.005 at 60 frames per
    // second with the default turnSpeed, which makes wide attack curves.
    object().setRotation(ts::Nlerp(object().rotation(), facing, dt * turnSpeed));
    moveForward(dt);
    setFiring(true);
}

void HelicopterBehaviourF::idle(const ts::Object& target, float dt, float now) {
    keepHeight(target, dt);
    setFiring(false);
    if (blocked())
        return;
    // The clock started when Attack broke off, and time spent in Avoid counts towards it.
    if (now - idleStart > idleTime) {
        state = HeliState::Turn;
        return;
    }
    moveForward(dt);
}

void HelicopterBehaviourF::turn(const ts::Object& target, float dt) {
    keepHeight(target, dt);
    setFiring(false);
    if (blocked())
        return;
    // A player 90 degrees to the left is reached the long way round: 250 degrees at 50 per second,
    // about 5 seconds.
    if (angleToPlayer > kTurnCone)
        yaw(kTurnRate * dt); // always to the right, whichever side the player is on
    else
        state = HeliState::Attack;
}

void HelicopterBehaviourF::avoid(float dt, float now) {
    setFiring(false);
    // While something solid is ahead the helicopter yaws without moving forward, and each such
    // frame restarts the wait for clear air.
    if (std::optional<std::string> ahead = probe(object().forward(), kAheadProbe)) {
        if (isProjectile(*ahead))
            return;
        avoidStart = now;
        const bool sideBlocked = probe(object().right(), kSideProbe).has_value();
        yaw((sideBlocked ? kAvoidTurnRate : -kAvoidTurnRate) * dt);
        return;
    }
    if (std::optional<std::string> below = probe(-ts::kUp, kDownProbe)) {
        if (isProjectile(*below))
            return;
        // Dating the obstacle into the future lengthens the wait: ground last seen at 100 s gives
        // 103, so with an avoidTime of 4 Avoid lasts until after 107 s.
        avoidStart = now + kGroundHold;
        object().setPosition(object().position() + ts::kUp * kAvoidClimb * dt);
        return;
    }
    // Until the wait is over it flies straight on, putting distance between itself and the
    // obstacle before another state may steer.
    if (now - avoidStart > avoidTime) {
        state = HeliState::Idle; // the idle time runs on from its last start
        return;
    }
    moveForward(dt);
}

std::optional<std::string> HelicopterBehaviourF::probe(const ts::Vec3& direction,
                                                       float length) const {
    if (auto hit = scene().physics().raycast(object().position(), direction, length))
        return hit->tag;
    return std::nullopt;
}

bool HelicopterBehaviourF::isProjectile(const std::string& tag) {
    return tag == "missile" || tag == "bullet";
}

void HelicopterBehaviourF::setFiring(bool on) {
    // Without a launcher on the object the helicopter flies the same pattern and this does
    // nothing.
    if (ShootGuideMissile* launcher = missileLauncher.get())
        launcher->firing = on;
}

void HelicopterBehaviourF::moveForward(float dt) {
    object().setPosition(object().position() + object().forward() * dt * moveSpeed);
}

void HelicopterBehaviourF::yaw(float degrees) {
    object().rotate(ts::Vec3(0.0f, degrees, 0.0f), ts::Space::Self);
}
