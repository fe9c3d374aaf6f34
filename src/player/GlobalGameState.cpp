/*
 * Fills the mission record and drives the touch layer of a mission. The ammunition tables are
 * built during static initialisation. In each mission, awake publishes the scene's bar textures
 * and the stored palette for the health bars to pick up later, start sets up the touch host and
 * refills health, and update polls the zones before the player control reads them. The ammunition
 * counters are only dumped here; the player control loads them from the tables.
 */
#include "player/GlobalGameState.h"

#include "player/PlayerControl.h"
#include "player/PlayerOptions.h"
#include "player/TouchHost.h"

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/StateDump.h"

namespace {

// A table whose three maps' missions repeat the same three values.
GlobalGameState::MissionTable PerMapMission(int32_t first, int32_t second, int32_t third) {
    GlobalGameState::MissionTable table{};
    // Index i is mission i + 1: mission 5 is index 4, and 4 % 3 = 1 gives it `second`.
    for (int i = 0; i < GlobalGameState::kMissionCount; ++i)
        table[i] = i % 3 == 0 ? first : i % 3 == 1 ? second : third;
    return table;
}

ts::Json TableJson(const GlobalGameState::MissionTable& table) {
    return ts::Json(std::vector<int32_t>(table.begin(), table.end()));
}

ts::Json RecordJson() {
    using G = GlobalGameState;
    return ts::Json{
        {"maxHealth", G::maxHealth},
        {"health", G::health},
        {"bulletsPerMission", TableJson(G::bulletsPerMission)},
        {"missilesPerMission", TableJson(G::missilesPerMission)},
        {"guidedMissilesPerMission", TableJson(G::guidedMissilesPerMission)},
        {"bullets", G::bullets},
        {"missiles", G::missiles},
        {"guidedMissiles", G::guidedMissiles},
        {"healthBarBackTexture", ts::FieldCodec<ts::Texture>::write(G::healthBarBackTexture)},
        {"healthBarFillTexture", ts::FieldCodec<ts::Texture>::write(G::healthBarFillTexture)},
        {"palette", static_cast<int>(G::palette)}};
}

// Only hands over the function. The tables are defined further down and may not be filled yet, so
// RecordJson must not run during this construction.
const ts::RecordDumperRegistrar tsRecordDumper("GlobalGameState", RecordJson);

} // namespace

GlobalGameState::MissionTable GlobalGameState::bulletsPerMission = PerMapMission(1500, 1500, 1500);
GlobalGameState::MissionTable GlobalGameState::missilesPerMission = PerMapMission(500, 300, 200);
GlobalGameState::MissionTable GlobalGameState::guidedMissilesPerMission =
    PerMapMission(100, 50, 50);

TS_COMPONENT(GlobalGameState) {
    t.field("player", &GlobalGameState::player);
    t.field("sceneCamera", &GlobalGameState::sceneCamera);
    t.field("touchControls", &GlobalGameState::touchControls);
    t.field("healthBarBack", &GlobalGameState::healthBarBack);
    t.field("healthBarFill", &GlobalGameState::healthBarFill);
}

void GlobalGameState::awake() {
    // Published at wake: the health bars copy them in their own start.
    healthBarBackTexture = healthBarBack;
    healthBarFillTexture = healthBarFill;
    palette = PlayerOptions::Load(engine().prefs()).palette;
}

void GlobalGameState::start() {
    touchhost::Start(*this, touchControls.get(), sceneCamera.get());
    health = maxHealth;
}

void GlobalGameState::update() {
    ts::TouchControls* controls = touchControls.get();
    // Polled first, so that the player acts on this frame's zones. The player reference is fetched
    // anew each frame because a defeat destroys the helicopter while this host keeps running.
    touchhost::Poll(controls);
    if (PlayerControl* helicopter = player.get(); helicopter && controls)
        helicopter->ControlByTouch(*controls, *this);
}

void GlobalGameState::onGUI() {
    touchhost::Draw(touchControls.get());
}
