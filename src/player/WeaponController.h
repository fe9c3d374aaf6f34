#pragma once
// An aircraft's list of launchers, fired by index by its pilot.

#include "engine/Component.h"
#include "engine/Ref.h"

#include <vector>

class WeaponLauncher;

class WeaponController : public ts::Component {
public:
    std::vector<ts::Ref<WeaponLauncher>> launchers;
    int currentIndex = 0;

    // Selects `index` and fires that launcher when it exists.
    void LaunchWeapon(int index);
    // Fires the selected launcher when it exists.
    void LaunchWeapon();
    // Selects the next launcher, wrapping to 0.
    void SwitchWeapon();
};
