/*
 * Lets the player edit one PlayerOptions record and pushes each edit to storage, audio, the
 * running mission and the shown rows. start loads the record; an operation that alters an option
 * ends in changed, which stores, applies and redraws in one go. Remapping takes a detour: RemapKey
 * or RemapButton starts a capture, update waits for a press in a later frame, and assign accepts
 * or refuses it. Open hides the radars and touch zones that would lie over the panel, and Close
 * brings them back.
 */
#include "flow/SettingsPanel.h"

#include "audio/AudioSystem.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TypeRegistry.h"
#include "flow/TouchLayoutEditor.h"
#include "mission/LowHealthBorder.h"
#include "mission/MissileWarning.h"
#include "mission/RadarSystem.h"
#include "player/PlayerControl.h"
#include "player/TouchHost.h"
#include "ui/Text.h"
#include "ui/TouchControls.h"

#include <algorithm>

// Button bindings refer to operations by these strings, so renaming one here breaks the buttons
// that use it. Back, isOpen and setCustomLayout are not registered; they are for calls from code.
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
    t.operation("ShowLayoutEditor", &SettingsPanel::ShowLayoutEditor);
    t.operation("ShowControls", &SettingsPanel::ShowControls);
    t.operation("ShowGeneral", &SettingsPanel::ShowGeneral);
    t.operation("NextZone", &SettingsPanel::NextZone);
    t.operation("PreviousZone", &SettingsPanel::PreviousZone);
    t.operation("RemapKey", &SettingsPanel::RemapKey);
    t.operation("RemapButton", &SettingsPanel::RemapButton);
    t.operation("ResetControls", &SettingsPanel::ResetControls);
}

namespace {

std::string Percent(int value) {
    return std::to_string(value) + " %";
}

std::string OnOff(bool on) {
    return on ? "On" : "Off";
}

// Indexed by zone number, as shownZone_ and the loop in assign use it, so the order must match the
// touch zones'. The size comes from kRemappableZones; a larger count without more names would
// leave null entries at the end.
constexpr const char* kZoneNames[PlayerOptions::kRemappableZones] = {"Forward", "Reverse", "Gun",
                                                                     "Missile", "Guided"};

// Keys and buttons the steering, the menus, the back key and the mute already answer to.
bool Reserved(const std::string& name) {
    static const char* const kReserved[] = {
        "Escape", "AC Back", "F8",      "Left",  "Right",  "Up",           "Down",
        "A",      "D",       "M",       "Tab",   "Return", "Keypad Enter", "dpup",
        "dpdown", "dpleft",  "dpright", "start", "back",   "guide"};
    return std::find(std::begin(kReserved), std::end(kReserved), name) != std::end(kReserved);
}

// "W" and "Up" give "W or Up"; an empty list gives "None".
std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : " or ") + n;
    return out.empty() ? "None" : out;
}

} // namespace

void SettingsPanel::start() {
    options = PlayerOptions::Load(engine().prefs());
    // Once a scene: every screen has the panel, and a mission's zones fall back the same way.
    if (!options.customLayoutError.empty())
        ts::Log::Warning(options.customLayoutError);
    // Only the audio is set here; applyToMission runs from changed, so this panel does not touch
    // the mission's objects until an option is altered.
    applyToAudio();
    refresh();
}

void SettingsPanel::update() {
    const ts::Input& in = engine().input();
    // A running capture takes over the whole update: the return at its end keeps the mute key from
    // acting on a press meant as a binding.
    if (capture_ != Capture::None) {
        // The press that began the capture (Enter, Space, a click) is not the new binding.
        if (!captureArmed_) {
            captureArmed_ = true;
            return;
        }
        // The back key cancels, through Back (the flow sees its release).
        std::string key;
        for (const std::string& k : in.keysPressedThisFrame())
            if (k != "Escape" && k != "AC Back") {
                key = k;
                break;
            }
        // Each kind of capture ignores the other device: a key pressed while a gamepad button is
        // awaited binds nothing.
        if (!key.empty() && capture_ == Capture::Key) {
            // Ended before assign, so a refused name also ends the capture and the player has to
            // start the remap again.
            capture_ = Capture::None;
            assign(Capture::Key, key);
        } else if (capture_ == Capture::Button && !in.gamepadPressedThisFrame().empty()) {
            capture_ = Capture::None;
            assign(Capture::Button, *in.gamepadPressedThisFrame().begin());
        }
        return;
    }
    if (in.keyPressedThisFrame(PlayerOptions::kMuteKey))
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
            // Only a radar that is visible is hidden and remembered. One that was already off
            // stays off after Close, and a second Open adds no duplicates.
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

// Leaves the panel on its general page with no capture running, so the next Open starts there,
// then undoes what Open hid.
void SettingsPanel::Close() {
    capture_ = Capture::None;
    ShowGeneral();
    if (panel)
        panel->setActive(false);
    for (const ts::Ref<RadarSystem>& radar : hiddenRadars_)
        if (RadarSystem* r = radar.get())
            r->visible = true;
    // Emptied so that another Close cannot show a radar that something else has hidden since.
    hiddenRadars_.clear();
    for (const ts::Ref<ts::TouchControls>& controls : pausedZones_)
        if (ts::TouchControls* c = controls.get())
            c->setEnabled(true);
    pausedZones_.clear();
}

void SettingsPanel::Back() {
    if (capture_ != Capture::None) {
        // A capture has not altered the options yet, so cancelling needs only the message and a
        // redraw.
        capture_ = Capture::None;
        message_ = "Cancelled";
        refresh();
        return;
    }
    const ts::Object* page = panel ? panel->findChild("Controls") : nullptr;
    const ts::Object* editor = panel ? panel->findChild("LayoutEditor") : nullptr;
    if ((page && page->activeSelf()) || (editor && editor->activeSelf()))
        ShowGeneral();
    else
        Close();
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
    // Clamped, so a step near the limit is cut short; at the limit the press changes nothing but
    // is still stored and applied.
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
    // A default-built PlayerOptions supplies the values, so they live in one place. Only the five
    // steering fields are copied; volumes, warnings, layout and remapped controls stay as they
    // are.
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
    // Cycles Default, Mirrored, Custom and back to Default. Custom is offered whether or not a
    // layout has been placed.
    options.layout = options.layout == TouchLayout::Default    ? TouchLayout::Mirrored
                     : options.layout == TouchLayout::Mirrored ? TouchLayout::Custom
                                                               : TouchLayout::Default;
    changed();
}

void SettingsPanel::ShowLayoutEditor() {
    auto* editor = object().getComponent<TouchLayoutEditor>();
    if (!panel || !editor)
        return;
    // Without this, a key pressed in the editor could still be taken by update as a zone's
    // binding.
    capture_ = Capture::None;
    for (const char* other : {"Box", "Controls"})
        if (ts::Object* o = panel->findChild(other))
            o->setActive(false);
    editor->open(options.customLayout);
}

void SettingsPanel::setCustomLayout(const CustomLayout& layout) {
    options.customLayout = layout;
    options.customLayoutError.clear();
    options.layout = TouchLayout::Custom;
    changed();
}

void SettingsPanel::OpacityUp() {
    // 0 stands for no choice of the player's own, shown as "Standard", so the first step starts
    // from kStandardOpacity.
    const int now = options.zoneOpacity > 0 ? options.zoneOpacity : PlayerOptions::kStandardOpacity;
    options.zoneOpacity = std::min(now + PlayerOptions::kOpacityStep, 100);
    changed();
}

void SettingsPanel::OpacityDown() {
    const int now = options.zoneOpacity > 0 ? options.zoneOpacity : PlayerOptions::kStandardOpacity;
    // The floor is kMinOpacity rather than 0, because a stored 0 would read as "Standard" again.
    options.zoneOpacity = std::max(now - PlayerOptions::kOpacityStep, PlayerOptions::kMinOpacity);
    changed();
}

// The common end of every option edit. Storing comes first, then the audio and the mission take
// the new values, and refresh shows them together with message_, so callers must set options and
// message_ before calling.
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

// Finds each target by its scene name and skips what is absent, so the same panel works in the
// main menu, where no player or warnings need exist. Renaming one of these objects silently cuts
// it off from the settings.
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
            // Called after ApplyOptions so that it works from the new options.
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
    setValue("Layout", options.layout == TouchLayout::Mirrored ? "Mirrored"
                       : options.layout == TouchLayout::Custom ? "Custom"
                                                               : "Default");
    setValue("Opacity", options.zoneOpacity > 0 ? Percent(options.zoneOpacity) : "Standard");
    setControlsText("Zone/Value", kZoneNames[shownZone_]);
    setControlsText("Key/Value", Joined(zoneKeys(shownZone_)));
    const std::string button = zoneButton(shownZone_);
    setControlsText("Button/Value", button.empty() ? "None" : button);
    setControlsText("Message", message_);
}

void SettingsPanel::ShowControls() {
    if (!panel)
        return;
    message_.clear();
    refresh();
    if (ts::Object* box = panel->findChild("Box"))
        box->setActive(false);
    if (ts::Object* page = panel->findChild("Controls"))
        page->setActive(true);
}

void SettingsPanel::ShowGeneral() {
    // Ahead of the panel check so the capture ends in any case; leaving the controls page must not
    // leave update waiting for a press.
    capture_ = Capture::None;
    if (!panel)
        return;
    for (const char* other : {"Controls", "LayoutEditor"})
        if (ts::Object* page = panel->findChild(other))
            page->setActive(false);
    if (ts::Object* box = panel->findChild("Box"))
        box->setActive(true);
}

void SettingsPanel::NextZone() {
    // Wraps round: with five zones, 4 goes to 0.
    shownZone_ = (shownZone_ + 1) % PlayerOptions::kRemappableZones;
    // A capture begun for the previous zone must not bind to the new one, since assign writes to
    // whichever zone shownZone_ names at the press.
    capture_ = Capture::None;
    message_.clear();
    refresh();
}

void SettingsPanel::PreviousZone() {
    // The count is added first because % keeps the sign in C++: (0 + 5 - 1) % 5 is 4, while -1 % 5
    // would be -1, outside the arrays.
    shownZone_ =
        (shownZone_ + PlayerOptions::kRemappableZones - 1) % PlayerOptions::kRemappableZones;
    capture_ = Capture::None;
    message_.clear();
    refresh();
}

void SettingsPanel::RemapKey() {
    capture_ = Capture::Key;
    captureArmed_ = false;
    message_ = "Press a key (Escape cancels)";
    refresh();
}

void SettingsPanel::RemapButton() {
    capture_ = Capture::Button;
    captureArmed_ = false;
    message_ = "Press a gamepad button (Escape cancels)";
    refresh();
}

void SettingsPanel::ResetControls() {
    capture_ = Capture::None;
    // Empty strings mean "not remapped": zoneKeys and zoneButton then fall back to the mission's
    // own bindings or the defaults.
    options.zoneKeys = {};
    options.zoneButtons = {};
    message_ = "Controls reset";
    changed();
}

// Refuses first a reserved name, then one in use by another zone; options are written only after
// both checks pass, so a refusal leaves the old binding in place.
void SettingsPanel::assign(Capture kind, const std::string& name) {
    if (Reserved(name)) {
        message_ = name + " is taken by the steering or menus";
        refresh();
        return;
    }
    for (int i = 0; i < PlayerOptions::kRemappableZones; ++i) {
        // The shown zone may be given its own key again without a conflict.
        if (i == shownZone_)
            continue;
        // The keys in effect are compared, not just remapped ones: a key that is another zone's
        // default is refused until that zone is moved to a different key.
        const std::vector<std::string> keys = zoneKeys(i);
        const bool taken = kind == Capture::Key
                               ? std::find(keys.begin(), keys.end(), name) != keys.end()
                               : zoneButton(i) == name;
        if (taken) {
            message_ = name + " is taken by " + kZoneNames[i];
            refresh();
            return;
        }
    }
    (kind == Capture::Key ? options.zoneKeys : options.zoneButtons)[shownZone_] = name;
    message_ = std::string(kZoneNames[shownZone_]) + ": " + name;
    changed();
}

// A remap wins and stands alone, replacing the zone's whole list of keys; then come the keys of
// the scene's touch zone, then the built-in defaults.
std::vector<std::string> SettingsPanel::zoneKeys(int index) const {
    if (!options.zoneKeys[index].empty())
        return {options.zoneKeys[index]};
    if (ts::Object* touch = scene().find("_Touch Controller"))
        if (auto* controls = touch->getComponent<ts::TouchControls>())
            if (const ts::TouchZone* z = controls->zone(index))
                return z->ownKeys;
    return ts::TouchControls::DefaultKeys(index);
}

// Falls back in the same order as zoneKeys, but to a single name. An empty result is shown as
// "None".
std::string SettingsPanel::zoneButton(int index) const {
    if (!options.zoneButtons[index].empty())
        return options.zoneButtons[index];
    if (ts::Object* touch = scene().find("_Touch Controller"))
        if (auto* controls = touch->getComponent<ts::TouchControls>())
            if (const ts::TouchZone* z = controls->zone(index))
                return z->ownGamepadButton;
    return ts::TouchControls::DefaultGamepadButton(index);
}

// row is the whole path below "Controls", because "Message" holds its text directly while the
// others have a "Value" child: "Key/Value" becomes "Controls/Key/Value".
void SettingsPanel::setControlsText(const char* row, const std::string& value) const {
    if (!panel)
        return;
    ts::Object* o = panel->findChild(std::string("Controls/") + row);
    if (auto* label = o ? o->getComponent<ts::Text>() : nullptr)
        label->setText(value);
}

// Adds both ends of the path itself: "Music" becomes "Box/Music/Value".
void SettingsPanel::setValue(const char* row, const std::string& value) const {
    if (!panel)
        return;
    ts::Object* o = panel->findChild(std::string("Box/") + row + "/Value");
    if (auto* label = o ? o->getComponent<ts::Text>() : nullptr)
        label->setText(value);
}
