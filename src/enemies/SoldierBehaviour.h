#pragma once
// An infantry soldier: aims and fires one shot at the player's helicopter (SHOOT), walks a
// little (MOVE) and rests (IDLE), in a cycle that runs only while the helicopter is within
// 80 units and in sight of the muzzle; otherwise state and timer stand still.

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"

enum class SoliderState { IDLE = 0, MOVE = 1, SHOOT = 2 };
constexpr SoliderState EnumLast(SoliderState) {
    return SoliderState::SHOOT;
}

class SoldierBehaviour : public ts::Component {
public:
    // --- configuration ---
    ts::Ref<ts::Object> player;  // the helicopter; the object "Player" when not set
    ts::Template bulletTemplate; // spawned per shot
    ts::Ref<ts::Object> muzzle;  // where shots start and sight rays are cast from
    float idleTime = 5.0f;       // seconds in IDLE
    float moveTime = 1.1f;       // seconds in MOVE
    float maxAimTime = 5.0f;     // seconds: upper bound of the random aim delay (from 1)
    float spread = 5.0f;         // units: radius of the random aim offset
    float moveSpeed = 3.0f;      // units per second of walking
    bool moveAfterShoot = true;  // after a shot: true walks, false rests

    // --- state ---
    float aimDelay = 0.0f;     // seconds, drawn on entering SHOOT
    float stateTimer = 0.0f;   // seconds in the current state
    bool stateEntered = false; // the current state's first frame has run
    float range = 80.0f;       // units
    SoliderState state = SoliderState::SHOOT;

    // --- operations ---
    // Fires one shot from the muzzle at the player, with the random spread.
    void Shoot();

    // --- moments ---
    // Starts in SHOOT with a range of 80 and finds the player.
    void start() override;
    // Runs the current state while the player is within range and in sight.
    void update() override;

private:
    static constexpr float kRange = 80.0f; // units

    void runShoot(float deltaTime);
    void runMove(float deltaTime);
    void runIdle();
    void enter(SoliderState next);
    // Turns about the soldier's turning axis by a random whole number of degrees in
    // [lowest, highest].
    void turnRandomly(int lowest, int highest);
    void walk(float deltaTime);
};
