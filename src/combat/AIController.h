#pragma once
// The enemy jets' pilot. Every frame it wakes the flight model when the player comes near,
// faces a far player, escapes obstacles and low altitude by climbing, decides when to attack,
// feeds the flight model its target point and handling, and fires through the jet's
// WeaponController.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"

#include <limits>

class FlightSystem;
class WeaponController;

enum class AIState {
    Idle = 0,         // wait until the flight target is within 10000 units, then Patrol
    Patrol = 1,       // keep the target point, decide when to attack the player
    Attacking = 2,    // chase and shoot at `target`
    TurnPosition = 3, // break away: fly on past the target for 25 to 29 s
    FlyUP = 4,        // climb in direct mode until higher than 150 units
};
constexpr AIState EnumLast(AIState) {
    return AIState::FlyUP;
}

enum class TargetBehavior {
    Static = 0, // the target did not move since the last frame
    Moving = 1, // it moved, its height by at most 0.5 units
    Flying = 2, // it moved and its height changed by more than 0.5 units
};
constexpr TargetBehavior EnumLast(TargetBehavior) {
    return TargetBehavior::Flying;
}

class AIController : public ts::Component {
public:
    // --- configuration ---
    AIState state = AIState::Patrol;
    ts::Ref<ts::Object> target; // what the jet attacks (the player's helicopter)
    float attackDelay = 0.0f;   // seconds after start before the first attack decision
    float attackRange = std::numeric_limits<float>::max(); // units
    float aimCone = 0.5f;         // cosine: shots only within this cone of the nose
    float chaseDistance = 300.0f; // units: farther speeds up, nearer than a third breaks away
    int fireThreshold = 80;       // a draw of 0..99 above this fires in a frame
    bool toggleState = false;     // one-shot switch between attacking and patrolling

    // --- run-time state ---
    ts::Ref<ts::Object> player;        // the scene object "Player", found at start
    ts::Ref<FlightSystem> flight;      // own flight model
    ts::Ref<WeaponController> weapons; // own launchers
    int weaponIndex = 0;               // launcher fired, drawn when an attack starts
    float startTime = 0.0f;            // game seconds
    float stateTime = 0.0f;            // game seconds: the current attack or break-away began
    ts::Vec3 turnOffset{0.0f};         // drift of the target point while breaking away
    TargetBehavior targetBehavior = TargetBehavior::Static;
    ts::Vec3 lastTargetPosition{0.0f}; // world
    bool obstacleAhead = false;
    float climbPitch = 0.0f; // degrees, Euler x driven in FlyUP
    float climbRoll = 0.0f;  // degrees, Euler z driven in FlyUP
    bool pitchPhase = false; // FlyUP passed level flight and pulls the nose up
    float aimDot = 0.0f;     // cosine of the last aim point off the nose

    static constexpr float kWakeDistance = 900.0f;    // units
    static constexpr float kFaceDistance = 1000.0f;   // units
    static constexpr float kProbeLength = 100.0f;     // units
    static constexpr float kNearProbeLength = 3.0f;   // units
    static constexpr float kLowAltitude = 100.0f;     // world height
    static constexpr float kClimbedAltitude = 150.0f; // world height

    // --- moments ---
    // Finds the player, the flight model and the weapon controller.
    void start() override;
    // Wake-up, facing, obstacle check, toggle, target classification, state step.
    void update() override;

    // --- operations ---
    // Speeds up beyond chaseDistance, else fires within the aim cone (and breaks away when
    // nearer than a third of chaseDistance). `aim` is a world point.
    void shootTarget(const ts::Vec3& aim);
    // Starts a break-away with a fresh drift.
    void turnPosition();
    // Classifies the target's movement since the last frame.
    void TargetBehaviorCal();

private:
    bool inert_ = false; // started without a "Player": reports it every frame, does nothing

    float now() const;
    void wakeFlight();
    void facePlayer();
    void checkObstacles();
    void toggle();
    void stepIdle();
    void stepPatrol();
    void stepAttacking();
    void stepTurnPosition();
    void stepFlyUP();
    void decideAttack();
    void setHandling(float roll, float pitch, float rotation) const;
};
