/*
 * Registers the type with no fields or operations, since it holds no state.
 */
#include "combat/FlightOnDead.h"

#include "engine/Object.h"

TS_COMPONENT(FlightOnDead) {}
