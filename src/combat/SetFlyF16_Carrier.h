#pragma once
// A carrier jet's launch: on "SetStart" it rolls off the deck in direct mode for 4 s, then
// for 5 s turns towards the rotation whose Euler angles are the offset to its climb target,
// then switches its pilot on and removes itself. The scene places the jet with its flight
// model and pilot switched off.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"

class SetFlyF16_Carrier : public ts::Component {
public:
    // --- configuration ---
    ts::Ref<ts::Object>
        climbTarget; // its offset from the jet, read as Euler angles, sets the climb

    // --- run-time state ---
    float phaseStart = 0.0f; // game seconds: the current phase began
    bool rolling = false;    // deck roll in progress
    bool climbing = false;   // climb-out in progress

    static constexpr float kRollTime = 4.0f;      // seconds
    static constexpr float kClimbTime = 5.0f;     // seconds
    static constexpr float kClimbTurnRate = 0.3f; // blend per second

    // --- moments ---
    // Resets the phases; a jet without a FlightSystem or a climb target is reported.
    void start() override;
    // Ends the roll, turns during the climb-out and hands over to the pilot.
    void update() override;

    // --- operations ---
    // Answers "SetStart": the flight model on in direct mode, the deck roll begins.
    void SetStart();

private:
    float now() const;
    void climb();
};
