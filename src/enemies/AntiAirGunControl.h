#pragma once
// Aims an anti-aircraft gun at the player's helicopter within range: the base turns
// horizontally, the barrel points straight at the helicopter. The shooting is done by the
// ShootBullet components on its parts.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"

class AntiAirGunControl : public ts::Component {
public:
    // --- configuration ---
    ts::Ref<ts::Object> player;     // the helicopter; the object "Player" when not set
    ts::Ref<ts::Object> turretBase; // turned horizontally towards the player
    ts::Ref<ts::Object> barrel;     // pointed straight at the player
    float range = 0.0f;             // units; each scene sets it (0: the gun never aims)

    // --- moments ---
    // Finds the player when not set.
    void start() override;
    // Turns the base and points the barrel while the player is within range.
    void update() override;
};
