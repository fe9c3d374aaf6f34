#pragma once
// Fields shared by every damage dealer: the effects it spawns, who fired, how hard it hits.

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/TypeRegistry.h"

class DamageBase : public ts::Component {
public:
    ts::Template effectTemplate;      // impact effect spawned on going off
    ts::Template waterEffectTemplate; // splash effect spawned on going off on water
    float effectLifetime = 3.0f;      // seconds an impact or splash copy lives
    ts::Ref<ts::Object> owner;        // the shooter's root object, when the launcher sets it
    int damage = 1;                   // amount of one hit, the same for every target

    // Registers the base's fields on a derived component type.
    template <class T>
    static void DescribeBase(ts::TypeBuilder<T>& t) {
        t.field("effectTemplate", &DamageBase::effectTemplate);
        t.field("waterEffectTemplate", &DamageBase::waterEffectTemplate);
        t.field("effectLifetime", &DamageBase::effectLifetime);
        t.field("owner", &DamageBase::owner);
        t.field("damage", &DamageBase::damage);
    }
};
