/*
 * Registers the view settings by name with the component type system and adds no behaviour.
 */
#include "combat/FlightView.h"

TS_COMPONENT(FlightView) {
    t.field("target", &FlightView::target);
    t.field("views", &FlightView::views);
    t.field("viewIndex", &FlightView::viewIndex);
    t.field("offset", &FlightView::offset);
    t.field("followTarget", &FlightView::followTarget);
    t.field("smoothFollow", &FlightView::smoothFollow);
}
