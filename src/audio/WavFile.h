#pragma once
// A PCM WAV file read into memory: 8- or 16-bit samples, mono or stereo, any sample rate.
// Samples are kept as signed 16-bit values, channels interleaved.

#include <cstdint>
#include <string>
#include <vector>

namespace ts {

class WavFile {
public:
    int sampleRate = 0;           // frames per second
    int channels = 0;             // 1 mono, 2 stereo
    int bitsPerSample = 0;        // as stored in the file (8 or 16)
    std::vector<int16_t> samples; // interleaved, frames x channels

    // Reads `path`. Returns an error naming the file and what is wrong; `out` is unchanged then.
    static std::string Read(const std::string& path, WavFile& out);

    // Number of frames (one sample per channel each).
    size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
    // Length of the clip in seconds (0 when empty).
    float duration() const;
    // Root mean square of every sample, 0..1 of full scale.
    float rms() const;
};

} // namespace ts
