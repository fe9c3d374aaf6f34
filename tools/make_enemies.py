#!/usr/bin/env python3
"""Writes the ground and sea enemies of the game as templates (assets/templates/): the truck
with its mounted gun, the patrol boat, the destroyer, the small vessel, the soldier with its
two death copies, and the anti-aircraft gun (their models are tools/make_models.py's); and the
enemies' projectile templates, on the "EnemyShot" layer so that they
pass through every enemy.

Every enemy carries the tag "Enemy", and it and every part with a collider sit on the "Enemy"
layer. Muzzles sit outside the enemy's own colliders, and each enemy's origin inside one of
them (its health bar's line test ignores the collider it starts in). References inside a template are paths
relative to its root.

Run from anywhere: python3 tools/make_enemies.py
"""

import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

BURNT = "textures/burnt.png"
GREY = [0.42, 0.44, 0.47, 1]
DARK = [0.15, 0.15, 0.16, 1]


def write(folder, name, data):
    path = os.path.join(ROOT, folder, name + ".json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


def enemy(name, components, children):
    return {"name": name, "tag": "Enemy", "layer": "Enemy", "components": components,
            "children": children}


def point(name, position):
    return {"name": name, "position": position}


def collider(name, size, center=(0, 0, 0)):
    """A part of the enemy that carries one of its colliders."""
    return {"name": name, "layer": "Enemy",
            "components": [{"type": "BoxShape", "size": size, "center": list(center)}]}


def gunner(name, position, template, **fields):
    shoot = {"type": "ShootBullet", "bulletTemplate": template}
    shoot.update(fields)
    return {"name": name, "position": position, "components": [shoot]}


def health_bar():
    return {"type": "enemyHealthBar"}


def destroyer(kind, smoke, renderers, gunners, turrets=None, **fields):
    d = {"type": kind, "smokePoints": smoke, "smokeTemplate": "smoke",
         "explosionTemplate": "explosion", "damagedRenderers": renderers,
         "burntTextures": [BURNT] * len(renderers), "gunners": gunners}
    if turrets is not None:
        d["turrets"] = turrets
    d.update(fields)
    return d


def truck():
    turret = {"name": "Turret", "position": [0, 3.0, -1.0],
              "components": [{"type": "RotateTurret", "rangeKind": 0}],
              "children": [
                  {"name": "Mount", "scale": [0.9, 0.4, 0.9],
                   "components": [{"type": "Renderer", "mesh": "cylinder", "color": GREY}]},
                  {"name": "Barrel", "position": [0, 0.2, 1.2], "rotation": [90, 0, 0],
                   "scale": [0.18, 2.4, 0.18],
                   "components": [{"type": "Renderer", "mesh": "cylinder", "color": DARK}]},
                  gunner("Muzzle", [0, 0.2, 2.6], "bullet_enemy")]}
    return enemy("truck", [
        {"type": "Body", "mass": 3.0, "isKinematic": True},
        {"type": "BoxShape", "size": [2.4, 2.9, 6.6], "center": [0, 1.35, 0.4]},
        {"type": "Renderer", "mesh": "models/truck.json"},
        {"type": "DamageControl"},
        {"type": "TruckBehaviours"},
        destroyer("TruckDestroyer", ["SmokeCab", "SmokeBed"], [".", "Turret/Mount"],
                  ["Turret/Muzzle"], ["Turret"]),
        health_bar(),
    ], [point("SmokeCab", [0, 2.4, 2.0]), point("SmokeBed", [0, 2.7, -1.8]), turret])


def ship_turret(name, position, template, **fields):
    return {"name": name, "position": position,
            "components": [{"type": "RotateTurret", "rangeKind": 0}],
            "children": [gunner("Muzzle", [0, 0.4, 5.2], template, **fields)]}


def patrol_boat():
    return enemy("patrol_boat", [
        {"type": "Body", "mass": 20.0, "isKinematic": True, "useGravity": False},
        {"type": "Renderer", "mesh": "models/patrol_boat.json"},
        {"type": "DamageControl"},
        {"type": "PatrolMoveController", "moveSpeed": 8},
        destroyer("ShipDestroyer", ["SmokeDeck", "SmokeStern"], ["."], ["Turret/Muzzle"],
                  ["Turret"]),
        health_bar(),
    ], [collider("PatrolBoat", [3.6, 2.2, 11.6], (0, 0.4, 0)),
        dict(collider("PatrolBoat", [2.3, 1.8, 2.9], (0, 0, 0)), position=[0, 2.2, -1.6]),
        point("SmokeDeck", [0, 2.2, 0]), point("SmokeStern", [0, 1.8, -4.0]),
        dict(ship_turret("Turret", [0, 1.6, 2.6], "bullet_enemy"),
             children=[gunner("Muzzle", [0, 0.4, 3.4], "bullet_enemy")])])


def destroyer_ship():
    return enemy("destroyer", [
        {"type": "Body", "mass": 200.0, "isKinematic": True, "useGravity": False},
        {"type": "Renderer", "mesh": "models/destroyer.json"},
        {"type": "DamageControl"},
        {"type": "PatrolMoveController", "moveSpeed": 5},
        destroyer("ShipDestroyer", ["SmokeFunnel", "SmokeBow", "SmokeStern"], ["."],
                  ["TurretFore/Muzzle", "TurretAft/Muzzle"], ["TurretFore", "TurretAft"],
                  health=300),
        health_bar(),
    ], [collider("Destroyer", [8.4, 5.0, 40.0], (0, 1.0, 0.5)),
        dict(collider("Destroyer", [5.2, 6.4, 11.0], (0, 0, 0)), position=[0, 6.6, 0]),
        point("SmokeFunnel", [0, 10.0, -3.0]), point("SmokeBow", [0, 4.0, 10.0]),
        point("SmokeStern", [0, 4.0, -12.0]),
        ship_turret("TurretFore", [0, 3.7, 10.0], "bullet_enemy"),
        dict(ship_turret("TurretAft", [0, 3.7, -12.0], "bullet_rocket enemy",
                         fireInterval=1.2, burstTime=2.5, pauseTime=3.0, spread=4),
             rotation=[0, 180, 0])])


def small_vessel():
    return enemy("small_vessel", [
        {"type": "Body", "mass": 2.0, "isKinematic": True, "useGravity": False},
        {"type": "BoxShape", "size": [2.2, 1.8, 6.0], "center": [0, 0.5, 0.2]},
        {"type": "Renderer", "mesh": "models/small_vessel.json"},
        {"type": "PatrolMoveController", "moveSpeed": 12},
        {"type": "ManageHealth", "vesselKind": 0, "explosionTemplate": "explosion",
         "explosionPoints": ["Bow", "Stern"]},
    ], [point("Bow", [0, 1.0, 2.0]), point("Stern", [0, 1.0, -2.4]),
        {"name": "Turret", "position": [0, 1.5, -1.2],
         "components": [{"type": "RotateTurret", "rangeKind": 1}],
         "children": [gunner("Muzzle", [0, 0.1, 2.4], "bullet_enemy", rangeKind=1)]}])


def leg(name, x, phase):
    """A leg that swings about the hip (0.9 units up) while the soldier walks."""
    hip = 0.9

    def pose(t, degrees):
        a = math.radians(degrees)
        # Turning about the hip is turning about the leg's origin plus this shift.
        return {"time": t, "position": [0, round(hip * (1 - math.cos(a)), 4),
                                        round(-hip * math.sin(a), 4)],
                "rotation": [degrees, 0, 0]}
    swing = 22 * phase
    return {"name": name, "components": [
        {"type": "Animation", "loop": True,
         "keyframes": [pose(0, swing), pose(0.35, -swing), pose(0.7, swing)]}]}


def arm(name, phase):
    """The free arm (the right one holds the rifle), turned by the model about the shoulder:
    it swings in the legs' 0.7 s stride as he walks and hangs still while he stands."""
    return {"name": name, "components": [
        {"type": "Swing", "degrees": [25, 0, 0], "frequency": 1.429, "phase": phase,
         "speedReference": 3.0}]}


def soldier():
    return enemy("soldier", [
        {"type": "CapsuleShape", "radius": 0.35, "height": 1.85, "center": [0, 0.9, 0]},
        {"type": "Renderer", "mesh": "models/soldier.json"},
        {"type": "DamageControl"},
        {"type": "SoldierBehaviour", "bulletTemplate": "bullet_enemy", "muzzle": "Muzzle"},
        {"type": "SoldierDestroyer", "deathTemplates": ["soldier_Dead", "soldier_Dead 1"]},
        health_bar(),
    ], [leg("Leg left", -0.13, 1), leg("Leg right", 0.13, -1), arm("Arm left", 0.25),
        point("Muzzle", [0.05, 1.05, 1.0])])


def soldier_dead(name, fall):
    """A fallen soldier, face down (fall 90) or on his back (fall -90)."""
    return {"name": name, "tag": "Particle",
            "children": [{"name": "Body", "position": [0, 0.2, 0], "rotation": [fall, 0, 0],
                          "components": [{"type": "Renderer", "mesh": "models/soldier.json"}]},
                         {"name": "Stain", "position": [0, 0.02, 0.8], "scale": [1.2, 0.02, 1.4],
                          "components": [{"type": "Renderer", "mesh": "cylinder",
                                          "color": [0.35, 0.05, 0.04, 0.9]}]}]}


def aa_gun():
    # One body for the whole gun: a hit on any part reaches the relay on the body's object.
    return enemy("aa_gun", [
        {"type": "Body", "mass": 5.0, "isKinematic": True},
        {"type": "BoxShape", "size": [5.6, 1.8, 5.6], "center": [0, 0.85, 0]},
        {"type": "Renderer", "mesh": "models/aa_gun.json"},
        {"type": "AntiAirGunControl", "turretBase": "Base", "barrel": "Barrel", "range": 260},
        {"type": "DamageControl"},
        destroyer("AntiAirGunDestroyer", ["Base", "Barrel"], ["."],
                  ["Barrel/MuzzleL", "Barrel/MuzzleR"]),
        health_bar(),
    ], [{"name": "Base", "layer": "Enemy", "position": [0, 1.9, 0],
         "components": [{"type": "BoxShape", "size": [2.6, 1.2, 2.6], "center": [0, 0.5, 0]}]},
        {"name": "Barrel", "position": [0, 3.2, 0], "children": [
            gunner("MuzzleL", [-0.45, 0.1, 4.0], "bullet_enemy air", spread=4, fireInterval=0.15),
            gunner("MuzzleR", [0.45, 0.1, 4.0], "bullet_enemy air", spread=4, fireInterval=0.15)]}])


# --- the enemies' projectiles ---

def enemy_shot(name, tag, radius, mover, effect, effect_lifetime, mesh, sound=None):
    components = [
        {"type": "Body", "mass": 0.1, "useGravity": False, "continuous": True},
        {"type": "SphereShape", "radius": radius},
        mover,
        {"type": "Damage", "damage": 0, "effectTemplate": effect,
         "waterEffectTemplate": "splash", "effectLifetime": effect_lifetime}]
    if sound:
        components.append(sound)
    return {"name": name, "tag": tag, "layer": "EnemyShot", "components": components,
            "children": mesh}


def heard(clip, volume, loop, max_distance):
    """The shot's sound in 3D: the report of a round as it leaves, or a motor's roar."""
    return {"type": "AudioPlayer", "clip": clip, "loop": loop, "playOnAwake": True,
            "spatial": True, "volume": volume, "minDistance": 8, "maxDistance": max_distance}


def emitter(name, position=None, **fields):
    child = {"name": name, "components": [dict({"type": "ParticleEmitter"}, **fields)]}
    if position:
        child["position"] = position
    return child


def round_mesh(color):
    """A round in flight: a small capsule, a glowing tracer streak and the muzzle's flash."""
    return [{"name": "Mesh", "scale": [0.12, 0.6, 0.12],
             "components": [{"type": "Renderer", "mesh": "capsule", "color": color}]},
            emitter("Tracer", sprite="textures/particle_spark.png", additive=True, burst=1,
                    lifetime=[30, 30], size=[0.35, 0.35], stretch=0.02, localSpace=True,
                    startColor=[1, 0.55, 0.25, 1], endColor=[1, 0.55, 0.25, 1]),
            emitter("MuzzleFlash", sprite="textures/particle_flash.png", additive=True, burst=1,
                    lifetime=[0.05, 0.05], size=[1.6, 2.2], startColor=[1, 0.9, 0.6, 1],
                    endColor=[1, 0.7, 0.3, 0])]


def rocket_mesh(scale, color, nozzle):
    """A rocket: its body, the motor's flame and the smoke trail it leaves."""
    return [{"name": "Mesh", "scale": scale,
             "components": [{"type": "Renderer", "mesh": "capsule", "color": color}]},
            emitter("Flame", nozzle, sprite="textures/particle_fire.png", additive=True, rate=60,
                    lifetime=[0.05, 0.1], size=[0.9, 0.3], localSpace=True,
                    startColor=[1, 0.8, 0.45, 1], endColor=[1, 0.4, 0.1, 0]),
            emitter("Trail", nozzle, sprite="textures/particle_smoke.png", rate=45,
                    lifetime=[0.8, 1.4], speed=[0, 0.6], size=[0.6, 3.0],
                    startColor=[0.75, 0.75, 0.75, 0.55], endColor=[0.8, 0.8, 0.8, 0],
                    gravity=-0.5, drag=0.5)]


def bullet_mover(speed):
    return {"type": "MoverBullet", "propelled": True, "speed": speed, "maxSpeed": speed,
            "lifetime": 3}


def enemy_shots():
    report = heard("sounds/gun_shot.wav", 0.5, False, 400)
    motor = heard("sounds/missile_loop.wav", 0.55, True, 450)
    return [
        enemy_shot("bullet_enemy", "bullet", 0.3, bullet_mover(9000), "impact", 1.0,
                   round_mesh([1.0, 0.35, 0.2, 1.0]), report),
        enemy_shot("bullet_enemy air", "bullet", 0.3, bullet_mover(11000), "impact", 1.0,
                   round_mesh([1.0, 0.5, 0.2, 1.0]), report),
        enemy_shot("bullet_rocket enemy", "missile", 0.4,
                   {"type": "MoverMissile", "speed": 5000, "maxSpeed": 5000,
                    "noise": [2, 2, 2], "lifetime": 5},
                   "explosion", 3.0,
                   rocket_mesh([0.25, 0.9, 0.25], [0.5, 0.5, 0.45, 1.0], [0, 0, -1.1]), motor),
        enemy_shot("guided_missile enemy", "missile", 0.5,
                   {"type": "MoverGuideMissile", "speed": 3500, "maxSpeed": 6000,
                    "acceleration": 1500, "turnRate": 2, "noise": [1, 1, 1], "lifetime": 5},
                   "explosion", 3.0,
                   rocket_mesh([0.3, 1.2, 0.3], [0.6, 0.6, 0.55, 1.0], [0, 0, -1.4]), motor),
    ]


def main():
    for template in [truck(), patrol_boat(), destroyer_ship(), small_vessel(), soldier(),
                     soldier_dead("soldier_Dead", 90), soldier_dead("soldier_Dead 1", -90),
                     aa_gun()] + enemy_shots():
        write("templates", template["name"], template)


if __name__ == "__main__":
    main()
