#pragma once
// A truck's health and destruction. Damaged (health below the threshold): smoke, burnt
// textures, the truck stops and its parts turn physical. Dead (0 or below): explosions, its
// guns and turrets fall silent, and the truck is removed 6 seconds later.

#include "enemies/VehicleDestroyer.h"

class TruckDestroyer : public VehicleDestroyer {
public:
    // --- configuration ---
    std::vector<ts::Ref<ts::Object>> turrets; // objects carrying RotateTurret

    // --- operations ---
    // The damaged stage: smoke, the truck stops, parts turn physical, burnt textures.
    void SetBlame() override;
    // The death sequence: explosions, guns, turrets and driving off, removal after 6 s.
    void DeadTruck();

protected:
    void die() override { DeadTruck(); }

private:
    static constexpr float kRemoveDelay = 6.0f; // seconds after death
};
