#include "flow/AC.h"

#include "platform/Engine.h"
#include "platform/TypeRegistry.h"

TS_COMPONENT(AC) {
    t.operation("ACRutine", &AC::ACRutine);
}

void AC::ACRutine() {
    engine().quit();
}
