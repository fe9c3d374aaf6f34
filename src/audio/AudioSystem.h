#pragma once
// The audio layer: the OpenAL device, the clip cache, the voices players sound through, and
// the listener on the main camera.
//
// Sections: clips · voices (device only) · frame hooks.
//
// Headless engines never open a device; a device that fails to open is a log warning. Without
// a device every voice id is 0 and voice calls do nothing: players keep their own state.
// While the app is in the background (Engine::appFocus) every voice is paused and players'
// clocks stand still.
//
// Positions are world units in the game's left-handed frame; OpenAL's right-handed frame is
// reached by flipping z.

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

typedef struct ALCdevice_struct ALCdevice;
typedef struct ALCcontext_struct ALCcontext;

namespace ts {

class Camera;

// A clip loaded once: its length and, with a device, its OpenAL buffer.
struct AudioClipData {
    float duration = 0.0f; // seconds
    unsigned buffer = 0;   // OpenAL buffer, 0 without a device
};

// How a voice sounds: gain 0..1, looped or not, positioned in the world or not.
struct VoiceParams {
    float gain = 1.0f;
    bool loop = false;
    bool spatial = false;
    Vec3 position{0.0f};        // world units, when spatial
    float minDistance = 10.0f;  // units: full gain inside
    float maxDistance = 500.0f; // units: no further fading beyond
    float pitch = 1.0f;         // playback rate
};

class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;

    // The engine's audio layer.
    static AudioSystem& Of(Engine& engine);

    // --- the player's volumes (0..1), multiplying every music or effects player's own ---
    float musicGain = 1.0f;
    float effectsGain = 1.0f;

    // --- clips ---
    // The clip, read from its WAV file the first time; nullptr (and one warning naming the
    // file and the fault) when it is empty or cannot be read.
    const AudioClipData* load(const SoundClip& clip);

    // --- voices (device only; every call accepts id 0 and does nothing with it) ---
    // True when a device is open and sounds are heard.
    bool hasDevice() const { return context_ != nullptr; }
    // Starts the clip on a new voice; returns its id (0 without a device).
    unsigned startVoice(const AudioClipData& clip, const VoiceParams& params);
    // Applies gain, loop and position to a running voice.
    void updateVoice(unsigned voice, const VoiceParams& params) const;
    void pauseVoice(unsigned voice) const;
    void resumeVoice(unsigned voice) const;
    // Stops and frees a voice.
    void stopVoice(unsigned voice);

    // --- app state ---
    // True while the app is in the background: voices are paused and clocks stand still.
    bool suspended() const { return suspended_; }

    // --- frame hooks ---
    // Follows the app's background state.
    void beginFrame() override;
    // Puts the listener on the main camera, after every object has moved.
    void endFrame() override;
    void sceneLoaded(Scene& scene) override { listenerCamera_.reset(); }

private:
    void openDevice();
    void setSuspended(bool suspended);
    void placeListener();
    std::optional<AudioClipData> readClip(const std::string& path) const;

    Engine& engine_;
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::map<std::string, std::optional<AudioClipData>> clips_; // by asset path; empty: failed
    std::vector<unsigned> voices_;                              // live OpenAL sources
    std::vector<unsigned> pausedBySuspension_;
    Ref<Camera> listenerCamera_;
    bool suspended_ = false;
};

} // namespace ts
