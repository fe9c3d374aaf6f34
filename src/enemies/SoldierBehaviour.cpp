/*
 * Runs a three-state cycle in which update picks the handler and then advances the shared timer. A
 * handler changes state through enter, which only marks the new state as not yet entered. The new
 * state's handler does its setup on the next active frame and returns, and its real work starts on
 * the frame after that. The handlers use player and muzzle unchecked because update has already
 * tested both.
 */
#include "enemies/SoldierBehaviour.h"

#include "enemies/EnemyMotion.h"
#include "enemies/GunnerAim.h"

#include "engine/Animation.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "physics/Physics.h"

TS_COMPONENT(SoldierBehaviour) {
    t.field("player", &SoldierBehaviour::player);
    t.field("bulletTemplate", &SoldierBehaviour::bulletTemplate);
    t.field("muzzle", &SoldierBehaviour::muzzle);
    t.field("idleTime", &SoldierBehaviour::idleTime);
    t.field("moveTime", &SoldierBehaviour::moveTime);
    t.field("maxAimTime", &SoldierBehaviour::maxAimTime);
    t.field("spread", &SoldierBehaviour::spread);
    t.field("moveSpeed", &SoldierBehaviour::moveSpeed);
    t.field("moveAfterShoot", &SoldierBehaviour::moveAfterShoot);
    t.field("aimDelay", &SoldierBehaviour::aimDelay);
    t.field("stateTimer", &SoldierBehaviour::stateTimer);
    t.field("stateEntered", &SoldierBehaviour::stateEntered);
    t.field("range", &SoldierBehaviour::range);
    t.field("state", &SoldierBehaviour::state);
    t.operation("Shoot", &SoldierBehaviour::Shoot);
}

void SoldierBehaviour::start() {
    state = SoliderState::SHOOT;
    if (!player)
        player = ts::Ref<ts::Object>(scene().find("Player"));
    // Read by the sight test only; the distance test in update uses kRange directly, so a
    // different value here would not change how near the helicopter must be.
    range = kRange;
}

void SoldierBehaviour::update() {
    const ts::Object* target = player.get();
    const ts::Object* from = muzzle.get();
    if (!target || !from || glm::distance(object().position(), target->position()) > kRange ||
        !InSight(scene(), from->position(), target->position(), range))
        return;
    const float dt = engine().time().deltaTime;
    switch (state) {
    case SoliderState::SHOOT:
        runShoot(dt);
        break;
    case SoliderState::MOVE:
        runMove(dt);
        break;
    case SoliderState::IDLE:
        runIdle();
        break;
    }
    // Added after the handler, so a state's setup frame, which zeroes the timer, already counts
    // towards its duration.
    stateTimer += dt;
}

// --- states ---

void SoldierBehaviour::runShoot(float deltaTime) {
    // Draws a new delay for each shot; the soldier does not turn in this frame.
    if (!stateEntered) {
        aimDelay = engine().random().range(1.0f, maxAimTime);
        stateTimer = 0.0f;
        stateEntered = true;
        return;
    }
    AimHorizontally(object(), object(), player->position(), deltaTime);
    if (stateTimer <= aimDelay)
        return;
    Shoot();
    // The cycle moves on even if Shoot spawned nothing for want of a template.
    enter(moveAfterShoot ? SoliderState::MOVE : SoliderState::IDLE);
}

void SoldierBehaviour::runMove(float deltaTime) {
    if (!stateEntered) {
        stateEntered = true;
        stateTimer = 0.0f;
        // Leaves out turns of less than 20 degrees to either side, since 339 is the same as 21 the
        // other way; the soldier visibly changes heading before each walk.
        turnRandomly(20, 339);
        return;
    }
    // With the defaults a walk covers at most about 3.3 units, 1.1 s at 3 units per second.
    if (stateTimer > moveTime) {
        enter(SoliderState::IDLE);
        return;
    }
    const ts::Vec3 from = muzzle->position();
    if (scene().physics().raycast(from, player->position() - from, deltaTime * moveSpeed)) {
        // Turns by at least 100 degrees to either side, 259 being 101 the other way, and takes no
        // step this frame. The timer still runs, so repeated hits cannot prolong MOVE.
        turnRandomly(100, 259);
        return;
    }
    walk(deltaTime);
}

void SoldierBehaviour::runIdle() {
    if (!stateEntered) {
        stateEntered = true;
        stateTimer = 0.0f;
        return;
    }
    // With the defaults a full cycle takes roughly 7 to 11 s of contact: 1 to 5 aiming, 1.1
    // walking and 5 resting.
    if (stateTimer > idleTime)
        enter(SoliderState::SHOOT);
}

// Leaves stateTimer alone; the next handler must zero it in its setup frame, or it would inherit
// the old state's time.
void SoldierBehaviour::enter(SoliderState next) {
    state = next;
    stateEntered = false;
}

// --- actions ---

void SoldierBehaviour::Shoot() {
    // Checked again here because Shoot is also registered as an operation and can be called
    // without update's tests.
    const ts::Object* target = player.get();
    const ts::Object* from = muzzle.get();
    if (!target || !from || bulletTemplate.empty())
        return;
    const ts::Vec3 aim =
        target->position() - object().position() + engine().random().insideUnitSphere() * spread;
    scene().spawn(bulletTemplate, from->position(), ts::LookRotation(aim, ts::kUp));
}

void SoldierBehaviour::turnRandomly(int lowest, int highest) {
    // The upper bound of the integer range is exclusive, hence the + 1 that makes highest
    // reachable.
    const float degrees = static_cast<float>(engine().random().range(lowest, highest + 1));
    TurnAboutOwnAxis(object(), ts::kUp, degrees);
}

void SoldierBehaviour::walk(float deltaTime) {
    // The walking animation, once started, runs on; this component never stops it.
    for (ts::Animation* animation : object().getComponentsInChildren<ts::Animation>())
        if (!animation->isPlaying())
            animation->play();
    // Sets the position directly along the facing, so the heading chosen by turnRandomly alone
    // decides where the walk leads.
    object().setPosition(object().position() + object().forward() * deltaTime * moveSpeed);
}
