#!/usr/bin/env python3
"""Writes the templates of the flying enemies (assets/templates/): the drone. Each is tagged
"AirEnemy" on the "Enemy" layer, keeps its health in a DamageManager with a health bar, and
carries its collider on its root object under the name the damage routing knows ("Drone"), so a
scene must keep that name when it places one.

The model (assets/models/drone.json) names its moving part after the child object here:
"Propeller".

Run from anywhere: python3 tools/make_air_enemies.py
"""

import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

# Hit effects of every flying enemy: water crash, terrain crash, two unused, the hit spark.
DAMAGE_EFFECTS = ["splash_crash", "explosion_crash", None, None, "hit_spark"]


def health(points, wreck):
    return [{"type": "DamageManager", "health": points, "wreckTemplate": wreck,
             "hitSounds": ["sounds/hit.wav"], "damageEffects": DAMAGE_EFFECTS},
            {"type": "enemyHealthBar"}]


def drone():
    # A fixed-wing drone: the pusher propeller turns about the drone's nose axis.
    return {
        "name": "Drone", "tag": "AirEnemy", "layer": "Enemy",
        "components": [
            {"type": "Body", "isKinematic": True, "useGravity": False},
            {"type": "BoxShape", "size": [13, 1.6, 7.6], "center": [0, 0.1, -0.3]},
            {"type": "Renderer", "mesh": "models/drone.json"},
        ] + health(60, "drone_Dead"),
        "children": [
            {"name": "Propeller", "position": [0, 0, -4.0],
             "components": [{"type": "DronePropellerRotate"}]},
        ],
    }


def write(name, template):
    path = os.path.join(ROOT, "templates", name + ".json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(template, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    write("drone", drone())
