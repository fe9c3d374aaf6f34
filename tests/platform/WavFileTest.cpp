// Reading WAV clips: the forms the game plays, and the faults a bad file may hold.
#include "audio/WavFile.h"

#include "AppTestKit.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace {

// Builds small WAV files in memory, writes them to a scratch folder and reads them back through
// WavFile::Read, which returns an empty string on success and an error text otherwise. U32 and U16
// write numbers with the low byte first, as RIFF wants; Fmt and Data wrap them into chunks, and
// Riff puts the header in front. One test covers the accepted forms, the other the faults,
// including that a failed read leaves the clip as it was.
std::string U32(uint32_t v) {
    return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}
std::string U16(uint16_t v) {
    // 300 is 0x012C and becomes the bytes 2C 01. The braces make a string of exactly two
    // characters, so zero bytes are kept.
    return {char(v), char(v >> 8)};
}

std::string Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    // Bytes per frame over all channels: 16-bit stereo gives 2 * 16 / 8 = 4, and at 8000 Hz a byte
    // rate of 32000.
    const uint16_t align = uint16_t(channels * bits / 8);
    return "fmt " + U32(16) + U16(tag) + U16(channels) + U32(rate) + U32(rate * align) +
           U16(align) + U16(bits);
}
std::string Data(const std::string& bytes) {
    // Adds no pad byte, so a body of odd length needs one from the caller if another chunk
    // follows.
    return "data" + U32(uint32_t(bytes.size())) + bytes;
}
std::string Riff(const std::string& chunks) {
    // The size counts the four letters of "WAVE" and the chunks, but not the eight bytes before
    // them.
    return "RIFF" + U32(uint32_t(4 + chunks.size())) + "WAVE" + chunks;
}

TEST(WavFile, ReadsTheFormsTheGamePlays) {
    // The length is given because the first byte is zero and would otherwise end the string. The
    // samples are 16384 and -16384 in turn: four frames as mono, two as stereo.
    const std::string fourFrames16 = std::string("\x00\x40\x00\xc0\x00\x40\x00\xc0", 8);
    // In the last case the 3-byte chunk is followed by a pad byte. A reader that steps 3 bytes
    // instead of 4 would look for the next chunk one byte early and miss "data".
    const struct {
        const char* name;
        std::string file;
        int channels;
        size_t frames;
        float duration;
    } cases[] = {
        {"16-bit mono", Riff(Fmt(1, 1, 8000, 16) + Data(fourFrames16)), 1, 4, 4.0f / 8000},
        {"16-bit stereo", Riff(Fmt(1, 2, 8000, 16) + Data(fourFrames16)), 2, 2, 2.0f / 8000},
        {"8-bit mono", Riff(Fmt(1, 1, 11025, 8) + Data(std::string("\x80\xff\x00\x80", 4))), 1, 4,
         4.0f / 11025},
        {"unknown chunks skipped, odd sizes padded",
         Riff(Fmt(1, 1, 8000, 16) + "LIST" + U32(3) + "abc" + std::string(1, '\0') +
              Data(fourFrames16)),
         1, 4, 4.0f / 8000},
    };
    app_test::ScratchDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ts::WavFile wav;
        ASSERT_EQ(ts::WavFile::Read(dir.write("clip.wav", c.file), wav), "");
        EXPECT_EQ(wav.channels, c.channels);
        EXPECT_EQ(wav.frames(), c.frames);
        EXPECT_FLOAT_EQ(wav.duration(), c.duration);
        // Shows that samples were decoded, not just counted: on a scale of -1 to 1 the 16-bit
        // clips have an rms of 0.5 and the 8-bit one about 0.7.
        EXPECT_GT(wav.rms(), 0.2f);
    }
}

TEST(WavFile, BadFilesAreReportedWithWhereAndWhat) {
    const std::string data = Data(std::string(8, '\x10'));
    const struct {
        const char* name;
        std::string file;
        const char* fault;
    } cases[] = {
        {"not RIFF", "hello, this is text", "not a RIFF WAVE file"},
        {"compressed", Riff(Fmt(3, 1, 8000, 32) + data), "not PCM"},
        {"24-bit", Riff(Fmt(1, 1, 8000, 24) + data), "24-bit"},
        {"six channels", Riff(Fmt(1, 6, 8000, 16) + data), "6 channels"},
        {"no sample rate", Riff(Fmt(1, 1, 0, 16) + data), "sample rate"},
        {"data first", Riff(data + Fmt(1, 1, 8000, 16)), "before the format"},
        {"chunk past the end", Riff(Fmt(1, 1, 8000, 16) + "data" + U32(1000) + "ab"),
         "runs past the end"},
        {"no data", Riff(Fmt(1, 1, 8000, 16)), "no data chunk"},
    };
    app_test::ScratchDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write("bad.wav", c.file);
        ts::WavFile wav;
        // A rate that no case uses, so even a partly filled result would show.
        wav.sampleRate = 1234;
        const std::string error = ts::WavFile::Read(path, wav);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
        EXPECT_EQ(wav.sampleRate, 1234); // untouched on error
    }
    ts::WavFile wav;
    EXPECT_NE(ts::WavFile::Read(dir.path() + "/none.wav", wav).find("cannot open"),
              std::string::npos);
    EXPECT_NE(ts::WavFile::Read(dir.path(), wav).find("cannot open"), std::string::npos);
    // Refused by its size before a byte is read: a sparse file costs no disk.
    const std::string huge = dir.write("huge.wav", Riff(Fmt(1, 1, 8000, 16) + data));
    // One MiB over the limit. The start of the file is still a valid clip, so only its size can be
    // the reason for refusal.
    std::filesystem::resize_file(huge, 65u * 1024u * 1024u);
    EXPECT_NE(ts::WavFile::Read(huge, wav).find("larger than 64 MiB"), std::string::npos);
}

} // namespace
