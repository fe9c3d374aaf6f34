/*
 * Turns one panel object active or inactive through two operations that button bindings call by
 * name.
 */
#include "flow/PanelSwitch.h"

#include "engine/TypeRegistry.h"

TS_COMPONENT(PanelSwitch) {
    t.field("panel", &PanelSwitch::panel);
    t.operation("Show", &PanelSwitch::Show);
    t.operation("Hide", &PanelSwitch::Hide);
}

void PanelSwitch::Show() {
    if (panel)
        panel->setActive(true);
}

void PanelSwitch::Hide() {
    if (panel)
        panel->setActive(false);
}
