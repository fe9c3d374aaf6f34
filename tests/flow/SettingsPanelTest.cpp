// The settings panel in the game's own scenes: volumes reaching the audio layer, the quick
// mute key, and a layout whose rows fit the panel without overlapping at every screen size.

#include "FlowTestKit.h"

#include "audio/AudioSystem.h"
#include "combat/MoverGuideMissile.h"
#include "flow/SettingsPanel.h"
#include "flow/TouchLayoutEditor.h"
#include "mission/LowHealthBorder.h"
#include "player/GlobalGameState.h"
#include "render/Gui.h"
#include "ui/Text.h"
#include "ui/TouchControls.h"
#include "ui/UiRect.h"

#include <gtest/gtest.h>

namespace {

bool Inside(const ts::Rect& inner, const ts::Rect& outer) {
    const float e = 0.5f; // rounding of the canvas scale
    return inner.x >= outer.x - e && inner.y >= outer.y - e &&
           inner.x + inner.width <= outer.x + outer.width + e &&
           inner.y + inner.height <= outer.y + outer.height + e;
}

bool Overlap(const ts::Rect& a, const ts::Rect& b) {
    const float e = 0.5f;
    return a.x + e < b.x + b.width && b.x + e < a.x + a.width && a.y + e < b.y + b.height &&
           b.y + e < a.y + a.height;
}

// Siblings under `parent` must not overlap one another and must lie inside it; a hidden
// sibling (the panel's other page) is not drawn and is left out.
void ExpectLaidOut(const ts::Object& parent, const std::string& where) {
    const ts::Rect outer = ts::UiRect::RectOf(parent);
    const std::vector<ts::Object*>& kids = parent.children();
    for (size_t i = 0; i < kids.size(); ++i) {
        if (!kids[i]->activeSelf())
            continue;
        const ts::Rect r = ts::UiRect::RectOf(*kids[i]);
        EXPECT_TRUE(Inside(r, outer)) << where << ": " << kids[i]->path() << " sticks out";
        for (size_t j = i + 1; j < kids.size(); ++j)
            EXPECT_FALSE(kids[j]->activeSelf() && Overlap(r, ts::UiRect::RectOf(*kids[j])))
                << where << ": " << kids[i]->path() << " over " << kids[j]->path();
    }
}

// Every text under `parent` (button captions too) fits its rectangle on one line or as it
// wraps: its measured width and height are inside.
void ExpectTextsFit(flow_test::FlowWorld& w, const ts::Object& parent, const std::string& where) {
    for (const ts::Object* o : parent.children()) {
        if (!o->activeSelf())
            continue;
        if (const auto* text = o->getComponent<ts::Text>(); text && !text->text.empty()) {
            const ts::Rect r = ts::UiRect::RectOf(*o);
            const ts::Vec2 size = ts::Gui::Of(w.engine())
                                      .measureText(text->text, text->size * ts::UiRect::ScaleOf(*o),
                                                   text->wrap ? r.width : 0.0f);
            EXPECT_LE(size.x, r.width + 0.5f) << where << ": " << o->path() << " is cut";
            EXPECT_LE(size.y, r.height + 0.5f) << where << ": " << o->path() << " is cut";
        }
        ExpectTextsFit(w, *o, where);
    }
}

TEST(SettingsPanel, RowsFitThePanelWithoutOverlapAtEveryScreenSize) {
    struct Size {
        int width, height;
    };
    for (const Size s : {Size{800, 480}, Size{1280, 720}, Size{1920, 1080}, Size{2560, 1600}}) {
        for (const char* scene : {"main menu", "Desert"}) {
            flow_test::FlowWorld w([&](ts::EngineConfig& c) {
                c.screenWidth = s.width;
                c.screenHeight = s.height;
            });
            w.load(scene);
            w.call("Canvas", "SettingsPanel", "Open");
            w.frames(1);
            const std::string where = std::string(scene) + " at " + std::to_string(s.width) +
                                      " x " + std::to_string(s.height);
            ts::Object* box = w.find("Canvas/SettingsPanel/Box");
            ASSERT_NE(box, nullptr) << where;
            ASSERT_TRUE(box->activeInHierarchy()) << where;
            ExpectLaidOut(*w.find("Canvas/SettingsPanel"), where);
            ExpectLaidOut(*box, where);
            for (const ts::Object* row : box->children())
                ExpectLaidOut(*row, where);
            ExpectTextsFit(w, *box, where);

            w.call("Canvas", "SettingsPanel", "ShowControls");
            w.frames(1);
            ts::Object* page = w.find("Canvas/SettingsPanel/Controls");
            ASSERT_NE(page, nullptr) << where;
            ASSERT_TRUE(page->activeInHierarchy()) << where;
            EXPECT_FALSE(box->activeInHierarchy()) << where << ": one page at a time";
            ExpectLaidOut(*w.find("Canvas/SettingsPanel"), where);
            ExpectLaidOut(*page, where);
            for (const ts::Object* row : page->children())
                ExpectLaidOut(*row, where);
        }
    }
}

// The layout editor at every screen size, with and without a notch: its bar inside the screen
// and below the notch, the bar's buttons and lines apart and uncut, and the standard zones
// inside the safe area, apart from one another and from the bar.
TEST(SettingsPanel, TheLayoutEditorFitsWithoutOverlapAtEveryScreenSize) {
    struct Size {
        int width, height;
    };
    for (const Size s : {Size{800, 480}, Size{1280, 720}, Size{1920, 1080}, Size{2560, 1600}}) {
        for (const ts::ScreenInsets insets : {ts::ScreenInsets{}, ts::ScreenInsets{90, 60, 0, 0}}) {
            flow_test::FlowWorld w([&](ts::EngineConfig& c) {
                c.screenWidth = s.width;
                c.screenHeight = s.height;
                c.safeInsets = insets;
            });
            w.load("Desert");
            w.call("Canvas", "SettingsPanel", "Open");
            w.call("Canvas", "SettingsPanel", "ShowLayoutEditor");
            w.frames(1);
            const std::string where = std::to_string(s.width) + " x " + std::to_string(s.height) +
                                      (insets.left ? " with a notch" : "");
            auto* editor = w.find("Canvas")->getComponent<TouchLayoutEditor>();
            ts::Object* page = w.find("Canvas/SettingsPanel/LayoutEditor");
            ASSERT_TRUE(editor && page) << where;
            ASSERT_TRUE(editor->isOpen()) << where;
            EXPECT_FALSE(w.find("Canvas/SettingsPanel/Box")->activeInHierarchy()) << where;
            ts::Object* bar = page->findChild("Bar");
            ASSERT_NE(bar, nullptr);
            const ts::Rect barRect = ts::UiRect::RectOf(*bar);
            EXPECT_TRUE(Inside(barRect, ts::UiRect::RectOf(*page))) << where;
            EXPECT_GE(barRect.y, insets.top - 0.5f) << where << ": the bar under the notch";
            ExpectLaidOut(*bar, where);
            ExpectTextsFit(w, *bar, where);
            const ts::Rect safe = ts::TouchControls::SafeArea(w.engine());
            const float least = 0.1f * std::min(s.width, s.height);
            const auto& zones = editor->arranger.zones;
            for (size_t i = 0; i < zones.size(); ++i) {
                const std::string zone = where + ": " + CustomLayout::kNames[i];
                EXPECT_TRUE(Inside(zones[i], safe)) << zone << " leaves the safe area";
                EXPECT_FALSE(Overlap(zones[i], barRect)) << zone << " under the bar";
                EXPECT_GE(std::min(zones[i].width, zones[i].height), least - 0.5f) << zone;
                for (size_t k = i + 1; k < zones.size(); ++k)
                    EXPECT_FALSE(Overlap(zones[i], zones[k]))
                        << zone << " over " << CustomLayout::kNames[k];
            }
        }
    }
}

TEST(SettingsPanel, VolumesAndTheMuteKeyReachTheAudioLayer) {
    flow_test::FlowWorld w;
    w.load("main menu");
    ts::AudioSystem& audio = ts::AudioSystem::Of(w.engine());
    EXPECT_EQ(audio.musicGain, 1.0f);
    EXPECT_EQ(audio.effectsGain, 1.0f);
    w.call("Canvas", "SettingsPanel", "MusicDown");
    w.call("Canvas", "SettingsPanel", "EffectsDown");
    w.call("Canvas", "SettingsPanel", "EffectsDown");
    EXPECT_NEAR(audio.musicGain, 0.9f, 1e-6f);
    EXPECT_NEAR(audio.effectsGain, 0.8f, 1e-6f);

    w.engine().input().beginFrame();
    w.engine().input().keyDown(PlayerOptions::kMuteKey);
    w.engine().runFrame(1.0f / 60.0f);
    w.engine().input().keyUp(PlayerOptions::kMuteKey);
    w.frames(1);
    EXPECT_EQ(audio.musicGain, 0.0f);
    EXPECT_EQ(audio.effectsGain, 0.0f);
    EXPECT_EQ(w.pref("Muted"), 1);

    // A new scene reads the stored volumes again.
    w.load("Desert");
    EXPECT_EQ(audio.musicGain, 0.0f) << "still muted";
    w.call("Canvas", "SettingsPanel", "ToggleMute");
    EXPECT_NEAR(audio.musicGain, 0.9f, 1e-6f);
    EXPECT_NEAR(audio.effectsGain, 0.8f, 1e-6f);
}

} // namespace

namespace {

TEST(SettingsPanel, PauseOnFocusLossStaysOnUnlessTurnedOff) {
    struct Case {
        const char* name;
        bool turnedOff;
        GameState after;
    };
    for (const Case& c :
         {Case{"default", false, GameState::Pause}, Case{"turned off", true, GameState::InGame}}) {
        SCOPED_TRACE(c.name);
        flow_test::FlowWorld w;
        w.load("Desert");
        if (c.turnedOff)
            w.call("Canvas", "SettingsPanel", "TogglePauseOnFocusLoss");
        EXPECT_EQ(w.pref("PauseOnFocusLoss"), c.turnedOff ? 0 : -999) << "absent by default";
        w.engine().appFocus() = {false, true, w.engine().time().frameCount};
        w.frames(1);
        EXPECT_EQ(w.gui().state, c.after);
    }
}

// The border shows only when turned on, and then only while health is low but not gone; the
// choice survives into the next mission.
TEST(SettingsPanel, LowHealthBorderShowsOnlyWhenTurnedOnAndHealthIsLow) {
    struct Case {
        const char* name;
        bool turnedOn;
        float health; // share of full health
        bool showing;
    };
    for (const Case& c :
         {Case{"default, low health", false, 0.1f, false},
          Case{"on, full health", true, 1.0f, false},
          Case{"on, at the threshold", true, 0.25f, true}, Case{"on, low health", true, 0.1f, true},
          Case{"on, destroyed", true, 0.0f, false}}) {
        SCOPED_TRACE(c.name);
        flow_test::FlowWorld w;
        w.load("Desert");
        if (c.turnedOn)
            w.call("Canvas", "SettingsPanel", "ToggleLowHealthWarning");
        EXPECT_EQ(w.pref("LowHealthWarning"), c.turnedOn ? 1 : -999) << "absent by default";
        w.frames(1);
        GlobalGameState::health = c.health * GlobalGameState::maxHealth;
        w.frames(1);
        auto* border = w.find("Canvas/HealthWarning")->getComponent<LowHealthBorder>();
        ASSERT_NE(border, nullptr);
        EXPECT_EQ(border->showing, c.showing);
        // The next mission reads the stored choice.
        w.load("Sea");
        w.frames(1);
        EXPECT_EQ(w.find("Canvas/HealthWarning")->getComponent<LowHealthBorder>()->enabled,
                  c.turnedOn);
    }
}

// While the panel is open over a mission, a held fire key fires nothing and the zones are not
// drawn over the rows; closed, the same key fires again.
TEST(SettingsPanel, TouchZonesRestWhileThePanelIsOpen) {
    flow_test::FlowWorld w;
    w.load("Desert");
    w.frames(1);
    auto* controls = w.find("_Touch Controller")->getComponent<ts::TouchControls>();
    ASSERT_NE(controls, nullptr);
    w.call("Canvas", "SettingsPanel", "Open");
    w.engine().input().keyDown("Space");
    w.frames(1);
    EXPECT_FALSE(controls->isActiveAndEnabled());
    EXPECT_FALSE(controls->zonePressed(2)) << "fire held under the open panel";
    w.call("Canvas", "SettingsPanel", "Close");
    w.frames(1);
    EXPECT_TRUE(controls->zonePressed(2)) << "fire held after the panel closed";
}

// A layout made on the editor over a running mission moves its zones at once: a finger where
// the gun now is fires it once the panel shuts.
TEST(SettingsPanel, ALayoutDoneOverAMissionMovesItsZones) {
    flow_test::FlowWorld w;
    w.load("Desert");
    w.frames(1);
    auto* controls = w.find("_Touch Controller")->getComponent<ts::TouchControls>();
    auto* editor = w.find("Canvas")->getComponent<TouchLayoutEditor>();
    ASSERT_TRUE(controls && editor);
    const ts::Rect before = controls->zone(2)->screenRect;
    w.call("Canvas", "SettingsPanel", "Open");
    w.call("Canvas", "SettingsPanel", "ShowLayoutEditor");
    w.frames(1);
    editor->arranger.move(2, {-500, -150});
    const ts::Rect placed = editor->arranger.zones[2];
    w.call("Canvas", "TouchLayoutEditor", "Done");
    w.call("Canvas", "SettingsPanel", "Close");
    w.frames(1);
    const ts::Rect after = controls->zone(2)->screenRect;
    EXPECT_NEAR(after.x, placed.x, 0.5f);
    EXPECT_NEAR(after.y, placed.y, 0.5f);
    EXPECT_GT(before.x - after.x, 400.0f) << "the gun moved";
    w.engine().input().fingerDown(7, after.center());
    w.frames(1);
    EXPECT_TRUE(controls->zonePressed(2));
}

// The warning line shows while an enemy guided missile homes on the helicopter, only when
// turned on, and goes once the missile has lost it.
TEST(SettingsPanel, MissileWarningShowsWhileAMissileHomesOnTheHelicopter) {
    for (const bool turnedOn : {false, true}) {
        SCOPED_TRACE(turnedOn ? "turned on" : "default");
        flow_test::FlowWorld w;
        w.load("Desert");
        if (turnedOn)
            w.call("Canvas", "SettingsPanel", "ToggleMissileWarning");
        EXPECT_EQ(w.pref("MissileWarning"), turnedOn ? 1 : -999) << "absent by default";
        w.frames(1);
        ts::Object* line = w.find("Canvas/MissileWarning/Text");
        ASSERT_NE(line, nullptr);
        EXPECT_FALSE(line->activeSelf()) << "no missile yet";
        // Behind the helicopter, facing the point it aims at (2 up and 3 ahead of it).
        ts::Object* missile = w.engine().scene()->createObject("Enemy Missile");
        missile->setPosition(w.find("Player")->position() + ts::Vec3(0, 2, 3) -
                             30.0f * ts::kForward);
        auto* mover = missile->addComponent<MoverGuideMissile>();
        w.frames(1);
        ASSERT_EQ(mover->target.get(), w.find("Player"));
        EXPECT_EQ(line->activeSelf(), turnedOn) << "missile homing on the helicopter";
        mover->target.reset();
        w.frames(1);
        EXPECT_FALSE(line->activeSelf()) << "missile lost the helicopter";
    }
}

} // namespace
