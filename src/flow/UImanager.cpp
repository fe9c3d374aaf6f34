/*
 * Applies the class-level flags to three groups of panels every frame, so a set flag keeps
 * overriding other changes to those panels until it is cleared.
 */
#include "flow/UImanager.h"

#include "engine/StateDump.h"
#include "engine/TypeRegistry.h"

TS_COMPONENT(UImanager) {
    t.field("panelPairA", &UImanager::panelPairA);
    t.field("panelPairB", &UImanager::panelPairB);
    t.field("panelPairC", &UImanager::panelPairC);
}

namespace {
const ts::RecordDumperRegistrar kDumpFlags("UImanager", [] {
    return ts::Json{{"showPairA", UImanager::showPairA},
                    {"showPairB", UImanager::showPairB},
                    {"showPairC", UImanager::showPairC}};
});
} // namespace

void UImanager::update() {
    if (showPairA)
        showOnly(panelPairA);
    if (showPairB)
        showOnly(panelPairB);
    if (showPairC)
        showOnly(panelPairC);
}

// Groups are compared by address, so `pair` must be one of the three members; a copy would match
// none and hide every panel.
void UImanager::showOnly(const std::vector<ts::Ref<ts::Object>>& pair) const {
    for (const auto* group : {&panelPairA, &panelPairB, &panelPairC})
        for (const auto& panel : *group)
            if (panel)
                panel->setActive(group == &pair);
}
