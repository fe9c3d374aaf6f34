#pragma once
// Crash damage: an aircraft touching a surface with one of the crash tags hurts its own
// DamageManager.

#include "engine/Assets.h"
#include "engine/Component.h"

#include <string>
#include <vector>

class FlightOnHit : public ts::Component {
public:
    std::vector<std::string> crashTags{"Terrain"}; // tags of surfaces whose touch is a crash
    int crashDamage = 100;                         // applied to the own DamageManager
    std::vector<ts::SoundClip> crashSounds;        // one random clip plays on a crash

    // A contact with a crash surface: a crash sound, then crashDamage with the surface as source.
    void onCollisionEnter(const ts::Contact& contact) override;

private:
    bool isCrashSurface(const ts::Object& surface) const;
};
