#pragma once
// The mission HUD's ammunition display (on the object "GUI"): the three counters of the
// mission record as plain decimal integers.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "ui/Text.h"

class LeaveBullets : public ts::Component {
public:
    ts::Ref<ts::Text> bulletsText;        // slot 1: gun rounds
    ts::Ref<ts::Text> missilesText;       // slot 2: missiles
    ts::Ref<ts::Text> guidedMissilesText; // slot 3: guided missiles

    // Shows the three counters as they are now.
    void start() override;
    // Refreshes one slot (1, 2 or 3) from the record; other slots do nothing. `count` is the
    // value every caller passes, the record's own.
    void SetBulletCount(int slot, int count);

private:
    static void show(ts::Text* text, int value);
};
