#!/usr/bin/env python3
"""Writes the templates of the flying enemies (assets/templates/): the enemy helicopter and the
drone. Each is tagged "AirEnemy" on the "Enemy" layer, keeps its health in a DamageManager with
a health bar, and carries its collider on its root object under the name the damage routing
knows ("HelicopterEnemy", "Drone"), so a scene must keep that name when it places one.

The models (assets/models/enemy_helicopter.json, drone.json) name their moving parts after the
child objects here: "Rotor" and "TailRotor" on the helicopter, "Propeller" on the drone.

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


def enemy_helicopter():
    # Cruise on a route (set where a scene places it; the helicopter sits under a parent object
    # that registers with the route), combat within 300 units of the player, a homing missile
    # every 3 s while attacking. The box reaches the rotor hub, over the point 2 above the origin
    # that the player's guided missiles aim at. The launch rail sits ahead of the nose and below
    # the probes' line, clear of the helicopter's own box (z from -7.4 to 3.8).
    return {
        "name": "HelicopterEnemy", "tag": "AirEnemy", "layer": "Enemy",
        "components": [
            {"type": "Body", "isKinematic": True, "useGravity": False},
            {"type": "BoxShape", "size": [2.6, 3.6, 11.2], "center": [0, 0.6, -1.8]},
            {"type": "Renderer", "mesh": "models/enemy_helicopter.json"},
        ] + health(100, "helicopter_Dead") + [
            {"type": "HelicopterBehaviour", "moveSpeed": 14, "turnSpeed": 0.3},
            {"type": "HelicopterBehaviourF", "enabled": False},
            {"type": "ShootGuideMissile", "launchPoint": "MissileRail",
             "missileTemplate": "guided_missile enemy", "fireInterval": 3},
            {"type": "AudioPlayer", "clip": "sounds/rotor_loop.wav", "loop": True,
             "playOnAwake": True, "volume": 0.35, "spatial": True, "minDistance": 20,
             "maxDistance": 400},
        ],
        "children": [
            {"name": "Rotor", "components": [{"type": "Spin", "degreesPerSecond": [0, 900, 0]}]},
            {"name": "TailRotor", "position": [0.35, 1.45, -7.4],
             "components": [{"type": "Spin", "degreesPerSecond": [1600, 0, 0]}]},
            {"name": "MissileRail", "position": [0, -0.9, 4.8]},
        ],
    }


def drone():
    # A fixed-wing drone: the pusher propeller turns about the drone's nose axis. The box
    # reaches 3 units up, over the point 2 above the origin that the player's guided missiles
    # aim at.
    return {
        "name": "Drone", "tag": "AirEnemy", "layer": "Enemy",
        "components": [
            {"type": "Body", "isKinematic": True, "useGravity": False},
            {"type": "BoxShape", "size": [13, 4.2, 7.6], "center": [0, 0.9, -0.3]},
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
    write("enemy_helicopter", enemy_helicopter())
    write("drone", drone())
