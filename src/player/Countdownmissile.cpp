#include "player/Countdownmissile.h"

#include "player/PlayerControl.h"

#include "platform/Log.h"
#include "platform/Object.h"

TS_COMPONENT(Countdownmissile) {
    t.field("player", &Countdownmissile::player);
    t.field("sceneCamera", &Countdownmissile::sceneCamera);
    t.field("touchControls", &Countdownmissile::touchControls);
    t.field("healthBarBack", &Countdownmissile::healthBarBack);
    t.field("healthBarFill", &Countdownmissile::healthBarFill);
}

void Countdownmissile::start() {
    if (!touchControls)
        ts::Log::Error("Countdownmissile on '" + object().path() +
                       "': the touch controller is not assigned");
    if (!sceneCamera)
        ts::Log::Error("Camera not assigned!");
    if (ts::TouchControls* controls = touchControls.get())
        controls->initialise();
    health = maxHealth;
    healthBarBackTexture = healthBarBack;
    healthBarFillTexture = healthBarFill;
}

void Countdownmissile::update() {
    if (ts::TouchControls* controls = touchControls.get()) {
        controls->poll();
        controls->updateZones();
    }
}

void Countdownmissile::onGUI() {
    if (ts::TouchControls* controls = touchControls.get())
        controls->draw();
}
