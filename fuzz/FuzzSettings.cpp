// The operator settings file: read or refused with a message naming the file.

#include "FuzzKit.h"

#include "engine/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ts::Log::SetEcho(false);
    ts::Settings settings;
    settings.loadFile(fuzz::WriteScratch("settings.json", data, size));
    ts::Log::Clear();
    return 0;
}
