#include "combat/MoverMYMissile.h"

#include "engine/Object.h"

TS_COMPONENT(MoverMYMissile) {
    MissileMoverBase::DescribeMissile(t);
}

void MoverMYMissile::home() {
    const ts::Object* followed = target.get();
    if (!followed)
        return;
    turnTowards(followed->position() + followed->up() * kAimAbove);
    // The lost check looks at the target itself, not the aim point.
    if (!ahead(followed->position()))
        target.reset();
}
