// The settings panel in the game's own scenes: volumes reaching the audio layer, the quick
// mute key, and a layout whose rows fit the panel without overlapping at every screen size.

#include "FlowTestKit.h"

#include "audio/AudioSystem.h"
#include "combat/MoverGuideMissile.h"
#include "flow/SettingsPanel.h"
#include "flow/TouchLayoutEditor.h"
#include "mission/Indicator.h"
#include "mission/LowHealthBorder.h"
#include "mission/RadarSystem.h"
#include "player/GlobalGameState.h"
#include "render/Gui.h"
#include "services/HouseAdService.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "ui/TouchControls.h"
#include "ui/UiRect.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using flow_test::ExpectLaidOut;
using flow_test::ExpectTextsFit;
using flow_test::Inside;
using flow_test::Overlap;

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

using flow_test::Drawn;
using flow_test::OverCircle;

// The HUD of a mission at the two ends of the HUD scale and in between, on a small phone, two
// desktop sizes and a high-density tablet, with the zones as they stand and mirrored: every
// element, the radar and the touch zones on the screen, none over another, the aiming cross or
// the advert banner at the top centre; smaller at 75 %, and larger at 150 % where the screen
// has room.
TEST(SettingsPanel, HudFitsWithoutOverlapAtEveryScreenSizeAndScale) {
    struct Size {
        int width, height;
    };
    const char* const elements[] = {"MissionInfo", "HealthBar",     "EnemyCount", "GUI",
                                    "ExitButton",  "PauseButton",   "MuteButton", "PausedLine",
                                    "EdgeWarning", "MissileWarning"};
    for (const Size s : {Size{800, 480}, Size{1280, 720}, Size{1920, 1080}, Size{2560, 1600}}) {
        for (const auto& [scene, mirrored] :
             {std::pair{"Desert", false}, std::pair{"DarkOcean 1", true}}) {
            float canvas = 0.0f, radarAt100 = 0.0f;
            for (const int percent : {100, 75, 150}) {
                const std::string where = std::string(scene) + " at " + std::to_string(s.width) +
                                          " x " + std::to_string(s.height) + ", " +
                                          std::to_string(percent) + " %" +
                                          (mirrored ? ", mirrored" : "");
                SCOPED_TRACE(where);
                flow_test::FlowWorld w([&](ts::EngineConfig& c) {
                    c.screenWidth = s.width;
                    c.screenHeight = s.height;
                });
                w.load(scene);
                if (mirrored)
                    w.call("Canvas", "SettingsPanel", "ToggleLayout");
                for (int p = 100; p < percent; p += PlayerOptions::kHudScaleStep)
                    w.call("Canvas", "SettingsPanel", "HudScaleUp");
                for (int p = 100; p > percent; p -= PlayerOptions::kHudScaleStep)
                    w.call("Canvas", "SettingsPanel", "HudScaleDown");
                w.frames(1);
                ASSERT_EQ(w.pref("HudScale"), percent == 100 ? -999 : percent);
                ts::Gui& gui = ts::Gui::Of(w.engine());
                std::vector<std::pair<std::string, ts::Rect>> drawn;
                for (const char* name : elements) {
                    ts::Object* o = w.find(std::string("Canvas/") + name);
                    ASSERT_NE(o, nullptr) << name;
                    for (const ts::Rect& r : Drawn(gui, *o))
                        drawn.emplace_back(name, r);
                }
                const auto* radar = w.find("Player")->getComponent<RadarSystem>();
                ASSERT_GT(radar->radarSize, 0.0f);
                drawn.emplace_back("radar", ts::Rect{radar->radarPosition.x, radar->radarPosition.y,
                                                     radar->radarSize, radar->radarSize});
                const ts::Rect screen{0, 0, float(s.width), float(s.height)};
                const auto* zones = w.find("_Touch Controller")->getComponent<ts::TouchControls>();
                ASSERT_EQ(zones->mirrored, mirrored);
                const ts::Rect banner =
                    ts::HouseAdService(w.engine()).bannerRect(ts::BannerPosition::Top);
                const ts::Rect cross = w.find("Player")->getComponent<Indicator>()->crossRect();
                // The low-health border, where it would pulse, with a few pixels to spare.
                const auto* border =
                    w.find("Canvas/HealthWarning")->getComponent<LowHealthBorder>();
                const float spare = 1.5f;
                std::vector<ts::Rect> stripes;
                for (const ts::Rect& b : border->stripes(screen.width, screen.height))
                    stripes.push_back(
                        {b.x - spare, b.y - spare, b.width + 2 * spare, b.height + 2 * spare});
                for (size_t i = 0; i < drawn.size(); ++i) {
                    const auto& [name, r] = drawn[i];
                    EXPECT_TRUE(Inside(r, screen)) << name << " is clipped";
                    for (const ts::Rect& b : stripes)
                        EXPECT_FALSE(Overlap(r, b)) << name << " touches the low-health border";
                    EXPECT_FALSE(Overlap(r, banner)) << name << " under the advert banner";
                    EXPECT_FALSE(Overlap(r, cross)) << name << " over the aiming cross";
                    for (size_t j = i + 1; j < drawn.size(); ++j)
                        EXPECT_FALSE(drawn[j].first != name && Overlap(r, drawn[j].second))
                            << name << " over " << drawn[j].first;
                    for (const ts::TouchZone& z : zones->zones)
                        EXPECT_FALSE(OverCircle(r, z.screenRect))
                            << name << " over the " << z.name << " zone";
                }
                for (const ts::TouchZone& z : zones->zones)
                    EXPECT_TRUE(Inside(z.screenRect, screen)) << z.name << " zone is clipped";

                // The scale took effect: the corners smaller at 75 %; at 150 % larger as far
                // as the room around them allows, at most by half.
                const float info = ts::UiRect::ScaleOf(*w.find("Canvas/MissionInfo"));
                if (percent == 100) {
                    canvas = info;
                    radarAt100 = radar->radarSize;
                } else if (percent == 75) {
                    // The banners would rise under the advert banner's strip: they keep more.
                    for (const char* name : elements) {
                        const float k =
                            ts::UiRect::ScaleOf(*w.find(std::string("Canvas/") + name)) / canvas;
                        EXPECT_GE(k, 0.75f - 1e-3f) << name;
                        EXPECT_LE(k, 1.0f + 1e-3f) << name;
                    }
                    EXPECT_NEAR(info, 0.75f * canvas, 1e-3f);
                    EXPECT_NEAR(ts::UiRect::ScaleOf(*w.find("Canvas/PauseButton")), 0.75f * canvas,
                                1e-3f);
                    EXPECT_NEAR(radar->radarSize, 0.75f * radarAt100, 1e-3f);
                    EXPECT_NEAR(zones->iconScale, 0.75f, 1e-6f);
                } else {
                    float largest = 0.0f;
                    for (const char* name : elements) {
                        const float k =
                            ts::UiRect::ScaleOf(*w.find(std::string("Canvas/") + name)) / canvas;
                        EXPECT_GE(k, 1.0f - 1e-3f) << name;
                        EXPECT_LE(k, 1.5f + 1e-3f) << name;
                        largest = std::max(largest, k);
                    }
                    EXPECT_GE(largest, 1.1f) << "no room anywhere to grow";
                    EXPECT_NEAR(zones->iconScale, 1.5f, 1e-6f);
                }
            }
        }
    }
}

// A window resized in a mission fits its HUD again, as the new size would at the start.
TEST(SettingsPanel, HudFitsAgainWhenTheWindowIsResized) {
    // The mission's name, at 150 % asked, on a screen of `width` x `height`; then, when given,
    // after a resize to `then`.
    auto infoScale = [](int width, int height, std::optional<glm::ivec2> then = {}) {
        flow_test::FlowWorld w([=](ts::EngineConfig& c) {
            c.screenWidth = width;
            c.screenHeight = height;
        });
        w.engine().prefs().writeInt("HudScale", 150);
        w.load("Desert");
        w.frames(1);
        if (then) {
            w.engine().setScreenSize(then->x, then->y);
            w.frames(1);
        }
        const ts::Object& info = *w.find("Canvas/MissionInfo");
        return ts::UiRect::ScaleOf(info) / ts::UiRect::ScaleOf(*info.parent());
    };
    const float small = infoScale(800, 480), wide = infoScale(1280, 720);
    ASSERT_GT(wide, small) << "the wider screen has more room";
    EXPECT_NEAR(infoScale(1280, 720, glm::ivec2(800, 480)), small, 1e-4f);
    EXPECT_NEAR(infoScale(800, 480, glm::ivec2(1280, 720)), wide, 1e-4f);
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

// The house banner's backing colour: a quad of it is the banner drawn.
bool BannerDrawn(ts::Engine& engine) {
    const ts::Rect strip = ts::HouseAdService(engine).bannerRect(ts::BannerPosition::Top);
    for (const ts::GuiQuad& q : ts::Gui::Of(engine).drawList())
        if (q.texture.empty() && q.color == ts::Vec4(0.96f, 0.95f, 0.9f, 1.0f) &&
            q.corners[0].x == strip.x && q.corners[0].y == strip.y)
            return true;
    return false;
}

// The advert banner at the top would cover the panel's heading and the layout editor's bar: it
// steps aside while the panel is open, and comes back when it closes or the scene goes.
TEST(SettingsPanel, AdvertBannerStepsAsideWhileThePanelIsOpen) {
    flow_test::FlowWorld w([](ts::EngineConfig& c) {
        c.settings.set("adProvider", "house");
        c.offline = false; // the house advert needs the network reachable
    });
    w.load("Desert");
    auto banner = ts::AdService::Of(w.engine()).createBanner("b", ts::BannerPosition::Top);
    banner->load([&] { banner->show(); });
    w.seconds(1.0f);
    ASSERT_TRUE(BannerDrawn(w.engine()));
    w.call("Canvas", "SettingsPanel", "Open");
    w.frames(1);
    EXPECT_FALSE(BannerDrawn(w.engine())) << "over the open panel";
    w.call("Canvas", "SettingsPanel", "Close");
    w.frames(1);
    EXPECT_TRUE(BannerDrawn(w.engine())) << "after the panel closed";
    w.call("Canvas", "SettingsPanel", "Open");
    w.load("Desert");
    w.frames(1);
    EXPECT_TRUE(BannerDrawn(w.engine())) << "after a scene change with the panel open";
}

// "Marker colours" goes round the four palettes, stores each, and recolours the running
// mission at once (the radar, markers and enemy bars read the record as they draw; the HUD's
// health bar is recoloured); the next mission starts in the stored palette.
TEST(SettingsPanel, ThePaletteGoesRoundTheFourAndRecoloursTheMissionAtOnce) {
    flow_test::FlowWorld w;
    w.load("Desert");
    w.frames(1);
    ts::Image* bar = w.find("Canvas/HealthBar/Fill")->getComponent<ts::Image>();
    ASSERT_NE(bar, nullptr);
    const ts::Vec4 sceneColour = bar->color;
    struct Step {
        const char* operation;
        MarkerPalette palette;
        const char* shown;
    };
    const Step steps[] = {{"NextPalette", MarkerPalette::Deuteranopia, "Deuteranopia"},
                          {"NextPalette", MarkerPalette::Protanopia, "Protanopia"},
                          {"NextPalette", MarkerPalette::Tritanopia, "Tritanopia"},
                          {"NextPalette", MarkerPalette::Default, "Default"},
                          {"PreviousPalette", MarkerPalette::Tritanopia, "Tritanopia"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.shown);
        w.call("Canvas", "SettingsPanel", s.operation);
        EXPECT_EQ(GlobalGameState::palette, s.palette);
        EXPECT_EQ(w.pref("Palette"), static_cast<int>(s.palette));
        EXPECT_EQ(bar->color,
                  s.palette == MarkerPalette::Default ? sceneColour : ColoursOf(s.palette).health);
        EXPECT_EQ(
            w.find("Canvas/SettingsPanel/Controls/Palette/Value")->getComponent<ts::Text>()->text,
            s.shown);
    }
    GlobalGameState::palette = MarkerPalette::Default;
    w.load("Sea");
    w.frames(1);
    EXPECT_EQ(GlobalGameState::palette, MarkerPalette::Tritanopia) << "read from the store";
    EXPECT_EQ(w.find("Canvas/HealthBar/Fill")->getComponent<ts::Image>()->color,
              ColoursOf(MarkerPalette::Tritanopia).health);
    GlobalGameState::palette = MarkerPalette::Default;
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

// The editor opens on the layout the player flies with: the stored custom one, else the
// standard places, mirrored when that layout is chosen.
TEST(SettingsPanel, TheLayoutEditorOpensOnTheLayoutInUse) {
    struct Case {
        const char* name;
        int layout; // TouchLayout
        bool stored;
        float gunLeft; // pixels at 1280 x 720
    };
    const float scale = 1.549193f;
    for (const Case& c :
         {Case{"default", 0, false, 1280 - 140 * scale}, Case{"mirrored", 1, false, 20 * scale},
          Case{"custom", 2, true, 0.4f * 1280},
          Case{"mirrored over a stored custom one", 1, true, 0.4f * 1280}}) {
        SCOPED_TRACE(c.name);
        flow_test::FlowWorld w;
        w.engine().prefs().writeInt("TouchLayout", c.layout);
        if (c.stored) {
            CustomLayout custom = CustomLayout::Standard({1280, 720});
            custom.zones[2] = {0.4f, 0.3f, 0.15f, 0.2f};
            w.engine().prefs().writeString("TouchCustomLayout", custom.text());
        }
        w.load("main menu");
        w.call("Canvas", "SettingsPanel", "Open");
        w.call("Canvas", "SettingsPanel", "ShowLayoutEditor");
        w.frames(1);
        auto* editor = w.find("Canvas")->getComponent<TouchLayoutEditor>();
        ASSERT_NE(editor, nullptr);
        EXPECT_NEAR(editor->arranger.zones[2].x, c.gunLeft, 0.5f);
    }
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
