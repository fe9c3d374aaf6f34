#!/usr/bin/env python3
"""Writes the menu scenes of Tiltstrike into assets/scenes/: "main menu", "Level1" and
"Level2", and holds the building blocks of every scene's panels and HUD. The "Loading" scene
and the ten map scenes are written by tools/make_maps.py from the map files. Layouts use the
800 x 480 reference canvas, top-left origin.

Run from anywhere: python3 tools/make_flow_scenes.py
"""

import json
import os

SCENES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "scenes")

# The maps in mission order: missions 3k - 2 to 3k play on map k.
MAPS = ["Sea", "Desert", "ArabianCity", "Snow", "DarkOcean",
        "Sea 1", "Desert 1", "Sea 2", "Snow 1", "DarkOcean 1"]
MAP_TITLES = {"Sea": "Sea", "Desert": "Desert", "ArabianCity": "Arabian City", "Snow": "Snow",
              "DarkOcean": "Dark Ocean", "Sea 1": "Sea II", "Desert 1": "Desert II",
              "Sea 2": "Sea III", "Snow 1": "Snow II", "DarkOcean 1": "Dark Ocean II"}
WHITE = [1, 1, 1, 1]
GOLD = [1.0, 0.84, 0.35, 1]
DIM = [0, 0, 0, 0.6]
NAVY = [0.06, 0.10, 0.18, 1]


# --- building blocks ---

def rect(anchor_min, anchor_max, offset_min, offset_max):
    return {"type": "UiRect", "anchorMin": anchor_min, "anchorMax": anchor_max,
            "offsetMin": offset_min, "offsetMax": offset_max}


def centred(x, y, w, h, anchor=(0.5, 0.5)):
    """A w x h rectangle whose centre is (x, y) reference pixels from `anchor`."""
    a = list(anchor)
    return rect(a, a, [x - w / 2, y - h / 2], [x + w / 2, y + h / 2])


def fill():
    return rect([0, 0], [1, 1], [0, 0], [0, 0])


def obj(name, components, children=None, active=True):
    o = {"name": name, "components": components}
    if not active:
        o["active"] = False
    if children:
        o["children"] = children
    return o


def text(value, size=24, color=WHITE, align=1):
    return {"type": "Text", "text": value, "size": size, "color": color, "alignment": align}


def label(name, value, placement, size=24, color=WHITE, align=1, active=True):
    return obj(name, [placement, text(value, size, color, align)], active=active)


def bind(obj_path, component, operation, argument=None):
    b = {"object": obj_path, "component": component, "operation": operation}
    if argument is not None:
        b["argument"] = argument
    return b


def button(name, caption, placement, bindings, size=22, sprite="textures/button.png",
           active=True, extra=None):
    components = [placement,
                  {"type": "Image", "sprite": sprite},
                  {"type": "Button", "onClick": bindings,
                   "hoverSprite": "textures/button_hover.png",
                   "pressedSprite": "textures/button_pressed.png"}]
    components += extra or []
    children = [label("Label", caption, fill(), size)] if caption else None
    return obj(name, components, children, active)


def icon_button(name, sprite, placement, bindings, active=True):
    return obj(name, [placement, {"type": "Image", "sprite": sprite},
                      {"type": "Button", "onClick": bindings}], active=active)


def panel(name, placement, children, active=False, extra=None, sprite="textures/panel.png"):
    return obj(name, [placement, {"type": "Image", "sprite": sprite}] + (extra or []),
               children, active)


def screen_panel(name, frame_w, frame_h, children, frame_y=10):
    """A full-screen page that hides and shields what lies beneath, with a framed centre
    `frame_y` reference pixels below the screen's centre."""
    frame = obj("Frame", [centred(0, frame_y, frame_w, frame_h),
                          {"type": "Image", "sprite": "textures/panel.png"}])
    return obj(name, [fill(), {"type": "Image", "color": [0.05, 0.08, 0.15, 0.97],
                               "blocksPointer": True}], [frame] + children, active=False)


def blocker(name, children, active=False, extra=None):
    """A full-screen dim layer that takes the pointer, holding a dialog."""
    return obj(name, [fill(), {"type": "Image", "color": DIM, "blocksPointer": True}] +
               (extra or []), children, active)


def camera(sky):
    return obj("Main Camera", [{"type": "Camera", "clearColor": sky}])


def gui(name="AllGUI"):
    return lambda op, arg=None: bind("Canvas", name, op, arg)


ALL = gui()
SOUND = gui("soundsystem")


def compact(value):
    return json.dumps(value, separators=(", ", ": "))


def format_object(o, depth):
    """One object: its keys on one line, a component per line, children indented below."""
    pad = "  " * depth
    head = {k: v for k, v in o.items() if k not in ("components", "children")}
    lines = [pad + "{" + compact(head)[1:-1] + ","]
    comps = o.get("components", [])
    lines.append(pad + ' "components": [' + ("" if comps else "]" + ("," if "children" in o else "")))
    for i, c in enumerate(comps):
        end = "," if i + 1 < len(comps) else "]" + ("," if "children" in o else "")
        lines.append(pad + "   " + compact(c) + end)
    if "children" in o:
        lines.append(pad + ' "children": [')
        kids = o["children"]
        for i, child in enumerate(kids):
            lines.append(format_object(child, depth + 2) + ("," if i + 1 < len(kids) else ""))
        lines.append(pad + " ]")
    lines.append(pad + "}")
    return "\n".join(lines)


def scene_text(objects):
    body = ",\n".join(format_object(o, 1) for o in objects)
    text = '{"objects": [\n' + body + "\n]}\n"
    json.loads(text)  # the output must stay valid JSON
    return text


def write(name, objects):
    with open(os.path.join(SCENES, name + ".json"), "w", encoding="utf-8") as f:
        f.write(scene_text(objects))


# --- settings ---

SETTINGS = gui("SettingsPanel")


def setting_row(name, caption, x, y, down, up):
    """A caption, a value and two arrows (`down` and `up` operations) in one 330-wide row."""
    return obj(name, [centred(x, y, 330, 38)], [
        label("Caption", caption, centred(-90, 0, 130, 36), 18, WHITE, 0),
        button("Down", "<", centred(0, 0, 36, 36), [SETTINGS(down)], 20),
        label("Value", "", centred(68, 0, 96, 36), 18, GOLD),
        button("Up", ">", centred(140, 0, 36, 36), [SETTINGS(up)], 20),
    ])


def control_row(name, caption, y, remap):
    """A caption, the binding shown and a "Change" button (`remap` operation), 420 wide."""
    return obj(name, [centred(0, y, 420, 40)], [
        label("Caption", caption, centred(-140, 0, 130, 36), 18, WHITE, 0),
        label("Value", "", centred(10, 0, 160, 36), 18, GOLD),
        button("Change", "Change", centred(155, 0, 110, 36), [SETTINGS(remap)], 16),
    ])


def palette_row(y):
    """The palette of the radar, lock markers and health bars: a row with a value wide enough
    for "Deuteranopia"."""
    return obj("Palette", [centred(0, y, 420, 40)], [
        label("Caption", "Marker colours", centred(-140, 0, 140, 36), 18, WHITE, 0),
        button("Down", "<", centred(-50, 0, 36, 36), [SETTINGS("PreviousPalette")], 20),
        label("Value", "", centred(50, 0, 150, 36), 18, GOLD),
        button("Up", ">", centred(150, 0, 36, 36), [SETTINGS("NextPalette")], 20),
    ])


def settings_panel():
    """Steering on the left, sound and touch zones on the right; the same in every scene."""
    left, right = -175, 175
    row = [-100 + 40 * i for i in range(7)]  # the rows' centres, top to bottom
    calibrate = obj("Calibration", [centred(left, row[0], 330, 38)], [
        label("Caption", "Neutral", centred(-100, 0, 110, 36), 18, WHITE, 0),
        label("Value", "", centred(0, 0, 86, 36), 18, GOLD),
        button("Calibrate", "Calibrate", centred(104, 0, 116, 36), [SETTINGS("Calibrate")], 16),
    ])
    box = panel("Box", centred(0, 0, 760, 440), [
        # Headings sit left of the advert banner that may cover the top centre.
        label("Heading", "Settings", centred(-285, -185, 150, 44), 30, GOLD),
        label("Steering", "Steering", centred(left, -140, 330, 30), 20, GOLD),
        label("Sound", "Sound, zones and cues", centred(right, -140, 330, 30), 20, GOLD),
        calibrate,
        setting_row("Sensitivity", "Sensitivity", left, row[1], "SensitivityDown",
                    "SensitivityUp"),
        setting_row("DeadZone", "Dead zone", left, row[2], "DeadZoneDown", "DeadZoneUp"),
        setting_row("Invert", "Invert forward", left, row[3], "ToggleInvert", "ToggleInvert"),
        setting_row("FocusPause", "Focus pause", left, row[4], "TogglePauseOnFocusLoss",
                    "TogglePauseOnFocusLoss"),
        setting_row("MissileWarning", "Missile warning", left, row[5], "ToggleMissileWarning",
                    "ToggleMissileWarning"),
        setting_row("HudScale", "HUD scale", left, row[6], "HudScaleDown", "HudScaleUp"),
        button("Reset", "Reset steering", centred(-270, 188, 160, 44), [SETTINGS("ResetSteering")],
               18),
        setting_row("Music", "Music volume", right, row[0], "MusicDown", "MusicUp"),
        setting_row("Effects", "Effects volume", right, row[1], "EffectsDown", "EffectsUp"),
        setting_row("Mute", "Mute (F8)", right, row[2], "ToggleMute", "ToggleMute"),
        setting_row("Layout", "Zone layout", right, row[3], "ToggleLayout", "ToggleLayout"),
        setting_row("Opacity", "Zone opacity", right, row[4], "OpacityDown", "OpacityUp"),
        setting_row("HealthWarning", "Health border", right, row[5], "ToggleLowHealthWarning",
                    "ToggleLowHealthWarning"),
        button("Back", "Back", centred(-90, 188, 160, 44), [SETTINGS("Close")]),
        button("ShowControls", "Controls", centred(90, 188, 160, 44), [SETTINGS("ShowControls")],
               18),
        button("EditLayout", "Edit layout", centred(270, 188, 160, 44),
               [SETTINGS("ShowLayoutEditor")], 18),
    ], active=True)
    controls = panel("Controls", centred(0, 0, 760, 440), [
        label("Heading", "Controls", centred(-285, -185, 150, 44), 30, GOLD),
        setting_row("Zone", "Zone", 0, -110, "PreviousZone", "NextZone"),
        control_row("Key", "Key", -50, "RemapKey"),
        control_row("Button", "Gamepad", 0, "RemapButton"),
        label("Message", "", centred(0, 60, 600, 36), 18, WHITE),
        palette_row(115),
        button("ResetControls", "Reset controls", centred(-200, 175, 180, 44),
               [SETTINGS("ResetControls")], 18),
        button("Back", "Back", centred(0, 175, 160, 44), [SETTINGS("ShowGeneral")]),
    ], active=False)
    # Opaque: the menu or the pause panel beneath would show through the rows.
    return obj("SettingsPanel", [fill(), {"type": "Image", "color": [0.05, 0.08, 0.15, 0.97],
                                          "blocksPointer": True}],
               [box, controls, layout_editor()], active=False)


EDITOR = gui("TouchLayoutEditor")


def layout_editor():
    """The whole screen, the zones drawn over it by TouchLayoutEditor; a bar at the top."""
    bar = obj("Bar", [centred(0, 61, 620, 110, (0.5, 0)),
                      {"type": "Image", "color": [0.10, 0.14, 0.24, 0.92]}], [
        button("ResetLayout", "Reset layout", centred(-200, -30, 170, 40),
               [EDITOR("ResetLayout")], 18),
        button("Cancel", "Cancel", centred(0, -30, 170, 40), [EDITOR("Cancel")], 18),
        button("Done", "Done", centred(200, -30, 170, 40), [EDITOR("Done")], 18),
        label("Selected", "", centred(-225, 22, 150, 40), 16, GOLD, 0),
        label("Help", "Drag a zone to move it, a corner to resize it.\n"
              "Tab picks a zone, arrows move it, Shift + arrows resize it.\n"
              "Return is Done, Escape cancels, R resets the layout.",
              centred(80, 22, 440, 60), 14, WHITE, 0),
    ])
    return obj("LayoutEditor", [fill(), {"type": "Image", "color": [0.07, 0.10, 0.17, 1]}], [bar],
               active=False)


def settings_component(mission=True):
    """The panel's component; a mission's also shows the mute on the HUD's mute button."""
    c = {"type": "SettingsPanel", "panel": "Canvas/SettingsPanel"}
    if mission:
        c.update({"muteButton": "Canvas/MuteButton", "soundSprite": "textures/sound_on.png",
                  "mutedSprite": "textures/sound_off.png"})
    return c


def layout_editor_component():
    return {"type": "TouchLayoutEditor", "page": "Canvas/SettingsPanel/LayoutEditor"}


# --- main menu ---

def bonus_button(n, x):
    """A main-menu button that loads the bonus scene "Level<n>"."""
    path = "Canvas/MainMenu/Bonus%d" % n
    return obj("Bonus%d" % n, [
        centred(x, 250, 150, 50, (0.5, 0)), {"type": "Image", "sprite": "textures/button.png"},
        {"type": "AudioPlayer"},
        {"type": "LevelButtonClicker", "levelNumber": n, "normalSprite": "textures/button.png",
         "hoverSprite": "textures/button_hover.png", "clickSound": "sounds/button_click.wav"},
        {"type": "Button", "onClick": [bind(path, "LevelButtonClicker", "LoadLevel")]}],
        [label("Label", BONUS[n][0], fill(), 20)])


def main_menu_panel():
    title = obj("Title", [centred(0, 120, 520, 130, (0.5, 0)),
                          {"type": "Image", "sprite": "textures/title.png"}])
    play = button("Play", "Play", centred(0, 250, 240, 60, (0.5, 0)),
                  [ALL("PressedPlayMainMenu")], size=28)
    help_ = button("HowToPlay", "How to play", centred(0, 312, 240, 40, (0.5, 0)),
                   [bind("Canvas/HowToPlay", "PanelSwitch", "Show"), ALL("selectionlevel10")])
    settings = button("Settings", "Settings", centred(0, 358, 240, 40, (0.5, 0)),
                      [SETTINGS("Open")])
    exit_ = button("Exit", "Exit", centred(0, 404, 240, 40, (0.5, 0)),
                   [ALL("PressedExitMainMenu")])
    rate = button("Rate", "Rate", centred(-70, -40, 120, 44, (1, 1)), [SOUND("Rateus")], 20)
    more = button("More", "More games", centred(-200, -40, 130, 44, (1, 1)),
                  [SOUND("moreaps")], 18)
    sound_on = icon_button("SoundOn", "textures/sound_on.png", centred(50, -40, 56, 56, (0, 1)),
                           [ALL("SettingSound"), SOUND("soundsystemonn")])
    sound_off = icon_button("SoundOff", "textures/sound_off.png",
                            centred(50, -40, 56, 56, (0, 1)),
                            [ALL("SettingSound"), SOUND("soundsystemoff")], active=False)
    music_on = icon_button("MusicOn", "textures/music_on.png", centred(120, -40, 56, 56, (0, 1)),
                           [SOUND("musicsystemonn"), ALL("SettingMusic")])
    music_off = icon_button("MusicOff", "textures/music_off.png",
                            centred(120, -40, 56, 56, (0, 1)),
                            [SOUND("musicsystemoff"), ALL("SettingMusic")], active=False)
    return obj("MainMenu", [fill()], [title, play, bonus_button(1, -215), bonus_button(2, 215),
                                      help_, settings, exit_, rate, more,
                                      sound_on, sound_off, music_on, music_off])


# The five pages of "How to play", each a heading, a picture and a text.
HELP_PAGES = [
    ("Steering", "textures/zone_forward.png",
     "Tilt the device to turn and bank; tilt it forward to lower the nose.\n"
     "Hold the arrow zones to fly forward or back.\nOn a desktop: arrow keys, W and S."),
    ("Weapons", "textures/zone_gun.png",
     "Gun (Space), missiles (K) and guided missiles (L).\n"
     "Shots go where the aiming cross points. Guided missiles lock on to the target\n"
     "nearest the cross after two seconds."),
    ("Enemies", "textures/radar_enemy.png",
     "Destroy every enemy to clear the mission: trucks, boats, ships, soldiers,\n"
     "anti-aircraft guns, helicopters, drones and jets. The radar shows where they are."),
    ("Ammunition", "textures/zone_missile.png",
     "Each mission gives a fixed store of rounds and missiles; the counts at the bottom\n"
     "show what is left of each, beside the sign of the zone that fires it.\n"
     "When all three run out the mission is lost, so make every shot count."),
    ("The mission area", "textures/lock_candidate.png",
     "Fly past the edge of the mission area and the helicopter turns back on its own.\n"
     "Esc or the back key pauses; the pause panel lists the controls."),
]
HELP_TABS = ["selectionlevel10", "selectionlevel9", "selectionlevel8", "selectionlevel",
             "selectionlevel6"]


def help_panel():
    # The frame starts below the advert banner's strip at the top centre, the heading below
    # the frame's border.
    children = [label("Heading", "How to play", centred(0, -140, 400, 40), 30, GOLD)]
    for i, handler in enumerate(HELP_TABS):
        children.append(button("Tab%d" % (i + 1), HELP_PAGES[i][0],
                               centred(-260 + i * 130, -95, 124, 40), [ALL(handler)], 15))
    for i, (heading, picture, body) in enumerate(HELP_PAGES):
        shown = i == 0
        children += [
            label("Page%dHeading" % (i + 1), heading, centred(0, -45, 500, 40), 26, WHITE,
                  active=shown),
            obj("Page%dPicture" % (i + 1), [centred(0, 20, 80, 80),
                                            {"type": "Image", "sprite": picture}], active=shown),
            label("Page%dText" % (i + 1), body, centred(0, 110, 660, 90), 16, WHITE,
                  active=shown),
        ]
    children.append(button("Close", "Close", centred(0, 190, 160, 40),
                           [bind("Canvas/HowToPlay", "PanelSwitch", "Hide"),
                            ALL("PressedBackSelectLevel")]))
    page = screen_panel("HowToPlay", 720, 402, children, frame_y=29)
    page["components"].append({"type": "PanelSwitch", "panel": "Canvas/HowToPlay"})
    return page


def help_groups():
    c = "Canvas/HowToPlay/Page%d"
    return [[(c + "Heading") % k, (c + "Picture") % k, (c + "Text") % k] for k in range(1, 6)]


def map_cell(k):
    """Centre of map button k (1 to 10): two rows of five."""
    col, row = (k - 1) % 5, (k - 1) // 5
    return -280 + col * 140, -40 + row * 120


def map_select_panel():
    # The frame and its heading start below the advert banner's strip at the top centre.
    children = [label("Heading", "Choose a map", centred(0, -140, 400, 40), 30, GOLD)]
    for k, name in enumerate(MAPS, start=1):
        x, y = map_cell(k)
        children.append(button(name, MAP_TITLES[name], centred(x, y, 124, 96),
                               [ALL("SelectLevel", "Canvas/MapSelect/" + name),
                                ALL("level%d" % k)], size=18))
    # Lock j covers map j + 1: drawn above the button, it dims it and takes the pointer, its
    # padlock in the corner so that the map's name stays readable.
    for j in range(1, 10):
        x, y = map_cell(j + 1)
        children.append(obj("Lock%d" % j, [centred(x, y, 124, 96),
                                           {"type": "Image", "color": [0.02, 0.03, 0.06, 0.55],
                                            "blocksPointer": True}], [
            obj("Padlock", [centred(-20, 20, 34, 34, (1, 0)),
                            {"type": "Image", "sprite": "textures/lock_overlay.png"}])]))
    children.append(button("Back", "Back", centred(0, 180, 160, 44),
                           [ALL("PressedLevelMainMenu")]))
    return screen_panel("MapSelect", 760, 392, children, frame_y=24)


def map_panel(k, name):
    children = [label("Heading", MAP_TITLES[name], centred(0, -120, 400, 44), 32, GOLD)]
    for i in range(3):
        mission = 3 * k - 2 + i
        children.append(button("Mission%d" % mission, "Mission %d" % mission,
                               centred(-190 + i * 190, 0, 170, 70),
                               [ALL("PressedPlayMissionBriefing", mission)], size=22))
    children.append(button("Back", "Back", centred(0, 120, 160, 44),
                           [ALL("backlevelpanel"),
                            ALL("PressedBackMissionBriefing", "Canvas/MapSelect/" + name)]))
    return screen_panel("MapPanel%d" % k, 640, 320, children)


def exit_dialog():
    box = panel("Box", centred(0, 0, 420, 200), [
        label("Question", "Leave Tiltstrike?", centred(0, -45, 380, 40), 28),
        button("Yes", "Yes", centred(-90, 50, 140, 50), [ALL("PressedYesExitGame")]),
        button("No", "No", centred(90, 50, 140, 50), [ALL("PressedNoExitGame")]),
    ], active=True)
    return blocker("ExitDialog", [box])


def update_panel():
    path = "Canvas/UpdatePanel"
    box = panel("Box", centred(0, 0, 460, 210), [
        label("Notice", "A new version of Tiltstrike is ready.", centred(0, -50, 420, 60), 24),
        button("Update", "Update", centred(-100, 55, 160, 50),
               [bind("Canvas", "UpdateSc", "UpdateGame")]),
        button("Later", "Later", centred(100, 55, 160, 50), [bind(path, "PanelSwitch", "Hide")]),
    ], active=True)
    return blocker("UpdatePanel", [box], extra=[{"type": "PanelSwitch", "panel": path}])


def main_menu():
    c = "Canvas/"
    canvas_components = [
        {"type": "Canvas"},
        {"type": "ADManager"},
        {"type": "AllGUI",
         "adManager": "Canvas",
         "exitDialog": c + "ExitDialog",
         "soundOnIcon": c + "MainMenu/SoundOn", "soundOffIcon": c + "MainMenu/SoundOff",
         "musicOnIcon": c + "MainMenu/MusicOn", "musicOffIcon": c + "MainMenu/MusicOff",
         "menuMusic": "Menu Music",
         "levelLocks": [c + "MapSelect/Lock%d" % j for j in range(1, 10)],
         "loadingPanel": c + "LoadingPanel",
         "mapPanels": [c + "MapPanel%d" % k for k in range(1, 11)],
         "mapSelectPanel": c + "MapSelect",
         "selectionGroups": help_groups()},
        {"type": "level_lock_unlock",
         "lockOverlays": [None] + [c + "MapSelect/Lock%d" % j for j in range(1, 10)]},
        {"type": "soundsystem",
         "menuMusic": "Menu Music",
         "rateButton": c + "MainMenu/Rate", "moreButton": c + "MainMenu/More",
         "soundOnIcon": c + "MainMenu/SoundOn", "soundOffIcon": c + "MainMenu/SoundOff",
         "musicOnIcon": c + "MainMenu/MusicOn", "musicOffIcon": c + "MainMenu/MusicOff"},
        {"type": "UpdateSc", "updatePanel": c + "UpdatePanel"},
        {"type": "AC"},
        settings_component(mission=False),
        layout_editor_component(),
    ]
    loading = blocker("LoadingPanel", [label("Text", "Loading...", centred(0, 0, 400, 60), 36)])
    children = [obj("Background", [fill(), {"type": "Image", "color": NAVY}]),
                main_menu_panel(), map_select_panel()]
    children += [map_panel(k, name) for k, name in enumerate(MAPS, start=1)]
    children += [help_panel(), settings_panel(), exit_dialog(), loading, update_panel()]
    write("main menu", [
        camera(NAVY),
        obj("Canvas", canvas_components, children),
        obj("Menu Music", [{"type": "AudioPlayer", "clip": "sounds/music_menu.wav",
                            "loop": True, "playOnAwake": True, "volume": 0.6, "music": True}]),
    ])


# --- loading ---

def loading_text(briefings):
    """The "Loading" scene, with the briefing line of every mission (mission n at n - 1)."""
    bar = obj("Progress", [centred(0, 70, 420, 28), {"type": "Image",
                                                     "sprite": "textures/healthbar_back.png"}], [
        obj("Fill", [fill(), {"type": "Image", "sprite": "textures/healthbar_fill.png",
                              "fillMethod": 1, "fillAmount": 0}])])
    briefing = obj("Briefing", [centred(0, 130, 700, 70),
                                 {"type": "Text", "text": "", "size": 20, "color": GOLD,
                                  "alignment": 1, "wrap": True}])
    return scene_text([
        camera(NAVY),
        obj("Canvas", [{"type": "Canvas"}], [
            obj("Background", [fill(), {"type": "Image", "color": NAVY}]),
            label("Heading", "Loading", centred(0, -90, 400, 50), 36, GOLD),
            label("MapName", "", centred(0, -10, 500, 80), 30),
            bar, briefing]),
        obj("Loader", [{"type": "LoadScene", "progressBar": "Canvas/Progress/Fill",
                        "mapName": "Canvas/MapName"},
                       {"type": "BriefingLine", "text": "Canvas/Briefing", "lines": briefings}]),
    ])


# --- Level1 and Level2: the bonus scenes ---

# Title and caption of each bonus scene, and the models it shows turning on their stands.
BONUS = {
    1: ("Hangar", "Your helicopter: twin guns, rocket pods and a guided-missile rail.",
        [("Helicopter", "models/helicopter.json", [0, 0, 0], 1.0)]),
    2: ("Know your enemy", "Trucks, guns, boats, soldiers, helicopters, drones and jets: all must go.",
        [("Truck", "models/truck.json", [-30, 0, 8], 1.0),
         ("AA Gun", "models/aa_gun.json", [-20, 0, 14], 1.0),
         ("Patrol Boat", "models/patrol_boat.json", [-10, 0, 18], 0.8),
         ("Soldier", "models/soldier.json", [0, 0, 0], 2.5),
         ("Helicopter", "models/enemy_helicopter.json", [10, 2, 18], 0.8),
         ("Drone", "models/drone.json", [20, 2, 14], 0.6),
         ("Jet", "models/jet.json", [30, 3, 8], 0.9)]),
}


def stand(name, model, position, scale):
    base = [position[0], -1.2, position[2]]
    return [
        {"name": name + " Stand", "position": base, "scale": [10, 1, 10],
         "components": [{"type": "Renderer", "mesh": "cylinder", "color": [0.3, 0.32, 0.36, 1]}]},
        {"name": name, "position": position, "scale": [scale] * 3,
         "components": [{"type": "Renderer", "mesh": model},
                        {"type": "Spin", "degreesPerSecond": [0, 30, 0]}]},
    ]


def level(n):
    title, caption, models = BONUS[n]
    back = obj("Back", [centred(0, -50, 220, 50, (0.5, 1)),
                        {"type": "Image", "sprite": "textures/button.png"},
                        {"type": "AudioPlayer"},
                        {"type": "LevelButtonClicker", "levelNumber": 0, "sceneName": "main menu",
                         "normalSprite": "textures/button.png",
                         "hoverSprite": "textures/button_hover.png",
                         "clickSound": "sounds/button_click.wav"},
                        {"type": "Button", "onClick": [bind("Canvas/Back", "LevelButtonClicker",
                                                            "LoadLevel")]}],
               [label("Label", "Main menu", fill(), 22)])
    scenery = [o for name, model, position, scale in models
               for o in stand(name, model, position, scale)]
    # Far wider than the fog's end, so the ground fades into the sky instead of ending in a
    # hard edge.
    floor = {"name": "Floor", "position": [0, -2, 0], "scale": [2000, 1, 2000],
             "components": [{"type": "Renderer", "mesh": "box", "texture": "textures/ground.png",
                             "tiling": [200, 200], "color": [0.55, 0.58, 0.6, 1]}]}
    distance = 16 if len(models) == 1 else 46
    cam = obj("Main Camera", [{"type": "Camera", "clearColor": [0.2, 0.3, 0.45, 1]}])
    cam["position"] = [0, round(distance * 0.35, 1), -distance]
    cam["rotation"] = [14, 0, 0]
    environment = {"sky": [0.2, 0.3, 0.45], "ambient": [0.45, 0.47, 0.52],
                   "fog": {"start": 120, "end": 400},
                   "sun": {"direction": [0.4, -1, 0.6], "color": [1, 0.96, 0.9], "intensity": 1.1}}
    text = scene_text([
        cam, floor] + scenery + [
        obj("Canvas", [{"type": "Canvas"}], [
            label("Heading", title, centred(0, 100, 500, 56, (0.5, 0)), 40, GOLD),
            label("Caption", caption, centred(0, 150, 700, 34, (0.5, 0)), 20),
            back]),
    ])
    with open(os.path.join(SCENES, "Level%d.json" % n), "w", encoding="utf-8") as f:
        f.write('{"environment": ' + json.dumps(environment) + ",\n" + text[1:])


# --- pieces of the mission scenes ---

# One line each, short enough for the pause box at every screen size (no orphan words).
CONTROLS = ("Tilt the device, or the arrow keys: steer.\n"
            "W / S: forward and back.   Space: gun.\n"
            "K: missiles.   L: guided missiles.\n"
            "On a phone, hold the on-screen zones.\n"
            "Back key (Esc): pause and resume.")


def hud(name):
    c = "Canvas/"
    return [
        label("MissionInfo", MAP_TITLES[name], centred(110, 24, 200, 32, (0, 0)), 22, GOLD, 0),
        label("Health", "Health 100", centred(110, 56, 200, 28, (0, 0)), 20, WHITE, 0),
        label("Ammo", "Gun - Missiles - Guided", centred(0, 24, 320, 28, (0.5, 0)), 18),
        button("ExitButton", "X", centred(-100, 34, 48, 48, (1, 0)),
               [ALL("PressedExit1"), bind(c + "ExitButton", "PanelSwitch", "Show")],
               extra=[{"type": "PanelSwitch", "panel": c + "ExitDialog"}]),
        icon_button("PauseButton", "textures/pause.png", centred(-40, 34, 48, 48, (1, 0)),
                    [ALL("pausesetup"), ALL("PressedPause")]),
        # The quick mute for fingers (phones have no F8), left of the exit button; the three
        # stay right of the advert banner's strip at the top centre.
        icon_button("MuteButton", "textures/sound_on.png", centred(-160, 34, 48, 48, (1, 0)),
                    [SETTINGS("ToggleMute")]),
        # Under the advert banner's strip and above the edge warning: they can show at once.
        label("PausedLine", "Paused", centred(0, 78, 240, 40, (0.5, 0)), 28, GOLD,
              active=False),
    ]


# The HUD elements the HUD scale grows and shrinks, in the order they are given room.
HUD_ELEMENTS = ["MissionInfo", "HealthBar", "EnemyCount", "GUI", "ExitButton", "PauseButton",
                "MuteButton", "PausedLine", "EdgeWarning", "MissileWarning"]


def hud_layout(names=HUD_ELEMENTS):
    return {"type": "HudLayout", "elements": ["Canvas/" + n for n in names]}


def health_warning():
    """The low-health border, drawn under the panels; off unless the player turned it on."""
    return obj("HealthWarning", [fill(), {"type": "LowHealthBorder"}])


def missile_warning():
    """The missile warning line under the edge warning and above the aiming cross; off unless
    the player turned it on."""
    return obj("MissileWarning", [centred(0, 135, 420, 30, (0.5, 0)), {"type": "MissileWarning"}],
               [label("Text", "Missile tracking you", fill(), 24, [1, 0.35, 0.25, 1],
                      active=False)])


def mission_panels():
    # Below the advert banner that pausing shows at the top (about 60 reference pixels high).
    pause_box = panel("Box", centred(0, 30, 520, 400), [
        label("Heading", "Paused", centred(0, -160, 400, 50), 34, GOLD),
        label("Controls", CONTROLS, centred(0, -72, 470, 120), 16),
        button("Resume", "Resume", centred(0, 18, 200, 48), [ALL("PressedResumePause")]),
        button("Replay", "Replay", centred(-110, 78, 180, 44), [ALL("PressedReplayPause")]),
        button("Menu", "Main menu", centred(110, 78, 180, 44), [ALL("pressedbackMainmenu")]),
        button("Settings", "Settings", centred(-110, 138, 180, 44), [SETTINGS("Open")]),
        button("Recalibrate", "Recalibrate", centred(110, 138, 180, 44), [SETTINGS("Calibrate")]),
    ], active=True)
    failed_box = panel("Box", centred(0, 0, 460, 220), [
        label("Heading", "Mission failed", centred(0, -60, 400, 50), 34, [1, 0.45, 0.4, 1]),
        button("Replay", "Replay", centred(-100, 50, 170, 50), [ALL("PressedReplayLevelFailed")]),
        button("Menu", "Main menu", centred(100, 50, 170, 50), [ALL("PressedMenuLevelFailed")]),
    ], active=True)
    cleared_box = panel("Box", centred(0, 0, 560, 220), [
        label("Heading", "Mission cleared!", centred(0, -60, 400, 50), 34, GOLD),
        button("Next", "Next", centred(-180, 50, 160, 50), [ALL("PressedNextLevelLevelClear")]),
        button("Replay", "Replay", centred(0, 50, 160, 50), [ALL("PressedReplayLevelClear")]),
        button("Menu", "Main menu", centred(180, 50, 160, 50), [ALL("PressedMenuLevelClear")]),
    ], active=True)
    next_path = "Canvas/NextMission/Box/"
    next_box = panel("Box", centred(0, 0, 500, 220), [
        label("Label", "", centred(0, -55, 460, 50), 26),
        button("Play", "Play", centred(-100, 50, 170, 50),
               [ALL("mission2setup"), ALL("PressedPlayMissionBriefing", 1)]),
        button("Menu", "Main menu", centred(100, 50, 170, 50), [ALL("PressedMenuLevelClear")]),
    ], active=True)
    exit_box = panel("Box", centred(0, 0, 440, 200), [
        label("Question", "Leave the mission?", centred(0, -45, 400, 40), 28),
        button("Yes", "Yes", centred(-90, 50, 140, 50), [ALL("PressedYesExitGame1")]),
        button("No", "No", centred(90, 50, 140, 50), [ALL("PressedNoExitGame1")]),
    ], active=True)
    return [
        health_warning(),
        missile_warning(),
        blocker("PausePanel", [pause_box],
                extra=[{"type": "pause", "panel": "Canvas/PausePanel/Box"}]),
        blocker("FailedPanel", [failed_box]),
        blocker("ClearedPanel", [cleared_box]),
        blocker("NextMission", [next_box],
                extra=[{"type": "NextMissionPanel", "nextButton": next_path + "Play",
                        "label": next_path + "Label", "menuButton": next_path + "Menu"}]),
        blocker("ExitDialog", [exit_box], extra=[{"type": "exitMission"}]),
        blocker("LoadingPanel", [label("Text", "Loading...", centred(0, 0, 400, 60), 36)]),
        settings_panel(),
    ]


if __name__ == "__main__":
    main_menu()
    level(1)
    level(2)
