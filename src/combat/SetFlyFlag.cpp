/*
 * Turns one distance check into a staggered launch. triggered and launched both latch, so the
 * player leaving the range again changes nothing and the loop over the jets runs once. Each jet
 * gets its own sequence, and these wait side by side instead of one handing over to the next.
 */
#include "combat/SetFlyFlag.h"

#include "engine/Scene.h"

TS_COMPONENT(SetFlyFlag) {
    t.field("player", &SetFlyFlag::player);
    t.field("jets", &SetFlyFlag::jets);
    t.state("triggered", &SetFlyFlag::triggered);
    t.state("launched", &SetFlyFlag::launched);
    t.operation("Setstarttime", &SetFlyFlag::Setstarttime);
    t.operation("SetFly", &SetFlyFlag::SetFly);
}

void SetFlyFlag::start() {
    if (!player)
        player = scene().find("Player");
}

void SetFlyFlag::update() {
    if (ts::Object* watched = player.get())
        if (glm::distance(watched->position(), object().position()) < kTriggerDistance)
            triggered = true;
    if (!triggered || launched)
        return;
    for (size_t i = 0; i < jets.size(); ++i)
        Setstarttime(static_cast<int>(i));
    launched = true;
}

void SetFlyFlag::Setstarttime(int index) {
    startSequence(SetFly(index));
}

ts::Sequence SetFlyFlag::SetFly(int index) {
    // Index 0 waits 0 s and index 3 waits 12 s.
    co_await ts::WaitSeconds{static_cast<float>(index) * kLaunchInterval};
    // Checked after the wait, against the list as it is by then.
    if (index < 0 || index >= static_cast<int>(jets.size()))
        co_return;
    if (ts::Object* jet = jets[index].get())
        jet->sendMessage("SetStart");
}
