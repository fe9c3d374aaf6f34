/*
 * Routes a pilot's fire requests to one selected launcher, with currentIndex shared by direct
 * launches and by stepping through the list.
 */
#include "player/WeaponController.h"

#include "player/WeaponLauncher.h"

#include "engine/Object.h"

TS_COMPONENT(WeaponController) {
    t.field("launchers", &WeaponController::launchers);
    t.field("currentIndex", &WeaponController::currentIndex);
    // LaunchWeapon is overloaded, so the casts pick one overload for each operation name.
    t.operation("LaunchWeapon",
                static_cast<void (WeaponController::*)(int)>(&WeaponController::LaunchWeapon));
    t.operation("LaunchSelectedWeapon",
                static_cast<void (WeaponController::*)()>(&WeaponController::LaunchWeapon));
    t.operation("SwitchWeapon", &WeaponController::SwitchWeapon);
}

void WeaponController::LaunchWeapon(int index) {
    // An index out of range stays selected too; the launch below then does nothing.
    currentIndex = index;
    LaunchWeapon();
}

void WeaponController::LaunchWeapon() {
    if (currentIndex < 0 || currentIndex >= static_cast<int>(launchers.size()))
        return;
    if (WeaponLauncher* launcher = launchers[currentIndex].get())
        launcher->Shoot();
}

void WeaponController::SwitchWeapon() {
    currentIndex = currentIndex + 1;
    if (currentIndex >= static_cast<int>(launchers.size()))
        currentIndex = 0;
}
