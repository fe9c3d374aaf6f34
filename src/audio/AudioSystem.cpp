/*
 * Owns the OpenAL device, the loaded clips and the voices, which are OpenAL sources known to
 * callers by id. A clip is read on its first load and its buffer shared by the voices that play
 * it. With no device, context_ stays null: clips still load for their durations, and startVoice()
 * returns 0, an id the other voice calls ignore. A frame begins by pausing or resuming voices as
 * the app enters or leaves the background, and ends by moving the listener to the camera.
 */
#include "audio/AudioSystem.h"

#include "audio/WavFile.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "render/Camera.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

namespace ts {

TS_SYSTEM(AudioSystem, 40);

namespace {

// OpenAL's frame is right-handed: the game's forward z is its -z.
void ToAl(const Vec3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

} // namespace

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {
    if (!engine.config().headless)
        openDevice();
}

AudioSystem::~AudioSystem() {
    if (!context_)
        return;
    // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to one,
    // and both need the context that is current until the lines below.
    for (unsigned v : voices_)
        alDeleteSources(1, &v);
    for (auto& [path, clip] : clips_)
        if (clip && clip->buffer)
            alDeleteBuffers(1, &clip->buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

AudioSystem& AudioSystem::Of(Engine& engine) {
    return *engine.system<AudioSystem>();
}

void AudioSystem::openDevice() {
    device_ = alcOpenDevice(nullptr);
    if (!device_) {
        Log::Warning("audio: no sound device could be opened; playing silently");
        return;
    }
    context_ = alcCreateContext(device_, nullptr);
    if (!context_ || !alcMakeContextCurrent(context_)) {
        Log::Warning("audio: the sound device refused a context; playing silently");
        // The second test can fail with a context already made, which must go before its device
        // closes. Both pointers end null, and a null context_ is what the other methods take as
        // silence.
        if (context_)
            alcDestroyContext(context_);
        context_ = nullptr;
        alcCloseDevice(device_);
        device_ = nullptr;
        return;
    }
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    Log::Info(std::string("audio: opened ") + alcGetString(device_, ALC_DEVICE_SPECIFIER));
}

// --- clips ---

const AudioClipData* AudioSystem::load(const SoundClip& clip) {
    if (clip.empty())
        return nullptr;
    auto it = clips_.find(clip.path);
    // A failed read is stored as an empty entry too, so a missing file is looked up and warned
    // about once, however often it is played.
    if (it == clips_.end())
        it = clips_.emplace(clip.path, readClip(clip.path)).first;
    return it->second ? &*it->second : nullptr;
}

std::optional<AudioClipData> AudioSystem::readClip(const std::string& path) const {
    const std::string full = engine_.assets().resolve(path);
    if (full.empty()) {
        Log::Warning("audio: sound '" + path + "' not found under the assets");
        return std::nullopt;
    }
    WavFile wav;
    if (const std::string error = WavFile::Read(full, wav); !error.empty()) {
        Log::Warning("audio: " + error);
        return std::nullopt;
    }
    AudioClipData data;
    data.duration = wav.duration();
    // Players wrap a looped clip by its duration, so a zero length must not get through.
    if (data.duration <= 0.0f) {
        Log::Warning("audio: sound '" + path + "' holds no samples");
        return std::nullopt;
    }
    if (context_) {
        alGenBuffers(1, &data.buffer);
        alBufferData(data.buffer, wav.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                     wav.samples.data(), ALsizei(wav.samples.size() * sizeof(int16_t)),
                     wav.sampleRate);
    }
    return data;
}

// --- voices ---

unsigned AudioSystem::startVoice(const AudioClipData& clip, const VoiceParams& params) {
    if (!context_ || !clip.buffer)
        return 0;
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR || !source)
        return 0;
    alSourcei(source, AL_BUFFER, ALint(clip.buffer));
    voices_.push_back(source);
    updateVoice(source, params);
    // A voice started in the background waits in the list that setSuspended() plays on return.
    if (suspended_)
        pausedBySuspension_.push_back(source);
    else
        alSourcePlay(source);
    return source;
}

void AudioSystem::updateVoice(unsigned voice, const VoiceParams& params) const {
    if (!voice)
        return;
    alSourcef(voice, AL_GAIN, std::clamp(params.gain, 0.0f, 1.0f));
    alSourcei(voice, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    alSourcef(voice, AL_PITCH, params.pitch);
    // A 2D voice sits on the listener and moves with it.
    alSourcei(voice, AL_SOURCE_RELATIVE, params.spatial ? AL_FALSE : AL_TRUE);
    // Relative to the listener, the zero position of a 2D voice means no direction and no fading.
    ALfloat p[3] = {0.0f, 0.0f, 0.0f};
    if (params.spatial)
        ToAl(params.position, p);
    alSourcefv(voice, AL_POSITION, p);
    // The reference distance is kept above zero and the far limit no nearer than minDistance: a
    // minimum of 10 with a maximum of 5 gives 10 for both.
    alSourcef(voice, AL_REFERENCE_DISTANCE, std::max(params.minDistance, 0.01f));
    alSourcef(voice, AL_MAX_DISTANCE, std::max(params.maxDistance, params.minDistance));
}

void AudioSystem::pauseVoice(unsigned voice) const {
    if (voice)
        alSourcePause(voice);
}

void AudioSystem::resumeVoice(unsigned voice) const {
    if (voice && !suspended_)
        alSourcePlay(voice);
}

void AudioSystem::stopVoice(unsigned voice) {
    if (!voice)
        return;
    alSourceStop(voice);
    alDeleteSources(1, &voice);
    // Both lists must forget the id, or a later suspension, resume or shutdown would touch a
    // deleted source.
    std::erase(voices_, voice);
    std::erase(pausedBySuspension_, voice);
}

// --- frame hooks ---

void AudioSystem::beginFrame() {
    setSuspended(engine_.appFocus().background);
}

void AudioSystem::setSuspended(bool suspended) {
    if (suspended == suspended_)
        return;
    suspended_ = suspended;
    Log::Info(suspended ? "audio: paused in the background" : "audio: resumed");
    if (suspended) {
        for (unsigned v : voices_) {
            ALint state = 0;
            alGetSourcei(v, AL_SOURCE_STATE, &state);
            // Only sounding voices are noted, so one that its player had paused beforehand is not
            // started on return.
            if (state == AL_PLAYING) {
                alSourcePause(v);
                pausedBySuspension_.push_back(v);
            }
        }
        return;
    }
    for (unsigned v : pausedBySuspension_)
        alSourcePlay(v);
    pausedBySuspension_.clear();
}

void AudioSystem::endFrame() {
    if (context_ && engine_.scene())
        placeListener();
}

void AudioSystem::placeListener() {
    Camera* camera = listenerCamera_.get();
    // Looking the camera up scans the scene, so it is done only when the last one is gone.
    if (!camera || !camera->isActiveAndEnabled()) {
        camera = Camera::Main(*engine_.scene());
        listenerCamera_ = camera;
    }
    // With no camera the listener stays where it was, and the search repeats next frame.
    if (!camera)
        return;
    const Object& eye = camera->object();
    ALfloat position[3];
    ALfloat orientation[6];
    ToAl(eye.position(), position);
    ToAl(eye.forward(), orientation);
    // OpenAL takes the orientation as six floats, forward in the first three and up in the last
    // three.
    ToAl(eye.up(), orientation + 3);
    alListenerfv(AL_POSITION, position);
    alListenerfv(AL_ORIENTATION, orientation);
}

} // namespace ts
