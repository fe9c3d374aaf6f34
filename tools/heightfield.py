#!/usr/bin/env python3
"""Height fields of the maps, made from a seed and a few parameters, and written as 16-bit
grayscale PNGs that TerrainShape reads (its top image row is the far, +z, edge).

A terrain block of a map file (assets/maps/<map>.json), every key but "seed" optional:
  {"seed": 7,                  the noise's seed
   "size": 4000,               width and depth in units, centred on the map's origin
   "height": 200,              units from the lowest to the highest possible sample
   "resolution": 129,          samples per side
   "base": 20,                 height of the plain ground in units (under water on sea maps)
   "noise": {"amplitude": 8, "scale": 260, "octaves": 4},   rolling ground, units
   "dunes": {"amplitude": 6, "wavelength": 90, "heading": 30},   long parallel ridges
   "features": [{"at": [x, z], "radius": 200, "height": 30}],    bumps (negative: hollows),
                 with "flat": true a plateau levelled to "height" above base (bases, towns)
   "rim": {"start": 1000, "width": 500, "height": 150},   mountains rising past `start` units
                                                          from the centre
   "roads": [[[x, z], ...]]}   polylines along which the ground is levelled to the base

Everything is deterministic: the same block gives the same samples on every machine.
"""

import math
import struct
import zlib


class Field:
    """The samples of one terrain (row-major, row 0 at z = -size / 2), 0..1 of `height`."""

    def __init__(self, block):
        self.size = float(block.get("size", 4000))
        self.height = float(block.get("height", 200))
        self.resolution = int(block.get("resolution", 129))
        self.samples = [0.0] * (self.resolution * self.resolution)
        self._compute(block)

    def _compute(self, block):
        n = self.resolution
        noise = Noise(int(block["seed"]))
        base = float(block.get("base", 0))
        for r in range(n):
            z = -self.size / 2 + r * self.size / (n - 1)
            for c in range(n):
                x = -self.size / 2 + c * self.size / (n - 1)
                h = base + ground(block, noise, x, z)
                v = min(max(h / self.height, 0.0), 1.0)
                # Quantised as the PNG stores it, so placements match the collider.
                self.samples[r * n + c] = round(v * 65535) / 65535

    def height_at(self, x, z):
        """World height above the terrain object at (x, z), on the collider's triangles."""
        n = self.resolution
        u = min(max((x + self.size / 2) / self.size * (n - 1), 0.0), n - 1.0)
        v = min(max((z + self.size / 2) / self.size * (n - 1), 0.0), n - 1.0)
        c, r = min(int(u), n - 2), min(int(v), n - 2)
        fu, fv = u - c, v - r
        s = self.samples
        h00, h10 = s[r * n + c], s[r * n + c + 1]
        h01, h11 = s[(r + 1) * n + c], s[(r + 1) * n + c + 1]
        # Split along the diagonal from (c + 1, r) to (c, r + 1).
        if fu + fv <= 1.0:
            h = h00 + (h10 - h00) * fu + (h01 - h00) * fv
        else:
            h = h11 + (h01 - h11) * (1.0 - fu) + (h10 - h11) * (1.0 - fv)
        return h * self.height

    def png(self):
        """The samples as a 16-bit grayscale PNG, top row the far (+z) edge."""
        n = self.resolution
        rows = bytearray()
        for r in reversed(range(n)):
            rows.append(0)
            for c in range(n):
                rows += struct.pack(">H", round(self.samples[r * n + c] * 65535))
        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
        header = struct.pack(">IIBBBBB", n, n, 16, 0, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def ground(block, noise, x, z):
    """Height in units above the base at (x, z)."""
    h = 0.0
    if "noise" in block:
        p = block["noise"]
        h += p.get("amplitude", 8) * noise.fbm(x / p.get("scale", 260), z / p.get("scale", 260),
                                              p.get("octaves", 4))
    if "dunes" in block:
        p = block["dunes"]
        a = math.radians(p.get("heading", 0))
        along = x * math.cos(a) - z * math.sin(a)
        wobble = 0.35 * noise.fbm(x / 400 + 17, z / 400 - 5, 2)
        crest = 0.5 + 0.5 * math.sin(2 * math.pi * along / p.get("wavelength", 90) + 4 * wobble)
        h += p.get("amplitude", 6) * crest ** 2
    for f in block.get("features", []):
        d = math.hypot(x - f["at"][0], z - f["at"][1]) / f["radius"]
        if f.get("flat"):
            # A plateau: the ground is pulled to the feature's height inside, blended outside.
            w = 1.0 if d <= 1.0 else max(0.0, 1.0 - (d - 1.0) * 2.0)
            w = w * w * (3 - 2 * w)
            h = h + (f["height"] - h) * w
        elif d < 2.0:
            h += f["height"] * math.exp(-2.5 * d * d)
    for road in block.get("roads", []):
        # Roads are levelled to the base, blending into the ground beside them.
        d = polyline_distance(road, x, z)
        if d < 30:
            w = 1.0 if d <= 12 else 1.0 - (d - 12) / 18
            h *= 1.0 - w * w * (3 - 2 * w)
    if "rim" in block:
        p = block["rim"]
        d = (math.hypot(x, z) - p["start"]) / p.get("width", 500)
        if d > 0:
            t = min(d, 1.0)
            ridge = 0.75 + 0.25 * noise.fbm(x / 180 + 40, z / 180 + 40, 3)
            h += p["height"] * (t * t * (3 - 2 * t)) * ridge
    return h


def polyline_distance(points, x, z):
    best = float("inf")
    for (x0, z0), (x1, z1) in zip(points, points[1:]):
        dx, dz = x1 - x0, z1 - z0
        length2 = dx * dx + dz * dz
        t = 0.0 if length2 == 0 else min(max(((x - x0) * dx + (z - z0) * dz) / length2, 0.0), 1.0)
        best = min(best, math.hypot(x - x0 - dx * t, z - z0 - dz * t))
    return best


class Noise:
    """Value noise on an integer lattice with smooth interpolation, from a seed."""

    def __init__(self, seed):
        self.seed = seed & 0xFFFFFFFF

    def lattice(self, i, j):
        h = (i * 374761393 + j * 668265263 + self.seed * 2246822519) & 0xFFFFFFFF
        h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
        return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0 * 2.0 - 1.0

    def value(self, x, y):
        i, j = math.floor(x), math.floor(y)
        fx, fy = x - i, y - j
        sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        a = self.lattice(i, j) + (self.lattice(i + 1, j) - self.lattice(i, j)) * sx
        b = self.lattice(i, j + 1) + (self.lattice(i + 1, j + 1) - self.lattice(i, j + 1)) * sx
        return a + (b - a) * sy

    def fbm(self, x, y, octaves):
        total, amplitude, norm = 0.0, 1.0, 0.0
        for o in range(int(octaves)):
            total += amplitude * self.value(x * 2 ** o + o * 31.7, y * 2 ** o - o * 17.3)
            norm += amplitude
            amplitude *= 0.5
        return total / norm
