/*
 * Flies one computer-controlled jet through a small state machine, run once per frame. Each update
 * first makes checks that may change the state, then runs the step of whatever state results, so a
 * detected obstacle starts its climb in the same frame. Most steps steer indirectly, by writing a
 * target point and handling factors into the FlightSystem; the climb turns the object itself
 * instead. Patrol and attack share the shooting code, which can break off into a turning run, and
 * that run later leads back to attacking. A finished climb also passes through the turning run.
 */
#include "combat/AIController.h"

#include "combat/FlightSystem.h"
#include "player/WeaponController.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "physics/Physics.h"

#include <cmath>

TS_COMPONENT(AIController) {
    t.field("state", &AIController::state);
    t.field("target", &AIController::target);
    t.field("attackDelay", &AIController::attackDelay);
    t.field("attackRange", &AIController::attackRange);
    t.field("aimCone", &AIController::aimCone);
    t.field("chaseDistance", &AIController::chaseDistance);
    t.field("fireThreshold", &AIController::fireThreshold);
    t.field("toggleState", &AIController::toggleState);
    t.state("player", &AIController::player);
    t.state("flight", &AIController::flight);
    t.state("weapons", &AIController::weapons);
    t.state("weaponIndex", &AIController::weaponIndex);
    t.state("startTime", &AIController::startTime);
    t.state("stateTime", &AIController::stateTime);
    t.state("turnOffset", &AIController::turnOffset);
    t.state("targetBehavior", &AIController::targetBehavior);
    t.state("lastTargetPosition", &AIController::lastTargetPosition);
    t.state("obstacleAhead", &AIController::obstacleAhead);
    t.state("climbPitch", &AIController::climbPitch);
    t.state("climbRoll", &AIController::climbRoll);
    t.state("pitchPhase", &AIController::pitchPhase);
    t.state("aimDot", &AIController::aimDot);
    t.operation("turnPosition", &AIController::turnPosition);
    t.operation("TargetBehaviorCal", &AIController::TargetBehaviorCal);
}

namespace {
constexpr float kBeyondAnyRange = 2147483648.0f; // 2^31 units
constexpr float kIdleReach = 10000.0f;           // units
constexpr float kStaticSquared = 1e-10f;         // squared units
constexpr float kFlyingHeightChange = 0.5f;      // units
} // namespace

float AIController::now() const {
    return static_cast<float>(engine().time().time);
}

// --- moments ---

void AIController::start() {
    startTime = now();
    player = scene().find("Player");
    // Settled once at start: a Player that appears later does not revive this controller, while
    // one that vanishes later leaves an empty reference that the steps test for themselves.
    inert_ = !player;
    flight = object().getComponent<FlightSystem>();
    weapons = object().getComponent<WeaponController>();
}

void AIController::update() {
    if (inert_) {
        ts::Log::Error("AIController on '" + object().path() +
                       "': no object named \"Player\" was found when it started");
        return;
    }
    wakeFlight();
    facePlayer();
    checkObstacles();
    toggle();
    // The state steps use flight without testing it, so this return must stay ahead of them. The
    // checks above test for it on their own.
    if (!flight)
        return;
    TargetBehaviorCal();
    switch (state) {
    case AIState::Idle:
        stepIdle();
        break;
    case AIState::Patrol:
        stepPatrol();
        break;
    case AIState::Attacking:
        stepAttacking();
        break;
    case AIState::TurnPosition:
        stepTurnPosition();
        break;
    case AIState::FlyUP:
        stepFlyUP();
        break;
    }
}

// --- the checks before the state step ---

void AIController::wakeFlight() {
    ts::Object* helicopter = player.get();
    FlightSystem* model = flight.get();
    if (!helicopter || !model || model->enabled())
        return;
    if (glm::distance(helicopter->position(), object().position()) < kWakeDistance)
        model->setEnabled(true);
}

// Runs before checkObstacles so that the probes there go out along the new heading.
void AIController::facePlayer() {
    ts::Object* helicopter = player.get();
    if (helicopter && glm::distance(helicopter->position(), object().position()) > kFaceDistance)
        object().lookAt(helicopter->position());
}

void AIController::checkObstacles() {
    const ts::PhysicsWorld& physics = scene().physics();
    const ts::Vec3 from = object().position();
    const ts::Vec3 nose = object().forward();
    // Own and other shots in the way are no obstacle; open air below the floor height is.
    if (const auto hit = physics.raycast(from, nose, kProbeLength)) {
        if (hit->object && hit->tag != "missile" && hit->tag != "bullet")
            obstacleAhead = true;
    } else if (from.y < kLowAltitude) {
        obstacleAhead = true;
    }
    // If this frame also flags an obstacle, the climb setup below turns directMode on again, so
    // the order of the two blocks matters.
    if (const auto near = physics.raycast(from, nose, kNearProbeLength))
        if (near->object && near->object->name() != "Player")
            if (FlightSystem* model = flight.get())
                model->directMode = false;
    if (!obstacleAhead)
        return;
    // Runs again every frame the condition holds: the climb restarts from the attitude now.
    state = AIState::FlyUP;
    obstacleAhead = false;
    const ts::Vec3 euler = object().eulerAngles();
    climbPitch = euler.x;
    climbRoll = euler.z;
    if (FlightSystem* model = flight.get())
        model->directMode = true;
    pitchPhase = false;
}

void AIController::toggle() {
    if (!toggleState)
        return;
    if (state == AIState::Attacking) {
        // With the target filled in, decideAttack returns early, so patrol entered this way does
        // not roll for an attack while that target exists.
        state = AIState::Patrol;
        if (player)
            target = player;
    } else {
        state = AIState::Attacking;
        if (FlightSystem* model = flight.get())
            model->SpeedUp();
    }
    toggleState = false;
}

void AIController::TargetBehaviorCal() {
    ts::Object* aimed = target.get();
    if (!aimed)
        return;
    const ts::Vec3 position = aimed->position();
    const ts::Vec3 moved = position - lastTargetPosition;
    lastTargetPosition = position;
    if (glm::dot(moved, moved) < kStaticSquared)
        targetBehavior = TargetBehavior::Static;
    else if (std::abs(moved.y) > kFlyingHeightChange)
        targetBehavior = TargetBehavior::Flying;
    else
        targetBehavior = TargetBehavior::Moving;
}

// --- state steps ---

void AIController::stepIdle() {
    if (glm::distance(flight->targetPosition, object().position()) <= kIdleReach) {
        state = AIState::Patrol;
        stateTime = now();
    }
}

void AIController::stepPatrol() {
    ts::Object* helicopter = player.get();
    if (!helicopter) {
        state = AIState::TurnPosition;
        return;
    }
    // The delay counts from start, not from the last attack, so it holds the jet back only once.
    if (now() > startTime + attackDelay)
        decideAttack();
    // The flight target is left where it is while patrolling.
    shootTarget(helicopter->position());
}

void AIController::decideAttack() {
    ts::Object* helicopter = player.get();
    const float d = glm::distance(helicopter->position(), object().position());
    if (d >= attackRange || d >= kBeyondAnyRange || target)
        return;
    // Rolled anew each frame in range, so about one frame in five gets through and the attack
    // begins after a short, irregular wait.
    if (engine().random().range(0, 100) < 81)
        return;
    target = helicopter;
    flight->flying = true;
    state = AIState::Attacking;
    stateTime = now();
    const int launchers = weapons ? static_cast<int>(weapons->launchers.size()) : 0;
    // Drawn from this object's launchers but used by shootTarget on flight->weapons, so both must
    // mean the same controller for the index to fit.
    weaponIndex = engine().random().range(0, launchers);
}

void AIController::stepAttacking() {
    ts::Object* aimed = target.get();
    if (!aimed) {
        state = AIState::Patrol;
        stateTime = now();
        return;
    }
    setHandling(0.3f, 0.3f, 1.0f);
    flight->targetPosition = aimed->position();
    shootTarget(flight->targetPosition);
}

void AIController::stepTurnPosition() {
    setHandling(0.5f, 0.5f, 0.2f);
    const int r = engine().random().range(25, 30);
    // The wait is redrawn every frame, so the run can end once 25 seconds have passed and usually
    // does so soon after. If the target is gone by then, stepAttacking falls back to Patrol.
    if (now() > stateTime + static_cast<float>(r)) {
        stateTime = now();
        state = AIState::Attacking;
    }
    if (targetBehavior == TargetBehavior::Static)
        turnOffset.y = 0.0f;
    // The point runs ahead about a unit a frame, drifting by the offset: the jet flies on
    // and curves gently.
    flight->targetPosition += object().forward() + turnOffset;
}

void AIController::stepFlyUP() {
    const float dt = engine().time().deltaTime;
    climbRoll = ts::Lerp(climbRoll, 0.0f, dt * 0.5f);
    // Euler x: 0 to 90 is nose down, 270 to 360 nose up. Level (0) and steeper than 60
    // degrees up (270 to 300) hold the pitch until something else changes it.
    if (climbPitch > 0.0f && climbPitch < 90.0f && !pitchPhase) {
        climbPitch = ts::Lerp(climbPitch, 0.0f, dt * 2.0f);
        if (climbPitch > 0.0f && climbPitch < 0.3f) {
            // Jumps across the 0/360 seam, a change of under half a degree in attitude. Easing
            // from 0.2 straight to 340 would instead swing the nose down through 90 and right
            // over.
            climbPitch = 359.9f;
            pitchPhase = true;
        }
    } else if (climbPitch > 300.0f && climbPitch <= 360.0f && !pitchPhase) {
        pitchPhase = true;
    }
    // Settles towards 340, which is 20 degrees nose up: a pitch of 359.9 rises to it, and one of
    // 310 (50 degrees up) sinks to it.
    if (pitchPhase)
        climbPitch = ts::Lerp(climbPitch, 340.0f, dt);
    // Yaw is read back rather than stored, so a turn made by facePlayer survives the climb.
    object().setEulerAngles({climbPitch, object().eulerAngles().y, climbRoll});
    if (object().position().y > kClimbedAltitude) {
        state = AIState::TurnPosition;
        setHandling(1.0f, 1.0f, 1.0f);
        flight->directMode = false;
    }
}

// --- shooting ---

void AIController::shootTarget(const ts::Vec3& aim) {
    if (!flight)
        return;
    const ts::Vec3 to = aim - object().position();
    // A cosine: 1 is dead ahead, 0 is abeam. An aimCone of 0.9 therefore admits aims within about
    // 26 degrees of the nose, and raising it narrows the cone.
    aimDot = glm::dot(ts::Normalized(to), object().forward());
    const float d = glm::length(to);
    if (d > chaseDistance) {
        flight->SpeedUp();
        return;
    }
    if (aimDot < aimCone)
        return;
    // A higher threshold means fewer shots: at 90 roughly one frame in ten fires.
    if (engine().random().range(0, 100) > fireThreshold)
        if (WeaponController* guns = flight->weapons.get())
            guns->LaunchWeapon(weaponIndex);
    // Reached only with the aim inside the cone, whether or not a shot went off. With a
    // chaseDistance of 900 the jet breaks off under 300 units.
    if (d < chaseDistance / 3.0f)
        turnPosition();
}

void AIController::turnPosition() {
    ts::Random& random = engine().random();
    const float a = static_cast<float>(random.range(-2, 1));
    const float b = static_cast<float>(random.range(-2, 2));
    const float c = static_cast<float>(random.range(-2, 1));
    // The added 0.2 keeps whole-number draws from giving a zero drift on any axis: -2, 0 and -1
    // become -1.8, 0.2 and -0.8.
    turnOffset = {a + 0.2f, b + 0.2f, c + 0.2f};
    state = AIState::TurnPosition;
    stateTime = now();
}

// Needs flight to be set; the steps that call it run after the test in update.
void AIController::setHandling(float roll, float pitch, float rotation) const {
    flight->rollFactor = roll;
    flight->pitchFactor = pitch;
    flight->rotationRate = rotation;
}
