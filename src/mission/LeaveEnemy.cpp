/*
 * Polls the scene for tagged enemies and ends the mission when none are left. Count stores the
 * number, and update compares that stored number with zero, so counting and clearing are separate
 * steps. The cleared flag keeps clearMission to one run until start resets it.
 */
#include "mission/LeaveEnemy.h"

#include "mission/RadarSystem.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"

#include <string>

TS_COMPONENT(LeaveEnemy) {
    t.field("counterPanel", &LeaveEnemy::counterPanel);
    t.field("countText", &LeaveEnemy::countText);
    t.field("countInterval", &LeaveEnemy::countInterval);
    t.field("remainingEnemies", &LeaveEnemy::remainingEnemies);
    t.field("lastCountTime", &LeaveEnemy::lastCountTime);
    t.field("cleared", &LeaveEnemy::cleared);
    t.operation("Count", &LeaveEnemy::Count);
}

void LeaveEnemy::start() {
    Count();
    cleared = false;
}

void LeaveEnemy::update() {
    const float now = static_cast<float>(engine().time().time);
    if (now - lastCountTime > countInterval) {
        Count();
        lastCountTime = now;
    }
    // Tested every frame, not just after a timed count: a Count called from elsewhere takes effect
    // at the next update, and a scene that starts without enemies clears at its first one.
    if (remainingEnemies <= 0 && !cleared)
        clearMission();
}

void LeaveEnemy::Count() {
    remainingEnemies = static_cast<int>(scene().findAllWithTag("Enemy").size() +
                                        scene().findAllWithTag("AirEnemy").size());
    if (ts::Text* text = countText.get())
        text->text = "  " + std::to_string(remainingEnemies);
}

void LeaveEnemy::clearMission() {
    if (ts::Object* panel = counterPanel.get())
        panel->setActive(false);
    // Without "Canvas" the clear cannot be shown; the message's own error covers a Canvas
    // that does not answer it.
    if (ts::Object* canvas = scene().find("Canvas"))
        canvas->sendMessage("MissionClear");
    else
        ts::Log::Error("LeaveEnemy on '" + object().path() +
                       "': no object 'Canvas' to receive MissionClear");
    if (ts::Object* player = scene().find("Player"))
        if (RadarSystem* radar = player->getComponent<RadarSystem>())
            radar->setEnabled(false);
    // Set even when Canvas or Player was not found; otherwise update would come back here, and log
    // the error, every frame.
    cleared = true;
}
