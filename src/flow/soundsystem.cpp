/*
 * Handles the menu's sound and music switches and its two link buttons. awake() settles the
 * addresses first and enables the buttons by them. The switch operations then swap icon pairs and
 * show or hide the menu music object, and the music pair also records its choice in
 * GlobalEngine::musicSwitch.
 */
#include "flow/soundsystem.h"

#include "audio/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/TypeRegistry.h"
#include "flow/GlobalEngine.h"
#include "services/AppServices.h"

TS_COMPONENT(soundsystem) {
    t.field("menuMusic", &soundsystem::menuMusic);
    t.field("soundOnIcon", &soundsystem::soundOnIcon);
    t.field("soundOffIcon", &soundsystem::soundOffIcon);
    t.field("musicOnIcon", &soundsystem::musicOnIcon);
    t.field("musicOffIcon", &soundsystem::musicOffIcon);
    t.field("storePageUrl", &soundsystem::storePageUrl);
    t.field("moreGamesUrl", &soundsystem::moreGamesUrl);
    t.field("rateButton", &soundsystem::rateButton);
    t.field("moreButton", &soundsystem::moreButton);
    t.operation("soundsystemonn", &soundsystem::soundsystemonn);
    t.operation("soundsystemoff", &soundsystem::soundsystemoff);
    t.operation("musicsystemonn", &soundsystem::musicsystemonn);
    t.operation("musicsystemoff", &soundsystem::musicsystemoff);
    t.operation("moreaps", &soundsystem::moreaps);
    t.operation("Rateus", &soundsystem::Rateus);
}

namespace {
// Icons and music left unset in the scene are skipped, so the operations work with a partly filled
// menu.
void Show(const ts::Ref<ts::Object>& object, bool shown) {
    if (object)
        object->setActive(shown);
}
} // namespace

void soundsystem::awake() {
    if (storePageUrl.empty())
        storePageUrl = engine().settings().get("rateUrl");
    if (moreGamesUrl.empty())
        moreGamesUrl = engine().settings().get("moreUrl");
    // A button that would open nothing is shown disabled.
    if (rateButton)
        rateButton->interactable = !storePageUrl.empty();
    if (moreButton)
        moreButton->interactable = !moreGamesUrl.empty();
}

void soundsystem::pauseMenuMusic() const {
    if (menuMusic)
        if (auto* player = menuMusic->getComponent<ts::AudioPlayer>())
            player->pause();
}

// Silences the menu music and swaps to the off icon; `musicSwitch` is not changed.
void soundsystem::soundsystemonn() {
    Show(soundOffIcon, true);
    Show(soundOnIcon, false);
    pauseMenuMusic();
    Show(menuMusic, false);
}

// Sets the music icons to on as well, because showing the menu music object here undoes an earlier
// musicsystemonn().
void soundsystem::soundsystemoff() {
    Show(soundOffIcon, false);
    Show(soundOnIcon, true);
    Show(menuMusic, true);
    Show(musicOffIcon, false);
    Show(musicOnIcon, true);
}

// Turns the music off: the player is paused as well as its object hidden, and the flag is cleared.
void soundsystem::musicsystemonn() {
    Show(musicOffIcon, true);
    Show(musicOnIcon, false);
    Show(menuMusic, false);
    pauseMenuMusic();
    GlobalEngine::musicSwitch = false;
}

void soundsystem::musicsystemoff() {
    Show(musicOffIcon, false);
    Show(musicOnIcon, true);
    Show(menuMusic, true);
    GlobalEngine::musicSwitch = true;
}

// Relies on awake() having filled in the address from the settings when the scene gave none.
void soundsystem::moreaps() {
    ts::AppServices::Of(engine()).openUrl(moreGamesUrl);
}

void soundsystem::Rateus() {
    ts::AppServices::Of(engine()).openUrl(storePageUrl);
}
