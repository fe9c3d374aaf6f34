#!/usr/bin/env python3
"""Writes the enemy jets and the aircraft carrier: the templates "f16a" (a jet that flies from
the start), "f16a_off" (its flight model waits until the player is within 900 units),
"f16a_carrier" (flight model and pilot off until its carrier launches it) and "carrier" (a ship
with a deck, a launch trigger and three carrier jets with their climb targets), and the two
scenes on which the tests watch them fly, "test_jets" and "test_carrier", which are the tests'
and so go to tests/fixtures/jets/scenes/ rather than ship with the game.

Run from anywhere: python3 tools/make_jets.py
With --check it writes nothing and exits 1, naming the files, when the committed ones differ.
"""

import json
import math
import os
import sys

import make_flow_scenes as flow
import make_test_range as test_range

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures",
                        "jets")

GLOW = [1.0, 0.55, 0.2, 0.85]

# The jet's collision box, centred on the body: wingtip to wingtip, fin to belly, tail to nose.
JET_BOX = [10.5, 1.6, 11.5]
JET_BOX_CENTRE = [0, 0, 0.2]
# Muzzles sit just beyond the nose, outside the box, so no shot starts inside the jet.
MUZZLE_Z = 6.6
# The rocket pods under the wings are turned in so their rockets cross the nose line 200 units
# ahead, where the pilot opens fire: parallel rockets would pass either side of a helicopter.
POD_X = 3.4
POD_TOE_IN = round(math.degrees(math.atan2(POD_X, 200.0)), 3)


CHECK = "--check" in sys.argv[1:]
STALE = []  # files that differ from a fresh run, in --check mode


def emit(relative, text, root=ROOT):
    path = os.path.join(root, relative)
    if CHECK:
        try:
            with open(path, encoding="utf-8") as f:
                if f.read() == text:
                    return
        except FileNotFoundError:
            pass
        STALE.append(relative)
        return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def write_json(relative, doc):
    emit(relative, json.dumps(doc, indent=1) + "\n")


# --- the jets ---

def launcher(jet, name, fields, muzzles):
    base = jet + "/weapon/" + name + "/"
    component = {"type": "WeaponLauncher", "muzzles": [base + m["name"] for m in muzzles],
                 "launchForce": 1}
    component.update(fields)
    return {"name": name,
            "components": [component, {"type": "AudioPlayer", "volume": 0.8}],
            "children": muzzles}


def jet(name, wreck, flight=None, pilot=None, extra=None):
    """One jet. Its launchers are not named "Bullet" or "Missile", so they spend none of the
    player's ammunition counters; their shots fly straight out of the muzzles."""
    gun = launcher(name, "Gun", {
        "projectileTemplate": "bullet_enemy air", "projectileLifetime": 3.0,
        "fireInterval": 0.12, "magazine": 30, "magazineSize": 30, "reloadTime": 2.0,
        "fireSounds": ["sounds/gun_shot.wav"]},
        [{"name": "MuzzleL", "position": [-0.6, -0.3, MUZZLE_Z]},
         {"name": "MuzzleR", "position": [0.6, -0.3, MUZZLE_Z]}])
    rockets = launcher(name, "Rockets", {
        "projectileTemplate": "bullet_rocket enemy", "projectileLifetime": 5.0,
        "fireInterval": 0.5, "magazine": 4, "magazineSize": 4, "reloadTime": 3.0,
        "fireSounds": ["sounds/rocket_launch.wav"]},
        [{"name": "PodL", "position": [-POD_X, -0.5, MUZZLE_Z], "rotation": [0, POD_TOE_IN, 0]},
         {"name": "PodR", "position": [POD_X, -0.5, MUZZLE_Z], "rotation": [0, -POD_TOE_IN, 0]}])
    # Speed-ups pull the jet towards about 420 units per second: fast enough to dart past the
    # helicopter, slow enough that a pass leaves its guns half a second to fire.
    flight_model = {"type": "FlightSystem", "boostSpeed": 400}
    flight_model.update(flight or {})
    ai = {"type": "AIController"}
    ai.update(pilot or {})
    components = [
        # No gravity: the flight model holds the jet up. Angular drag damps spins from knocks.
        {"type": "Body", "mass": 10, "useGravity": False, "angularDrag": 4.0},
        {"type": "BoxShape", "size": JET_BOX, "center": JET_BOX_CENTRE},
        {"type": "Renderer", "mesh": "models/jet.json"},
        flight_model,
        ai,
        {"type": "WeaponController",
         "launchers": [name + "/weapon/Gun", name + "/weapon/Rockets"]},
        {"type": "DamageManager", "health": 100, "wreckTemplate": wreck,
         "hitSounds": ["sounds/hit.wav"],
         "damageEffects": ["splash_crash", "explosion_crash", None, None, "hit_spark"]},
        {"type": "FlightOnHit", "crashTags": ["Terrain", "water"], "crashDamage": 100,
         "crashSounds": ["sounds/explosion.wav"]},
        {"type": "enemyHealthBar"},
        # The engine's roar, heard from far off and rising as the jet passes close.
        {"type": "AudioPlayer", "clip": "sounds/jet_loop.wav", "loop": True, "playOnAwake": True,
         "spatial": True, "volume": 0.8, "minDistance": 25, "maxDistance": 1200},
    ] + (extra or [])
    return {
        "name": name, "tag": "AirEnemy", "layer": "Enemy",
        "components": components,
        "children": [
            # The engine's glow behind the exhaust.
            {"name": "Afterburner", "position": [0, 0, -5.5], "scale": [1.0, 1.0, 2.4],
             "components": [
                 {"type": "Renderer", "mesh": "sphere", "color": GLOW,
                  "texture": "textures/spark.png", "transparent": True},
                 {"type": "Light", "kind": 1, "color": [1.0, 0.55, 0.25], "intensity": 1.5,
                  "range": 14}]},
            {"name": "weapon", "children": [gun, rockets]},
        ],
    }


def jet_templates():
    write_json("templates/f16a.json", jet("f16a", "f16a_Dead"))
    write_json("templates/f16a_off.json",
               jet("f16a_off", "f16a_Dead_off", flight={"enabled": False}))
    # A carrier jet's climb ends in a break-away, which it must fly on its own before any attack
    # decision would set `flying`; without it the jet would brake to a stop in the air.
    write_json("templates/f16a_carrier.json",
               jet("f16a_carrier", "f16a_Dead", flight={"enabled": False, "flying": True},
                   pilot={"enabled": False}, extra=[{"type": "SetFlyF16_Carrier"}]))


# --- the carrier ---

DECK_TOP = 11.0
# A carrier jet rests 0.3 units above the deck.
JET_Y = DECK_TOP + JET_BOX[1] / 2 + 0.3
ROLL = 160.0  # units: 4 s at 40 units per second
# Offset from a jet's start to its climb target. The climb-out turns towards the rotation whose
# Euler angles are the offset from the jet to its target, re-read every frame while the jet
# moves on: x gives 15 degrees nose up, y a heading that starts 15 degrees right and eases left
# as the jet climbs, and z a bank that swings through level as the jet passes the target's
# depth (it ends near level after the 5 s climb-out). Placed for a carrier heading 0.
CLIMB_OFFSET = [-15.0, 15.0, ROLL + 124.0]
JET_STARTS = [[-8, JET_Y, -20], [-8, JET_Y, -50], [-8, JET_Y, -80]]


# Where the damaged carrier smokes and the dying one explodes: the island, bow and stern.
SMOKE_POINTS = [("SmokeIsland", [17, 40, 5]), ("SmokeBow", [0, 12, 100]),
                ("SmokeStern", [0, 12, -90])]


def collider(name, size, centre):
    return {"name": name, "position": centre,
            "components": [{"type": "BoxShape", "size": size}]}


def carrier_template():
    ship = {
        # A kinematic body makes every collider of the ship hit the ship itself.
        "name": "Ship", "tag": "Enemy", "layer": "Enemy",
        "components": [
            {"type": "Body", "isKinematic": True, "useGravity": False},
            {"type": "Renderer", "mesh": "models/carrier.json"},
            {"type": "DamageControl"},
            # Twice a destroyer's health: smokes below 20, then sinks and is removed.
            {"type": "ShipDestroyer", "health": 600,
             "smokePoints": ["Ship/" + name for name, _ in SMOKE_POINTS],
             "smokeTemplate": "smoke", "explosionTemplate": "explosion",
             "damagedRenderers": ["Ship"], "burntTextures": ["textures/burnt.png"]},
            {"type": "enemyHealthBar"},
        ],
        "children": [
            collider("Destroyer", [36, 16, 236], [0, 2, 6]),
            collider("Deck", [44, 1, 236], [0, DECK_TOP - 0.5, 6]),
            collider("Tower", [8, 22, 30], [17, 22, 5]),
        ] + [{"name": name, "position": at} for name, at in SMOKE_POINTS],
    }
    jets = []
    for i, start in enumerate(JET_STARTS):
        holder = "Jet %d" % (i + 1)
        jets.append({
            "name": holder, "position": start,
            "children": [
                {"template": "f16a_carrier",
                 "components": [{"type": "SetFlyF16_Carrier",
                                 "climbTarget": holder + "/ClimbTarget"}]},
                {"name": "ClimbTarget", "position": CLIMB_OFFSET},
            ]})
    trigger = {"name": "LaunchTrigger", "position": [0, DECK_TOP, 0],
               "components": [{"type": "SetFlyFlag",
                               "jets": ["Jet %d/f16a_carrier" % (i + 1)
                                        for i in range(len(JET_STARTS))]}]}
    # Ship, trigger and jets are siblings: a sinking ship takes no launched jet with it.
    write_json("templates/carrier.json",
               {"name": "Carrier", "children": [ship, trigger] + jets})


# --- the scenes the tests fly ---

def scene(name, objects):
    c = "Canvas/"
    everything = [
        flow.obj("Main Camera", [
            {"type": "Camera", "clearColor": [0.45, 0.66, 0.86, 1], "farPlane": 5000},
            {"type": "CameraSmoothFollow", "target": "Player", "offset": [40, 0.35, 26]}]),
        {"name": "Sun", "rotation": [50, 35, 0],
         "components": [{"type": "Light", "kind": 0, "intensity": 1.1,
                         "color": [1, 0.96, 0.88]}]},
    ] + objects + [
        {"template": "Player", "position": [0, 100, 0],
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
        flow.obj("_Touch Controller", [{"type": "TouchControls"}]),
        test_range.canvas(),
    ]
    environment = {"sky": [0.45, 0.66, 0.86], "ambient": [0.42, 0.45, 0.5],
                   "fog": {"color": [0.62, 0.72, 0.84], "start": 900, "end": 4000}}
    body = ",\n".join(flow.format_object(o, 1) for o in everything)
    text = '{"environment": ' + json.dumps(environment) + ',\n "objects": [\n' + body + "\n]}\n"
    json.loads(text)  # the hand-laid layout must still be JSON
    emit(os.path.join("scenes", name + ".json"), text, FIXTURES)


def sea():
    return test_range.box("Sea", [0, -1, 0], [20000, 2, 20000], "textures/water.png",
                          tag="water", layer="Water")


def test_scenes():
    # One jet 1500 units from the hovering helicopter, level at 250.
    scene("test_jets", [sea(), {"template": "f16a", "position": [0, 250, 1500],
                                "rotation": [0, 180, 0]}])
    # A carrier whose launch trigger is 805 units ahead of the helicopter.
    scene("test_carrier", [sea(), {"template": "carrier", "position": [0, 0, 800]}])


if __name__ == "__main__":
    jet_templates()
    carrier_template()
    test_scenes()
    if STALE:
        print("make_jets.py: not as a fresh run writes them: " + ", ".join(STALE))
        sys.exit(1)
