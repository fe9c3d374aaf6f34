#!/usr/bin/env python3
"""Writes the ten mission scenes from the map files assets/maps/<map>.json, their height
fields (assets/terrain/<map>.png) and the "Loading" scene with the thirty briefing lines.

A map file is the designer's description of one place (every position is [x, z] in units, the
map's centre at [0, 0], +z north; headings in degrees, 0 north, 90 east):
  "title"        the name shown in the HUD
  "terrain"      the height field (keys in tools/heightfield.py) plus "elevation" (y of the
                 terrain's zero) and an optional "color" tinting its surface; the ground is drawn
                 with the "terrain" material (sand, grass, rock and snow by height and slope)
  "water"        optional: {"level": y, "size": units, "color": [r, g, b, a] (optional tint)},
                 open water tagged "water" that reaches past the fog on every side, drawn with
                 the moving, reflecting "water" material
  "environment"  the scene's environment block (RenderEnvironment.h): the sky dome, ambient,
                 fog (its colour left out, so it is the dome's horizon and the two meet without
                 a seam), sun, and the looks of "terrain" (layer heights), "water" and "shadows"
  "lights"       true: ships carry their lights (night maps)
  "playArea"     {"center": [x, z], "radius": units}: past it the helicopter is turned back
  "player"       {"at": [x, z], "height": y, "heading": degrees}
  "roads"        routes that are also roads: drawn, and the terrain levelled under them
  "routes"       {"name": {"points": [[x, z], ...], "loop": true}} the movers' paths
  "buildings"    [{"at", "size": [w, h, d], "heading", "color"}] and "blocks": a town's grid
                 {"origin", "rows", "columns", "spacing", "street", "heights": [low, high],
                 "seed"}
  "missions"     three lists of enemy entries, the map's first mission first. An entry is
                 {"kind", "at"} or {"kind", "count", "around": [x, z], "spread": units} or
                 {"kind", "count", "route": name} (spaced along the route, moving on it) or
                 {"kind", "count", "on": "roofs"} (on the town's roofs); "heading" and
                 "height" (above the ground or water, for air enemies) are optional.

Enemy kinds are placed as their templates (assets/templates/<template>.json; KINDS below). The
generator refuses, naming the map entry, a kind whose template is not in the tree, a route given
to an enemy that cannot follow one, and thirty missions that do not grow harder or leave a kind
out.

Run from anywhere: python3 tools/make_maps.py [--check]
  --check  writes nothing; exits 1 naming every generated file that differs from its source.
"""

import json
import math
import os
import random
import sys

import heightfield
import make_flow_scenes as flow
import make_test_range as test_range

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))
WHITE = [1, 1, 1, 1]

# Enemy kinds, each placed as its template (assets/templates/<template>.json): how much one
# weighs in a mission's difficulty (a carrier counts its jets), whether it flies or sails, the
# name of one in the scene (kept from the template with "keepName": the damage routing knows
# that one by its own name), the words of the briefing, and "components" set on every copy.
KINDS = {
    "truck": {"threat": 2, "template": "truck", "name": "Truck", "words": ("truck", "trucks")},
    "patrol_boat": {"threat": 2, "template": "patrol_boat", "ship": True, "name": "Patrol Boat",
                    "words": ("patrol boat", "patrol boats")},
    "destroyer": {"threat": 5, "template": "destroyer", "ship": True, "name": "Destroyer",
                  "words": ("destroyer", "destroyers")},
    "small_vessel": {"threat": 1, "template": "small_vessel", "ship": True, "name": "Small Vessel",
                     "words": ("small vessel", "small vessels")},
    "soldier": {"threat": 1, "template": "soldier", "name": "Soldier",
                "words": ("soldier", "soldiers")},
    "aa_gun": {"threat": 4, "template": "aa_gun", "name": "AA Gun",
               "words": ("anti-aircraft gun", "anti-aircraft guns")},
    "helicopter": {"threat": 6, "template": "enemy_helicopter", "air": True, "keepName": True,
                   "name": "Helicopter", "words": ("helicopter", "helicopters")},
    "drone": {"threat": 3, "template": "drone", "air": True, "keepName": True, "name": "Drone",
              "words": ("drone", "drones")},
    # Jets wait with their engines off until the helicopter comes within reach.
    "jet": {"threat": 8, "template": "f16a_off", "air": True, "keepName": True, "name": "Jet",
            "words": ("jet", "jets")},
    # A carrier brings the jets parked on its deck, launched when the helicopter flies over it.
    "carrier": {"threat": 29, "template": "carrier", "ship": True, "name": "Carrier",
                "words": ("carrier", "carriers")},
}
BRIEFING_ORDER = ["carrier", "destroyer", "patrol_boat", "small_vessel", "truck", "aa_gun",
                  "soldier", "helicopter", "drone", "jet"]


def has_template(name):
    return os.path.exists(os.path.join(ROOT, "templates", name + ".json"))


def carrier_jets():
    """The number of jets on a carrier's deck, as its template holds them."""
    with open(os.path.join(ROOT, "templates", "carrier.json"), encoding="utf-8") as f:
        doc = json.load(f)
    found = []

    def walk(o):
        if o.get("template") == "f16a_carrier":
            found.append(o)
        for child in o.get("children", []):
            walk(child)
    walk(doc)
    return len(found)


def load_map(name):
    path = os.path.join(ROOT, "maps", name + ".json")
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    for key in ("title", "terrain", "environment", "playArea", "player", "missions"):
        if key not in data:
            sys.exit("%s: missing key '%s'" % (path, key))
    if len(data["missions"]) != 3:
        sys.exit("%s: /missions: expected three missions" % path)
    for m, entries in enumerate(data["missions"]):
        for i, e in enumerate(entries):
            if e.get("kind") not in KINDS:
                sys.exit("%s: /missions/%d/%d/kind: expected one of %s" %
                         (path, m, i, ", ".join(sorted(KINDS))))
            if "route" in e and e["route"] not in data.get("routes", {}):
                sys.exit("%s: /missions/%d/%d/route: no route '%s'" % (path, m, i, e["route"]))
    return data


# --- the place ---

class Place:
    """The ground, water and buildings of a map, for placing things on them."""

    def __init__(self, name, data):
        self.name = name
        self.data = data
        block = dict(data["terrain"])
        roads = []
        for r in data.get("roads", []):
            route = data["routes"][r]
            roads.append(route["points"] + (route["points"][:1] if route.get("loop") else []))
        if roads:
            block["roads"] = roads
        self.terrain = heightfield.Field(block)
        self.elevation = float(data["terrain"].get("elevation", 0))
        self.water = data.get("water")
        self.buildings = self._buildings()

    def ground(self, x, z):
        return self.elevation + self.terrain.height_at(x, z)

    def surface(self, x, z):
        """Height of what stands at (x, z): a roof, the water or the ground."""
        top = self.ground(x, z)
        if self.water:
            top = max(top, self.water["level"])
        for b in self.buildings:
            if self.under(b, x, z):
                top = max(top, b["base"] + b["size"][1])
        return top

    @staticmethod
    def under(building, x, z):
        """True when (x, z) lies under the building's roof."""
        return (abs(x - building["at"][0]) < building["size"][0] / 2 and
                abs(z - building["at"][1]) < building["size"][2] / 2)

    def _buildings(self):
        out = [dict(b) for b in self.data.get("buildings", [])]
        grid = self.data.get("blocks")
        if grid:
            rng = random.Random(grid.get("seed", 1))
            low, high = grid["heights"]
            block = grid["spacing"] - grid["street"]
            for r in range(grid["rows"]):
                for c in range(grid["columns"]):
                    cx = grid["origin"][0] + c * grid["spacing"]
                    cz = grid["origin"][1] + r * grid["spacing"]
                    # Two or three buildings share a block, leaving alleys between them.
                    for part in range(rng.choice([1, 2, 2, 3])):
                        w = block / 2 - 2 if part else block - 4
                        dx = (part - 1) * block / 4 if part else 0
                        out.append({"at": [cx + dx, cz + rng.uniform(-4, 4)],
                                    "size": [w if part else w * rng.uniform(0.5, 0.9),
                                             round(rng.uniform(low, high)), block * rng.uniform(0.45, 0.9)],
                                    "color": rng.choice(grid.get("colors", [[0.8, 0.72, 0.58, 1]]))})
        for b in out:
            hw, hd = b["size"][0] / 2, b["size"][2] / 2
            b["base"] = min(self.ground(b["at"][0] + dx, b["at"][1] + dz)
                            for dx in (-hw, hw) for dz in (-hd, hd))
        return out


# --- objects ---

def box(name, position, scale, color, tag="Terrain", layer="Terrain", rotation=None, solid=True,
        transparent=False, material=None):
    renderer = {"type": "Renderer", "mesh": "box", "color": color}
    if material:
        renderer["material"] = material
    if transparent:
        renderer["transparent"] = True
    o = {"name": name, "position": rounded(position), "scale": rounded(scale),
         "components": ([{"type": "BoxShape"}] if solid else []) + [renderer]}
    if rotation:
        o["rotation"] = [0, rotation, 0]
    if tag:
        o["tag"] = tag
    if layer:
        o["layer"] = layer
    return o


def rounded(v):
    return [round(float(x), 2) for x in v]


def terrain_object(name, place):
    t = place.data["terrain"]
    size = place.terrain.size
    return {"name": "Terrain", "tag": "Terrain", "layer": "Terrain",
            "position": [0, place.elevation, 0],
            "components": [
                {"type": "TerrainShape", "heightmap": "terrain/%s.png" % name,
                 "size": [size, place.terrain.height, size]},
                {"type": "Renderer", "mesh": "terrain", "material": "terrain",
                 "color": t.get("color", WHITE)}]}


def water_object(place):
    w = place.water
    return box("Water", [0, w["level"] - 1, 0], [w["size"], 2, w["size"]], w.get("color", WHITE),
               tag="water", layer="Water", transparent=True, material="water")


def roads(place):
    out = []
    for r in place.data.get("roads", []):
        pts = place.data["routes"][r]["points"]
        if place.data["routes"][r].get("loop"):
            pts = pts + pts[:1]
        for i in range(len(pts) - 1):
            (x0, z0), (x1, z1) = pts[i], pts[i + 1]
            length = math.hypot(x1 - x0, z1 - z0)
            mx, mz = (x0 + x1) / 2, (z0 + z1) / 2
            heading = math.degrees(math.atan2(x1 - x0, z1 - z0))
            y = place.ground(mx, mz) + 0.15
            out.append(box("%s %d" % (r, i), [mx, y, mz], [14, 0.3, length + 14],
                           [0.32, 0.3, 0.28, 1], rotation=heading, solid=False))
    return {"name": "Roads", "components": [], "children": out} if out else None


def buildings(place):
    out = []
    for i, b in enumerate(place.buildings):
        h = b["size"][1]
        y = b["base"] + h / 2
        out.append(box("Building %d" % (i + 1), [b["at"][0], y, b["at"][1]],
                       [b["size"][0], h, b["size"][2]], b.get("color", [0.8, 0.72, 0.58, 1]),
                       rotation=b.get("heading")))
    return {"name": "Town", "components": [], "children": out} if out else None


def routes(place):
    """Each route a PatrolRoute with its waypoints, on the ground, the water or the roofs (plus
    the route's "height"); a route that is not a loop is driven back and forth."""
    out = []
    for name, r in place.data.get("routes", {}).items():
        path = "Routes/%s/" % name
        points = [{"name": "Point %d" % i,
                   "position": rounded([x, place.surface(x, z) + route_height(r), z]),
                   "components": [{"type": "PatrolPoint"}]}
                  for i, (x, z) in enumerate(r["points"])]
        out.append({"name": name,
                    "components": [{"type": "PatrolRoute", "pingPong": not r.get("loop"),
                                    "points": [path + p["name"] for p in points]}],
                    "children": points})
    return {"name": "Routes", "components": [], "children": out} if out else None


def route_height(route):
    return route.get("height", 0)


# --- enemies ---

def placements(place, entry, rng, taken_roofs):
    """The (x, z, heading) of each enemy of an entry. Roofs in `taken_roofs` (building indexes)
    are left to the enemies already on them, and the roofs this entry takes join them."""
    count = entry.get("count", 1)
    heading = entry.get("heading")
    if "at" in entry:
        x, z = entry["at"]
        taken_roofs.update(i for i, b in enumerate(place.buildings) if place.under(b, x, z))
        return [(x, z, heading or 0)]
    if "route" in entry:
        r = place.data["routes"][entry["route"]]
        pts = r["points"] + (r["points"][:1] if r.get("loop") else [])
        legs = [(pts[i], pts[i + 1]) for i in range(len(pts) - 1)]
        total = sum(math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in legs)
        out = []
        for k in range(count):
            s = total * (k + 0.5) / count if r.get("loop") else total * k / max(count, 1) * 0.6
            for a, b in legs:
                length = math.hypot(b[0] - a[0], b[1] - a[1])
                if s <= length:
                    t = s / length
                    h = math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))
                    out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, h))
                    break
                s -= length
        return out
    if entry.get("on") == "roofs":
        free = sorted((i for i in range(len(place.buildings)) if i not in taken_roofs),
                      key=lambda i: -place.buildings[i]["size"][1])
        if len(free) < count:
            sys.exit("assets/maps/%s.json: %d enemies on the roofs, %d free roofs" %
                     (place.name, count, len(free)))
        picks = rng.sample(free[:count * 2], count)
        taken_roofs.update(picks)
        return [(place.buildings[i]["at"][0], place.buildings[i]["at"][1], rng.uniform(0, 360))
                for i in picks]
    cx, cz = entry["around"]
    spread = entry.get("spread", 60)
    out = []
    for k in range(count):
        a = 2 * math.pi * k / count + rng.uniform(-0.3, 0.3)
        d = spread * (0.45 + 0.55 * rng.random()) if count > 1 else 0
        out.append((cx + d * math.sin(a), cz + d * math.cos(a),
                    heading if heading is not None else rng.uniform(0, 360)))
    return out


def enemy(place, kind, name, x, z, heading, entry, where):
    k = KINDS[kind]
    if not has_template(k["template"]):
        missing_template(kind, where)
    if k.get("air"):
        route = place.data.get("routes", {}).get(entry.get("route"), {})
        y = place.surface(x, z) + entry.get("height", route.get("height", 70))
    elif k.get("ship") and place.water:
        y = place.water["level"]
    else:
        y = place.surface(x, z)
    o = {"template": k["template"], "position": rounded([x, y, z]),
         "rotation": [0, round(heading, 1), 0]}
    if not k.get("keepName"):
        o["name"] = name
    components = [dict(c) for c in k.get("components", [])]
    if "route" in entry:
        components.append({"type": route_follower(kind, where),
                           "route": "Routes/" + entry["route"]})
    if components:
        o["components"] = components
    if place.data.get("lights") and k.get("ship"):
        o["children"] = deck_lights() if kind == "carrier" else [ship_light()]
    return o


# The components that drive an enemy along a route.
ROUTE_FOLLOWERS = ["TruckBehaviours", "PatrolMoveController", "HelicopterBehaviour"]


def route_follower(kind, where):
    """The route follower on the kind's template; refuses a kind that cannot follow a route."""
    template = KINDS[kind]["template"]
    with open(os.path.join(ROOT, "templates", template + ".json"), encoding="utf-8") as f:
        types = [c.get("type") for c in json.load(f).get("components", [])]
    for follower in ROUTE_FOLLOWERS:
        if follower in types:
            return follower
    sys.exit("%s/route: a '%s' cannot follow a route: assets/templates/%s.json has none of %s" %
             (where, kind, template, ", ".join(ROUTE_FOLLOWERS)))


def ship_light():
    return {"name": "Mast Light", "position": [0, 8, 0],
            "components": [{"type": "Light", "color": [1, 0.9, 0.7], "intensity": 1.6,
                            "range": 50}]}


def deck_lights():
    """Lights along a carrier's deck on a night map, bow to stern."""
    return [{"name": "Deck Light %d" % (k + 1), "position": [0, 14, dz],
             "components": [{"type": "Light", "color": [1, 0.85, 0.6], "intensity": 2.0,
                             "range": 90}]}
            for k, dz in enumerate((-95, 0, 95))]


def missing_template(kind, entry_where):
    """Refuses a kind whose template is not in the tree yet, naming the map entry."""
    template = KINDS[kind]["template"]
    sys.exit("%s: a '%s' needs the template assets/templates/%s.json, which is not in the tree "
             "yet" % (entry_where, kind, template))


# Units past the play area's edge where the helicopter is held (PlayArea's margin).
PLAY_AREA_MARGIN = 60
# No enemy starts this close to the helicopter (units): the player gets a moment to look round.
SAFE_START = 300


def mission_groups(place, first_mission):
    start = place.data["player"]["at"]
    groups = []
    for i, entries in enumerate(place.data["missions"]):
        mission = first_mission + i
        rng = random.Random(mission * 7919)
        counts, children, taken_roofs = {}, [], set()
        for e, entry in enumerate(entries):
            kind = entry["kind"]
            where = "assets/maps/%s.json: /missions/%d/%d" % (place.name, i, e)
            for x, z, h in placements(place, entry, rng, taken_roofs):
                if math.hypot(x - start[0], z - start[1]) < SAFE_START:
                    sys.exit("%s: a '%s' at [%d, %d] stands within %d units of the player's "
                             "start" % (where, kind, x, z, SAFE_START))
                counts[kind] = counts.get(kind, 0) + 1
                children.append(enemy(place, kind, "%s %d" % (KINDS[kind]["name"], counts[kind]),
                                      x, z, h, entry, where))
        groups.append({"name": "Mission %d" % mission, "active": False, "components": [],
                       "children": children})
    return {"name": "Enemies", "components": [{"type": "MissionGroup"}], "children": groups}


def briefing(place, mission_index):
    counts = {}
    for entry in place.data["missions"][mission_index]:
        counts[entry["kind"]] = counts.get(entry["kind"], 0) + (1 if "at" in entry else
                                                                  entry.get("count", 1))
    parts = []
    for kind in BRIEFING_ORDER:
        if kind in counts:
            n = counts[kind]
            parts.append("%d %s" % (n, KINDS[kind]["words"][n != 1]))
            if kind == "carrier":
                jets = n * carrier_jets()
                parts[-1] = ("the carrier and the %d jets on its deck" % jets if n == 1 else
                             "%d carriers and the %d jets on their decks" % (n, jets))
    listed = parts[0] if len(parts) == 1 else ", ".join(parts[:-1]) + " and " + parts[-1]
    return "Destroy " + listed + "."


# --- the HUD ---

def canvas(place, first_mission):
    c = "Canvas/"
    all_gui = {"type": "AllGUI", "adManager": "Canvas",
               "hudItem1": c + "MissionInfo", "hudItem2": c + "HealthBar", "hudItem3": c + "GUI",
               "hudItem4": c + "ExitButton", "hudItem5": c + "PauseButton",
               "pausePanel": c + "PausePanel", "pausedLine": c + "PausedLine",
               "missionFailedPanel": c + "FailedPanel",
               "missionClearPanel": c + "ClearedPanel", "exitDialog": c + "ExitDialog",
               "mapPanels": [None, c + "NextMission"], "loadingPanel": c + "LoadingPanel",
               "modalPanel": c + "Objective"}
    hud = [o for o in flow.hud(place.name) if o["name"] not in ("Health", "Ammo")]
    hud[0]["components"][1]["text"] = place.data["title"]
    # The map's name on a dark band as wide as the enemy count's box below: gold alone is lost
    # against a bright sky or sand.
    hud[0]["components"][0] = flow.centred(100, 24, 180, 32, (0, 0))
    hud[0]["components"][1]["alignment"] = 1
    hud[0]["components"].insert(1, {"type": "Image", "color": [0, 0, 0, 0.35]})
    warning = flow.label("EdgeWarning", "Leaving the mission area: turning back",
                         flow.centred(0, 106, 520, 26, (0.5, 0)), 22, [1, 0.55, 0.3, 1],
                         active=False)
    # The enemy count sits under the health bar: the top centre stays free for the banner.
    count = test_range.enemy_count()
    count["components"][0] = flow.centred(100, 94, 180, 34, (0, 0))
    # A dark band under the white ammunition counters keeps them readable over snow and sand.
    ammo = test_range.ammo_display()
    ammo["components"].insert(1, {"type": "Image", "color": [0, 0, 0, 0.35]})
    return flow.obj("Canvas", [{"type": "Canvas"}, {"type": "ADManager"}, all_gui,
                               flow.settings_component(), flow.layout_editor_component(),
                               flow.hud_layout()],
                    [test_range.hit_flash()] + hud +
                    [test_range.health_bar(), ammo, count, warning,
                     objective(place, first_mission)] +
                    flow.mission_panels() + [test_range.defeat_panel()])


def objective(place, first_mission):
    """The card that says what to destroy when the mission starts, until "Go" is pressed."""
    path = "Canvas/Objective/"
    # Narrow enough to keep clear of the radar at the top right on every screen shape; the
    # longest briefing takes three lines.
    return flow.panel("Objective", flow.centred(0, 191, 460, 150, (0.5, 0)), [
        flow.label("Heading", "Mission %d" % first_mission, flow.centred(0, -52, 420, 28), 22,
                   flow.GOLD),
        flow.obj("Line", [flow.centred(0, -2, 430, 64), flow.text("", 17)]),
        flow.button("Go", "Go", flow.centred(0, 50, 120, 32), [flow.ALL("objfuntion")], 18),
    ], active=True, extra=[
        {"type": "BriefingLine", "firstMission": first_mission, "text": path + "Line",
         "heading": path + "Heading",
         "lines": [briefing(place, i) for i in range(3)]}])


# --- the scene ---

def clear_color(environment):
    """The camera's clear colour: a flat sky's, else the colour the fog and the dome's horizon
    share. With a dome and neither given, the dome covers the background and the camera keeps
    its own."""
    sky = environment.get("sky")
    fog = environment.get("fog") or {}
    if isinstance(sky, list):
        return {"clearColor": sky + [1]}
    if "color" in fog:
        return {"clearColor": fog["color"] + [1]}
    if isinstance(sky, dict) and "horizon" in sky:
        return {"clearColor": sky["horizon"] + [1]}
    return {}


def scene(name, first_mission):
    data = load_map(name)
    place = Place(name, data)
    c = "Canvas/"
    px, pz = data["player"]["at"]
    area = data["playArea"]
    objects = [
        flow.obj("Main Camera", [
            dict({"type": "Camera", "farPlane": 4000}, **clear_color(data["environment"])),
            {"type": "CameraSmoothFollow", "target": "Player", "offset": [40, 0.35, 26]}]),
        terrain_object(name, place),
    ]
    if place.water:
        objects.append(water_object(place))
    for part in (roads(place), buildings(place), routes(place)):
        if part:
            objects.append(part)
    objects += [
        mission_groups(place, first_mission),
        {"template": "Player",
         "position": rounded([px, place.surface(px, pz) + data["player"].get("height", 60), pz]),
         "rotation": [0, data["player"].get("heading", 0), 0],
         "components": [{"type": "PlayerControl",
                         "hudItem1": c + "MissionInfo", "hudItem2": c + "HealthBar",
                         "hudItem3": c + "GUI", "hudItem4": c + "ExitButton",
                         "hudItem5": c + "PauseButton", "defeatPanel": c + "DefeatPanel",
                         "healthBar": c + "HealthBar/Fill", "hitFlash": c + "HitFlash"}]},
        flow.obj("Play Area", [{"type": "PlayArea", "player": "Player",
                                "warning": c + "EdgeWarning",
                                "center": [area["center"][0], 0, area["center"][1]],
                                "radius": area["radius"], "margin": PLAY_AREA_MARGIN}]),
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
        canvas(place, first_mission),
    ]
    body = ",\n".join(flow.format_object(o, 1) for o in objects)
    text = ('{"environment": ' + json.dumps(data["environment"]) + ',\n "objects": [\n' + body +
            "\n]}\n")
    json.loads(text)
    briefings = [briefing(place, i) for i in range(3)]
    return text, place.terrain.png(), briefings


def threat(data, mission_index):
    return sum(KINDS[e["kind"]]["threat"] * e.get("count", 1)
               for e in data["missions"][mission_index])


def check_campaign(maps):
    """Refuses map files whose thirty missions do not grow harder or leave an enemy kind out:
    each map's missions grow harder one after another, and each map's first and last missions
    are harder than those of the map before it."""
    errors = []
    previous = None
    for name in flow.MAPS:
        scores = [threat(maps[name], i) for i in range(3)]
        where = "assets/maps/%s.json: /missions" % name
        if not scores[0] < scores[1] < scores[2]:
            errors.append("%s: threats %s do not rise mission by mission" % (where, scores))
        if previous and not (scores[0] > previous[1][0] and scores[2] > previous[1][2]):
            errors.append("%s: threats %s are not above those of '%s' %s" %
                          (where, scores, previous[0], previous[1]))
        previous = (name, scores)
    for name in flow.MAPS:
        data = maps[name]
        # From the farthest point the helicopter can reach, the ground or water must run on
        # past the fog's end, so the world never ends in a void.
        area = data["playArea"]
        reach = math.hypot(*area["center"]) + area["radius"] + PLAY_AREA_MARGIN
        extent = max(data["terrain"]["size"], data.get("water", {}).get("size", 0)) / 2
        fog = data["environment"]["fog"]["end"]
        if extent - reach < fog:
            errors.append("assets/maps/%s.json: /terrain/size: the ground ends %d units past "
                          "the farthest reach, before the fog's end at %d" %
                          (name, extent - reach, fog))
    used = {e["kind"] for data in maps.values() for entries in data["missions"] for e in entries}
    for kind in sorted(set(KINDS) - used):
        errors.append("assets/maps: no mission has a '%s'" % kind)
    if errors:
        sys.exit("\n".join(errors))


def outputs():
    """Every generated file: path under assets/ and its content."""
    check_campaign({name: load_map(name) for name in flow.MAPS})
    files = {}
    briefings = []
    for k, name in enumerate(flow.MAPS):
        text, png, lines = scene(name, 3 * k + 1)
        files["scenes/%s.json" % name] = text.encode("utf-8")
        files["terrain/%s.png" % name] = png
        briefings += lines
    files["scenes/Loading.json"] = flow.loading_text(briefings).encode("utf-8")
    return files


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for relative, content in outputs().items():
        path = os.path.join(ROOT, relative)
        if check:
            try:
                with open(path, "rb") as f:
                    same = f.read() == content
            except OSError:
                same = False
            if not same:
                stale.append(relative)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(content)
    if stale:
        print("out of date (run python3 tools/make_maps.py): " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
