/*
 * Loads the player's options from the store, writes them back, and turns them into steering tilt
 * and volume gains. Load clamps numbers and drops unusable text, so a damaged entry costs only its
 * own setting. store compares each value with what is already there and writes only the
 * differences. For that to work, the value an absent key stands for must agree between Load and
 * store; otherwise a changed option could be skipped as already stored.
 */
#include "player/PlayerOptions.h"

#include "engine/Prefs.h"

#include <algorithm>
#include <cmath>

namespace {

// The key strings are the stored format: renaming one leaves values saved under the old name
// unread.
constexpr const char* kCalibratedKey = "TiltCalibrated";
constexpr const char* kNeutralKeys[3] = {"TiltNeutralX", "TiltNeutralY", "TiltNeutralZ"};
constexpr const char* kSensitivityKey = "TiltSensitivity";
constexpr const char* kDeadZoneKey = "TiltDeadZone";
constexpr const char* kInvertKey = "TiltInvertForward";
constexpr const char* kPauseOnFocusLossKey = "PauseOnFocusLoss";
constexpr const char* kLowHealthWarningKey = "LowHealthWarning";
constexpr const char* kMissileWarningKey = "MissileWarning";
constexpr const char* kMusicVolumeKey = "MusicVolume";
constexpr const char* kEffectsVolumeKey = "EffectsVolume";
constexpr const char* kMutedKey = "Muted";
constexpr const char* kLayoutKey = "TouchLayout";
constexpr const char* kOpacityKey = "TouchOpacity";
constexpr const char* kCustomLayoutKey = "TouchCustomLayout";
// Followed by the zone index.
constexpr const char* kZoneKeyPrefix = "ZoneKey";
constexpr const char* kZoneButtonPrefix = "ZoneButton";

// The neutral is stored in thousandths of g.
constexpr float kMilli = 1000.0f;

// Writes only what differs from the store, an absent key reading as `absent` (each write
// waits for the disk).
void WriteIfChanged(ts::Prefs& prefs, const char* key, int value, int absent) {
    if (prefs.readInt(key, absent) != value)
        prefs.writeInt(key, value);
}

// An absent string reads as empty, so a zone without a binding adds no key to the store.
void WriteIfChanged(ts::Prefs& prefs, const std::string& key, const std::string& value) {
    if (prefs.readString(key, "") != value)
        prefs.writeString(key, value);
}

float DeadZone(float v, float zone) {
    const float a = std::abs(v);
    // Subtracting the zone makes the output grow from 0 at its edge instead of jumping: with a
    // zone of 0.02, a value of -0.05 becomes -0.03.
    return a <= zone ? 0.0f : std::copysign(a - zone, v);
}

} // namespace

PlayerOptions PlayerOptions::Load(const ts::Prefs& prefs) {
    PlayerOptions o;
    o.calibrated = prefs.readInt(kCalibratedKey, 0) == 1;
    // Without calibration the stored neutral is ignored and steeringTilt uses the reading taken at
    // mission start. Each axis is held to 1 g either way, and a missing z reads as -1 g.
    if (o.calibrated)
        for (int i = 0; i < 3; ++i)
            o.neutral[i] =
                std::clamp(prefs.readInt(kNeutralKeys[i], i == 2 ? -1000 : 0), -1000, 1000) /
                kMilli;
    o.sensitivity =
        std::clamp(prefs.readInt(kSensitivityKey, o.sensitivity), kMinSensitivity, kMaxSensitivity);
    o.deadZone = std::clamp(prefs.readInt(kDeadZoneKey, o.deadZone), 0, kMaxDeadZone);
    o.invertForward = prefs.readInt(kInvertKey, 0) == 1;
    o.pauseOnFocusLoss = prefs.readInt(kPauseOnFocusLossKey, 1) != 0;
    o.lowHealthWarning = prefs.readInt(kLowHealthWarningKey, 0) == 1;
    o.missileWarning = prefs.readInt(kMissileWarningKey, 0) == 1;
    o.musicVolume = std::clamp(prefs.readInt(kMusicVolumeKey, o.musicVolume), 0, 100);
    o.effectsVolume = std::clamp(prefs.readInt(kEffectsVolumeKey, o.effectsVolume), 0, 100);
    o.muted = prefs.readInt(kMutedKey, 0) == 1;
    const int layout = prefs.readInt(kLayoutKey, 0);
    // A number other than 1 or 2 falls back to the default layout.
    o.layout = layout == 1   ? TouchLayout::Mirrored
               : layout == 2 ? TouchLayout::Custom
                             : TouchLayout::Default;
    if (const std::string text = prefs.readString(kCustomLayoutKey, ""); !text.empty()) {
        // Parsed into a local, so rejected text leaves customLayout unset and only the error
        // message is kept.
        CustomLayout custom;
        o.customLayoutError = CustomLayout::Parse(text, custom);
        if (o.customLayoutError.empty())
            o.customLayout = custom;
        else
            o.customLayoutError = std::string(kCustomLayoutKey) +
                                  " in the store: " + o.customLayoutError +
                                  "; the standard layout is used";
    }
    const int opacity = prefs.readInt(kOpacityKey, 0);
    // Zero and below all become 0, which lies outside the minimum-to-100 range that other values
    // are clamped to.
    o.zoneOpacity = opacity <= 0 ? 0 : std::clamp(opacity, kMinOpacity, 100);
    // A store edited by hand may give two zones one binding; the first zone keeps it.
    for (int i = 0; i < kRemappableZones; ++i) {
        o.zoneKeys[i] = prefs.readString(kZoneKeyPrefix + std::to_string(i), "");
        o.zoneButtons[i] = prefs.readString(kZoneButtonPrefix + std::to_string(i), "");
        // Compares with the zones already settled: keys "W", "W", "E" leave zone 1 unbound. Two
        // empty bindings also match, and clearing them changes nothing.
        for (int j = 0; j < i; ++j) {
            if (o.zoneKeys[i] == o.zoneKeys[j])
                o.zoneKeys[i].clear();
            if (o.zoneButtons[i] == o.zoneButtons[j])
                o.zoneButtons[i].clear();
        }
    }
    return o;
}

void PlayerOptions::store(ts::Prefs& prefs) const {
    const PlayerOptions d;
    WriteIfChanged(prefs, kCalibratedKey, calibrated ? 1 : 0, 0);
    // Rounded, not truncated: a stored -981 loaded as -0.981 may multiply back to just short of
    // -981, and truncation would then store -980 and drift with every save.
    for (int i = 0; i < 3; ++i)
        WriteIfChanged(prefs, kNeutralKeys[i], static_cast<int>(std::lround(neutral[i] * kMilli)),
                       static_cast<int>(std::lround(d.neutral[i] * kMilli)));
    WriteIfChanged(prefs, kSensitivityKey, sensitivity, d.sensitivity);
    WriteIfChanged(prefs, kDeadZoneKey, deadZone, d.deadZone);
    WriteIfChanged(prefs, kInvertKey, invertForward ? 1 : 0, 0);
    WriteIfChanged(prefs, kPauseOnFocusLossKey, pauseOnFocusLoss ? 1 : 0, 1);
    WriteIfChanged(prefs, kLowHealthWarningKey, lowHealthWarning ? 1 : 0, 0);
    WriteIfChanged(prefs, kMissileWarningKey, missileWarning ? 1 : 0, 0);
    WriteIfChanged(prefs, kMusicVolumeKey, musicVolume, d.musicVolume);
    WriteIfChanged(prefs, kEffectsVolumeKey, effectsVolume, d.effectsVolume);
    WriteIfChanged(prefs, kMutedKey, muted ? 1 : 0, 0);
    WriteIfChanged(prefs, kLayoutKey, static_cast<int>(layout), 0);
    WriteIfChanged(prefs, kOpacityKey, zoneOpacity, d.zoneOpacity);
    // Without a custom layout the key is left alone, so text that Load rejected stays in the
    // store.
    if (customLayout)
        WriteIfChanged(prefs, kCustomLayoutKey, customLayout->text());
    for (int i = 0; i < kRemappableZones; ++i) {
        WriteIfChanged(prefs, kZoneKeyPrefix + std::to_string(i), zoneKeys[i]);
        WriteIfChanged(prefs, kZoneButtonPrefix + std::to_string(i), zoneButtons[i]);
    }
}

ts::Vec2 PlayerOptions::steeringTilt(const ts::Vec3& reading, const ts::Vec3& startReading) const {
    const ts::Vec3& zero = calibrated ? neutral : startReading;
    const float zone = deadZone / kMilli;
    const float gain = sensitivity / 100.0f;
    // The dead zone is in thousandths of g and the sensitivity in percent. With a dead zone of 20
    // and a sensitivity of 120, a difference of 0.22 g gives (0.22 - 0.02) * 1.2 = 0.24. The dead
    // zone comes first, so sensitivity does not change its width.
    ts::Vec2 t{DeadZone(reading.x - zero.x, zone), DeadZone(reading.y - zero.y, zone)};
    t *= gain;
    if (invertForward)
        t.y = -t.y;
    return t;
}

float PlayerOptions::musicGain() const {
    // Muting leaves the stored volume as it is, so unmuting brings back the old level.
    return muted ? 0.0f : musicVolume / 100.0f;
}

float PlayerOptions::effectsGain() const {
    return muted ? 0.0f : effectsVolume / 100.0f;
}
