#pragma once
// An anti-aircraft gun's health and destruction. Damaged (health below the threshold): smoke,
// burnt textures, its parts turn physical. Dead (0 or below): explosions, the gun control and
// its guns fall silent, and the gun is removed 10 seconds later.

#include "enemies/VehicleDestroyer.h"

class AntiAirGunDestroyer : public VehicleDestroyer {
public:
    // --- operations ---
    // The damaged stage: smoke, parts turn physical, burnt textures.
    void SetBlame() override;
    // The death sequence: explosions, aiming and guns off, removal after 10 s. Hits still
    // reach the gun: its relay forwards while switched off.
    void DeadTruck();

protected:
    void die() override { DeadTruck(); }

private:
    static constexpr float kRemoveDelay = 10.0f; // seconds after death
};
