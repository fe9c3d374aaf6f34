#include "flow/SettingsPanel.h"

#include "audio/AudioSystem.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/TypeRegistry.h"
#include "mission/LowHealthBorder.h"
#include "mission/MissileWarning.h"
#include "mission/RadarSystem.h"
#include "player/PlayerControl.h"
#include "player/TouchHost.h"
#include "ui/Text.h"
#include "ui/TouchControls.h"

#include <algorithm>

TS_COMPONENT(SettingsPanel) {
    t.field("panel", &SettingsPanel::panel);
    t.operation("Open", &SettingsPanel::Open);
    t.operation("Close", &SettingsPanel::Close);
    t.operation("Calibrate", &SettingsPanel::Calibrate);
    t.operation("SensitivityUp", &SettingsPanel::SensitivityUp);
    t.operation("SensitivityDown", &SettingsPanel::SensitivityDown);
    t.operation("DeadZoneUp", &SettingsPanel::DeadZoneUp);
    t.operation("DeadZoneDown", &SettingsPanel::DeadZoneDown);
    t.operation("ToggleInvert", &SettingsPanel::ToggleInvert);
    t.operation("TogglePauseOnFocusLoss", &SettingsPanel::TogglePauseOnFocusLoss);
    t.operation("ToggleLowHealthWarning", &SettingsPanel::ToggleLowHealthWarning);
    t.operation("ToggleMissileWarning", &SettingsPanel::ToggleMissileWarning);
    t.operation("ResetSteering", &SettingsPanel::ResetSteering);
    t.operation("MusicUp", &SettingsPanel::MusicUp);
    t.operation("MusicDown", &SettingsPanel::MusicDown);
    t.operation("EffectsUp", &SettingsPanel::EffectsUp);
    t.operation("EffectsDown", &SettingsPanel::EffectsDown);
    t.operation("ToggleMute", &SettingsPanel::ToggleMute);
    t.operation("ToggleLayout", &SettingsPanel::ToggleLayout);
    t.operation("OpacityUp", &SettingsPanel::OpacityUp);
    t.operation("OpacityDown", &SettingsPanel::OpacityDown);
}

namespace {

std::string Percent(int value) {
    return std::to_string(value) + " %";
}

std::string OnOff(bool on) {
    return on ? "On" : "Off";
}

} // namespace

void SettingsPanel::start() {
    options = PlayerOptions::Load(engine().prefs());
    applyToAudio();
    refresh();
}

void SettingsPanel::update() {
    if (engine().input().keyPressedThisFrame(PlayerOptions::kMuteKey))
        ToggleMute();
}

void SettingsPanel::Open() {
    if (!panel)
        return;
    refresh();
    panel->setActive(true);
    // The radar draws over every panel; it would cover the right-hand rows.
    for (RadarSystem* radar : scene().findComponents<RadarSystem>())
        if (radar->visible) {
            radar->visible = false;
            hiddenRadars_.emplace_back(radar);
        }
    // The touch zones too: drawn over the rows, and a finger on a row would fly or fire.
    for (ts::TouchControls* controls : scene().findComponents<ts::TouchControls>())
        if (controls->enabled()) {
            controls->setEnabled(false);
            pausedZones_.emplace_back(controls);
        }
}

void SettingsPanel::Close() {
    if (panel)
        panel->setActive(false);
    for (const ts::Ref<RadarSystem>& radar : hiddenRadars_)
        if (RadarSystem* r = radar.get())
            r->visible = true;
    hiddenRadars_.clear();
    for (const ts::Ref<ts::TouchControls>& controls : pausedZones_)
        if (ts::TouchControls* c = controls.get())
            c->setEnabled(true);
    pausedZones_.clear();
}

bool SettingsPanel::isOpen() const {
    return panel && panel->activeSelf();
}

void SettingsPanel::Calibrate() {
    options.calibrated = true;
    options.neutral = engine().input().acceleration();
    changed();
}

void SettingsPanel::SensitivityUp() {
    options.sensitivity = std::min(options.sensitivity + PlayerOptions::kSensitivityStep,
                                   PlayerOptions::kMaxSensitivity);
    changed();
}

void SettingsPanel::SensitivityDown() {
    options.sensitivity = std::max(options.sensitivity - PlayerOptions::kSensitivityStep,
                                   PlayerOptions::kMinSensitivity);
    changed();
}

void SettingsPanel::DeadZoneUp() {
    options.deadZone =
        std::min(options.deadZone + PlayerOptions::kDeadZoneStep, PlayerOptions::kMaxDeadZone);
    changed();
}

void SettingsPanel::DeadZoneDown() {
    options.deadZone = std::max(options.deadZone - PlayerOptions::kDeadZoneStep, 0);
    changed();
}

void SettingsPanel::ToggleInvert() {
    options.invertForward = !options.invertForward;
    changed();
}

void SettingsPanel::TogglePauseOnFocusLoss() {
    options.pauseOnFocusLoss = !options.pauseOnFocusLoss;
    changed();
}

void SettingsPanel::ToggleLowHealthWarning() {
    options.lowHealthWarning = !options.lowHealthWarning;
    changed();
}

void SettingsPanel::ToggleMissileWarning() {
    options.missileWarning = !options.missileWarning;
    changed();
}

void SettingsPanel::ResetSteering() {
    const PlayerOptions defaults;
    options.calibrated = defaults.calibrated;
    options.neutral = defaults.neutral;
    options.sensitivity = defaults.sensitivity;
    options.deadZone = defaults.deadZone;
    options.invertForward = defaults.invertForward;
    changed();
}

void SettingsPanel::MusicUp() {
    options.musicVolume = std::min(options.musicVolume + PlayerOptions::kVolumeStep, 100);
    changed();
}

void SettingsPanel::MusicDown() {
    options.musicVolume = std::max(options.musicVolume - PlayerOptions::kVolumeStep, 0);
    changed();
}

void SettingsPanel::EffectsUp() {
    options.effectsVolume = std::min(options.effectsVolume + PlayerOptions::kVolumeStep, 100);
    changed();
}

void SettingsPanel::EffectsDown() {
    options.effectsVolume = std::max(options.effectsVolume - PlayerOptions::kVolumeStep, 0);
    changed();
}

void SettingsPanel::ToggleMute() {
    options.muted = !options.muted;
    changed();
}

void SettingsPanel::ToggleLayout() {
    options.layout =
        options.layout == TouchLayout::Default ? TouchLayout::Mirrored : TouchLayout::Default;
    changed();
}

void SettingsPanel::OpacityUp() {
    const int now = options.zoneOpacity > 0 ? options.zoneOpacity : PlayerOptions::kStandardOpacity;
    options.zoneOpacity = std::min(now + PlayerOptions::kOpacityStep, 100);
    changed();
}

void SettingsPanel::OpacityDown() {
    const int now = options.zoneOpacity > 0 ? options.zoneOpacity : PlayerOptions::kStandardOpacity;
    options.zoneOpacity = std::max(now - PlayerOptions::kOpacityStep, PlayerOptions::kMinOpacity);
    changed();
}

void SettingsPanel::changed() {
    options.store(engine().prefs());
    applyToAudio();
    applyToMission();
    refresh();
}

void SettingsPanel::applyToAudio() const {
    ts::AudioSystem& audio = ts::AudioSystem::Of(engine());
    audio.musicGain = options.musicGain();
    audio.effectsGain = options.effectsGain();
}

void SettingsPanel::applyToMission() const {
    if (ts::Object* player = scene().find("Player"))
        if (auto* control = player->getComponent<PlayerControl>())
            control->options = options;
    if (ts::Object* border = scene().find("Canvas/HealthWarning"))
        if (auto* warning = border->getComponent<LowHealthBorder>())
            warning->enabled = options.lowHealthWarning;
    if (ts::Object* line = scene().find("Canvas/MissileWarning"))
        if (auto* warning = line->getComponent<MissileWarning>())
            warning->enabled = options.missileWarning;
    if (ts::Object* touch = scene().find("_Touch Controller"))
        if (auto* controls = touch->getComponent<ts::TouchControls>()) {
            touchhost::ApplyOptions(*controls, options);
            controls->initialise();
        }
}

void SettingsPanel::refresh() const {
    setValue("Calibration", options.calibrated ? "Saved" : "At start");
    setValue("Sensitivity", Percent(options.sensitivity));
    setValue("DeadZone", options.deadZone == 0 ? "None" : std::to_string(options.deadZone) + " mg");
    setValue("Invert", OnOff(options.invertForward));
    setValue("FocusPause", OnOff(options.pauseOnFocusLoss));
    setValue("HealthWarning", OnOff(options.lowHealthWarning));
    setValue("MissileWarning", OnOff(options.missileWarning));
    setValue("Music", Percent(options.musicVolume));
    setValue("Effects", Percent(options.effectsVolume));
    setValue("Mute", OnOff(options.muted));
    setValue("Layout", options.layout == TouchLayout::Mirrored ? "Mirrored" : "Default");
    setValue("Opacity", options.zoneOpacity > 0 ? Percent(options.zoneOpacity) : "Standard");
}

void SettingsPanel::setValue(const char* row, const std::string& value) const {
    if (!panel)
        return;
    ts::Object* o = panel->findChild(std::string("Box/") + row + "/Value");
    if (auto* label = o ? o->getComponent<ts::Text>() : nullptr)
        label->setText(value);
}
