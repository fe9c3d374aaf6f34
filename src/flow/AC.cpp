/*
 * Offers scenes one bindable operation that quits the application.
 */
#include "flow/AC.h"

#include "engine/Engine.h"
#include "engine/TypeRegistry.h"

TS_COMPONENT(AC) {
    t.operation("ACRutine", &AC::ACRutine);
}

void AC::ACRutine() {
    engine().quit();
}
