/*
 * Turns a touch of a tagged surface into damage on the aircraft itself, playing the sound first
 * and then calling ApplyDamage on the DamageManager beside it.
 */
#include "combat/FlightOnHit.h"

#include "audio/AudioPlayer.h"
#include "combat/DamageManager.h"
#include "engine/Engine.h"
#include "engine/Object.h"

#include <algorithm>

TS_COMPONENT(FlightOnHit) {
    t.field("crashTags", &FlightOnHit::crashTags);
    t.field("crashDamage", &FlightOnHit::crashDamage);
    t.field("crashSounds", &FlightOnHit::crashSounds);
}

bool FlightOnHit::isCrashSurface(const ts::Object& surface) const {
    return std::find(crashTags.begin(), crashTags.end(), surface.tag()) != crashTags.end();
}

void FlightOnHit::onCollisionEnter(const ts::Contact& contact) {
    if (!contact.object || !isCrashSurface(*contact.object))
        return;
    if (!crashSounds.empty()) {
        const int pick = engine().random().range(0, static_cast<int>(crashSounds.size()));
        ts::AudioPlayer::PlayClipAtPoint(scene(), crashSounds[pick], object().position());
    }
    // The surface is passed as source so that its tag selects the crash effect. A crashDamage of
    // 100 against health 100 leaves 0, which already means death.
    if (DamageManager* health = object().getComponent<DamageManager>())
        health->ApplyDamage(crashDamage, contact.object);
}
