/*
 * Registers the type and exposes its image list by name.
 */
#include "flow/exitMission.h"

#include "engine/TypeRegistry.h"

TS_COMPONENT(exitMission) {
    t.field("images", &exitMission::images);
}
