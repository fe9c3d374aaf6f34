/*
 * Passes start, update and GUI drawing on to the touchhost functions, with the touch controls as
 * the shared object. start also refills the health and copies the two bar textures into static
 * members. Those are shared by the whole class, so each instance that starts resets them for the
 * others.
 */
#include "player/Countdownmissile.h"

#include "player/PlayerControl.h"
#include "player/TouchHost.h"

#include "engine/Object.h"

TS_COMPONENT(Countdownmissile) {
    t.field("player", &Countdownmissile::player);
    t.field("sceneCamera", &Countdownmissile::sceneCamera);
    t.field("touchControls", &Countdownmissile::touchControls);
    t.field("healthBarBack", &Countdownmissile::healthBarBack);
    t.field("healthBarFill", &Countdownmissile::healthBarFill);
}

void Countdownmissile::start() {
    touchhost::Start(*this, touchControls.get(), sceneCamera.get());
    health = maxHealth;
    healthBarBackTexture = healthBarBack;
    healthBarFillTexture = healthBarFill;
}

void Countdownmissile::update() {
    touchhost::Poll(touchControls.get());
}

void Countdownmissile::onGUI() {
    touchhost::Draw(touchControls.get());
}
