/*
 * Turns a held trigger into paired shots at a limited rate: SetTriggerState fires on the press,
 * fixedUpdate repeats, and both go through FireBullet's interval and magazine checks.
 */
#include "player/TwinGun.h"

#include "audio/AudioPlayer.h"
#include "engine/Engine.h"

TS_COMPONENT(TwinGun) {
    TwinGun::DescribeBase(t);
}

void TwinGun::start() {
    triggerDown = false;
}

void TwinGun::fixedUpdate() {
    if (triggerDown)
        FireBullet();
}

void TwinGun::SetTriggerState(bool down) {
    // Repeating the current state does nothing; only a change to down fires here.
    if (down == triggerDown)
        return;
    triggerDown = down;
    if (down)
        FireBullet();
}

void TwinGun::Reload() {
    ammo = magazineSize;
    playOnce(reloadSound);
}

void TwinGun::FireBullet() {
    const float now = static_cast<float>(engine().time().time);
    if (now - lastFireTime < fireInterval)
        return;
    // Stamped before the ammunition check, so empty clicks are spaced by the interval too.
    lastFireTime = now;
    if (!unlimitedAmmo) {
        if (ammo <= 0) {
            playOnce(emptySound);
            return;
        }
        ammo = ammo - 1;
    }
    if (!projectileTemplate.empty())
        firePair();
    playOnce(fireSound);
}

void TwinGun::playOnce(const ts::SoundClip& clip) {
    ts::AudioPlayer* player = object().getComponent<ts::AudioPlayer>();
    if (!player || clip.empty())
        return;
    player->loop = false;
    player->playOneShot(clip);
}
