#!/usr/bin/env python3
"""Writes the scenes the renderer's screenshot tests draw (tests/fixtures/looks/scenes/
test_looks*.json, fixtures read over the game's own assets):

- test_looks: a shore at noon, a terrain island with a snowy peak, the sea, and a helicopter
  hovering over flat grass with the sun straight above it; a day sky dome and fog.
- test_looks_dusk, test_looks_night: the same shore under the other sky presets.
- test_looks_explosion: the explosion effect over flat ground, no fog, against a dark sky.
- test_looks_model_<kind>: one enemy model 250 units from a camera placed as the chase camera
  sees targets, in front of a flat sky.

Run from anywhere: python3 tools/make_look_scenes.py
"""

import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "looks",
                    "scenes")

# The shore: heights in 0..1 of 60 units over a 900 x 900 grid centred at (0, -6, 40).
GRID = 91
TERRAIN_SIZE = [900, 60, 900]
TERRAIN_POSITION = [0, -6, 40]
FLAT = 9.0 / 60  # flat grass 3 units above the sea


def shore_height(x, z):
    """Height (0..1) at a point of the grid, in units from its centre."""
    # Land on the left, sloping under the sea on the right.
    h = FLAT
    if x > 10:
        h = FLAT - min((x - 10) / 40.0, 1.0) * (8.0 / 60)
    # A peak at the back left, rocky flanks and a snowy top, and low hills behind.
    d = math.hypot(x + 70, z - 90)
    h += max(0.0, 1.0 - d / 60.0) ** 1.6 * 0.8
    if x < 0:
        h += 0.12 * max(0.0, math.sin(x * 0.021) * math.sin(z * 0.017)) * min(1.0, max(0.0, (z - 60) / 80.0))
    return max(0.0, min(1.0, h))


def shore_heights():
    out = []
    for r in range(GRID):
        z = -TERRAIN_SIZE[2] / 2 + r * TERRAIN_SIZE[2] / (GRID - 1)
        for c in range(GRID):
            x = -TERRAIN_SIZE[0] / 2 + c * TERRAIN_SIZE[0] / (GRID - 1)
            out.append(round(shore_height(x, z), 4))
    return out


def camera(position, rotation, sky=(0.45, 0.62, 0.82)):
    return {"name": "Main Camera", "position": position, "rotation": rotation,
            "components": [{"type": "Camera", "fieldOfView": 60, "farPlane": 3000,
                            "clearColor": list(sky) + [1]}]}


def shore_objects():
    return [
        camera([0, 40, -80], [18, 0, 0]),
        {"name": "Island", "tag": "Terrain", "layer": "Terrain", "position": TERRAIN_POSITION,
         "components": [
             {"type": "TerrainShape", "size": TERRAIN_SIZE, "heights": shore_heights()},
             {"type": "Renderer", "mesh": "terrain", "material": "terrain"}]},
        {"name": "Sea", "tag": "water", "layer": "Water", "position": [1510, 0, 40],
         "scale": [3000, 1, 3000],
         "components": [
             {"type": "BoxShape", "size": [1, 0.02, 1]},
             {"type": "Renderer", "mesh": "plane", "material": "water", "transparent": True}]},
        {"name": "Player", "tag": "Player", "position": [-30, 16, 10], "rotation": [0, 30, 0],
         "components": [
             {"type": "BoxShape", "size": [3.2, 3.4, 9.5], "center": [0, 0, -0.6]},
             {"type": "Renderer", "mesh": "models/helicopter.json"}]},
    ]


def write(name, environment, objects):
    body = ",\n".join("  " + json.dumps(o) for o in objects)
    path = os.path.join(ROOT, name + ".json")
    with open(path, "w", encoding="utf-8") as f:
        f.write('{"environment": ' + json.dumps(environment) + ',\n "objects": [\n' + body +
                "\n]}\n")


# The sun straight above the helicopter, so its shadow falls right under it.
NOON = {"direction": [0.02, -1, 0.02], "color": [1, 0.96, 0.9], "intensity": 1.0}


def looks():
    write("test_looks", {"sky": "day", "ambient": [0.38, 0.42, 0.5],
                         "fog": {"start": 300, "end": 1400}, "sun": NOON,
                         "terrain": {"sandTop": 1.5, "snowLine": 30}}, shore_objects())
    write("test_looks_dusk", {"sky": "dusk", "ambient": [0.3, 0.26, 0.3],
                              "fog": {"start": 250, "end": 1200},
                              "sun": {"direction": [0.3, -0.12, -1], "color": [1, 0.62, 0.38],
                                      "intensity": 0.9},
                              "terrain": {"sandTop": 1.5, "snowLine": 30}}, shore_objects())
    write("test_looks_night", {"sky": "night", "ambient": [0.1, 0.12, 0.2],
                               "fog": {"start": 200, "end": 1000},
                               "sun": {"direction": [0.2, -0.3, -1], "color": [0.5, 0.58, 0.8],
                                       "intensity": 0.4},
                               "terrain": {"sandTop": 1.5, "snowLine": 30}}, shore_objects())


def explosion():
    objects = [
        camera([0, 12, -45], [12, 0, 0], sky=(0.05, 0.06, 0.1)),
        {"name": "Ground", "position": [0, 0, 0], "scale": [400, 1, 400],
         "components": [{"type": "Renderer", "mesh": "plane", "color": [0.3, 0.3, 0.3, 1]}]},
        {"template": "explosion", "position": [0, 3, 0]},
    ]
    write("test_looks_explosion", {"ambient": [0.5, 0.5, 0.5],
                                   "sun": {"direction": [0.3, -1, 0.2], "intensity": 0.5}},
          objects)


# Each enemy model, its height above the ground it stands on and its tint.
MODELS = ["truck", "patrol_boat", "destroyer", "small_vessel", "soldier", "aa_gun",
          "enemy_helicopter", "drone", "jet", "carrier"]


def models():
    # The chase camera rides behind and above the helicopter; a target 250 units ahead is
    # seen about 12 degrees below the horizon.
    distance = 250.0
    pitch = 12.0
    y = distance * math.sin(math.radians(pitch))
    z = -distance * math.cos(math.radians(pitch))
    for kind in MODELS:
        objects = [
            camera([0, round(y, 2), round(z, 2)], [pitch, 0, 0]),
            {"name": "Model", "rotation": [0, 60, 0],
             "components": [{"type": "Renderer", "mesh": "models/%s.json" % kind}]},
        ]
        write("test_looks_model_" + kind, {"sky": [0.45, 0.62, 0.82], "ambient": [0.4, 0.42, 0.48],
                                           "sun": {"direction": [0.35, -1, 0.45]}}, objects)


if __name__ == "__main__":
    looks()
    explosion()
    models()
