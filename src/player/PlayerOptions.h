#pragma once
// The player's options from the settings panel: tilt calibration, sensitivity, dead zone and
// forward inversion, music and effects volumes with the quick mute, and the touch layout and
// opacity. Every option is kept in the preference store under its own key (see the README);
// an absent key reads as the default, and every default plays exactly like a game without
// the settings panel.

#include "engine/Math.h"
#include "player/CustomLayout.h"

#include <array>
#include <optional>
#include <string>

namespace ts {
class Prefs;
}

enum class TouchLayout {
    Default = 0,  // movement on the left, fire on the right
    Mirrored = 1, // fire on the left, movement on the right
    Custom = 2,   // the player's own rectangles (customLayout; the default until there are any)
};
constexpr TouchLayout EnumLast(TouchLayout) {
    return TouchLayout::Custom;
}

class PlayerOptions {
public:
    // --- steering ---
    bool calibrated = false;    // false: the reading at mission start is neutral
    ts::Vec3 neutral{0, 0, -1}; // the calibrated neutral reading (g), when calibrated
    int sensitivity = 100;      // percent gain on the tilt away from neutral
    int deadZone = 0;           // thousandths of g ignored around neutral, per axis
    bool invertForward = false; // forward tilt raises the nose instead of lowering it

    // --- focus ---
    bool pauseOnFocusLoss = true; // a mission pauses when the game loses focus

    // --- cues ---
    bool lowHealthWarning = false; // a pulsing red border while health is low
    bool missileWarning = false;   // a warning line while an enemy missile homes on the player

    // --- sound ---
    int musicVolume = 100;   // percent
    int effectsVolume = 100; // percent
    bool muted = false;      // the quick mute (kMuteKey): everything silent

    // --- touch zones ---
    TouchLayout layout = TouchLayout::Default;
    int zoneOpacity = 0; // percent alpha of a zone at rest; 0: the touch layer's own
    std::optional<CustomLayout> customLayout; // as placed on the layout editor; none: never
    std::string customLayoutError; // why the stored custom layout was refused (damaged store)

    // --- remapped zone bindings, by zone index; empty: the zone's own keys or button ---
    static constexpr int kRemappableZones = 5;
    std::array<std::string, kRemappableZones> zoneKeys;    // SDL key name
    std::array<std::string, kRemappableZones> zoneButtons; // SDL game controller button name

    static constexpr int kMinSensitivity = 25, kMaxSensitivity = 300, kSensitivityStep = 25;
    static constexpr int kMaxDeadZone = 200, kDeadZoneStep = 20;
    static constexpr int kVolumeStep = 10;
    static constexpr int kMinOpacity = 10, kOpacityStep = 15, kStandardOpacity = 35;
    // The quick mute key, in missions and menus.
    static constexpr const char* kMuteKey = "F8";

    // The options in the store; values out of range are brought back into it, and a damaged
    // custom layout is left out (customLayoutError says why; the caller logs it).
    static PlayerOptions Load(const ts::Prefs& prefs);
    // Writes every option that differs from the store (durable when it returns); a custom
    // layout only once there is one.
    void store(ts::Prefs& prefs) const;

    // The steering tilt (x sideways, y forward, g) of an accelerometer `reading`, given the
    // reading taken when the mission started: relative to the neutral, the dead zone taken
    // off each axis, the gain applied, forward inverted when asked.
    ts::Vec2 steeringTilt(const ts::Vec3& reading, const ts::Vec3& startReading) const;
    // The gains the audio layer applies (0..1), the mute included.
    float musicGain() const;
    float effectsGain() const;
};
