#pragma once
// The common base of the projectile movers and the weapon launcher: who fired, what to aim at.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/TypeRegistry.h"

#include <string>
#include <vector>

class WeaponBase : public ts::Component {
public:
    ts::Ref<ts::Object> owner;                    // the object that fired (launcher: its aircraft)
    ts::Ref<ts::Object> target;                   // the homing target; cleared when lost
    std::vector<std::string> targetTags{"Enemy"}; // tags of objects that count as targets
    // Launcher: napalm-mode shots start with the owner's velocity. MoverBullet: driven along
    // its forward axis every physics step instead of flying free.
    bool propelled = false;
    ts::Vec3 shotSpin{0.0f};      // degrees per second about spinPart's local x, y, z, per shot
    ts::Ref<ts::Object> spinPart; // a part that spins after each shot (a rotating barrel)

    // Registers the base's fields on a derived component type.
    template <class T>
    static void DescribeBase(ts::TypeBuilder<T>& t) {
        t.field("owner", &WeaponBase::owner);
        t.field("target", &WeaponBase::target);
        t.field("targetTags", &WeaponBase::targetTags);
        t.field("propelled", &WeaponBase::propelled);
        t.field("shotSpin", &WeaponBase::shotSpin);
        t.field("spinPart", &WeaponBase::spinPart);
    }
};
