// Composite model documents: parsed or refused with the JSON location.

#include "FuzzKit.h"

#include "geometry/Model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ts::Json doc = ts::Json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded())
        return 0;
    ts::Model model;
    ts::ParseModel(doc, "models/fuzz.json", model);
    return 0;
}
