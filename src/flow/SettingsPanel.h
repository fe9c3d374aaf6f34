#pragma once
// The settings panel (on "Canvas" of the main menu and of every mission, opened from the main
// menu and from the pause panel): tilt calibration, sensitivity, dead zone and forward
// inversion; pause on focus loss, the low-health border and the missile warning; music and effects
// volumes and the mute; the touch layout and zone opacity. Every change is stored at once and
// applied to what is running: the audio layer's volumes, the player's steering, the low-health
// border ("Canvas/HealthWarning"), the missile warning ("Canvas/MissileWarning") and the touch
// zones, and the zones' remapped keys and gamepad buttons (its "Controls" page). The zone
// layout is the standard one, mirrored, or the player's own, placed on the layout editor. The
// quick mute key works while the panel is shut.
//
// The panel's rows are found under `panel` by name ("Box/Sensitivity/Value" and so on); a row
// that is missing is skipped.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "player/PlayerOptions.h"

#include <vector>

#include <string>

class RadarSystem;
namespace ts {
class TouchControls;
}

class SettingsPanel : public ts::Component {
public:
    ts::Ref<ts::Object> panel; // the full-screen panel, set in the scene

    // --- state ---
    PlayerOptions options; // as stored, read at start

    // --- moments ---
    // Reads the options and applies the volumes.
    void start() override;
    // The quick mute key.
    void update() override;

    // --- operations (button bindings) ---
    // Shows the panel; a radar and the touch zones drawn over the screen are hidden (the zones
    // also not pressed) until it closes.
    void Open();
    void Close();
    // Takes the current accelerometer reading as the neutral tilt.
    void Calibrate();
    void SensitivityUp();
    void SensitivityDown();
    void DeadZoneUp();
    void DeadZoneDown();
    void ToggleInvert();
    void TogglePauseOnFocusLoss();
    void ToggleLowHealthWarning();
    void ToggleMissileWarning();
    // Sensitivity, dead zone, inversion and calibration back to their defaults.
    void ResetSteering();
    void MusicUp();
    void MusicDown();
    void EffectsUp();
    void EffectsDown();
    void ToggleMute();
    void ToggleLayout();
    void OpacityUp();
    void OpacityDown();
    // The layout editor ("LayoutEditor" under the panel, run by the TouchLayoutEditor beside
    // this component), with the stored custom layout or the standard places.
    void ShowLayoutEditor();
    // Stores `layout` as the custom layout and makes it the one in use.
    void setCustomLayout(const CustomLayout& layout);

    // The controls page: one zone at a time, its key and gamepad button.
    void ShowControls();
    void ShowGeneral();
    void NextZone();
    void PreviousZone();
    // The next key (or gamepad button) pressed becomes the shown zone's; one that another
    // zone or the menus and steering already use is refused with a message. Escape cancels.
    void RemapKey();
    void RemapButton();
    // Every zone back to its own keys and button.
    void ResetControls();

    // The back key: cancels a capture, else leaves the controls page or the layout editor
    // (storing nothing), else closes the panel.
    void Back();

    // Whether the panel is open.
    bool isOpen() const;

private:
    enum class Capture { None, Key, Button };

    // Gives the shown zone `name` (a key or a button), or refuses it with a message.
    void assign(Capture kind, const std::string& name);
    // The keys and button zone `index` answers to now (remapped, the mission's, or default).
    std::vector<std::string> zoneKeys(int index) const;
    std::string zoneButton(int index) const;
    void setControlsText(const char* row, const std::string& value) const;
    // Stores the options, applies them and refreshes the shown values.
    void changed();
    void applyToAudio() const;
    void applyToMission() const;
    void refresh() const;
    void setValue(const char* row, const std::string& value) const;

    int shownZone_ = 0;
    Capture capture_ = Capture::None;
    bool captureArmed_ = false; // false in the frame the capture began (its own press)
    std::string message_;       // the last refusal or confirmation on the controls page
    std::vector<ts::Ref<RadarSystem>> hiddenRadars_;      // hidden by Open, shown again by Close
    std::vector<ts::Ref<ts::TouchControls>> pausedZones_; // disabled by Open, enabled by Close
};
