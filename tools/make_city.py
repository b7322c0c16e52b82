#!/usr/bin/env python3
"""Writes assets/prefabs/city.json: the city the gameplay levels are played in.

A square grid of streets every 80 m (16 m wide) between blocks of buildings,
a ground plane with a floor collider that reaches far beyond the city (so
nothing that flies out falls into a void), low walls around the edge, a runway
south of the city for the plane, and a few landmarks the levels use as goals
(a tower with a helipad, a plaza, a park).
Every building is a box with a static BoxCollider, its walls painted with
windows by the renderer (surface "Windows") under a darker roof rim; roads,
pavements, lane markings (dashed centre lines, solid edge lines), street
lamps and the trees along the pavements are for looks only (no colliders:
the drives, walks and pedestrians' paths stay as they were). Nothing in it
moves, so a StaticBatch on the root bakes it for the renderer. The layout comes from a fixed seed, so running
this again gives the same file:

    tools/make_city.py            # writes assets/prefabs/city.json
"""
import json
import os
import sys

STREETS = [-160, -80, 0, 80, 160]  # street centre lines, x and z, metres
ROAD = 16.0                        # road width
PAVEMENT = 3.0                     # pavement width along each block
EDGE = 200.0                       # half size of the walled city
COUNTRY = 1500.0                   # half size of the open land around it
BUILDING_COLOURS = [
    [0.76, 0.72, 0.66, 1], [0.62, 0.66, 0.72, 1], [0.80, 0.62, 0.50, 1],
    [0.55, 0.58, 0.60, 1], [0.86, 0.82, 0.70, 1], [0.50, 0.56, 0.66, 1],
    [0.70, 0.52, 0.46, 1], [0.90, 0.88, 0.84, 1],
]
# Blocks (by the south-west street crossing) kept free of buildings.
PARK = (0, 0)      # between x 0..80, z 0..80: the park
PLAZA = (-80, 80)  # between x -80..0, z 80..160: the plaza
TOWER = (80, -160)  # between x 80..160, z -160..-80: the helipad tower


class Lcg:
    """A small fixed random sequence, independent of the Python version."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (1664525 * self.state + 1013904223) & 0xFFFFFFFF
        return self.state / 2**32

    def uniform(self, lo, hi):
        return lo + (hi - lo) * self.next()

    def pick(self, items):
        return items[int(self.next() * len(items)) % len(items)]


def r(v):
    return round(v, 2)


def box(name, pos, size, colour, collider, surface=None):
    renderer = {"component": "MeshRenderer", "mesh": "Box", "color": colour}
    if surface:
        renderer["surface"] = surface
    comps = [renderer]
    if collider:
        comps.append({"component": "BoxCollider", "size": [1, 1, 1]})
    return {"name": name, "position": [r(p) for p in pos], "scale": [r(s) for s in size],
            "components": comps}


def ground():
    return {
        "name": "Ground",
        "children": [
            {"name": "Grass", "scale": [2 * COUNTRY / 10, 1, 2 * COUNTRY / 10],
             "components": [{"component": "MeshRenderer", "mesh": "Plane",
                             "color": [0.42, 0.55, 0.36, 1]}]},
        ] + floor_tiles(),
    }


def floor_tiles():
    # The floor collider in tiles of 600 m: ray and contact tests against a
    # single box kilometres wide lose precision, which lifts the cars.
    tile, n = 600.0, int(round(2 * COUNTRY / 600.0))
    out = []
    for i in range(n):
        for j in range(n):
            x = -COUNTRY + tile * (i + 0.5)
            z = -COUNTRY + tile * (j + 0.5)
            name = "Floor" if (x, z) == (0, 0) else "Floor%d_%d" % (i, j)
            out.append({"name": name, "position": [r(x), -0.5, r(z)],
                        "components": [{"component": "BoxCollider", "size": [tile, 1, tile]}]})
    return out


def airfield():
    # The runway south of the city that the plane level starts from: it
    # points north at the avenue x -160.
    x, z0, z1, w = -160, -640, -215, 24
    marks = [box("Mark%d" % i, (x, 0.07, z), (1, 0.02, 12), [0.95, 0.95, 0.92, 1], False)
             for i, z in enumerate(range(z0 + 30, z1 - 10, 40))]
    return {"name": "Airfield", "children": [
        box("Runway", (x, 0.05, (z0 + z1) / 2), (w, 0.04, z1 - z0), [0.22, 0.23, 0.25, 1], False),
    ] + marks}


def roads():
    out = []
    length = 2 * EDGE
    for i, c in enumerate(STREETS):
        # Both directions' asphalt at one height: where they cross, neither
        # shows the other's side faces as a dark seam.
        out.append(box("StreetX%d" % i, (0, 0.02, c), (length, 0.04, ROAD),
                       [0.24, 0.25, 0.27, 1], False))
        out.append(box("StreetZ%d" % i, (c, 0.02, 0), (ROAD, 0.04, length),
                       [0.24, 0.25, 0.27, 1], False))
        # Dashed centre lines and solid edge lines, broken at the crossings.
        for j in range(len(STREETS) + 1):
            lo = -EDGE if j == 0 else STREETS[j - 1] + ROAD / 2
            hi = EDGE if j == len(STREETS) else STREETS[j] - ROAD / 2
            mid, span = (lo + hi) / 2, hi - lo - 4
            out.append(box("LineX%d_%d" % (i, j), (mid, 0.05, c), (span, 0.02, 0.3),
                           [0.93, 0.86, 0.42, 1], False, "Dashed"))
            out.append(box("LineZ%d_%d" % (i, j), (c, 0.05, mid), (0.3, 0.02, span),
                           [0.93, 0.86, 0.42, 1], False, "Dashed"))
            for side, off in (("A", -1), ("B", 1)):
                e = c + off * (ROAD / 2 - 0.6)
                out.append(box("EdgeX%d_%d%s" % (i, j, side), (mid, 0.05, e), (span, 0.02, 0.15),
                               [0.92, 0.92, 0.90, 1], False))
                out.append(box("EdgeZ%d_%d%s" % (i, j, side), (e, 0.05, mid), (0.15, 0.02, span),
                               [0.92, 0.92, 0.90, 1], False))
    return {"name": "Roads", "children": out}


def lamp(name, x, z, yaw):
    # A post 6 m tall with its head reaching 0.6 m out over the road (yaw
    # turns +z towards the road). Posts and trunks are square: at 15 to 30 cm
    # nobody sees the corners, and a box is a third of a cylinder's vertices.
    return {"name": name, "position": [r(x), 0, r(z)], "rotation": [0, yaw, 0], "children": [
        {"name": "Post", "position": [0, 3, 0], "scale": [0.14, 6, 0.14],
         "components": [{"component": "MeshRenderer", "mesh": "Box",
                         "color": [0.30, 0.31, 0.33, 1]}]},
        {"name": "Head", "position": [0, 6.0, 0.45], "scale": [0.36, 0.18, 1.1],
         "components": [{"component": "MeshRenderer", "mesh": "Box",
                         "color": [0.96, 0.92, 0.74, 1]}]}]}


def street_tree(name, x, z, height):
    return {"name": name, "position": [r(x), 0, r(z)], "children": [
        {"name": "Trunk", "position": [0, 1.1, 0], "scale": [0.28, 2.2, 0.28],
         "components": [{"component": "MeshRenderer", "mesh": "Box",
                         "color": [0.45, 0.32, 0.22, 1]}]},
        {"name": "Crown", "position": [0, 2.2 + height / 2, 0], "scale": [2.4, height, 2.4],
         "components": [{"component": "MeshRenderer", "mesh": "Cone",
                         "color": [0.30, 0.55, 0.27, 1]}]}]}


def furniture(rng, bx0, bx1, bz0, bz1):
    """Lamps and trees along the sides of a block that face a street."""
    out = []
    inset = 0.7  # from the kerb, clear of the middle of the pavement
    cx, cz = (bx0 + bx1) / 2, (bz0 + bz1) / 2
    # (side name, faces a street, point along the side, yaw towards the road)
    sides = [("S", bz0 - ROAD / 2 in STREETS, lambda t: (cx + t, bz0 + inset), 180),
             ("N", bz1 + ROAD / 2 in STREETS, lambda t: (cx + t, bz1 - inset), 0),
             ("W", bx0 - ROAD / 2 in STREETS, lambda t: (bx0 + inset, cz + t), 270),
             ("E", bx1 + ROAD / 2 in STREETS, lambda t: (bx1 - inset, cz + t), 90)]
    for side, street, at, yaw in sides:
        if not street:
            continue
        for k, t in enumerate((-21, 21)):
            x, z = at(t)
            out.append(lamp("Lamp%s%d" % (side, k), x, z, yaw))
        if rng.next() < 0.6:
            x, z = at(0)
            out.append(street_tree("Tree%s" % side, x, z, rng.uniform(2.6, 3.6)))
    return out


def blocks(rng):
    # The street furniture draws from a sequence of its own, so the buildings
    # (and their colliders) stay where they were.
    decor = Lcg(20261224)
    out = []
    edges = [-EDGE] + STREETS + [EDGE]
    for ix in range(len(edges) - 1):
        for iz in range(len(edges) - 1):
            x0, x1 = edges[ix], edges[ix + 1]
            z0, z1 = edges[iz], edges[iz + 1]
            # Inner edges of the block, off the roads.
            bx0 = x0 + (ROAD / 2 if x0 in STREETS else 0)
            bx1 = x1 - (ROAD / 2 if x1 in STREETS else 0)
            bz0 = z0 + (ROAD / 2 if z0 in STREETS else 0)
            bz1 = z1 - (ROAD / 2 if z1 in STREETS else 0)
            if bx1 - bx0 < 10 or bz1 - bz0 < 10:
                continue
            name = "Block_%d_%d" % (ix, iz)
            cx, cz = (bx0 + bx1) / 2, (bz0 + bz1) / 2
            w, d = bx1 - bx0, bz1 - bz0
            kids = [box("Pavement", (cx, 0.03, cz), (w, 0.06, d), [0.66, 0.66, 0.64, 1], False)]
            kids += furniture(decor, bx0, bx1, bz0, bz1)
            if (x0, z0) == PARK:
                kids.append(box("Lawn", (cx, 0.07, cz), (w - 2 * PAVEMENT, 0.04, d - 2 * PAVEMENT),
                                [0.36, 0.60, 0.32, 1], False))
                for k in range(6):
                    tx = rng.uniform(bx0 + 8, bx1 - 8)
                    tz = rng.uniform(bz0 + 8, bz1 - 8)
                    kids.append({"name": "Tree%d" % k, "position": [r(tx), 0, r(tz)], "children": [
                        {"name": "Trunk", "position": [0, 1.5, 0], "scale": [0.5, 1.5, 0.5],
                         "components": [{"component": "MeshRenderer", "mesh": "Cylinder",
                                         "color": [0.45, 0.32, 0.22, 1]},
                                        {"component": "BoxCollider", "size": [1, 2, 1]}]},
                        {"name": "Crown", "position": [0, 4.5, 0], "scale": [4, 4, 4],
                         "components": [{"component": "MeshRenderer", "mesh": "Sphere",
                                         "color": [0.28, 0.52, 0.26, 1]}]}]})
            elif (x0, z0) == TOWER:
                pass  # the tower stands here (see tower())
            elif (x0, z0) != PLAZA:
                # Two by two lots with a gap; some lots stay low or empty.
                ux0, ux1 = bx0 + PAVEMENT, bx1 - PAVEMENT
                uz0, uz1 = bz0 + PAVEMENT, bz1 - PAVEMENT
                gap = 4.0
                lw, ld = (ux1 - ux0 - gap) / 2, (uz1 - uz0 - gap) / 2
                for lx in range(2):
                    for lz in range(2):
                        if rng.next() < 0.12:
                            continue
                        px = ux0 + lx * (lw + gap) + lw / 2
                        pz = uz0 + lz * (ld + gap) + ld / 2
                        h = rng.uniform(8, 48)
                        sw, sd = lw * rng.uniform(0.75, 1.0), ld * rng.uniform(0.75, 1.0)
                        kids.append(box("Building%d%d" % (lx, lz), (px, h / 2, pz), (sw, h, sd),
                                        rng.pick(BUILDING_COLOURS), True, "Windows"))
                        kids.append(box("Roof%d%d" % (lx, lz), (px, h + 0.3, pz),
                                        (sw + 0.5, 0.6, sd + 0.5), [0.42, 0.43, 0.46, 1], False))
            else:
                kids.append(box("Fountain", (cx, 0.6, cz), (8, 1.2, 8), [0.70, 0.74, 0.78, 1], True))
            out.append({"name": name, "children": kids})
    return {"name": "Blocks", "children": out}


def walls():
    h, t = 3.0, 2.0
    c = [0.52, 0.50, 0.48, 1]
    return {"name": "Walls", "children": [
        box("North", (0, h / 2, EDGE + t / 2), (2 * EDGE + 2 * t, h, t), c, True),
        box("South", (0, h / 2, -EDGE - t / 2), (2 * EDGE + 2 * t, h, t), c, True),
        box("East", (EDGE + t / 2, h / 2, 0), (t, h, 2 * EDGE), c, True),
        box("West", (-EDGE - t / 2, h / 2, 0), (t, h, 2 * EDGE), c, True),
    ]}


def tower():
    # The tower with the helipad the helicopter level lands on (x 120, z -120).
    return {"name": "HelipadTower", "position": [120, 0, -120], "children": [
        box("Tower", (0, 20, 0), (24, 40, 24), [0.58, 0.62, 0.68, 1], True),
        {"name": "Pad", "position": [0, 40.1, 0], "scale": [1.6, 0.1, 1.6],
         "components": [{"component": "MeshRenderer", "mesh": "Cylinder",
                         "color": [0.25, 0.27, 0.30, 1]}]},
    ]}


def dump(obj, depth):
    """One object a line, children indented under their parent: the file
    stays small to parse and its diffs stay readable."""
    pad = " " * depth
    kids = obj.get("children")
    if not kids:
        return pad + json.dumps(obj, separators=(", ", ": "))
    head = {k: v for k, v in obj.items() if k != "children"}
    text = json.dumps(head, separators=(", ", ": "))[:-1]
    text = pad + text + (", " if head else "") + '"children": [\n'
    text += ",\n".join(dump(k, depth + 1) for k in kids)
    return text + "\n" + pad + "]}"


def main():
    rng = Lcg(20261223)
    # Nothing in the city moves: the renderer merges it into a few chunks.
    city = {"name": "City", "components": [{"component": "StaticBatch"}],
            "children": [ground(), roads(), blocks(rng), walls(), tower(), airfield()]}
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    path = os.path.join(root, "assets", "prefabs", "city.json")
    with open(path, "w") as f:
        f.write(dump(city, 0) + "\n")
    print("wrote " + os.path.relpath(path, os.getcwd()), file=sys.stderr)


if __name__ == "__main__":
    main()
