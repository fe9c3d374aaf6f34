#include "combat/FlightOnDead.h"

#include "platform/Object.h"

TS_COMPONENT(FlightOnDead) {}
