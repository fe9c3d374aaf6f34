#!/usr/bin/env python3
"""Writes the composite models of the enemies, buildings and props (assets/models/*.json).

Each model is built of the renderer's built-in meshes (see src/platform/Model.h). Sizes are in
units (metres); +z is the model's front, +y up. Enemies are drawn to read at 250 units: a
silhouette of a few large, distinct masses, colours kept apart from the ground they stand on,
and a bright marking (a red or white band) that catches the eye. Parts that move are named like
the child objects the enemy templates turn, and carry a pivot, so they turn about the right
point wherever a template places its child:

  truck            Turret (yaw), Barrel (pitch, under Turret)
  patrol_boat      Turret (the gun turns with it)
  small_vessel     Turret (the gunner and his gun)
  destroyer        TurretFore, TurretAft (each gun turns with its turret), Radar
  aa_gun           Base (yaw), Barrel (aimed straight at the target)
  soldier          Leg left, Leg right, Arm left, Arm right (Swing them to walk)
  jet              Afterburner glows (emission); no moving parts
  carrier          Radar
  prop_radar       Radar

Part names never repeat a child's name in the enemy's template unless the part is meant to
follow that child (a "Bow" explosion point would carry a "Bow" part off the hull). The enemy
helicopter and the drone are written by tools/make_air_enemies.py with their templates.

Enemies are scaled to the length of the collision box their template gives them (fitted), so
a shot hits what is seen; the carrier's flight deck lies on its deck's box.

Run from anywhere: python3 tools/make_models.py
"""

import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "models")


def part(name, mesh, position, scale, color, rotation=None, pivot=None, emission=None):
    p = {"name": name, "mesh": mesh, "position": [round(v, 3) for v in position],
         "scale": [round(v, 3) for v in scale], "color": list(color) + ([1] if len(color) == 3 else [])}
    if rotation:
        p["rotation"] = rotation
    if pivot is not None:
        p["pivot"] = pivot
    if emission:
        p["emission"] = emission
    return p


def extent(parts, axis):
    """Least and most of the parts' boxes along an axis (turns ignored: a close bound)."""
    lo = min(p["position"][axis] - p["scale"][axis] / 2 for p in parts)
    hi = max(p["position"][axis] + p["scale"][axis] / 2 for p in parts)
    return lo, hi


def fitted(parts, z_range, lift=0.0):
    """The model scaled evenly so its length spans z_range (the collision box the enemy's
    template gives it, so shots hit what is seen), raised by `lift` units."""
    lo, hi = extent(parts, 2)
    k = (z_range[1] - z_range[0]) / (hi - lo)
    dz = z_range[0] - lo * k
    out = []
    for p in parts:
        q = dict(p)
        q["position"] = [round(p["position"][0] * k, 3), round(p["position"][1] * k + lift, 3),
                         round(p["position"][2] * k + dz, 3)]
        q["scale"] = [round(v * k, 3) for v in p["scale"]]
        if "pivot" in p:
            q["pivot"] = [round(p["pivot"][0] * k, 3), round(p["pivot"][1] * k + lift, 3),
                          round(p["pivot"][2] * k + dz, 3)]
        out.append(q)
    return out


def write(name, parts):
    with open(os.path.join(ROOT, name + ".json"), "w", encoding="utf-8") as f:
        f.write('{"parts": [\n')
        f.write(",\n".join("  " + json.dumps(p) for p in parts))
        f.write("\n]}\n")


BLACK = (0.06, 0.06, 0.07)
TYRE = (0.08, 0.08, 0.08)
GLASS = (0.12, 0.18, 0.26)
RED = (0.78, 0.12, 0.08)
WHITE = (0.9, 0.9, 0.88)
GUNMETAL = (0.16, 0.17, 0.18)


def wheels(xs, zs, y, radius, width):
    out = []
    for i, z in enumerate(zs):
        for side, x in (("left", -xs), ("right", xs)):
            out.append(part("Wheel %d %s" % (i + 1, side), "cylinder", [x, y, z],
                            [radius * 2, width, radius * 2], TYRE, rotation=[0, 0, 90]))
    return out


# --- ground vehicles ---

def truck():
    tan, dark = (0.58, 0.5, 0.32), (0.42, 0.36, 0.24)
    pivot = [0, 2.5, -1.4]
    parts = [
        part("Chassis", "box", [0, 0.9, 0], [2.4, 0.5, 8.2], BLACK),
        part("Cab", "box", [0, 1.9, 2.6], [2.5, 1.8, 1.9], tan),
        part("Bonnet", "box", [0, 1.35, 3.95], [2.3, 0.9, 1.0], tan),
        part("Windscreen", "box", [0, 2.35, 3.56], [2.2, 0.65, 0.06], GLASS),
        part("Grille", "box", [0, 1.3, 4.47], [1.8, 0.6, 0.05], BLACK),
        part("Stripe", "box", [0, 2.1, 2.6], [2.54, 0.22, 1.94], RED),
        part("Bed", "box", [0, 1.35, -1.5], [2.5, 0.4, 4.8], dark),
        part("Side left", "box", [-1.2, 1.85, -1.5], [0.1, 0.7, 4.8], tan),
        part("Side right", "box", [1.2, 1.85, -1.5], [0.1, 0.7, 4.8], tan),
        part("Tailgate", "box", [0, 1.85, -3.85], [2.5, 0.7, 0.1], tan),
        # The mounted gun on the bed: a shielded pedestal that turns and a barrel that lifts.
        part("Turret", "cylinder", [0, 2.0, -1.4], [0.9, 0.9, 0.9], GUNMETAL, pivot=pivot),
        part("Turret", "box", [0, 2.7, -1.0], [1.4, 0.9, 0.12], GUNMETAL, pivot=pivot),
        part("Barrel", "cylinder", [0, 2.55, 0.1], [0.22, 2.6, 0.22], BLACK, rotation=[90, 0, 0],
             pivot=pivot),
        part("Barrel", "box", [0, 2.5, -1.5], [0.5, 0.45, 0.9], BLACK, pivot=pivot),
    ]
    return parts + wheels(1.15, [3.0, -0.6, -2.6], 0.55, 0.55, 0.45)


def aa_gun():
    sand, olive = (0.62, 0.55, 0.38), (0.36, 0.38, 0.24)
    turret = [0, 1.2, 0]
    barrels = [0, 2.3, 0]
    parts = [
        part("Plinth", "cylinder", [0, 0.3, 0], [5.2, 0.6, 5.2], (0.45, 0.44, 0.42)),
        part("Sandbags", "cylinder", [0, 0.75, 0], [6.4, 0.9, 6.4], sand),
        part("Base", "cylinder", [0, 1.4, 0], [2.6, 0.8, 2.6], olive, pivot=turret),
        part("Base", "box", [0, 2.2, -0.4], [2.4, 1.2, 1.8], olive, pivot=turret),
        part("Base", "box", [0, 2.82, -0.4], [2.44, 0.16, 1.84], RED, pivot=turret),
        part("Base", "box", [1.6, 2.0, -0.6], [0.7, 0.9, 1.2], GUNMETAL, pivot=turret),
        part("Radar", "box", [-1.5, 3.2, -0.8], [1.6, 1.0, 0.1], (0.7, 0.72, 0.7),
             pivot=[-1.5, 3.2, -0.8]),
    ]
    for x in (-0.55, -0.25, 0.25, 0.55):
        parts.append(part("Barrel", "cylinder", [x, 2.3, 1.7], [0.16, 3.6, 0.16], BLACK,
                          rotation=[90, 0, 0], pivot=barrels))
    parts.append(part("Barrel", "box", [0, 2.3, 0.2], [1.5, 0.55, 0.7], GUNMETAL, pivot=barrels))
    return parts


def soldier():
    uniform, dark, skin = (0.32, 0.36, 0.2), (0.22, 0.24, 0.15), (0.76, 0.58, 0.44)
    hip_l, hip_r = [-0.16, 0.95, 0], [0.16, 0.95, 0]
    sh_l, sh_r = [-0.36, 1.5, 0], [0.36, 1.5, 0]
    return [
        part("Leg left", "capsule", [-0.16, 0.5, 0], [0.8, 0.95, 0.8], dark, pivot=hip_l),
        part("Leg right", "capsule", [0.16, 0.5, 0], [0.8, 0.95, 0.8], dark, pivot=hip_r),
        part("Boot left", "box", [-0.16, 0.07, 0.05], [0.2, 0.14, 0.32], BLACK, pivot=hip_l),
        part("Boot right", "box", [0.16, 0.07, 0.05], [0.2, 0.14, 0.32], BLACK, pivot=hip_r),
        part("Torso", "box", [0, 1.25, 0], [0.6, 0.7, 0.34], uniform),
        part("Vest", "box", [0, 1.28, 0.02], [0.64, 0.5, 0.38], (0.5, 0.44, 0.28)),
        part("Pack", "box", [0, 1.3, -0.28], [0.46, 0.5, 0.24], dark),
        part("Arm left", "capsule", [-0.38, 1.18, 0.06], [0.5, 0.72, 0.5], uniform,
             rotation=[-20, 0, 0], pivot=sh_l),
        part("Arm right", "capsule", [0.38, 1.18, 0.12], [0.5, 0.72, 0.5], uniform,
             rotation=[-50, 0, 0], pivot=sh_r),
        part("Head", "sphere", [0, 1.78, 0], [0.28, 0.3, 0.28], skin),
        part("Helmet", "sphere", [0, 1.87, 0], [0.36, 0.22, 0.38], dark),
        part("Rifle", "box", [0.22, 1.2, 0.45], [0.08, 0.12, 1.0], BLACK, pivot=sh_r),
        # A red armband that catches the eye against grass and sand.
        part("Band", "cylinder", [-0.38, 1.32, 0.06], [0.2, 0.1, 0.2], RED, pivot=sh_l),
    ]


# --- boats and ships ---

def hull(length, beam, height, y, top, bottom, band=RED):
    """A hull with a pointed bow (+z): a box body and a bow of two turned boxes."""
    body = length - beam
    bow_z = body / 2
    s = beam / 2 ** 0.5
    return [
        part("Hull", "box", [0, y, -beam / 2 + 0.01], [beam, height, body], top),
        part("Prow", "box", [0, y, bow_z - beam / 2], [s, height, s], top, rotation=[0, 45, 0]),
        part("Waterline", "box", [0, y - height / 2 + 0.15, -beam / 2], [beam * 1.02, 0.35, body * 1.01],
             band),
        part("Keel", "box", [0, y - height / 2 - 0.2, -beam / 2], [beam * 0.6, 0.4, body * 0.9],
             bottom),
    ]


def patrol_boat():
    grey, deck = (0.55, 0.58, 0.62), (0.4, 0.42, 0.44)
    pivot = [0, 2.4, 4.2]
    return hull(16, 4.2, 2.2, 0.6, grey, (0.3, 0.12, 0.1)) + [
        part("Deck", "box", [0, 1.72, -2.0], [4.0, 0.06, 11.5], deck),
        part("Cabin", "box", [0, 2.7, -1.0], [3.0, 1.9, 4.6], (0.78, 0.8, 0.82)),
        part("Bridge", "box", [0, 3.95, -0.4], [2.6, 0.9, 2.6], (0.78, 0.8, 0.82)),
        part("Windows", "box", [0, 4.0, 0.92], [2.4, 0.45, 0.06], GLASS),
        part("Mast", "cylinder", [0, 5.6, -1.2], [0.16, 2.6, 0.16], GUNMETAL),
        part("Light", "sphere", [0, 6.95, -1.2], [0.3, 0.3, 0.3], (1, 0.3, 0.2), emission=0.8),
        part("Stern band", "box", [0, 2.0, -9.3], [4.24, 0.5, 0.2], WHITE),
        part("Turret", "cylinder", [0, 2.1, 4.2], [1.5, 0.6, 1.5], GUNMETAL, pivot=pivot),
        part("Turret", "box", [0, 2.6, 4.0], [1.3, 0.7, 1.2], GUNMETAL, pivot=pivot),
        part("Turret", "cylinder", [0, 2.6, 5.6], [0.2, 2.4, 0.2], BLACK, rotation=[90, 0, 0],
             pivot=pivot),
    ]


def small_vessel():
    white, orange = (0.92, 0.92, 0.9), (0.95, 0.45, 0.1)
    return hull(7.5, 2.4, 1.1, 0.35, white, (0.2, 0.2, 0.22), band=orange) + [
        part("Deck", "box", [0, 0.92, -1.2], [2.2, 0.05, 4.6], (0.55, 0.5, 0.42)),
        part("Console", "box", [0, 1.35, -0.3], [1.3, 0.9, 0.9], white),
        part("Screen", "box", [0, 1.95, 0.05], [1.3, 0.5, 0.05], GLASS, rotation=[-25, 0, 0]),
        part("Stripe", "box", [0, 0.75, -1.2], [2.44, 0.22, 4.8], orange),
        part("Motor", "box", [0, 0.9, -4.1], [0.7, 1.1, 0.6], BLACK),
        part("Turret", "capsule", [0, 1.6, -1.5], [0.8, 1.1, 0.8], (0.25, 0.28, 0.2), pivot=[0, 1.6, -1.5]),
        part("Turret", "cylinder", [0, 1.9, -0.6], [0.1, 1.4, 0.1], BLACK, rotation=[80, 0, 0],
             pivot=[0, 1.6, -1.5]),
    ]


def destroyer():
    grey, dark, deck = (0.5, 0.54, 0.58), (0.36, 0.39, 0.42), (0.3, 0.31, 0.3)
    fore, aft = [0, 5.6, 28], [0, 5.6, -30]
    return hull(92, 11, 6, 1.5, grey, (0.3, 0.12, 0.1)) + [
        part("Deck", "box", [0, 4.52, -5.0], [10.6, 0.06, 80], deck),
        part("Superstructure", "box", [0, 7.0, 6.0], [8.0, 5.0, 18], grey),
        part("Bridge", "box", [0, 10.6, 10.0], [7.0, 2.4, 6.0], grey),
        part("Bridge windows", "box", [0, 10.9, 13.02], [6.6, 0.8, 0.06], GLASS),
        part("Hangar", "box", [0, 6.5, -14], [8.5, 4.0, 12], grey),
        part("Funnel", "box", [0, 11.0, 0.0], [3.0, 5.0, 5.0], dark, rotation=[-10, 0, 0]),
        part("Funnel top", "box", [0, 13.6, -0.4], [3.1, 0.6, 5.1], BLACK, rotation=[-10, 0, 0]),
        part("Mast", "cylinder", [0, 16, 8.0], [0.5, 9, 0.5], dark),
        part("Yard", "box", [0, 18.5, 8.0], [6.0, 0.3, 0.3], dark),
        part("Radar", "box", [0, 20.8, 8.0], [4.0, 1.2, 0.3], (0.75, 0.77, 0.78), pivot=[0, 20.8, 8.0]),
        part("Hull number", "box", [5.53, 3.2, 33], [0.06, 2.4, 4.0], WHITE),
        part("Hull number", "box", [-5.53, 3.2, 33], [0.06, 2.4, 4.0], WHITE),
        part("Launcher", "box", [0, 5.6, 18], [4.0, 2.0, 4.0], dark),
        part("Launcher", "box", [0, 5.6, -22], [4.0, 2.0, 4.0], dark),
        part("TurretFore", "cylinder", fore, [5.0, 1.4, 5.0], grey, pivot=fore),
        part("TurretFore", "box", [0, 6.4, 28.3], [3.6, 1.6, 4.6], grey, pivot=fore),
        part("TurretFore", "cylinder", [0, 6.4, 32.6], [0.5, 6.0, 0.5], BLACK, rotation=[90, 0, 0], pivot=fore),
        part("TurretAft", "cylinder", aft, [5.0, 1.4, 5.0], grey, pivot=aft),
        part("TurretAft", "box", [0, 6.4, -30.3], [3.6, 1.6, 4.6], grey, pivot=aft),
        part("TurretAft", "cylinder", [0, 6.4, -34.6], [0.5, 6.0, 0.5], BLACK, rotation=[90, 0, 0],
             pivot=aft),
    ]


def carrier():
    hull_grey, deck = (0.42, 0.45, 0.48), (0.24, 0.25, 0.27)
    parts = hull(300, 34, 18, 6, hull_grey, (0.3, 0.12, 0.1))
    parts += [
        part("Flight deck", "box", [0, 15.4, -10], [44, 1.0, 290], deck),
        part("Angled deck", "box", [-12, 15.42, -40], [22, 1.0, 160], deck, rotation=[0, -9, 0]),
        part("Centre line", "box", [0, 15.95, -10], [0.8, 0.05, 270], WHITE, emission=0.3),
        part("Angled line", "box", [-12, 15.96, -40], [0.8, 0.05, 150], (0.95, 0.8, 0.2),
             rotation=[0, -9, 0], emission=0.3),
        part("Edge left", "box", [-21.6, 15.96, -10], [0.6, 0.05, 286], WHITE, emission=0.3),
        part("Edge right", "box", [21.6, 15.96, -10], [0.6, 0.05, 286], WHITE, emission=0.3),
        # The island on the starboard side.
        part("Island", "box", [17, 24, 20], [7, 16, 30], hull_grey),
        part("Island top", "box", [17, 33, 24], [6, 4, 16], hull_grey),
        part("Island windows", "box", [13.45, 33.5, 24], [0.06, 1.2, 15], GLASS),
        part("Funnel", "box", [17, 36.5, 14], [5, 4, 7], (0.3, 0.32, 0.34)),
        part("Mast", "cylinder", [17, 41, 26], [0.8, 12, 0.8], (0.3, 0.32, 0.34)),
        part("Radar", "box", [17, 46.5, 26], [7, 2.0, 0.5], (0.75, 0.77, 0.78), pivot=[17, 46.5, 26]),
        part("Deck number", "box", [0, 15.97, 118], [10, 0.05, 14], WHITE, emission=0.3),
    ]
    # Parked aircraft: small grey shapes along the starboard edge.
    for i, z in enumerate([-60, -80, -100, -120]):
        parts.append(part("Parked %d" % (i + 1), "box", [14, 16.6, z], [9, 1.2, 14],
                          (0.55, 0.58, 0.62)))
        parts.append(part("Parked %d wing" % (i + 1), "box", [14, 16.5, z - 1], [10, 0.3, 4],
                          (0.55, 0.58, 0.62)))
    return parts


# --- aircraft ---

def jet():
    grey, dark = (0.55, 0.58, 0.63), (0.4, 0.43, 0.48)
    return [
        part("Fuselage", "cylinder", [0, 0, -0.5], [1.5, 11.0, 1.6], grey, rotation=[90, 0, 0]),
        part("Nose", "cone", [0, 0, 6.4], [1.5, 2.8, 1.6], grey, rotation=[90, 0, 0]),
        part("Radome", "cone", [0, 0, 7.9], [0.6, 0.9, 0.6], dark, rotation=[90, 0, 0]),
        part("Canopy", "sphere", [0, 0.8, 3.2], [0.95, 0.9, 2.8], GLASS),
        part("Intake left", "box", [-1.0, -0.3, 1.2], [0.7, 1.0, 3.0], dark),
        part("Intake right", "box", [1.0, -0.3, 1.2], [0.7, 1.0, 3.0], dark),
        part("Wing left", "box", [-3.2, -0.1, -1.2], [5.2, 0.16, 3.4], grey, rotation=[0, -22, 0]),
        part("Wing right", "box", [3.2, -0.1, -1.2], [5.2, 0.16, 3.4], grey, rotation=[0, 22, 0]),
        part("Wing tip left", "box", [-5.6, -0.1, -2.6], [0.3, 0.2, 2.0], RED),
        part("Wing tip right", "box", [5.6, -0.1, -2.6], [0.3, 0.2, 2.0], RED),
        part("Tailplane", "box", [0, 0, -5.4], [5.6, 0.14, 1.6], grey),
        part("Fin left", "box", [-0.8, 1.5, -5.0], [0.14, 2.6, 1.8], grey, rotation=[-30, 0, -12]),
        part("Fin right", "box", [0.8, 1.5, -5.0], [0.14, 2.6, 1.8], grey, rotation=[-30, 0, 12]),
        part("Fin band", "box", [0, 2.2, -5.2], [1.9, 0.3, 1.0], RED),
        part("Exhaust", "cylinder", [0, 0, -6.2], [1.2, 0.6, 1.2], (0.16, 0.15, 0.14), rotation=[90, 0, 0]),
        # The afterburner's glow, unlit so it shines at dusk and night.
        part("Afterburner flame", "cone", [0, 0, -7.3], [1.0, 2.0, 1.0], (1.0, 0.55, 0.15),
             rotation=[-90, 0, 0], emission=1),
        part("Afterburner core", "cone", [0, 0, -7.0], [0.55, 1.3, 0.55], (1.0, 0.9, 0.6),
             rotation=[-90, 0, 0], emission=1),
        part("Missile left", "cylinder", [-4.2, -0.4, -0.8], [0.24, 2.8, 0.24], WHITE, rotation=[90, 0, 0]),
        part("Missile right", "cylinder", [4.2, -0.4, -0.8], [0.24, 2.8, 0.24], WHITE, rotation=[90, 0, 0]),
    ]


# --- buildings and props for the maps (their origin on the ground) ---

def gable_house(wall, roof):
    return [
        part("Walls", "box", [0, 2.0, 0], [8, 4, 6], wall),
        part("Roof left", "box", [0, 4.8, -1.6], [8.6, 0.3, 3.9], roof, rotation=[-35, 0, 0]),
        part("Roof right", "box", [0, 4.8, 1.6], [8.6, 0.3, 3.9], roof, rotation=[35, 0, 0]),
        part("Gable", "box", [0, 4.5, 0], [7.9, 1.6, 3.0], wall),
        part("Door", "box", [0, 1.1, 3.02], [1.1, 2.2, 0.06], (0.35, 0.24, 0.16)),
        part("Window left", "box", [-2.5, 2.3, 3.02], [1.2, 1.0, 0.06], GLASS),
        part("Window right", "box", [2.5, 2.3, 3.02], [1.2, 1.0, 0.06], GLASS),
    ]


def block(width, depth, floors, wall, band):
    h = floors * 3.2
    parts = [part("Walls", "box", [0, h / 2, 0], [width, h, depth], wall),
             part("Roof", "box", [0, h + 0.2, 0], [width + 0.4, 0.4, depth + 0.4], band)]
    for f in range(floors):
        y = 1.8 + f * 3.2
        parts.append(part("Windows %d" % (f + 1), "box", [0, y, 0], [width + 0.06, 1.1, depth + 0.06],
                          GLASS))
    return parts


def dome_building():
    stone = (0.86, 0.8, 0.66)
    return [
        part("Hall", "box", [0, 4, 0], [14, 8, 14], stone),
        part("Drum", "cylinder", [0, 9, 0], [9, 2, 9], stone),
        part("Dome", "sphere", [0, 10, 0], [9, 8, 9], (0.2, 0.5, 0.55)),
        part("Finial", "cone", [0, 15, 0], [0.6, 2, 0.6], (0.85, 0.7, 0.25), emission=0.2),
        part("Minaret", "cylinder", [8.5, 9, 8.5], [1.6, 18, 1.6], stone),
        part("Minaret balcony", "cylinder", [8.5, 15, 8.5], [2.4, 0.5, 2.4], stone),
        part("Minaret top", "cone", [8.5, 19.2, 8.5], [1.8, 2.4, 1.8], (0.2, 0.5, 0.55)),
        part("Door", "box", [0, 2, 7.02], [3, 4, 0.06], (0.3, 0.2, 0.12)),
    ]


def hangar():
    metal = (0.55, 0.57, 0.55)
    return [
        part("Roof", "cylinder", [0, 0, 0], [20, 30, 16], metal, rotation=[90, 0, 0]),
        part("Floor", "box", [0, 0.1, 0], [20, 0.2, 30], (0.4, 0.4, 0.4)),
        part("Door", "box", [0, 3.5, 15.02], [14, 7, 0.1], (0.3, 0.32, 0.3)),
        part("Stripe", "box", [0, 8.1, 15.04], [10, 0.6, 0.1], (0.95, 0.75, 0.1), emission=0.2),
    ]


def control_tower():
    concrete = (0.7, 0.7, 0.68)
    return [
        part("Shaft", "box", [0, 8, 0], [4, 16, 4], concrete),
        part("Cab", "box", [0, 17.5, 0], [7, 3, 7], concrete),
        part("Cab windows", "box", [0, 17.6, 0], [7.06, 1.6, 7.06], GLASS),
        part("Cab roof", "box", [0, 19.2, 0], [7.6, 0.4, 7.6], (0.3, 0.3, 0.3)),
        part("Beacon", "sphere", [0, 19.8, 0], [0.7, 0.7, 0.7], (1, 0.25, 0.2), emission=1),
    ]


def bunker():
    concrete = (0.56, 0.55, 0.5)
    return [
        part("Body", "box", [0, 1.5, 0], [8, 3, 6], concrete),
        part("Roof", "box", [0, 3.2, 0], [8.6, 0.5, 6.6], (0.46, 0.45, 0.4)),
        part("Slit", "box", [0, 2.0, 3.02], [5, 0.45, 0.06], BLACK),
        part("Earth", "sphere", [0, 0, 0], [11, 3.5, 9], (0.45, 0.4, 0.28)),
    ]


def warehouse():
    return [
        part("Walls", "box", [0, 4, 0], [24, 8, 14], (0.6, 0.45, 0.32)),
        part("Roof left", "box", [0, 8.6, -3.6], [24.6, 0.3, 7.6], (0.4, 0.42, 0.45), rotation=[-12, 0, 0]),
        part("Roof right", "box", [0, 8.6, 3.6], [24.6, 0.3, 7.6], (0.4, 0.42, 0.45), rotation=[12, 0, 0]),
        part("Door", "box", [0, 2.5, 7.02], [6, 5, 0.06], (0.3, 0.32, 0.34)),
    ]


def pine():
    return [
        part("Trunk", "cylinder", [0, 1.5, 0], [0.5, 3, 0.5], (0.35, 0.24, 0.14)),
        part("Crown low", "cone", [0, 4.5, 0], [4.4, 4.5, 4.4], (0.12, 0.3, 0.14)),
        part("Crown mid", "cone", [0, 6.6, 0], [3.4, 3.8, 3.4], (0.14, 0.34, 0.16)),
        part("Crown top", "cone", [0, 8.5, 0], [2.2, 3.0, 2.2], (0.16, 0.38, 0.18)),
    ]


def palm():
    frond = (0.22, 0.46, 0.16)
    parts = [part("Trunk", "cylinder", [0.3, 3.5, 0], [0.5, 7, 0.5], (0.5, 0.38, 0.24), rotation=[0, 0, -5])]
    for i, heading in enumerate(range(0, 360, 60)):
        parts.append(part("Frond %d" % (i + 1), "box", [0.6, 7.0, 0], [0.9, 0.1, 4.5], frond,
                          rotation=[25, heading, 0]))
    return parts


def rock():
    stone = (0.48, 0.46, 0.43)
    return [
        part("Rock", "sphere", [0, 0.8, 0], [4, 2.4, 3.2], stone),
        part("Rock top", "sphere", [0.6, 1.6, 0.3], [2.2, 1.6, 2.0], (0.54, 0.52, 0.48)),
        part("Rock side", "sphere", [-1.6, 0.5, -0.6], [2, 1.2, 1.6], (0.44, 0.42, 0.39)),
    ]


def crate():
    wood = (0.6, 0.45, 0.26)
    return [part("Crate", "box", [0, 0.6, 0], [1.2, 1.2, 1.2], wood),
            part("Band", "box", [0, 0.6, 0], [1.24, 0.18, 1.24], (0.4, 0.3, 0.17))]


def barrels():
    parts = []
    for i, (x, z) in enumerate([(0, 0), (0.7, 0.2), (0.3, 0.75)]):
        parts.append(part("Barrel %d" % (i + 1), "cylinder", [x, 0.45, z], [0.6, 0.9, 0.6],
                          RED if i != 1 else (0.2, 0.35, 0.55)))
    return parts


def fuel_tank():
    return [part("Tank", "cylinder", [0, 3, 0], [8, 6, 8], (0.85, 0.85, 0.82)),
            part("Roof", "cone", [0, 6.6, 0], [8.2, 1.2, 8.2], (0.7, 0.7, 0.68)),
            part("Band", "cylinder", [0, 4.5, 0], [8.06, 0.6, 8.06], RED)]


def tent():
    canvas = (0.5, 0.48, 0.3)
    return [part("Left", "box", [-1.2, 1.2, 0], [0.1, 3.0, 5], canvas, rotation=[0, 0, 40]),
            part("Right", "box", [1.2, 1.2, 0], [0.1, 3.0, 5], canvas, rotation=[0, 0, -40])]


def radar():
    return [part("Base", "box", [0, 1, 0], [3, 2, 3], (0.5, 0.52, 0.45)),
            part("Mast", "cylinder", [0, 3, 0], [0.5, 2, 0.5], GUNMETAL),
            part("Radar", "box", [0, 4.5, 0.3], [5, 2.2, 0.2], (0.78, 0.8, 0.8), rotation=[-15, 0, 0],
                 pivot=[0, 4.5, 0]),
            part("Radar", "box", [0, 4.5, 0], [0.4, 0.4, 1.0], GUNMETAL, pivot=[0, 4.5, 0])]


def fence():
    return [part("Post %d" % (i + 1), "box", [x, 0.8, 0], [0.15, 1.6, 0.15], (0.4, 0.3, 0.2))
            for i, x in enumerate([-4, 0, 4])] + [
        part("Rail high", "box", [0, 1.3, 0], [8.2, 0.12, 0.08], (0.45, 0.34, 0.22)),
        part("Rail low", "box", [0, 0.6, 0], [8.2, 0.12, 0.08], (0.45, 0.34, 0.22))]


def sandbags():
    sand = (0.62, 0.55, 0.38)
    return [part("Row %d" % (i + 1), "capsule", [0, 0.25 + i * 0.45, 0], [0.9, 6 - i, 0.9], sand,
                 rotation=[0, 0, 90]) for i in range(3)]


def lamp():
    return [part("Pole", "cylinder", [0, 3, 0], [0.2, 6, 0.2], GUNMETAL),
            part("Arm", "box", [0, 6, 0.6], [0.15, 0.15, 1.3], GUNMETAL),
            part("Lamp", "box", [0, 5.9, 1.2], [0.5, 0.2, 0.7], (1, 0.9, 0.6), emission=1)]


MODELS = {
    # Lengths (z) of the enemies' collision boxes.
    "truck": lambda: fitted(truck(), (-2.9, 3.7)),
    "aa_gun": lambda: fitted(aa_gun(), (-2.8, 2.8)),
    "soldier": soldier,
    "patrol_boat": lambda: fitted(patrol_boat(), (-5.4, 6.2)),
    "small_vessel": lambda: fitted(small_vessel(), (-2.8, 3.2)),
    "destroyer": lambda: fitted(destroyer(), (-19.5, 20.5)),
    # The flight deck (15.9 up before fitting) on the top of the deck's box, 11 up.
    "carrier": lambda: fitted(carrier(), (-112, 124), lift=11 - 15.9 * 236 / 290),
    "jet": lambda: fitted(jet(), (-5.55, 5.95)),
    "building_house": lambda: gable_house((0.85, 0.8, 0.7), (0.6, 0.25, 0.18)),
    "building_house_white": lambda: gable_house((0.93, 0.92, 0.88), (0.3, 0.32, 0.36)),
    "building_block": lambda: block(14, 10, 5, (0.78, 0.74, 0.66), (0.45, 0.43, 0.4)),
    "building_tower_block": lambda: block(12, 12, 10, (0.62, 0.64, 0.66), (0.35, 0.36, 0.38)),
    "building_flat_roof": lambda: block(9, 9, 2, (0.88, 0.82, 0.68), (0.8, 0.74, 0.6)),
    "building_dome": dome_building, "building_hangar": hangar,
    "building_control_tower": control_tower, "building_bunker": bunker,
    "building_warehouse": warehouse,
    "prop_pine": pine, "prop_palm": palm, "prop_rock": rock, "prop_crate": crate,
    "prop_barrels": barrels, "prop_fuel_tank": fuel_tank, "prop_tent": tent, "prop_radar": radar,
    "prop_fence": fence, "prop_sandbags": sandbags, "prop_lamp": lamp,
}

if __name__ == "__main__":
    for name, make in MODELS.items():
        write(name, make())
