#include "flow/pause.h"

#include "engine/TypeRegistry.h"

// Registered by hand: the C library's pause() hides the class name where a type is expected,
// so the class is named with its class-key.
namespace {
void DescribePause(ts::TypeBuilder<class pause>& t) {
    t.field("panel", &pause::panel);
    t.field("images", &pause::images);
}
const ts::Registrar<class pause> kRegisterPause("pause", &DescribePause);
} // namespace
