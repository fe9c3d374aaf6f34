// The generated sound clips: every clip the scenes name exists, is audible, distinct from the
// others, and the loops join without a jump.
#include "audio/WavFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

namespace {

struct ClipSpec {
    const char* name;
    float minSeconds;
    float maxSeconds;
    bool loop;
};

const ClipSpec kClips[] = {
    {"rotor_loop", 0.5f, 4.0f, true},     {"gun_burst", 0.1f, 2.0f, false},
    {"rocket_launch", 0.3f, 3.0f, false}, {"guided_launch", 0.3f, 3.0f, false},
    {"explosion", 0.5f, 4.0f, false},     {"hit", 0.05f, 1.0f, false},
    {"empty_click", 0.02f, 0.5f, false},  {"reload_start", 0.1f, 1.5f, false},
    {"reload_end", 0.1f, 1.5f, false},    {"button_click", 0.02f, 0.5f, false},
    {"music_menu", 8.0f, 16.5f, true},    {"music_mission", 8.0f, 16.5f, true},
};

// Quieter than this (of full scale) would be heard as silence over the game.
constexpr float kMinRms = 0.05f;

ts::WavFile Load(const std::string& name) {
    ts::WavFile wav;
    const std::string path = std::string(TS_GENERATED_ASSETS) + "/sounds/" + name + ".wav";
    EXPECT_EQ(ts::WavFile::Read(path, wav), "");
    return wav;
}

TEST(SoundAssets, EveryClipIsAudiblePcmOfItsLength) {
    for (const ClipSpec& c : kClips) {
        SCOPED_TRACE(c.name);
        const ts::WavFile wav = Load(c.name);
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.bitsPerSample, 16);
        EXPECT_TRUE(wav.sampleRate == 22050 || wav.sampleRate == 44100);
        EXPECT_GE(wav.duration(), c.minSeconds);
        EXPECT_LE(wav.duration(), c.maxSeconds);
        EXPECT_GT(wav.rms(), kMinRms);
    }
}

TEST(SoundAssets, NoTwoClipsAreTheSame) {
    std::map<std::string, ts::WavFile> clips;
    for (const ClipSpec& c : kClips)
        clips[c.name] = Load(c.name);
    for (auto a = clips.begin(); a != clips.end(); ++a)
        for (auto b = std::next(a); b != clips.end(); ++b)
            EXPECT_NE(a->second.samples, b->second.samples) << a->first << " and " << b->first;
}

TEST(SoundAssets, LoopsJoinWithoutAJump) {
    for (const ClipSpec& c : kClips) {
        if (!c.loop)
            continue;
        SCOPED_TRACE(c.name);
        const ts::WavFile wav = Load(c.name);
        ASSERT_GT(wav.samples.size(), 2u);
        // The step across the loop point is no bigger than the clip's own largest step.
        int largestStep = 0;
        for (size_t i = 1; i < wav.samples.size(); ++i)
            largestStep = std::max(largestStep, std::abs(wav.samples[i] - wav.samples[i - 1]));
        EXPECT_LE(std::abs(wav.samples.front() - wav.samples.back()), largestStep);
    }
}

} // namespace
