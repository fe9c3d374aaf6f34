/*
 * Spawns a projectile at each of the first two muzzles; a missing one is skipped, not replaced.
 */
#include "player/MissileCS.h"

#include "engine/Scene.h"

TS_COMPONENT(MissileCS) {
    TwinGun::DescribeBase(t);
}

void MissileCS::firePair() {
    for (size_t i = 0; i < 2 && i < muzzles.size(); ++i)
        if (ts::Object* muzzle = muzzles[i].get())
            scene().spawn(projectileTemplate, muzzle->position(), object().rotation());
}
