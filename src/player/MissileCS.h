#pragma once
// A self-contained twin missile rack with its own magazine: while its trigger is held it
// spawns a pair of missiles every fireInterval; their movers fly them (no push).
// Driven only through SetTriggerState and Reload, bound to controls in the scene.

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Ref.h"

#include <vector>

class MissileCS : public ts::Component {
public:
    ts::Template projectileTemplate;
    ts::SoundClip fireSound;
    ts::SoundClip emptySound;
    ts::SoundClip reloadSound;
    bool triggerDown = false;
    float fireInterval = 0.175f; // seconds between two shots
    float lastFireTime = 0.0f;   // game time of the last shot or empty click, seconds
    bool unlimitedAmmo = false;
    int magazineSize = 40;
    int ammo = 40;
    std::vector<ts::Ref<ts::Object>> muzzles; // entries 0 and 1 are the rails

    void start() override;
    // Fires while the trigger is held.
    void fixedUpdate() override;
    // Holds or releases the trigger; pressing it fires at once.
    void SetTriggerState(bool down);
    // Refills the magazine.
    void Reload();

private:
    void FireBullet();
};
