#pragma once
// The mission's enemy counter (one per mission scene): counts the active objects tagged "Enemy"
// or "AirEnemy" every countInterval seconds, shows the count, and once it sees none left sends
// "MissionClear" to "Canvas" and switches off the radar of "Player".

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "ui/Text.h"

class LeaveEnemy : public ts::Component {
public:
    // --- configuration ---
    ts::Ref<ts::Object> counterPanel; // hidden when the mission counts as cleared
    ts::Ref<ts::Text> countText;      // shows two spaces and the count
    float countInterval = 1.0f;       // seconds of game time between counts made per frame

    // --- state ---
    int remainingEnemies = 0; // result of the last count
    float lastCountTime = 0;  // game time (seconds) of the last count made per frame
    bool cleared = false;     // the clear has been sent

    // --- moments ---
    // Counts once; the clear may be sent again in this life.
    void start() override;
    // Counts when more than countInterval has passed since the last count, then clears the
    // mission the first time the stored count is 0 or less.
    void update() override;

    // --- operations ---
    // remainingEnemies = the active objects tagged "Enemy" plus those tagged "AirEnemy"; the
    // text shows it after two spaces.
    void Count();

private:
    // Hides the panel, sends "MissionClear" to "Canvas", disables the radar of "Player".
    void clearMission();
};
