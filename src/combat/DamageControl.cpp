/*
 * Relays a hit as a message, so the sender needs no knowledge of the receiver's type.
 */
#include "combat/DamageControl.h"

#include "engine/Object.h"

TS_COMPONENT(DamageControl) {
    t.operation("ApplyDamage", &DamageControl::ApplyDamage);
}

void DamageControl::ApplyDamage(int amount) {
    object().sendMessage("SetDamage", amount);
}
