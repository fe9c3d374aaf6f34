#pragma once
// Shows one of three pairs of panels, chosen by class-level flags (none set by the game, so
// the panels keep the state the scene gave them).

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"

#include <vector>

class UImanager : public ts::Component {
public:
    // --- configuration: two objects each ---
    std::vector<ts::Ref<ts::Object>> panelPairA;
    std::vector<ts::Ref<ts::Object>> panelPairB;
    std::vector<ts::Ref<ts::Object>> panelPairC;

    // --- class-level flags (false at program start) ---
    static inline bool showPairA = false;
    static inline bool showPairB = false;
    static inline bool showPairC = false;

    // Each set flag, A then B then C, shows its pair and hides the other four (last wins).
    void update() override;

private:
    void showOnly(const std::vector<ts::Ref<ts::Object>>& pair) const;
};
