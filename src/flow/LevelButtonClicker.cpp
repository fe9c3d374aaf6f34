/*
 * Turns a level button's press into a scene request and swaps its picture under the pointer. start
 * settles the scene name; LoadLevel then stores the level, checks the scene and raises the busy
 * indicator, which onDestroy lowers again if this button raised it.
 */
#include "flow/LevelButtonClicker.h"

#include "audio/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/TypeRegistry.h"
#include "flow/GlobalEngine.h"
#include "services/AppServices.h"
#include "ui/Image.h"

TS_COMPONENT(LevelButtonClicker) {
    t.field("levelNumber", &LevelButtonClicker::levelNumber);
    t.field("sceneName", &LevelButtonClicker::sceneName);
    t.field("levelValue", &LevelButtonClicker::levelValue);
    t.field("normalSprite", &LevelButtonClicker::normalSprite);
    t.field("hoverSprite", &LevelButtonClicker::hoverSprite);
    t.field("clickSound", &LevelButtonClicker::clickSound);
    t.operation("LoadLevel", &LevelButtonClicker::LoadLevel);
}

void LevelButtonClicker::start() {
    if (levelNumber == 2)
        sceneName = "Level2";
    else if (levelNumber == 1)
        sceneName = "Level1";
}

void LevelButtonClicker::onPointerEnter() {
    showSprite(hoverSprite);
}

void LevelButtonClicker::onPointerExit() {
    showSprite(normalSprite);
}

void LevelButtonClicker::showSprite(const ts::Texture& sprite) const {
    if (auto* image = object().getComponent<ts::Image>())
        image->sprite = sprite;
}

void LevelButtonClicker::LoadLevel() {
    // An absent preference reads as 0, so no click is played until "soundfx" is stored as 1.
    if (engine().prefs().readInt(GlobalEngine::kSoundFxKey, 0) == 1)
        if (auto* audio = object().getComponent<ts::AudioPlayer>())
            audio->playOneShot(clickSound);
    // Stored ahead of the scene check, so "currentLevel" changes even when the scene is missing
    // and nothing loads.
    engine().prefs().writeInt(GlobalEngine::kCurrentLevelKey, levelValue);
    if (!ts::Engine::IsValidSceneName(sceneName) ||
        !engine().assets().exists("scenes/" + sceneName + ".json")) {
        ts::Log::Warning("LevelButtonClicker on '" + object().path() + "': no scene '" + sceneName +
                         "'; nothing is loaded");
        return;
    }
    ts::AppServices::Of(engine()).setBusy(true);
    // Tells onDestroy that the indicator is this button's to stop; a button that loaded nothing
    // leaves it alone.
    startedBusy_ = true;
    engine().requestLoadScene(sceneName);
}

void LevelButtonClicker::onDestroy() {
    if (startedBusy_)
        ts::AppServices::Of(engine()).setBusy(false);
}
