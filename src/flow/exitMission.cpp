#include "flow/exitMission.h"

#include "platform/TypeRegistry.h"

TS_COMPONENT(exitMission) {
    t.field("images", &exitMission::images);
}
