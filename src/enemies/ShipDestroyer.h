#pragma once
// A ship's health and destruction. Damaged (health below the threshold): smoke, burnt
// textures, the ship stops. Dead (0 or below): explosions attached to the hull for 3 seconds,
// its guns and turrets fall silent, and it sinks; it is removed below y = -10.

#include "enemies/VehicleDestroyer.h"

class ShipDestroyer : public VehicleDestroyer {
public:
    // --- configuration ---
    std::vector<ts::Ref<ts::Object>> turrets; // objects carrying RotateTurret

    // --- state ---
    bool sinking = false; // the sinking motion runs

    // --- operations ---
    // The damaged stage: smoke, the ship stops, burnt textures.
    void SetBlame() override;
    // The death sequence: attached explosions, guns and turrets off, the ship stops and sinks.
    void DeadShip();

    // --- moments ---
    // Sinks while sinking.
    void update() override;

protected:
    void die() override { DeadShip(); }

private:
    static constexpr float kExplosionLifetime = 3.0f; // seconds
};
