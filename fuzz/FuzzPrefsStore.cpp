// The preference store opening a damaged file: it opens (the file moved aside, refused or used)
// and reads and writes work.

#include "FuzzKit.h"

#include "engine/Prefs.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ts::Log::SetEcho(false);
    const std::string dir = fuzz::ScratchDir() + "/prefs";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    fuzz::WriteScratch("prefs/prefs.db", data, size);
    {
        ts::Prefs prefs(dir + "/prefs.db");
        prefs.readInt("MaxLevel", 1);
        prefs.readString("level1Status", "");
        prefs.entries();
        prefs.writeInt("MaxLevel", 2);
        if (prefs.readInt("MaxLevel", 1) != 2)
            __builtin_trap(); // a write that reads back wrong is lost progress
    }
    ts::Log::Clear();
    return 0;
}
