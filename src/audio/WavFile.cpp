/*
 * Turns a WAV file into interleaved signed 16-bit samples, working on a copy of the whole file in
 * memory. Read walks the chunks in file order, lets ParseFormat judge the format chunk, then has
 * DecodeSamples convert the first data chunk and stops there. Failures come back as text and an
 * empty string means success. The length and loudness figures are computed from the stored samples
 * on every call.
 */
#include "audio/WavFile.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace ts {

namespace {

// Larger files are not clips the game would play; refusing them keeps a bad file cheap.
constexpr size_t kMaxFileBytes = 64u * 1024u * 1024u;

uint32_t ReadU32(const uint8_t* p) {
    // Built byte by byte, so neither the host's byte order nor the pointer's alignment matters.
    // Each byte is widened first, because shifting a promoted int by 24 could reach its sign bit.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t ReadU16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

struct Format {
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
};

std::string ParseFormat(const uint8_t* p, uint32_t size, Format& f) {
    // The last field read below ends at byte 16. The byte rate and block size at offsets 8 to 13
    // are skipped.
    if (size < 16)
        return "the format chunk is too short";
    f.tag = ReadU16(p);
    f.channels = ReadU16(p + 2);
    f.rate = ReadU32(p + 4);
    f.bits = ReadU16(p + 14);
    if (f.tag != 1)
        return "not PCM (format tag " + std::to_string(f.tag) + ")";
    if (f.channels < 1 || f.channels > 2)
        return std::to_string(f.channels) + " channels (expected 1 or 2)";
    if (f.bits != 8 && f.bits != 16)
        return std::to_string(f.bits) + "-bit samples (expected 8 or 16)";
    if (f.rate < 1000 || f.rate > 192000)
        return "sample rate " + std::to_string(f.rate) + " out of range";
    return {};
}

std::vector<int16_t> DecodeSamples(const uint8_t* p, uint32_t size, int bits) {
    std::vector<int16_t> out;
    if (bits == 8) {
        out.reserve(size);
        // Stored 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512.
        for (uint32_t i = 0; i < size; ++i)
            out.push_back(int16_t((int(p[i]) - 128) << 8));
        return out;
    }
    out.reserve(size / 2);
    // An odd last byte is dropped: 5 bytes give 2 samples.
    for (uint32_t i = 0; i + 1 < size; i += 2)
        out.push_back(int16_t(ReadU16(p + i)));
    return out;
}

} // namespace

std::string WavFile::Read(const std::string& path, WavFile& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return path + ": cannot open the sound file";
    // The size is checked before anything is read.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return path + ": cannot open the sound file (a directory)";
    const uintmax_t declared = std::filesystem::file_size(path, ec);
    if (ec || declared > kMaxFileBytes)
        return path + (ec ? ": cannot open the sound file" : ": sound file larger than 64 MiB");
    // The spare byte lets the second size check notice a file that grew past the limit after it
    // was measured.
    std::vector<uint8_t> bytes(static_cast<size_t>(declared) + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    if (bytes.size() > kMaxFileBytes)
        return path + ": sound file larger than 64 MiB";
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return path + ": not a RIFF WAVE file";
    Format format;
    bool haveFormat = false;
    // Chunks follow the 12-byte header; each is an id, a size and the data padded to even.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint8_t* chunk = bytes.data() + at;
        const uint32_t size = ReadU32(chunk + 4);
        // Subtracting cannot wrap, since the loop condition guarantees 8 bytes at this position.
        if (size > bytes.size() - at - 8)
            return path + ": chunk at byte " + std::to_string(at) + " runs past the end";
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (std::string e = ParseFormat(chunk + 8, size, format); !e.empty())
                return path + ": " + e;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat)
                return path + ": data chunk before the format chunk";
            WavFile result;
            result.sampleRate = int(format.rate);
            result.channels = format.channels;
            result.bitsPerSample = format.bits;
            result.samples = DecodeSamples(chunk + 8, size, format.bits);
            // Drops an incomplete last frame: 5 stereo samples make 2 frames, so 4 are kept.
            result.samples.resize(result.frames() * result.channels);
            out = std::move(result);
            return {};
        }
        // A 5-byte chunk advances 14: header, data and one pad byte.
        at += 8 + size + (size & 1u);
    }
    return path + ": no data chunk";
}

float WavFile::duration() const {
    return sampleRate > 0 ? float(frames()) / float(sampleRate) : 0.0f;
}

float WavFile::rms() const {
    if (samples.empty())
        return 0.0f;
    double sum = 0.0;
    for (int16_t s : samples)
        sum += double(s) * double(s);
    // Dividing by 32768 makes a clip held at -32768 exactly 1.
    return float(std::sqrt(sum / double(samples.size())) / 32768.0);
}

} // namespace ts
