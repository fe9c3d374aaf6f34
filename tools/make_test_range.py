#!/usr/bin/env python3
"""Writes the player's helicopter template (assets/templates/Player.json) and the test range,
the scene "test_range" (tests/fixtures/range) that the helicopter's scenario tests fly (as mission 1): ground, a lake,
static targets, a drone, the helicopter with its HUD, touch zones and chase camera.

Run from anywhere: python3 tools/make_test_range.py
"""

import json
import os

import make_flow_scenes as flow

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

WHITE = [1, 1, 1, 1]
CLEAR = [1, 1, 1, 0]
HEALTH_GREEN = [0.3, 0.85, 0.35, 1]  # the fill texture is white, made to be tinted


# --- the helicopter ---

def launcher(name, fields, muzzles):
    base = "Player/weapon/" + name + "/"
    component = {"type": "WeaponLauncher", "muzzles": [base + m["name"] for m in muzzles],
                 "emptySound": "sounds/empty_click.wav"}
    component.update(fields)
    return {"name": name,
            "components": [component,
                           {"type": "AudioPlayer", "volume": 0.7, "spatial": False}],
            "children": muzzles}


def muzzle(name, position):
    return {"name": name, "position": position}


def radar():
    # North up, in the top-right corner under the pause and exit buttons and clear of the
    # guided-missile zone below it: 10 / 3 world units a pixel, so the 60-pixel range shows
    # 200 units around the helicopter, as far as the enemies' guns reach, and the icons draw
    # at 32 x 3 / 10 pixels.
    return {"type": "RadarSystem", "radarSize": 150, "radarRange": 60, "worldScale": 3.3333,
            "radarAlpha": 0.85, "alignment": 2, "positionOffset": [-8, 70],
            "targetIcons": ["textures/radar_enemy.png"], "targetTags": ["Enemy", "AirEnemy"],
            "frameTexture": "textures/radar_frame.png",
            "centreIcon": "textures/radar_player.png",
            # The colour-blind palettes' shapes, one per kind of enemy.
            "groundIcon": "textures/radar_ground.png", "airIcon": "textures/radar_air.png",
            "shipIcon": "textures/radar_ship.png", "shapedCentreIcon": "textures/radar_self.png"}


def player_template():
    # The push of a player's shot is the aim vector (as long as the distance to the point under
    # the cross, hundreds of units) times launchForce, on projectiles of mass 0.1 whose movers
    # drive them from the next step on: a launchForce of 1 adds a brief 0.2 x distance units per
    # second, where 300 would fling them a thousand units in their first step. The muzzles sit
    # outside the helicopter's box so that no shot starts inside it.
    gun = launcher("Bullet", {
        "projectileTemplate": "bullet_normal", "projectileLifetime": 2.5,
        "fireInterval": 0.08, "magazine": 40, "magazineSize": 40, "reloadTime": 1.0,
        "launchForce": 1, "fireSounds": ["sounds/gun_shot.wav"],
        "reloadStartSound": "sounds/reload_start.wav", "reloadEndSound": "sounds/reload_end.wav"},
        [muzzle("MuzzleL", [-0.35, -1.1, 5.2]), muzzle("MuzzleR", [0.35, -1.1, 5.2])])
    rockets = launcher("Missile", {
        "projectileTemplate": "bullet_minirocket", "projectileLifetime": 4.0,
        "fireInterval": 0.35, "magazine": 6, "magazineSize": 6, "reloadTime": 2.0,
        "launchForce": 1, "fireSounds": ["sounds/rocket_launch.wav"],
        "reloadStartSound": "sounds/reload_start.wav", "reloadEndSound": "sounds/reload_end.wav"},
        [muzzle("PodL", [-2.4, -0.7, 3.2]), muzzle("PodR", [2.4, -0.7, 3.2])])
    guided = launcher("GuideMissile", {
        "seeker": True, "targetTags": ["Enemy", "AirEnemy"],
        "candidateMarker": "textures/lock_candidate.png", "lockedMarker": "textures/lock_locked.png",
        "candidateShapeMarker": "textures/lock_candidate_shape.png",
        "lockedShapeMarker": "textures/lock_locked_shape.png",
        "lockDistance": 350, "lockDelay": 2.0, "lockCone": 0.8,
        "projectileTemplate": "guided_missile", "projectileLifetime": 8.0,
        "fireInterval": 1.0, "magazine": 2, "magazineSize": 2, "reloadTime": 2.5,
        "launchForce": 1, "fireSounds": ["sounds/guided_launch.wav"],
        "reloadStartSound": "sounds/reload_start.wav", "reloadEndSound": "sounds/reload_end.wav"},
        [muzzle("Rail", [0, -1.6, 5.8])])
    template = {
        "name": "Player", "tag": "Player", "layer": "Player",
        "components": [
            # No gravity and some drag: the helicopter hovers, and the thrust zones push it
            # along its nose to a cruising speed of about 40 units per second.
            {"type": "Body", "mass": 1.0, "drag": 0.8, "angularDrag": 5.0, "useGravity": False},
            {"type": "BoxShape", "size": [3.2, 3.4, 9.5], "center": [0, 0, -0.6]},
            {"type": "Renderer", "mesh": "models/helicopter.json"},
            {"type": "PlayerControl", "thrust": 2400, "specialLauncher": "Player/weapon/GuideMissile"},
            # The 128-pixel cross, shifted onto the point 200 units ahead of the nose as the
            # chase camera (offset [40, 0.35, 26], 60 degrees) shows it on a 1280 x 720 screen,
            # so that in level flight the shots leave along the nose.
            {"type": "Indicator", "crosshair": "textures/cross.png", "offsetX": 40,
             "offsetY": 43},
            {"type": "AudioPlayer", "clip": "sounds/rotor_loop.wav", "loop": True,
             "playOnAwake": True, "volume": 0.45},
            radar(),
        ],
        "children": [
            {"name": "Rotor", "components": [{"type": "Spin", "degreesPerSecond": [0, 900, 0]}]},
            {"name": "TailRotor", "position": [0, 1.25, -6.9],
             "components": [{"type": "Spin", "degreesPerSecond": [1600, 0, 0]}]},
            {"name": "weapon", "children": [gun, rockets, guided]},
        ],
    }
    path = os.path.join(ROOT, "templates", "Player.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(template, f, indent=1)
        f.write("\n")


# --- the HUD ---

def health_bar():
    return flow.obj("HealthBar", [
        # Ends short of the advert banner's strip at the top centre.
        flow.centred(90, 60, 160, 18, (0, 0)),
        {"type": "Image", "sprite": "textures/healthbar_back.png"}], [
        flow.obj("Fill", [flow.fill(),
                          {"type": "Image", "sprite": "textures/healthbar_fill.png",
                           "color": HEALTH_GREEN, "fillMethod": 1, "fillAmount": 1.0}])])


def ammo_display():
    # Narrow enough to end short of the missile zone on every screen shape from 16:10 to 16:9.
    # Each count has the sign of the zone that fires it on its left, so a player tells them apart.
    def counter(name, icon, x):
        return [flow.obj(name + "Icon", [flow.centred(x - 34, 0, 28, 28, (0.5, 0.5)),
                                         {"type": "Image", "sprite": "textures/%s.png" % icon}]),
                flow.obj(name, [flow.centred(x + 13, 0, 64, 26, (0.5, 0.5)),
                                flow.text("0", 20, WHITE, 1)])]
    return flow.obj("GUI", [
        flow.centred(0, -46, 290, 30, (0.5, 1)),
        {"type": "LeaveBullets", "bulletsText": "Canvas/GUI/Bullets",
         "missilesText": "Canvas/GUI/Missiles", "guidedMissilesText": "Canvas/GUI/Guided"}],
        counter("Bullets", "ammo_gun", -95) + counter("Missiles", "ammo_missile", 0) +
        counter("Guided", "ammo_guided", 95))


def enemy_count():
    """The remaining-enemy panel at the top centre; the enemy counter writes "  N"."""
    return flow.obj("EnemyCount", [
        flow.centred(0, 26, 180, 34, (0.5, 0)),
        {"type": "Image", "sprite": "textures/panel.png", "color": [1, 1, 1, 0.85]}], [
        # The label ends left of where the count's text begins (after its two spaces).
        flow.label("Label", "Enemies", flow.centred(-38, 0, 100, 28), 18, WHITE, 2),
        flow.label("Count", "", flow.centred(46, 0, 64, 28), 20, flow.GOLD, 0)])


def hit_flash():
    images = [flow.obj("Flash%d" % i, [flow.fill(),
                                       {"type": "Image", "sprite": "textures/hit_flash.png",
                                        "color": CLEAR}]) for i in range(6)]
    return flow.obj("HitFlash", [
        flow.fill(),
        {"type": "HittedGUI", "flashImages": ["Canvas/HitFlash/Flash%d" % i for i in range(6)]}],
        images)


def defeat_panel():
    box = flow.panel("Box", flow.centred(0, 0, 460, 220), [
        flow.label("Heading", "Helicopter destroyed", flow.centred(0, -60, 420, 50), 32,
                   [1, 0.45, 0.4, 1]),
        flow.button("Replay", "Replay", flow.centred(-100, 50, 170, 50),
                    [flow.ALL("PressedReplayPause")]),
        flow.button("Menu", "Main menu", flow.centred(100, 50, 170, 50),
                    [flow.ALL("PressedMenuPause")]),
    ], active=True)
    return flow.blocker("DefeatPanel", [box])


HINT = "W/S thrust   Space gun   K rockets   L guided   Arrows steer   Esc pause"


def canvas():
    c = "Canvas/"
    all_gui = {"type": "AllGUI", "adManager": "Canvas",
               "hudItem1": c + "MissionInfo", "hudItem2": c + "HealthBar", "hudItem3": c + "GUI",
               "hudItem4": c + "ExitButton", "hudItem5": c + "PauseButton",
               "pausePanel": c + "PausePanel", "pausedLine": c + "PausedLine",
               "missionFailedPanel": c + "FailedPanel",
               "missionClearPanel": c + "ClearedPanel", "exitDialog": c + "ExitDialog",
               "mapPanels": [None, c + "NextMission"]}
    hud = [o for o in flow.hud("Sea") if o["name"] not in ("Health", "Ammo")]
    hud[0]["components"][1]["text"] = "Test range"
    return flow.obj("Canvas", [{"type": "Canvas"}, {"type": "ADManager"}, all_gui,
                               flow.settings_component(), flow.layout_editor_component(),
                               flow.hud_layout([n for n in flow.HUD_ELEMENTS
                                                if n != "EdgeWarning"])],
                    [hit_flash()] + hud +
                    [health_bar(), ammo_display(), enemy_count(),
                     flow.label("Hint", HINT, flow.centred(0, -14, 760, 22, (0.5, 1)), 14,
                                [1, 1, 1, 0.8])] +
                    flow.mission_panels() + [defeat_panel()])


# --- the range ---

def box(name, position, scale, texture=None, color=WHITE, tag=None, layer=None, transparent=False,
        material=None):
    renderer = {"type": "Renderer", "mesh": "box", "color": color}
    if texture:
        renderer["texture"] = texture
    if transparent:
        renderer["transparent"] = True
    if material:
        renderer["material"] = material
    o = {"name": name, "position": position, "scale": scale,
         "components": [{"type": "BoxShape"}, renderer]}
    if tag:
        o["tag"] = tag
    if layer:
        o["layer"] = layer
    return o


# --- the enemies of mission 1 ---
#
# The helicopter starts at (0, 60, -120) facing north, out of every enemy's reach: the nearest
# gun reaches 200 units and stands more than 280 away, so the first shots come once the player
# flies north. The enemy helicopter waits beyond 600 units, at the far end of the range.

def route(name, points, ping_pong=False):
    """A patrol route object with its waypoints as children (world positions)."""
    children = [{"name": "P%d" % i, "position": p, "components": [{"type": "PatrolPoint"}]}
                for i, p in enumerate(points)]
    return {"name": name,
            "components": [{"type": "PatrolRoute", "pingPong": ping_pong,
                            "points": ["Routes/%s/P%d" % (name, i) for i in range(len(points))]}],
            "children": children}


def routes():
    road = [[-120, 0, 160], [40, 0, 160], [60, 0, 260], [-80, 0, 300]]
    lake = [[200, 0.5, 60], [330, 0.5, 90], [360, 0.5, 200], [230, 0.5, 230]]
    flight = [[-250, 95, 420], [250, 95, 420], [250, 95, 700], [-250, 95, 700]]
    return {"name": "Routes", "children": [route("Road", road), route("Lake", lake),
                                           route("Flight", flight)]}


def placed(template, name, position, heading, mover=None, route_name=None):
    o = {"template": template, "name": name, "position": position, "rotation": [0, heading, 0]}
    if mover:
        o["components"] = [{"type": mover, "route": "Routes/" + route_name}]
    return o


def mission_1():
    """The enemies, under one group: what the enemy counter counts and scripts address. The
    flying ones keep the names their damage is routed by."""
    flight = {"name": "Flight 1", "children": [
        placed("enemy_helicopter", "HelicopterEnemy", [0, 95, 640], 90,
               "HelicopterBehaviour", "Flight")]}
    return {"name": "Mission 1", "children": [
        placed("truck", "Truck 1", [-40, 0, 160], 90, "TruckBehaviours", "Road"),
        placed("truck", "Truck 2", [50, 0, 210], 11, "TruckBehaviours", "Road"),
        placed("truck", "Truck 3", [0, 0, 277], -106, "TruckBehaviours", "Road"),
        placed("patrol_boat", "Boat", [265, 0.5, 75], 80, "PatrolMoveController", "Lake"),
        placed("soldier", "Soldier 1", [-20, 0, 190], 180),
        placed("soldier", "Soldier 2", [-60, 0, 205], 160),
        placed("aa_gun", "AA Gun", [-10, 0, 240], 180),
        placed("drone", "Drone", [60, 70, 260], 0),
        flight,
    ]}


def test_range():
    c = "Canvas/"
    objects = [
        flow.obj("Main Camera", [
            {"type": "Camera", "clearColor": [0.45, 0.66, 0.86, 1], "farPlane": 4000},
            {"type": "CameraSmoothFollow", "target": "Player", "offset": [40, 0.35, 26]}]),
        {"name": "Sun", "rotation": [50, 35, 0],
         "components": [{"type": "Light", "kind": 0, "intensity": 1.1, "color": [1, 0.96, 0.88]}]},
        box("Ground", [0, -1, 0], [3000, 2, 3000], tag="Terrain", layer="Terrain",
            material="terrain"),
        box("Lake", [260, 0.4, 120], [360, 1.0, 300], tag="water", layer="Water",
            transparent=True, material="water"),
        routes(),
        mission_1(),
        {"template": "Player", "position": [0, 60, -120],
         "components": [{"type": "PlayerControl",
                         "hudItem1": c + "MissionInfo", "hudItem2": c + "HealthBar",
                         "hudItem3": c + "GUI", "hudItem4": c + "ExitButton",
                         "hudItem5": c + "PauseButton", "hudItem6": c + "Hint",
                         "defeatPanel": c + "DefeatPanel",
                         "healthBar": c + "HealthBar/Fill", "hitFlash": c + "HitFlash"}]},
        flow.obj("HUD", [{"type": "GlobalGameState", "player": "Player",
                          "sceneCamera": "Main Camera", "touchControls": "_Touch Controller",
                          "healthBarBack": "textures/healthbar_back.png",
                          "healthBarFill": "textures/healthbar_fill.png"}]),
        flow.obj("Enemy Counter", [{"type": "LeaveEnemy", "counterPanel": c + "EnemyCount",
                                    "countText": c + "EnemyCount/Count"}]),
        flow.obj("_Touch Controller", [{"type": "TouchControls"}]),
        flow.obj("Music Audio", [{"type": "AudioPlayer", "clip": "sounds/music_mission.wav",
                                  "loop": True, "playOnAwake": True, "volume": 0.5,
                                  "music": True}]),
        canvas(),
    ]
    # A day sky whose horizon the fog fades into; the flat ground lies just above the sand.
    environment = {"sky": {"preset": "day"}, "ambient": [0.42, 0.45, 0.5],
                   "fog": {"start": 600, "end": 2600}, "terrain": {"sandTop": -0.5}}
    body = ",\n".join(flow.format_object(o, 1) for o in objects)
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures",
                        "range", "scenes", "test_range.json")
    with open(path, "w", encoding="utf-8") as f:
        f.write('{"environment": ' + json.dumps(environment) + ',\n "objects": [\n' + body +
                "\n]}\n")
    with open(path, encoding="utf-8") as f:
        json.load(f)


if __name__ == "__main__":
    player_template()
    test_range()
