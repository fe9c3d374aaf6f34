#pragma once
// The damage relay of ground and sea targets: turns a hit into the message "SetDamage".

#include "engine/Component.h"

class DamageControl : public ts::Component {
public:
    // Delivers "SetDamage" with `amount` to every component of this object; the engine logs an
    // error when none answers. Forwards even while the relay is disabled.
    void ApplyDamage(int amount);
};
