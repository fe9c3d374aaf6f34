#pragma once
// The edge of a map's play area: a circle around `center`. While the helicopter is inside
// nothing happens. Past the edge the HUD shows `warning`, the helicopter's heading is turned
// towards the centre at `turnRate` (overriding the player's steering, which cannot turn it
// faster than that) and its outward speed fades with a time constant of `brakeTime`; at
// `margin` beyond the edge the outward speed is gone and the helicopter is held there, so it
// never reaches the end of the terrain. Back inside, the warning hides and control returns.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"

class PlayArea : public ts::Component {
public:
    // --- configuration ---
    ts::Ref<ts::Object> player;  // the helicopter; the object "Player" when not set
    ts::Ref<ts::Object> warning; // HUD object shown while the helicopter is past the edge
    ts::Vec3 center{0.0f};       // world; only x and z count
    float radius = 800.0f;       // units from the centre to the edge, horizontally
    float margin = 60.0f;        // units past the edge where the helicopter is held
    float turnRate = 90.0f;      // degrees of heading per second towards the centre
    float brakeTime = 0.5f;      // seconds, time constant of the outward speed's fade

    // --- state ---
    bool outside = false; // the helicopter was past the edge at the last physics step

    // Horizontal distance of a world point from the centre, in units.
    float distanceFromCenter(const ts::Vec3& world) const;
    // Heading in degrees [0, 360) that points from `world` at the centre.
    float headingToCenter(const ts::Vec3& world) const;

    // --- moments ---
    // Finds "Player" when `player` is not set; hides the warning.
    void start() override;
    // Checks the helicopter against the edge and turns it back when it is past it.
    void fixedUpdate() override;

private:
    void turnBack(ts::Object& helicopter, float dt);
    void brake(ts::Object& helicopter, float dt) const;
    void setWarning(bool shown);
};
