// WAV files: read as PCM samples or refused with the fault.

#include "FuzzKit.h"

#include "audio/WavFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ts::WavFile wav;
    if (ts::WavFile::Read(fuzz::WriteScratch("clip.wav", data, size), wav).empty())
        wav.rms();
    return 0;
}
