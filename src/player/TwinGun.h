#pragma once
// What the twin guns (BulletCS, MissileCS) share: a trigger, a fire interval, a magazine of
// their own and their sounds. Each shot spawns a pair at the first two muzzles; how the pair
// flies is the gun's own.

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/TypeRegistry.h"

#include <vector>

class TwinGun : public ts::Component {
public:
    ts::Template projectileTemplate;
    ts::SoundClip fireSound;   // plays when a pair is fired
    ts::SoundClip emptySound;  // plays when the trigger fires on an empty magazine
    ts::SoundClip reloadSound; // plays on Reload
    bool triggerDown = false;
    float fireInterval = 0.175f; // seconds between two shots
    float lastFireTime = 0.0f;   // game time of the last shot or empty click, seconds
    bool unlimitedAmmo = false;  // the magazine is never consumed
    int magazineSize = 40;
    int ammo = 40;
    std::vector<ts::Ref<ts::Object>> muzzles; // entries 0 and 1 are the barrels

    // Releases the trigger.
    void start() override;
    // Fires while the trigger is held.
    void fixedUpdate() override;
    // Holds or releases the trigger; pressing it fires at once.
    void SetTriggerState(bool down);
    // Refills the magazine.
    void Reload();

    // Registers the shared fields and operations on a gun type.
    template <class T>
    static void DescribeBase(ts::TypeBuilder<T>& t) {
        t.field("projectileTemplate", &TwinGun::projectileTemplate);
        t.field("fireSound", &TwinGun::fireSound);
        t.field("emptySound", &TwinGun::emptySound);
        t.field("reloadSound", &TwinGun::reloadSound);
        t.field("triggerDown", &TwinGun::triggerDown);
        t.field("fireInterval", &TwinGun::fireInterval);
        t.field("lastFireTime", &TwinGun::lastFireTime);
        t.field("unlimitedAmmo", &TwinGun::unlimitedAmmo);
        t.field("magazineSize", &TwinGun::magazineSize);
        t.field("ammo", &TwinGun::ammo);
        t.field("muzzles", &TwinGun::muzzles);
        t.operation("SetTriggerState", &TwinGun::SetTriggerState);
        t.operation("Reload", &TwinGun::Reload);
    }

protected:
    // Spawns this gun's pair (projectileTemplate is set).
    virtual void firePair() = 0;

private:
    // One firing attempt: interval, magazine, the pair, the sound.
    void FireBullet();
    // Plays a clip once on the object's audio player with its looping off; nothing without
    // a player or a clip.
    void playOnce(const ts::SoundClip& clip);
};
