#!/usr/bin/env python3
"""Writes the farm scene (content/scenes/farm.json), its prefabs
(content/prefabs/farm_*.json) and its textures (content/textures/farm_*.png)
from the farm's level table (content/levels/farm.json), which the game reads
too (each level's kind, tool and vehicle).

One scene holds every farming level (mode 1, levels 1..14) and every parking
level (mode 2, levels 1..8); the level set-up switches on the objects of the
level being played. The map, in metres (x east, z north, y up):

    roads      a north-south road along x = 0 and an east-west road along z = 0
    farmyard   south-east of the crossing: barn, silo, house, the home bays
    plots      north-east, north-west, south-west, far north-east and far
               north-west of the crossing, where the levels lay their fields
    water      ponds (tag "failedparking") away from the driving lines; each
               level adds its own ponds and ditches

Each level's own obstacles (trees, ponds, ditches with bridges, gates in
fences, a fenced paddock, poles and trees in the field, parked vehicles and
walls round a bay, a walled lane to a bay that must be backed into) sit in
the level's objects, so they only stand in that level. The generator checks
that every leg of a level's driving line, lined up 12 m before each gate, bay
and tool, keeps clear of every obstacle, that a field's poles and trees stand
between the lanes a careful driver takes, that the way backed into a bay fits
its pocket's mouth, and prints each level's difficulty figure
(docs/levels.md).

Run from the repository root: python3 tools/gen-farm.py
"""
import json
import math
import os
import sys
import pngfile
from pngfile import clamp8, rng
from scenekit import bind, box, button, col, dump, image, mesh, obj, r3, rect, text, trigger, ui

# The content folder written to: the first argument, else content/ (run from the repository root).
CONTENT = sys.argv[1] if len(sys.argv) > 1 else "content"
SCENE = os.path.join(CONTENT, "scenes", "farm.json")
PREFABS = os.path.join(CONTENT, "prefabs")
TEXTURES = os.path.join(CONTENT, "textures")

# ---------------------------------------------------------------------------
# PNG writing and a little rasteriser for the textures

def write_png(path, w, h, pixels):
    """pixels: list of rows, each a list of (r, g, b, a) in 0..255."""
    pngfile.write_png(path, w, h, (bytes(v for px in row for v in px) for row in pixels))


def noise_texture(size, base, spread, seed, stripes=None):
    r = rng(seed)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            n = (r() - 0.5) * spread
            c = [b + n for b in base]
            if stripes and stripes(x, y):
                c = [v * 0.72 for v in c]
            row.append((clamp8(c[0]), clamp8(c[1]), clamp8(c[2]), 255))
        rows.append(row)
    return rows


def value_noise(size, period, seed):
    """Smooth noise that tiles: `period` lattice cells across `size` pixels, 0..1."""
    r = rng(seed)
    lattice = [[r() for _ in range(period)] for _ in range(period)]
    out = []
    for y in range(size):
        fy = y * period / size
        iy, ty = int(fy), fy - int(fy)
        ty = ty * ty * (3 - 2 * ty)
        row = []
        for x in range(size):
            fx = x * period / size
            ix, tx = int(fx), fx - int(fx)
            tx = tx * tx * (3 - 2 * tx)
            a, b = lattice[iy % period][ix % period], lattice[iy % period][(ix + 1) % period]
            c, d = lattice[(iy + 1) % period][ix % period], lattice[(iy + 1) % period][(ix + 1) % period]
            row.append((a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty)
        out.append(row)
    return out


def grass_texture(size, base, seed):
    """Grass that does not show its tiling at once: patches of lusher and
    drier green, a finer mottle, and short dark blades."""
    patches, mottle = value_noise(size, 4, seed), value_noise(size, 16, seed + 1)
    r = rng(seed + 2)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            p, m = patches[y][x] - 0.5, mottle[y][x] - 0.5
            n = (r() - 0.5) * 14
            # Lusher patches are darker and bluer, drier ones paler and yellower.
            c = [base[0] + p * 34 + m * 16 + n, base[1] + p * 18 + m * 20 + n, base[2] - p * 10 + m * 8 + n * 0.6]
            if r() < 0.06:
                c = [v * 0.78 for v in c]
            row.append((clamp8(c[0]), clamp8(c[1]), clamp8(c[2]), 255))
        rows.append(row)
    return rows


def water_texture(size, seed):
    """Blue water with soft ripples and a few glints; it tiles and drifts."""
    waves, fine = value_noise(size, 4, seed), value_noise(size, 12, seed + 1)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            w = math.sin((waves[y][x] * 3 + fine[y][x]) * math.pi * 2)
            c = (52 + w * 10, 112 + w * 14, 172 + w * 16)
            if w > 0.92:
                c = (190, 215, 235)
            row.append((clamp8(c[0]), clamp8(c[1]), clamp8(c[2]), 255))
        rows.append(row)
    return rows


def shape_texture(size, inside, samples=3):
    """inside(u, v) -> (r, g, b, a) or None, u and v in -1..1 (v up).
    Supersampled so edges are smooth."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    u = ((x + (sx + 0.5) / samples) / size) * 2 - 1
                    v = 1 - ((y + (sy + 0.5) / samples) / size) * 2
                    c = inside(u, v)
                    if c:
                        a = c[3] / 255.0
                        for i in range(3):
                            acc[i] += c[i] * a
                        acc[3] += a
            n = samples * samples
            a = acc[3] / n
            if acc[3] > 0:
                row.append((clamp8(acc[0] / acc[3]), clamp8(acc[1] / acc[3]), clamp8(acc[2] / acc[3]),
                            clamp8(a * 255)))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def steering_wheel(u, v):
    d = math.hypot(u, v)
    ang = math.degrees(math.atan2(u, v))  # 0 up, clockwise
    if 0.78 <= d <= 0.97:
        # Rim, with a red marker at the top so the turn can be seen.
        if abs(ang) < 9:
            return (230, 60, 40, 255)
        grip = 0.5 + 0.5 * math.cos(ang * math.pi / 7.5)
        shade = 40 + 18 * grip
        return (shade, shade, shade + 6, 255)
    if 0.74 <= d < 0.78 or 0.97 < d <= 1.0:
        return (20, 20, 24, 255)
    if d < 0.26:
        if d > 0.22:
            return (20, 20, 24, 255)
        return (200, 150, 40, 255) if d < 0.12 else (55, 55, 62, 255)
    # Three spokes: left, right and down.
    for spoke in (90, -90, 180):
        da = abs((ang - spoke + 180) % 360 - 180)
        half = math.degrees(math.atan2(0.09, max(d, 0.01)))
        if da < half:
            return (70, 70, 78, 255)
    return None


def pedal(color):
    def f(u, v):
        if abs(u) > 0.92 or abs(v) > 0.96:
            return None
        # Rounded corners.
        cu, cv = max(abs(u) - 0.72, 0), max(abs(v) - 0.76, 0)
        if math.hypot(cu, cv) > 0.2:
            return None
        edge = math.hypot(cu, cv) > 0.14 or abs(u) > 0.86 or abs(v) > 0.9
        if edge:
            return (25, 25, 28, 255)
        ridge = int((v + 1) * 6) % 2 == 0 and abs(u) < 0.7 and abs(v) < 0.78
        base = color
        if ridge:
            return tuple(int(c * 0.7) for c in base) + (255,)
        return tuple(base) + (255,)
    return f


def write_textures():
    os.makedirs(TEXTURES, exist_ok=True)
    out = {}
    out["farm_grass.png"] = (128, grass_texture(128, (92, 150, 60), 11))
    out["farm_grass_spring.png"] = (128, grass_texture(128, (104, 170, 70), 12))
    out["farm_grass_dry.png"] = (128, grass_texture(128, (150, 150, 70), 13))
    out["farm_grass_autumn.png"] = (128, grass_texture(128, (120, 125, 60), 14))
    # Field soil: dark furrows along the long side; a small texture so each
    # pixel the ground painter marks is a visible patch of the field.
    out["farm_soil.png"] = (64, noise_texture(64, (112, 80, 50), 22, 21, stripes=lambda x, y: y % 4 == 0))
    out["farm_road.png"] = (64, noise_texture(64, (165, 140, 105), 30, 31))
    out["farm_water.png"] = (64, water_texture(64, 41))
    out["farm_planks.png"] = (32, noise_texture(32, (165, 45, 35), 20, 51, stripes=lambda x, y: x % 8 == 0))
    out["farm_wheel.png"] = (192, shape_texture(192, steering_wheel))
    out["farm_pedal_gas.png"] = (96, shape_texture(96, pedal((90, 200, 70))))
    out["farm_pedal_brake.png"] = (96, shape_texture(96, pedal((220, 70, 55))))
    for name, (size, rows) in out.items():
        write_png(os.path.join(TEXTURES, name), size, size, rows)
    return sorted(out)


# ---------------------------------------------------------------------------
# Scene-building helpers of the farm's own (the shared ones are in scenekit.py)

def tex_mat(texture, tiling=(1, 1), specular=0.0, per_pixel=False, color=None, scroll=None):
    m = {"texture": "textures/" + texture, "tiling": list(tiling), "specular": specular}
    if scroll:
        m["scroll"] = list(scroll)
    if per_pixel:
        m["perPixel"] = True
    if color:
        m["color"] = color
    return json.dumps(m)


WATER_FLOW = (0.03, 0.012)  # the water's texture drifts this much a second


def glow_mat(rgba):
    return json.dumps({"color": list(rgba), "unlit": True, "transparent": True})


def model(name, file, pos=None, rot=None, scale=None, comps=None, nodes=None, clip=None, paint=None, speed=None,
          tag=None, active=None):
    """An object showing models/FILE.glb. `nodes` are objects named like the
    file's nodes (under its root node) that carry components of their own;
    `clip` plays one of the file's animations on a loop."""
    m = {"type": "Model", "model": "models/%s.glb" % file}
    if paint:
        m["paint"] = paint
    c = [m]
    if clip:
        a = {"type": "ModelAnimation", "clip": clip}
        if speed is not None:
            a["speed"] = speed
        c.append(a)
    if comps:
        c += comps
    return obj(name, pos, rot, scale, c, children=nodes, tag=tag, active=active)


def blob(w, d, opacity=0.45, offset=0.0):
    """A soft shadow on the ground under a vehicle or a person, while no shadow map is drawn."""
    b = {"type": "BlobShadow", "size": [w, d], "opacity": opacity}
    if offset:
        b["offset"] = offset
    return b


# ---------------------------------------------------------------------------
# Obstacles, for the driving-line check

OBSTACLES = []   # (kind, data, label): ("circle", (x, z, r)) or ("segment", (x1, z1, x2, z2))


def add_circle(x, z, r, label):
    OBSTACLES.append(("circle", (x, z, r), label))


def add_segment(x1, z1, x2, z2, label):
    OBSTACLES.append(("segment", (x1, z1, x2, z2), label))


def seg_point_dist(ax, az, bx, bz, px, pz):
    dx, dz = bx - ax, bz - az
    L = dx * dx + dz * dz
    t = 0 if L == 0 else max(0, min(1, ((px - ax) * dx + (pz - az) * dz) / L))
    return math.hypot(ax + t * dx - px, az + t * dz - pz)


def seg_seg_dist(a, b):
    (ax, az, bx, bz), (cx, cz, dx, dz) = a, b

    def ccw(p, q, r):
        return (r[1] - p[1]) * (q[0] - p[0]) - (q[1] - p[1]) * (r[0] - p[0])
    A, B, C, D = (ax, az), (bx, bz), (cx, cz), (dx, dz)
    if (ccw(A, C, D) > 0) != (ccw(B, C, D) > 0) and (ccw(A, B, C) > 0) != (ccw(A, B, D) > 0):
        return 0.0
    return min(seg_point_dist(ax, az, bx, bz, cx, cz), seg_point_dist(ax, az, bx, bz, dx, dz),
               seg_point_dist(cx, cz, dx, dz, ax, az), seg_point_dist(cx, cz, dx, dz, bx, bz))


CLEARANCE = 3.2  # metres from the line a vehicle's centre drives to any obstacle


def check_line(points, label, problems, avoid=()):
    """Every leg of `points` must keep CLEARANCE from the obstacles, and the
    vehicle must not brush a goal of a later phase on the way (`avoid`:
    (x, z, half size, what))."""
    for i in range(len(points) - 1):
        a, b = points[i], points[i + 1]
        for (x, z, r, what) in avoid:
            if (x, z) == tuple(b):
                continue
            dist = seg_point_dist(a[0], a[1], b[0], b[1], x, z) - r
            if dist < 2.0:
                problems.append("%s: leg %d (%.0f,%.0f)->(%.0f,%.0f) runs into %s"
                                % (label, i + 1, a[0], a[1], b[0], b[1], what))
        for kind, d, what in OBSTACLES:
            if kind == "circle":
                dist = seg_point_dist(a[0], a[1], b[0], b[1], d[0], d[1]) - d[2]
            else:
                dist = seg_seg_dist((a[0], a[1], b[0], b[1]), d)
            if dist < CLEARANCE:
                problems.append("%s: leg %d (%.0f,%.0f)->(%.0f,%.0f) passes %.1f m from %s"
                                % (label, i + 1, a[0], a[1], b[0], b[1], dist, what))


def path_length(points):
    return sum(math.hypot(points[i + 1][0] - points[i][0], points[i + 1][1] - points[i][1])
               for i in range(len(points) - 1))


# ---------------------------------------------------------------------------
# Prefabs: decor

def prefab_tree_of(name, file, radius=0.35):
    return {"name": name, "tag": "tree",
            "components": [{"type": "CapsuleCollider", "radius": radius, "height": 3.0, "center": [0, 1.5, 0]}],
            "children": [model("Model", file)]}


def prefab_pumpkin():
    return {"name": "farm_pumpkin", "tag": "pumpkin",
            "components": [{"type": "SphereCollider", "radius": 0.45, "center": [0, 0.35, 0]}],
            "children": [model("Model", "pumpkin", scale=(0.8, 0.8, 0.8))]}


def prefab_fence():
    # A 4 m section along x, centred on its origin; solid.
    return {"name": "farm_fence",
            "components": [{"type": "BoxCollider", "size": [4, 1.1, 0.2], "center": [0, 0.55, 0]}],
            "children": [model("Model", "fence", scale=(0.962, 1, 1))]}


def prefab_cone():
    return {"name": "farm_cone",
            "children": [
                box("Base", (0, 0.03, 0), (0.5, 0.03, 0.5), col("#222222")),
                box("Cone", (0, 0.35, 0), (0.34, 0.32, 0.34), col("#FF6A00"), kind="cylinder"),
                box("Stripe", (0, 0.42, 0), (0.3, 0.06, 0.3), col("#F2F2F2"), kind="cylinder")]}


def prefab_hay():
    return {"name": "farm_haybale", "components": [{"type": "BoxCollider", "size": [1.4, 1.4, 1.4], "center": [0, 0.7, 0]}],
            "children": [box("Bale", (0, 0.7, 0), (1.4, 0.7, 1.4), col("#D9B44A"), kind="cylinder", rot=(0, 0, 90))]}


def prefab_farmer(name, file):
    # Walks on its own character controller; "Body" carries the animator,
    # which swings the model's limbs (the file's own nodes, below it).
    root = file.capitalize() + "/Body/"
    legs, arms = root + "Hips/", root + "Torso/"
    walk = json.dumps({"name": "walk", "tracks": [
        {"path": legs + "Leg L", "property": "rotation", "keys": [[0, 25, 0, 0], [0.4, -25, 0, 0], [0.8, 25, 0, 0]]},
        {"path": legs + "Leg R", "property": "rotation", "keys": [[0, -25, 0, 0], [0.4, 25, 0, 0], [0.8, -25, 0, 0]]},
        {"path": arms + "Arm L", "property": "rotation", "keys": [[0, -20, 0, 0], [0.4, 20, 0, 0], [0.8, -20, 0, 0]]},
        {"path": arms + "Arm R", "property": "rotation", "keys": [[0, 20, 0, 0], [0.4, -20, 0, 0], [0.8, 20, 0, 0]]}]})
    wave = json.dumps({"name": "wave", "tracks": [
        {"path": arms + "Arm R", "property": "rotation", "keys": [[0, 0, 0, 150], [0.3, 0, 0, 120], [0.6, 0, 0, 150]]},
        {"path": arms + "Arm L", "property": "rotation", "keys": [[0, 0, 0, 0], [0.6, 0, 0, 0]]},
        {"path": legs + "Leg L", "property": "rotation", "keys": [[0, 15, 0, 0], [0.3, -15, 0, 0], [0.6, 15, 0, 0]]},
        {"path": legs + "Leg R", "property": "rotation", "keys": [[0, -15, 0, 0], [0.3, 15, 0, 0], [0.6, -15, 0, 0]]}]})
    return {"name": name,
            # Held just clear of the ground (the walk adds no gravity). The
            # controller itself meets the vehicle's bumper ("player").
            "components": [{"type": "CharacterController", "radius": 0.35, "height": 1.7, "center": [0, 0.95, 0]},
                           blob(1.0, 1.0, 0.4)],
            "children": [
                model("Body", file, comps=[{"type": "Animator", "clips": [walk, wave],
                                            "rules": ["chara == 1 -> wave", "chara == 0 -> walk"]}])]}


def prefab_child_runner():
    return {"name": "farm_runner",
            "components": [{"type": "BoxCollider", "size": [0.5, 1.1, 0.5], "center": [0, 0.55, 0]},
                           {"type": "RigidBody", "mass": 30, "isKinematic": True}, blob(0.7, 0.7, 0.4)],
            "children": [model("Model", "child", clip="walk", speed=1.6)]}


# ---------------------------------------------------------------------------
# Prefabs: the vehicles

def livery_model(vehicle):
    """The vehicle's model, painted with the livery of the vehicle chosen in
    the menu (its twenty paint schemes), with its wheel nodes for the drive."""
    paints = ["textures/paint_%s_%02d.png" % (vehicle, i) for i in range(20)]
    root = vehicle.capitalize()
    return model("Model", vehicle, paint=paints[0], comps=[{"type": "changetexture", "m_MainTexture": paints}],
                 nodes=[obj(root, children=[obj(w) for w in ("WheelFL", "WheelFR", "WheelRL", "WheelRR")])])


def wheel_paths(vehicle):
    w = "/farm_%s/Model/%s/" % (vehicle, vehicle.capitalize())
    return {"WheelFLtransform": w + "WheelFL", "WheelFRtransform": w + "WheelFR",
            "WheelRLtransform": w + "WheelRL", "WheelRRtransform": w + "WheelRR"}


def wheel_collider(name, pos, radius, steer=False):
    return obj(name, pos, comps=[{"type": "WheelCollider", "radius": radius, "suspensionDistance": 0.3,
                                  "spring": 42000, "damper": 5200, "forwardFriction": 1.2,
                                  "sidewaysFriction": 1.3 if steer else 1.5}])


TRACTOR_DRIVE = {"decellarationSpeed": 900, "lowestSteerAtSpeed": 30, "lowSpeedSteerAngel": 34,
                 "highSpeedSteerAngel": 12, "MaxMotorTorque": 1900, "topSpeed": 40, "maxReverseSpeed": 14}
HARVESTER_DRIVE = {"decellarationSpeed": 1400, "lowestSteerAtSpeed": 30, "lowSpeedSteerAngel": 32,
                   "highSpeedSteerAngel": 12, "MaxMotorTorque": 2600, "topSpeed": 32, "maxReverseSpeed": 12}


def prefab_tractor():
    root = "/farm_tractor"
    drive = {"type": "TractorControlFLAT",
             "WheelFL": root + "/WheelFL", "WheelFR": root + "/WheelFR",
             "WheelRL": root + "/WheelRL", "WheelRR": root + "/WheelRR"}
    drive.update(wheel_paths("tractor"))
    drive.update(TRACTOR_DRIVE)
    return {"name": "farm_tractor", "tag": "Player",
            "components": [
                {"type": "BoxCollider", "size": [1.7, 1.0, 3.6], "center": [0, 0.45, 0.15]},
                {"type": "RigidBody", "mass": 1500, "drag": 0.05, "angularDrag": 0.8},
                {"type": "AudioSource", "clip": "sounds/engine_hum.wav", "loop": True, "volume": 0.35},
                drive, blob(3.2, 5.2, 0.55, 0.1)],
            "children": [
                wheel_collider("WheelFL", (-0.95, -0.15, 1.35), 0.48, True),
                wheel_collider("WheelFR", (0.95, -0.15, 1.35), 0.48, True),
                wheel_collider("WheelRL", (-0.95, 0.1, -0.95), 0.75),
                wheel_collider("WheelRR", (0.95, 0.1, -0.95), 0.75),
                # The trigger volume that meets the goals of a level.
                # Above the field's border and pieces: it meets only the goals.
                trigger("Sensor", (0, 1.25, 0.2), (2.4, 0.95, 4.6), None),
                # The front bumper: the farm characters react to it.
                trigger("Bumper", (0, 0.3, 2.3), (1.8, 1.2, 0.6), "player"),
                livery_model("tractor")]}


def prefab_harvester():
    root = "/farm_harvester"
    drive = {"type": "HarvesterControlFlat",
             "WheelFL": root + "/WheelFL", "WheelFR": root + "/WheelFR",
             "WheelRL": root + "/WheelRL", "WheelRR": root + "/WheelRR"}
    drive.update(wheel_paths("harvester"))
    drive.update(HARVESTER_DRIVE)
    body = livery_model("harvester")
    # The reel turns while the harvester is out.
    body["components"].append({"type": "ModelAnimation", "clip": "reel"})
    return {"name": "farm_harvester", "tag": "Player",
            "components": [
                {"type": "BoxCollider", "size": [2.4, 1.6, 5.2], "center": [0, 0.9, -0.2]},
                {"type": "RigidBody", "mass": 2200, "drag": 0.05, "angularDrag": 0.8},
                drive, blob(4.2, 7.0, 0.55, 0.3)],
            "children": [
                # Big wheels in front, small ones behind; as on the tractor,
                # the front pair steers.
                wheel_collider("WheelFL", (-1.25, 0.1, 1.3), 0.8, True),
                wheel_collider("WheelFR", (1.25, 0.1, 1.3), 0.8, True),
                wheel_collider("WheelRL", (-1.15, -0.15, -1.9), 0.55),
                wheel_collider("WheelRR", (1.15, -0.15, -1.9), 0.55),
                trigger("Sensor", (0, 1.25, 0), (3.0, 1.2, 6.2), None),
                trigger("Bumper", (0, 0.3, 3.9), (4.6, 1.0, 0.6), "player"),
                body]}


# ---------------------------------------------------------------------------
# The eight tools. Each rides on the vehicle (inactive until the level needs
# it) and carries its counter on a trigger volume that meets the field.

PROGRESS_TEXT = "/Canvas/HUD/Fill bar/Text"
# The harvester's bar counts the crop (176 pieces) on its own slider; the
# plough-type count it also keeps goes to a text nobody sees.
CROP_TEXT = "/Canvas/HUD/Crop bar/Text"
CROP_SPARE_TEXT = "/Canvas/HUD/Crop bar/Spare"

# index: (name, counter, working width in metres, the mark it leaves on the
# soil, the spacing of its marks across the width). Every tool paints where
# it has worked (its "Hall" rays mark the soil texture); the patterns differ:
# close marks read as a worked band, wide ones as rows.
TOOLS = [
    ("Plough", "sprayColliderScript", 4.4, "#2A1C10", 0.45),      # dark turned furrows
    ("Cultivator", "sprayColliderScript", 4.8, "#5A3E24", 0.55),  # broken-up soil
    ("Sprayer", "sprayColliderScript", 7.0, "#3E5A2A", 0.35),     # a wet green band
    ("Seeder", "sprayColliderScript", 4.0, "#E6D29A", 0.8),       # pale seeded rows
    ("Rotavator", "sprayColliderScript", 3.2, "#3A2616", 0.3),    # fine dark tilth
    ("Header", "fasalColliderScript", 6.0, "#A08852", 0.4),       # the harvester's cutting table: chopped straw
    ("Harrow", "sprayColliderScript", 6.0, "#B08A5C", 0.6),       # light combed lines
    ("Trolley", "sprayColliderScript", 5.0, "#24160A", 0.5),      # spread manure
]
MOWER_MARK = ("#B4D27A", 0.5)  # the tractor's slot-5 mower: short pale grass


def painter_tines(width, mark, spacing, y=0.08, z=-0.2):
    """The ground painter's rays across a tool's working width."""
    n = max(2, int(round(width / spacing)))
    out = []
    for k in range(n):
        x = -width / 2 + (k + 0.5) * width / n
        out.append(obj("Mark%02d" % k, (round(x, 3), y, z), comps=[{"type": "Hall", "mipmapCount": 0,
                                                                      "markColor": mark}]))
    return out


def tool_counter(kind):
    return {"type": kind, "tt": PROGRESS_TEXT}


def soil_dust(n, width=5.0):
    """The 13 soil emitters of a working tool (off until it meets the field's border)."""
    out = []
    for i in range(n):
        x = -width / 2 + 0.2 + (width - 0.4) * i / (n - 1)
        out.append(obj("Dust%02d" % (i + 1), (x, 0.2, 0), (-60, 180, 0), comps=[
            {"type": "ParticleSystem", "emission": False, "rateOverTime": 6, "startLifetime": 0.9, "startSpeed": 1.6,
             "startSize": 0.55, "startColor": [0.55, 0.42, 0.28, 0.55], "gravityModifier": 0.3,
             "simulationSpace": "world", "maxParticles": 24, "shapeAngle": 30, "shapeRadius": 0.1,
             "endSizeScale": 2.0, "fadeOut": True},
            {"type": "ParticleRenderer", "blend": "alpha"}]))
    return out


def tractor_tool_name(i):
    return "Mower" if i == 5 else TOOLS[i][0]


# The model of each tool, and the clip that runs while it is hitched.
TOOL_MODELS = {"Plough": ("plough", None), "Cultivator": ("cultivator", "work"), "Sprayer": ("sprayer", None),
               "Seeder": ("seeder", None), "Rotavator": ("rotavator", "work"), "Mower": ("mower", "work"),
               "Harrow": ("harrow", "work"), "Trolley": ("trolley", None)}


def tractor_tool(i, vehicle_path):
    name, counter, width, mark, spacing = TOOLS[i]
    if i == 5:
        name, counter, width = "Mower", "sprayColliderScript", 5.2
        mark, spacing = MOWER_MARK
    path = vehicle_path + "/Tools/" + name
    # The working width: from 0.15 m above the ground up, so that the ground
    # painter's rays below it do not start inside it.
    comps = [{"type": "BoxCollider", "isTrigger": True, "size": [width, 0.9, 2.4], "center": [0, 0.6, 0]},
             tool_counter(counter), blob(min(width, 5.4), 3.4 if name != "Trolley" else 5.4, 0.35,
                                         0.6 if name != "Trolley" else -0.8)]
    file, clip = TOOL_MODELS[name]
    children = [model("Model", file, clip=clip), obj("Painter", children=painter_tines(width, mark, spacing))]
    if name == "Plough":
        comps.append({"type": "KhetCollisionScript", "p": ["%s/Dust/Dust%02d" % (path, d + 1) for d in range(13)]})
        children.append(obj("Dust", children=soil_dust(13, width)))
    elif name == "Sprayer":
        children.append(obj("Mist", (0, 0.8, 0.2), (90, 0, 0), comps=[
            {"type": "ParticleSystem", "rateOverTime": 40, "startLifetime": 0.6, "startSpeed": 2.0, "startSize": 0.35,
             "startColor": [0.8, 0.95, 1.0, 0.35], "simulationSpace": "world", "maxParticles": 40, "shape": "box",
             "boxSize": [width - 0.4, 0.1, 0.1], "endSizeScale": 2.5, "fadeOut": True},
            {"type": "ParticleRenderer", "blend": "alpha"}]))
    elif name == "Trolley":
        comps[0] = {"type": "BoxCollider", "isTrigger": True, "size": [width, 1.6, 5.0], "center": [0, 0.5, -0.6]}
        children.append(obj("Spread", (0, 1.0, -2.6), (-20, 180, 0), comps=[
            {"type": "ParticleSystem", "rateOverTime": 30, "startLifetime": 0.8, "startSpeed": 3.0, "startSize": 0.3,
             "startColor": [0.35, 0.24, 0.12, 0.8], "gravityModifier": 0.6, "simulationSpace": "world",
             "maxParticles": 40, "shapeAngle": 35, "shapeRadius": 0.8, "fadeOut": True},
            {"type": "ParticleRenderer", "blend": "alpha"}]))
    # Tools hang behind the hitch; the root sits at ground level below it.
    return obj(name, (0, -0.75, -3.6), comps=comps, children=children, active=False)


def harvester_header(vehicle_path):
    _, _, width, mark, spacing = TOOLS[5]
    comps = [{"type": "BoxCollider", "isTrigger": True, "size": [width, 1.4, 2.4], "center": [0, 0.5, 0]},
             {"type": "sprayColliderScript", "tt": CROP_SPARE_TEXT},
             {"type": "fasalColliderScript", "tt": CROP_TEXT}]
    # The cutting table itself is the harvester model's "Header" node, in this place.
    chaff = obj("Chaff", (0, 2.4, -6.0), (-20, 180, 0), comps=[
        {"type": "ParticleSystem", "rateOverTime": 18, "startLifetime": 1.0, "startSpeed": 3, "startSize": 0.4,
         "startColor": [0.9, 0.8, 0.4, 0.6], "gravityModifier": 0.2, "simulationSpace": "world", "maxParticles": 30,
         "fadeOut": True},
        {"type": "ParticleRenderer", "blend": "alpha"}])
    # The cut stubble shows where the table has been (painted behind it, on the soil under the wheat).
    painter = obj("Painter", children=painter_tines(width, mark, spacing, y=0.1, z=-1.4))
    return obj("Header", (0, -0.95, 4.2), comps=comps, children=[chaff, painter],
               active=False)


# ---------------------------------------------------------------------------
# The map

# The level table is read from the source tree, wherever the content is written.
LEVELS_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "levels", "farm.json")
PLOUGH_PIECES = 220
CROP_PIECES = 176
CAREFUL_SPEED = 6.0     # m/s a careful player keeps on the roads
FIELD_SPEED = 3.5       # m/s in the field
LEVEL_SECONDS = 250.0
VEHICLE_WIDTH = {"tractor": 2.4, "harvester": 3.1}   # over the wheels


def load_levels():
    with open(LEVELS_FILE) as f:
        table = json.load(f)
    farming = {row["level"]: row for row in table["farming"]}
    parking = {row["level"]: row for row in table["parking"]}
    return farming, parking


def field_cells(f, target, problems, label):
    """The pieces' places: the grid less its cuts and the room round its
    poles, trimmed from the far corner to exactly `target` pieces."""
    nx, nz = f["grid"]
    step = f["step"]
    cx, cz = f["at"]
    x0 = cx - (nx - 1) * step / 2
    z0 = cz - (nz - 1) * step / 2
    cells = []
    for j in range(nz):
        for i in range(nx):
            if any(a <= i <= c and b <= j <= d for (a, b, c, d) in f.get("cut", [])):
                continue
            p = (x0 + i * step, z0 + j * step)
            if any(math.hypot(p[0] - q[0], p[1] - q[1]) < 1.5 for q in f.get("_poles", [])):
                continue
            cells.append(p)
    if len(cells) < target:
        problems.append("%s: the field holds %d pieces, not %d" % (label, len(cells), target))
    return cells[:target]


def lanes_of(cells, width):
    """The lanes the bot drives (and a careful player would): along the long
    side, as far apart as 0.7 of the tool's width allows. Returns (axis, lanes)."""
    xs = [c[0] for c in cells]
    zs = [c[1] for c in cells]
    along_x = (max(xs) - min(xs)) >= (max(zs) - min(zs))
    lo, hi = (min(zs), max(zs)) if along_x else (min(xs), max(xs))
    spacing = max(0.75, min(width * 0.7, 6.0))
    n = max(1, int(math.ceil((hi - lo) / spacing)) + 1)
    lanes = [(lo + hi) / 2] if n == 1 else [lo + (hi - lo) * k / (n - 1) for k in range(n)]
    return along_x, lanes


def poles_between(f, width):
    """Poles and trees standing midway between two of the field's lanes: [x
    or z along the lanes, k] puts a pole between lane k and k + 1, [.., ..,
    "tree"] a tree. The field's grid leaves out the pieces round each one,
    so every piece can be reached."""
    if not f.get("poles_between_lanes"):
        return []
    cells = field_cells(dict(f, _poles=[]), 10 ** 6, [], "")
    along_x, lanes = lanes_of(cells, width)
    out = []
    for entry in f["poles_between_lanes"]:
        along, k = entry[0], entry[1]
        kind = entry[2] if len(entry) > 2 else "pole"
        mid = (lanes[k] + lanes[k + 1]) / 2
        out.append((along, mid, kind) if along_x else (mid, along, kind))
    return out


SOIL_TOP = 0.02   # a field's soil (and a crop bed) above the ground; the stubble lies on it


def field_ground(name, cx, cz, w, d):
    """The soil of a field: a painted plane (mesh collider for the painter's
    ray) with a low border of turned earth and a trigger along the border
    that starts the soil dust."""
    half_w, half_d = w / 2, d / 2
    return obj(name, (cx, 0, cz), children=[
        obj("Soil", (0, SOIL_TOP, 0), None, (w / 10, 1, d / 10), [
            mesh("plane", tex_mat("farm_soil.png", (1, 1), 0.0, True)),
            {"type": "MeshCollider", "mesh": "plane"}]),
        box("Edge N", (0, 0.06, half_d + 0.4), (w + 1.6, 0.12, 0.8), col("#6E4A2C")),
        box("Edge S", (0, 0.06, -half_d - 0.4), (w + 1.6, 0.12, 0.8), col("#6E4A2C")),
        box("Edge E", (half_w + 0.4, 0.06, 0), (0.8, 0.12, d), col("#6E4A2C")),
        box("Edge W", (-half_w - 0.4, 0.06, 0), (0.8, 0.12, d), col("#6E4A2C")),
        # The border: four low strips along the edges (only the tool meets
        # them; the ground painter's rays start below them). A tool working
        # inside the field overlaps none of them.
        obj("Border", children=[
            trigger("N", (0, 0.3, half_d + 0.4), (w + 2.4, 0.2, 1.2), "khetBorder"),
            trigger("S", (0, 0.3, -half_d - 0.4), (w + 2.4, 0.2, 1.2), "khetBorder"),
            trigger("E", (half_w + 0.4, 0.3, 0), (1.2, 0.2, d), "khetBorder"),
            trigger("W", (-half_w - 0.4, 0.3, 0), (1.2, 0.2, d), "khetBorder")])])


def runs_along_x(cells, step):
    """The cells as runs along x one step apart: (x of the first, z, count)."""
    rows = {}
    for (x, z) in cells:
        rows.setdefault(round(z, 3), []).append(x)
    out = []
    for z in sorted(rows):
        xs = sorted(rows[z])
        start = prev = xs[0]
        count = 1
        for x in xs[1:] + [None]:
            if x is not None and abs(x - prev - step) < 1e-6:
                prev, count = x, count + 1
                continue
            out.append((start, z, count))
            if x is not None:
                start = prev = x
                count = 1
    return out


def repeated(o, count, step, axis=0):
    """`o` laid `count` times along x (axis 0) or z (axis 2), one step apart."""
    if count > 1:
        o["repeat"] = {"count": count, "step": [step if k == axis else 0 for k in range(3)]}
    return o


def piece_runs(tag, cells, step, visual=None, name="Piece", comps_extra=None):
    """The pieces as runs along x (one entry a run, repeated one step apart)."""
    out = []
    for start, z, count in runs_along_x(cells, step):
        comps = [{"type": "BoxCollider", "isTrigger": True, "size": [1.4, 0.5, 1.4], "center": [0, 0.25, 0]}]
        if comps_extra:
            comps += comps_extra
        out.append(repeated(obj(name, (start, 0, z), comps=comps, tag=tag,
                                children=[dict(v) for v in visual] if visual else None), count, step))
    return out


# What a cut leaves, for each crop: the file and the side of the square its model covers (metres).
STUBBLE = {"wheat": ("stubble", 1.35), "cotton": ("cotton_stubble", 2.4)}


def stubble(crop, step, rows_along_x, pos=(0, 0), name="Stubble", active=None):
    """The crop's stubble filling a cell of `step` metres at `pos` (x, z),
    lying on the soil, its drill rows along x or z: cut cells side by side are
    one stretch of stubble, the rows carrying on from cell to cell. No
    collider and no tag, so nothing counts it."""
    file, size = STUBBLE[crop]
    across = round(step / size, 3)
    return model(name, file, (pos[0], SOIL_TOP, pos[1]), (0, 90 if rows_along_x else 0, 0),
                 (across, 1.0, across), active=active)


def stand_of(crop, step, rows_along_x, visual):
    """What a crop piece shows: the standing crop, and its stubble switched
    off; the cut leaves the stubble in the piece's place and shows it."""
    return visual + [stubble(crop, step, rows_along_x, active=False)]


def marker(name, pos, color, tag=None, active=None, height=6.0):
    """A tall glowing column with a floating diamond: shows where to go."""
    return obj(name, pos, tag=tag, active=active, children=[
        box("Beam", (0, height / 2, 0), (1.6, height / 2, 1.6), glow_mat(color[:3] + [0.28]), kind="cylinder"),
        box("Diamond", (0, height + 1.2, 0), (1.0, 1.0, 1.0), glow_mat(color[:3] + [0.9]), rot=(45, 0, 45)),
        box("Ring", (0, 0.05, 0), (3.2, 0.05, 3.2), glow_mat(color[:3] + [0.5]), kind="cylinder")])


def parked_tractor(name, pos, heading, paint):
    """A vehicle standing in the next bay: solid, so a bay between two is tight."""
    return obj(name, (pos[0], 0, pos[1]), (0, heading, 0),
               comps=[{"type": "BoxCollider", "size": [2.3, 2.4, 4.2], "center": [0, 1.2, 0]}], children=[
        model("Model", "tractor", (0, 0.88, 0), paint="textures/paint_tractor_%02d.png" % paint)])


def wall(name, a, b, height=2.2, thick=0.4, color="#A0522D"):
    """A solid wall from a to b (x, z)."""
    length = math.hypot(b[0] - a[0], b[1] - a[1])
    heading = math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))
    return box(name, ((a[0] + b[0]) / 2, height / 2, (a[1] + b[1]) / 2), (thick, height, length), col(color),
               solid=True, rot=(0, heading, 0))


def home_bay(name, pos, heading, extra=None, gap=None, parked=False, back_wall=False, side_walls=False,
             front_gate=None):
    """A parking bay driven into along `heading`: painted lines, cones (or,
    in a tight bay, parked vehicles and walls) and the "home" trigger in the
    middle. Returns (object, solid obstacles as world segments)."""
    x, z = pos
    h = math.radians(heading)
    fwd = (math.sin(h), math.cos(h))
    right = (math.cos(h), -math.sin(h))

    def world(lx, lz):
        return (x + right[0] * lx + fwd[0] * lz, z + right[1] * lx + fwd[1] * lz)
    kids = [
        box("Pad", (0, 0.03, 0), (5.0, 0.02, 7.0), glow_mat([0.2, 0.9, 0.3, 0.35])),
        box("Line L", (-2.5, 0.04, 0), (0.2, 0.02, 7.0), glow_mat([1, 1, 1, 0.95])),
        box("Line R", (2.5, 0.04, 0), (0.2, 0.02, 7.0), glow_mat([1, 1, 1, 0.95])),
        box("Line End", (0, 0.04, 3.5), (5.2, 0.02, 0.2), glow_mat([1, 1, 1, 0.95])),
        trigger("Home", (0, 1.0, 0.5), (3.4, 2.0, 4.0), "home"),
    ]
    solids = []
    half = (gap or 6.2) / 2
    if parked:
        kids.append(parked_tractor("Parked L", (-(half + 1.15), 0.3), 0, 3))
        kids.append(parked_tractor("Parked R", (half + 1.15, -0.2), 0, 7))
        for sx in (-1, 1):
            cxl = sx * (half + 1.15)
            solids.append((world(cxl, -2.1), world(cxl, 2.1), 1.15))
    else:
        for i, (cx, cz) in enumerate([(-3.1, 3.3), (3.1, 3.3), (-3.1, 0), (3.1, 0)]):
            kids.append(obj("Cone%d" % i, (cx, 0, cz), prefab="farm_cone"))
    if back_wall:
        kids.append(wall("Back wall", (-half - 3, 5.0), (half + 3, 5.0)))
        solids.append((world(-half - 3, 5.0), world(half + 3, 5.0), 0.2))
    if side_walls:
        for sx, nm in ((-1, "Wall L"), (1, "Wall R")):
            wx = sx * (half + 2.6)
            kids.append(wall(nm, (wx, -3.5), (wx, 5.0)))
            solids.append((world(wx, -3.5), world(wx, 5.0), 0.2))
    if front_gate:
        # A wall across the way in with a gate in it, 9 m before the bay.
        g = front_gate / 2
        span = half + 2.6
        for sx, nm in ((-1, "Gate wall L"), (1, "Gate wall R")):
            a, b = (sx * g, -9.0), (sx * (span + 6), -9.0)
            kids.append(wall(nm, a, b, height=1.6))
            solids.append((world(*a), world(*b), 0.2))
    if extra:
        kids += extra
    return obj(name, (x, 0, z), (0, heading, 0), children=kids), solids


def heading_to(a, b):
    return math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))


def ahead(p, heading, d):
    h = math.radians(heading)
    return (p[0] + math.sin(h) * d, p[1] + math.cos(h) * d)


# How far before a goal the bot (and a careful player) lines up with the way through it.
APPROACH = 12.0


def start_point(name, s, y=0.9):
    return obj(name, (s[0], y, s[1]), (0, s[2], 0), active=False)


# ---------------------------------------------------------------------------
# World: ground, roads, farmyard, ponds, fences, trees, pumpkins, characters

def road(name, x1, z1, x2, z2, width=8.0):
    cx, cz = (x1 + x2) / 2, (z1 + z2) / 2
    length = math.hypot(x2 - x1, z2 - z1)
    heading = math.degrees(math.atan2(x2 - x1, z2 - z1))
    return obj(name, (cx, 0.015, cz), (0, heading, 0), (width / 10, 1, length / 10), [
        mesh("plane", tex_mat("farm_road.png", (1, max(1, round(length / 8))), 0.0))])


def fence_line(name, x1, z1, x2, z2):
    """Fence sections from (x1, z1) to (x2, z2)."""
    length = math.hypot(x2 - x1, z2 - z1)
    n = max(1, round(length / 4))
    heading = math.degrees(math.atan2(x2 - x1, z2 - z1)) - 90
    kids = []
    for i in range(n):
        t = (i + 0.5) / n
        kids.append(obj("Section%02d" % (i + 1), (x1 + (x2 - x1) * t, 0, z1 + (z2 - z1) * t), (0, heading, 0),
                        prefab="farm_fence"))
    add_segment(x1, z1, x2, z2, name)
    return obj(name, children=kids)


def tree(name, x, z, pine=False, kind=None):
    add_circle(x, z, 1.6, name)
    return obj(name, (x, 0, z), (0, (x * 37 + z * 11) % 360, 0), prefab=kind or ("farm_pine" if pine else "farm_tree"))


def pumpkin(name, x, z):
    add_circle(x, z, 0.6, name)
    return obj(name, (x, 0, z), (0, (x * 53 + z * 29) % 360, 0), prefab="farm_pumpkin")


def building(name, pos, size, file, heading=0):
    """A building's model on the collider it always had."""
    x, z = pos
    w, h, d = size
    add_circle(x, z, math.hypot(w, d) / 2, name)
    return obj(name, (x, 0, z), (0, heading, 0), children=[model("Model", file)],
               comps=[{"type": "BoxCollider", "size": [w, h + 1.5, d], "center": [0, (h + 1.5) / 2, 0]}])


def world():
    items = []
    items.append(obj("Ground", (0, 0, 0), None, (40, 1, 40), [
        mesh("plane", tex_mat("farm_grass.png", (60, 60), 0.0, True)),
        {"type": "landscapetexture", "m_MainTexture": ["textures/farm_grass_spring.png", "textures/farm_grass.png",
                                                       "textures/farm_grass_dry.png", "textures/farm_grass_autumn.png"]}]))
    items.append(obj("Ground base", (0, -0.5, 0), comps=[{"type": "BoxCollider", "size": [400, 1, 400]}]))
    # The world's edge: a low hedge ring so nobody drives off the map.
    hedge = []
    for i, (a, b) in enumerate([((-190, -190), (190, -190)), ((190, -190), (190, 190)), ((190, 190), (-190, 190)),
                                ((-190, 190), (-190, -190))]):
        cx, cz = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        L = math.hypot(b[0] - a[0], b[1] - a[1])
        hedge.append(box("Hedge%d" % i, (cx, 1.0, cz), (L if a[1] == b[1] else 2, 2, 2 if a[1] == b[1] else L),
                         col("#2F6E33"), solid=True))
    items.append(obj("Hedges", children=hedge))

    roads = [road("Road NS", 0, -180, 0, 180), road("Road EW", -180, 0, 180, 0),
             road("Yard lane", 4, -16, 44, -16, 10),
             road("Track A", 4, 44, 24, 44, 5), road("Track B", -4, 48, -24, 48, 5),
             road("Track C", -4, -48, -24, -48, 5), road("Track D", 4, 100, 24, 100, 5),
             road("Track E", -4, 104, -24, 104, 5)]
    items.append(obj("Roads", children=roads))

    # Rough grass along the main roads' verges, clear of the tracks that
    # leave them (the low level draws only the tufts near the camera).
    crossings = [-48, -16, 0, 44, 48, 100, 104]
    verge = []
    rnd = rng(77)
    for along in range(-172, 173, 7):
        if any(abs(along - c) < 7 for c in crossings):
            continue
        for side in (-1, 1):
            off = side * (4.5 + rnd() * 1.6)
            jitter = (rnd() - 0.5) * 3
            heading = rnd() * 360
            size = 0.8 + rnd() * 0.6
            verge.append(model("Tuft NS%d" % len(verge), "grass_tuft", (off, 0, along + jitter), (0, heading, 0),
                               (size, size, size)))
            verge.append(model("Tuft EW%d" % len(verge), "grass_tuft", (along + jitter, 0, off), (0, heading, 0),
                               (size, size, size)))
    items.append(obj("Verges", children=verge))

    # The farmyard.
    yard = [
        building("Barn", (44, -40), (12, 7, 9), "barn"),
        building("House", (8, -44), (8, 4.5, 7), "house"),
        obj("Silo", (56, 0, -24), comps=[{"type": "BoxCollider", "size": [5, 16, 5], "center": [0, 8, 0]}],
            children=[model("Model", "silo")]),
        # A tool shed in the barn's corner of the yard.
        building("Tool shed", (58.5, -46), (2.8, 3.0, 3.2), "toolshed", heading=-90),
        box("Water tank", (56, 1.5, -34), (2.5, 1.5, 2.5), col("#3A6EA8"), solid=True, kind="cylinder"),
        obj("Hay stack", (30, 0, -40), prefab="farm_haybale"),
        obj("Hay stack 2", (32, 0, -40), prefab="farm_haybale"),
        obj("Hay stack 3", (31, 1.4, -40), prefab="farm_haybale"),
        box("Yard", (28, 0.012, -26), (4.0, 1, 2.4), tex_mat("farm_road.png", (5, 3), 0.0), kind="plane"),
    ]
    add_circle(56, -24, 3.0, "Silo")
    add_circle(56, -34, 1.8, "Water tank")
    add_circle(31, -40, 2.4, "Hay stack")
    items.append(obj("Farmyard", children=yard))
    items.append(building("Shed", (30, -66), (10, 4.5, 7.5), "shed"))

    # Animals at pasture: they graze (no collider: nothing drives near them).
    animals = []
    for i, (kind, x, z, heading) in enumerate([
            ("cow", 118, -96, 30), ("cow", 124, -100, 200), ("cow", 114, -103, 120),
            ("sheep", -142, -92, 80), ("sheep", -146, -95, 250), ("sheep", -139, -97, 10), ("sheep", -143, -100, 160),
            ("chicken", 52, -48, 0), ("chicken", 53.2, -49.4, 140), ("chicken", 51, -50, 260)]):
        add_circle(x, z, 1.5, "Animal%d" % (i + 1))
        animals.append(model("%s%d" % (kind.capitalize(), i + 1), kind, (x, 0, z), (0, heading, 0),
                             clip="peck" if kind == "chicken" else "graze", speed=0.6 + 0.1 * (i % 4)))
    items.append(obj("Animals", children=animals))

    # Fences around the yard (open towards the lane) and along the fields.
    fences = [
        fence_line("Fence yard S", 4, -52, 62, -52),
        fence_line("Fence yard E", 62, -52, 62, -14),
        fence_line("Fence field A N", 32, 66, 64, 66),
        fence_line("Fence field B N", -32, 66, -64, 66),
        fence_line("Fence field C S", -26, -72, -64, -72),
        fence_line("Fence field D N", 26, 124, 64, 124),
        fence_line("Fence field E N", -26, 124, -64, 124),
    ]
    items.append(obj("Fences", children=fences))

    # Ponds: the water trigger is separate from the pond so the pond stays.
    ponds = []
    for i, (x, z, r) in enumerate([(110, -60, 9), (-110, -150, 8), (130, 150, 10)]):
        add_circle(x, z, r, "Pond%d" % (i + 1))
        ponds.append(obj("Pond%d" % (i + 1), (x, 0, z), children=[
            box("Bank", (0, 0.03, 0), (2 * r + 2.4, 0.03, 2 * r + 2.4), col("#7A6A48"), kind="cylinder"),
            box("Water", (0, 0.07, 0), (2 * r, 0.03, 2 * r), tex_mat("farm_water.png", (3, 3), 0.9, scroll=WATER_FLOW), kind="cylinder"),
            trigger("Splash", (0, 1.0, 0), (2 * r * 0.8, 2.0, 2 * r * 0.8), "failedparking")]))
    items.append(obj("Ponds", children=ponds))

    # Trees: an orchard past the pumpkins, rows behind the field fences and
    # the yard fence, and woods in the corners of the map.
    trees = []
    k = 0
    for i in range(4):
        for j in range(3):
            k += 1
            trees.append(tree("Orchard%02d" % k, 78 + i * 7, -52 - j * 7, kind="farm_apple"))
    for fz, sign in [(66, 1), (124, 1), (-72, -1)]:
        for side in (1, -1):
            if fz == -72 and side == 1:
                continue
            for i in range(4):
                k += 1
                trees.append(tree("Row%02d" % k, side * (34 + i * 8), fz + sign * 5, pine=(i % 2 == 1)))
    for i in range(7):
        k += 1
        trees.append(tree("Yard row%02d" % k, 8 + i * 8, -58, pine=(i % 2 == 0)))
    for (x0, z0) in [(150, 150), (-150, 150), (150, -150), (-150, -150), (150, 0), (-150, 0), (0, 165), (60, -150)]:
        for i in range(6):
            k += 1
            ang = i * 1.05
            trees.append(tree("Wood%02d" % k, x0 + 10 * math.cos(ang) * (1 + i % 2), z0 + 10 * math.sin(ang), pine=i % 2 == 0,
                              kind="farm_birch" if i % 3 == 1 else None))
    items.append(obj("Trees", children=trees))

    pumpkins = []
    k = 0
    for i in range(6):
        for j in range(4):
            k += 1
            pumpkins.append(pumpkin("Pumpkin%02d" % k, 72 + i * 2.5, -28 - j * 2.5))
    # The scarecrow in the middle of the patch keeps its eye on the tractor.
    pumpkins.append(model("Scarecrow", "scarecrow", (78.5, 0, -31.5), nodes=[obj("Scarecrow", children=[
        obj("Head", comps=[{"type": "LOOKINGONplayer", "planepos": "/Tractor"}])])]))
    items.append(obj("Pumpkin patch", children=pumpkins))

    # Behind the barn: a ladder up to the loft. (The marker-and-reveal pair
    # of components shares one stored key; the route levels use it for their
    # checkpoints, so nothing in the world may set it.)
    items.append(obj("Loft", (44, 0, -48.5), children=[
        obj("Steps", (0, 0, 0), (-15, 0, 0), children=[
            box("Rail L", (-0.4, 2.0, 0), (0.08, 4.0, 0.08), col("#9C7444")),
            box("Rail R", (0.4, 2.0, 0), (0.08, 4.0, 0.08), col("#9C7444"))] + [
            box("Rung%d" % i, (0, 0.4 + i * 0.5, 0), (0.8, 0.06, 0.06), col("#9C7444")) for i in range(7)])]))

    # Tufts of straw along the yard lane: driven over, they are gone.
    tufts = [obj("Tuft%02d" % i, (14 + i * 4, 0, -12), comps=[
        {"type": "BoxCollider", "isTrigger": True, "size": [1.0, 1.0, 1.0], "center": [0, 0.5, 0]},
        {"type": "destroyingscriptt"}], children=[
        box("Straw", (0, 0.2, 0), (0.8, 0.4, 0.8), col("#E2C25A"), kind="sphere")]) for i in range(8)]
    items.append(obj("Straw", children=tufts))
    add_circle(78.5, -31.5, 9.0, "Pumpkin patch")

    # Decorative crops beside the roads: cotton in parking mode, wheat otherwise.
    # The neighbours have begun their harvest: a first pass along the outer
    # side of each strip is cut and shows its stubble beside the standing crop.
    def crop_strip(name, x, outer):
        path = "/World/Crops/" + name
        cut = (outer * 3.0, 0.0)
        wheat = [model("Wheat%02d" % i, "wheat", (0, 0, i * 3.0), (0, i * 97 % 360, 0), (2.1, 0.9, 2.1))
                 for i in range(10)] + [repeated(stubble("wheat", 3.0, False, cut), 10, 3.0, axis=2)]
        cotton = [model("Cotton%02d" % i, "cotton", (0, 0, i * 3.0), (0, i * 97 % 360, 0), (1.1, 0.95, 1.1))
                  for i in range(10)] + [repeated(stubble("cotton", 3.0, False, cut), 10, 3.0, axis=2)]
        # The strip's soil, from just below the grass to the fields' soil height.
        bed = box("Bed", (outer * 1.5, SOIL_TOP / 2 - 0.02, 13.5), (6.6, SOIL_TOP + 0.04, 30.6), col("#6E4A2C"))
        return obj(name, (x, 0, 20), comps=[{"type": "activnowcotton", "cotton": path + "/Cotton",
                                             "wheat": path + "/Wheat"}],
                   children=[bed, obj("Wheat", children=wheat), obj("Cotton", children=cotton, active=False)])

    crops = [crop_strip("Crop strip E", 118, 1), crop_strip("Crop strip W", -118, -1),
             obj("Cotton bales", (100, 0, -20), comps=[{"type": "activnow", "cotton": "/World/Crops/Cotton bales/Bales"}],
                 children=[obj("Bales", active=False, children=[
                     box("Bale%d" % i, (i * 2.2, 0.8, 0), (1.8, 1.6, 1.8), col("#F4F4EE"), solid=True) for i in range(4)])])]
    add_circle(118, 33.5, 3, "Crop strip E")
    add_circle(-118, 33.5, 3, "Crop strip W")
    add_circle(103.3, -20, 5, "Cotton bales")
    items.append(obj("Crops", children=crops))

    # Farm characters: walkers in circles and back-and-forth, and a runner.
    people = []
    people.append(obj("Farmer1", (96, 0, -90), (0, 0, 0), prefab="farm_farmer",
                      comps=[{"type": "CharacterMove", "chara": "/World/People/Farmer1/Body", "runSpeed": 1.4,
                              "yRotation": 90}]))
    people.append(obj("Farmer2", (86, 0, -14), (0, 0, 0), prefab="farm_farmer2",
                      comps=[{"type": "CharacterMove1", "chara": "/World/People/Farmer2/Body", "runSpeed": 1.2,
                              "yRotation": 0}]))
    people.append(obj("Farmer3", (-125, 0, -40), prefab="farm_farmer",
                      comps=[{"type": "CharacterMove", "chara": "/World/People/Farmer3/Body", "runSpeed": 1.4,
                              "yRotation": 200}]))
    people.append(obj("Farmer4", (130, 0, 90), prefab="farm_farmer2",
                      comps=[{"type": "CharacterMove1", "chara": "/World/People/Farmer4/Body", "runSpeed": 1.0,
                              "yRotation": 90}]))
    people.append(obj("Runner", (16, 0, -48), prefab="farm_runner",
                      comps=[{"type": "babyrun", "points": ["/World/People/Spots/Spot0", "/World/People/Spots/Spot1",
                                                            "/World/People/Spots/Spot2"], "currPt": 0, "speed": 1.5}]))
    people.append(obj("Spots", children=[obj("Spot0", (18, 0, -48)), obj("Spot1", (12, 0, -49)),
                                         obj("Spot2", (22, 0, -49))]))
    # Where they walk: keep the driving lines clear of it.
    add_circle(96, -90, 14, "Farmer1's walk")
    add_circle(86, -14, 5, "Farmer2's walk")
    add_circle(-125, -40, 14, "Farmer3's walk")
    add_circle(130, 90, 4, "Farmer4's walk")
    add_circle(17, -48.5, 4, "Runner")
    items.append(obj("People", children=people))

    # A weather vane of a bird circling the silo.
    items.append(obj("Birds", (56, 22, -24), children=[
        obj("Bird", (8, 0, 0), (0, 0, 0), comps=[{"type": "Cameramove", "Target": "/World/Birds", "rotationangle": 0.6}],
            children=[box("Body", (0, 0, 0), (0.3, 0.2, 0.6), col("#333333")),
                      box("Wings", (0, 0.05, 0), (1.4, 0.04, 0.3), col("#444444"))])]))
    return obj("World", children=items)


# ---------------------------------------------------------------------------
# Levels

def fence_run(name, a, b, solids):
    """Fence sections from a to b (x, z), solid; recorded in `solids`."""
    length = math.hypot(b[0] - a[0], b[1] - a[1])
    n = max(1, round(length / 4))
    heading = math.degrees(math.atan2(b[0] - a[0], b[1] - a[1])) - 90
    kids = []
    for i in range(n):
        t = (i + 0.5) / n
        kids.append(obj("Section%02d" % (i + 1), (a[0] + (b[0] - a[0]) * t, 0, a[1] + (b[1] - a[1]) * t),
                        (0, heading, 0), prefab="farm_fence"))
    solids.append(("segment", (a[0], a[1], b[0], b[1]), name))
    return obj(name, children=kids)


def gate_post(name, p):
    return box(name, (p[0], 1.4, p[1]), (0.35, 1.4, 0.35), col("#F2F2F2"), solid=True, kind="cylinder", children=[
        box("Band", (0, 0.6, 0), (1.05, 0.12, 1.05), col("#D23C28"), kind="cylinder")])


def gate(name, at, heading, gap, length, solids):
    """A fence across the way with one narrow opening at `at`, crossed along `heading`."""
    h = math.radians(heading)
    perp = (math.cos(h), -math.sin(h))
    g = gap / 2
    kids = []
    for sx, side in ((-1, "L"), (1, "R")):
        a = (at[0] + perp[0] * sx * g, at[1] + perp[1] * sx * g)
        b = (at[0] + perp[0] * sx * (g + length), at[1] + perp[1] * sx * (g + length))
        kids.append(fence_run("Fence " + side, a, b, solids))
        kids.append(gate_post("Post " + side, a))
        solids.append(("circle", (a[0], a[1], 0.4), name + " post"))
    return obj(name, children=kids)


def water_strip(name, a, b, width):
    """A strip of water from a to b (axis-aligned), tagged so touching it sounds."""
    cx, cz = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
    sx = abs(b[0] - a[0]) or width
    sz = abs(b[1] - a[1]) or width
    return obj(name, (cx, 0, cz), children=[
        box("Bank", (0, 0.02, 0), (sx + 1.6, 0.02, sz + 1.6), col("#6A5A3A")),
        box("Water", (0, 0.05, 0), (sx, 0.03, sz), tex_mat("farm_water.png", (max(1, sx / 6), max(1, sz / 6)), 0.9, scroll=WATER_FLOW)),
        trigger("Splash", (0, 1.0, 0), (sx * 0.9, 2.0, sz * 0.9), "failedparking")])


def ditch(name, spec, solids, wet):
    """A ditch of water with bridges over it: each bridge a plank deck between two rails."""
    a, b = spec["from"], spec["to"]
    along_x = abs(b[0] - a[0]) >= abs(b[1] - a[1])
    width, half_gap = 3.0, 4.5
    lo, hi = (min(a[0], b[0]), max(a[0], b[0])) if along_x else (min(a[1], b[1]), max(a[1], b[1]))
    fixed = a[1] if along_x else a[0]
    cuts = sorted((br[0] if along_x else br[1]) for br in spec.get("bridges", []))
    kids = []
    pos = lo
    pieces = []
    for c in cuts + [None]:
        end = hi if c is None else c - half_gap
        if end - pos > 1:
            pieces.append((pos, end))
        if c is not None:
            pos = c + half_gap
    for i, (p0, p1) in enumerate(pieces):
        pa = (p0, fixed) if along_x else (fixed, p0)
        pb = (p1, fixed) if along_x else (fixed, p1)
        kids.append(water_strip("Water%d" % (i + 1), pa, pb, width))
        x0, x1 = (p0, p1) if along_x else (fixed - width / 2, fixed + width / 2)
        z0, z1 = (fixed - width / 2, fixed + width / 2) if along_x else (p0, p1)
        wet.append((x0, z0, x1, z1))
        solids.append(("box", (x0, z0, x1, z1), name + " water"))
    for i, c in enumerate(cuts):
        centre = (c, fixed) if along_x else (fixed, c)
        deck = []
        # Planks across the crossing, and a rail on each side of the way over.
        for k in range(9):
            off = -4 + k
            px, pz = (off, 0) if along_x else (0, off)
            deck.append(box("Plank%d" % k, (px, 0.1, pz), (0.9 if along_x else 5.4, 0.12, 5.4 if along_x else 0.9),
                            col("#8A6238")))
        for sx in (-1, 1):
            rx, rz = (sx * half_gap, 0) if along_x else (0, sx * half_gap)
            deck.append(box("Rail%d" % (sx + 1), (rx, 0.55, rz), (0.25 if along_x else 6.0, 1.1, 6.0 if along_x else 0.25),
                            col("#6B4A2B"), solid=True))
            wx, wz = centre[0] + rx, centre[1] + rz
            if along_x:
                solids.append(("segment", (wx, wz - 3, wx, wz + 3), name + " rail"))
            else:
                solids.append(("segment", (wx - 3, wz, wx + 3, wz), name + " rail"))
        kids.append(obj("Bridge%d" % (i + 1), (centre[0], 0, centre[1]), children=deck))
    return obj(name, children=kids)


def power_pole(name, p):
    return box(name, (p[0], 3.5, p[1]), (0.3, 3.5, 0.3), col("#7A5632"), solid=True, kind="cylinder", children=[
        box("Arm", (0, 0.9, 0), (6.0, 0.04, 0.3), col("#5A3C22")),
        box("Cap", (0, 1.02, 0), (1.4, 0.03, 1.4), col("#D23C28"), kind="cylinder")])


def level_obstacles(spec, path, solids, wet, poles=()):
    """What stands in the way in this level only: trees, ponds, ditches and
    their bridges, gated fences, a fenced paddock and the poles in the field."""
    kids = []
    for i, (x, z) in enumerate(spec.get("trees", [])):
        kids.append(obj("Tree%d" % (i + 1), (x, 0, z), prefab="farm_pine" if i % 2 else "farm_tree"))
        solids.append(("circle", (x, z, 1.6), "tree %d" % (i + 1)))
    for i, (x, z, r) in enumerate(spec.get("ponds", [])):
        kids.append(obj("Pond%d" % (i + 1), (x, 0, z), children=[
            box("Bank", (0, 0.03, 0), (2 * r + 2.4, 0.03, 2 * r + 2.4), col("#7A6A48"), kind="cylinder"),
            box("Water", (0, 0.07, 0), (2 * r, 0.03, 2 * r), tex_mat("farm_water.png", (3, 3), 0.9, scroll=WATER_FLOW), kind="cylinder"),
            trigger("Splash", (0, 1.0, 0), (2 * r * 0.8, 2.0, 2 * r * 0.8), "failedparking")]))
        solids.append(("circle", (x, z, r), "pond %d" % (i + 1)))
        wet.append((x - r * 0.8, z - r * 0.8, x + r * 0.8, z + r * 0.8))
    for i, d in enumerate(spec.get("ditches", [])):
        kids.append(ditch("Ditch%d" % (i + 1), d, solids, wet))
    for i, g in enumerate(spec.get("gates", [])):
        kids.append(gate("Gate%d" % (i + 1), g["at"], g["heading"], g["gap"], g["length"], solids))
    if "paddock" in spec:
        pd = spec["paddock"]
        (ax, az), (bx, bz) = pd["min"], pd["max"]
        x0, x1, z0, z1 = min(ax, bx), max(ax, bx), min(az, bz), max(az, bz)
        gx, gz = pd["gate"]
        g = pd["gap"] / 2
        sides = {"S": ((x0, z0), (x1, z0)), "E": ((x1, z0), (x1, z1)), "N": ((x1, z1), (x0, z1)),
                 "W": ((x0, z1), (x0, z0))}
        fences = []
        for side, (a, b) in sides.items():
            if side == pd["gate_side"]:
                along_x = a[1] == b[1]
                ga = (gx - g, gz) if along_x else (gx, gz - g)
                gb = (gx + g, gz) if along_x else (gx, gz + g)
                lo_end, hi_end = (a, b) if (a[0] + a[1]) <= (b[0] + b[1]) else (b, a)
                fences.append(fence_run("Fence %s1" % side, lo_end, ga, solids))
                fences.append(fence_run("Fence %s2" % side, gb, hi_end, solids))
                fences.append(gate_post("Post %s1" % side, ga))
                fences.append(gate_post("Post %s2" % side, gb))
            else:
                fences.append(fence_run("Fence " + side, a, b, solids))
        kids.append(obj("Paddock", children=fences))
    for i, p in enumerate(poles):
        if p[2] == "tree":
            kids.append(obj("Field tree%d" % (i + 1), (p[0], 0, p[1]), prefab="farm_tree"))
            solids.append(("circle", (p[0], p[1], 0.35), "field tree %d" % (i + 1)))
        else:
            kids.append(power_pole("Pole%d" % (i + 1), p))
            solids.append(("circle", (p[0], p[1], 0.3), "pole %d" % (i + 1)))
    return obj("Obstacles", children=kids)


def obstacle_distance(kind, d, a, b):
    if kind == "circle":
        return seg_point_dist(a[0], a[1], b[0], b[1], d[0], d[1]) - d[2]
    if kind == "segment":
        return seg_seg_dist((a[0], a[1], b[0], b[1]), d)
    x0, z0, x1, z1 = d
    if x0 <= a[0] <= x1 and z0 <= a[1] <= z1:
        return 0.0
    return min(seg_seg_dist((a[0], a[1], b[0], b[1]), e) for e in
               [(x0, z0, x1, z0), (x1, z0, x1, z1), (x1, z1, x0, z1), (x0, z1, x0, z0)])


def check_legs(points, label, problems, solids, clearance=CLEARANCE):
    """Every leg must keep `clearance` from the world's obstacles and the level's own.
    Returns the closest pass (m) and the obstacles within 10 m of the way."""
    closest = 99.0
    near = set()
    for i in range(len(points) - 1):
        a, b = points[i], points[i + 1]
        for kind, d, what in OBSTACLES + solids:
            dist = obstacle_distance(kind, d, a, b)
            closest = min(closest, dist)
            if dist < 10:
                near.add(what)
            if dist < clearance:
                problems.append("%s: leg %d (%.0f,%.0f)->(%.0f,%.0f) passes %.1f m from %s"
                                % (label, i + 1, a[0], a[1], b[0], b[1], dist, what))
    return closest, near


def through(prev, p, nxt=None):
    """The way through a goal at p: the heading from the previous point, and
    the lined-up point APPROACH metres before it."""
    h = heading_to(prev, p)
    return h, ahead(p, h + 180, APPROACH)


def guide(level_path, tool=None, field=None, home=None):
    """The level's phase markers: at the tool (phase 10, the arrow's
    "destination"), at the field (phase 100, the arrow's "target"), at home
    (phase 300)."""
    kids = []
    comps = []
    if tool:
        kids.append(marker("First", (tool[0], 0, tool[1]), [1.0, 0.8, 0.1, 1], tag="destination"))
        kids.append(marker("Before", (field[0], 0, field[1]), [0.2, 0.8, 1.0, 1], tag="target", active=False))
        kids.append(marker("After", (home[0], 0, home[1]), [0.2, 1.0, 0.35, 1], active=False))
        comps.append({"type": "Beforeaftercheck", "beforec": level_path + "/Guide/Before",
                      "afterc": level_path + "/Guide/After", "firstc": level_path + "/Guide/First"})
    return obj("Guide", comps=comps, children=kids)


def tool_pickup(i, pos, heading):
    """The tool standing on the verge, waiting to be hitched."""
    name = TOOLS[i][0]
    stand = [box("Stand", (0, 0.4, 0), (4.6, 0.8, 1.4), col("#D23C28")),
             box("Stand top", (0, 0.85, 0), (4.8, 0.1, 1.6), col("#B8BCC4")),
             box("Sign", (0, 2.2, 0), (0.1, 1.4, 0.1), col("#7A5632")),
             box("Sign board", (0, 3.0, 0), (1.4, 0.7, 0.08), col("#F2C230"))]
    if name == "Header":
        stand = [box("Table", (0, 0.5, 0), (5.8, 0.5, 1.6), col("#F2C230")),
                 box("Reel", (0, 1.1, 0.4), (0.5, 2.8, 0.5), col("#D23C28"), kind="cylinder", rot=(0, 0, 90))]
    elif name == "Trolley":
        stand = [box("Bed", (0, 1.0, 0), (2.4, 0.2, 3.6), col("#7A5632")),
                 box("Side L", (-1.2, 1.45, 0), (0.1, 0.7, 3.6), col("#D23C28")),
                 box("Side R", (1.2, 1.45, 0), (0.1, 0.7, 3.6), col("#D23C28")),
                 box("Tyre L", (-1.3, 0.45, -0.3), (0.9, 0.15, 0.9), col("#1E1E1E"), kind="cylinder", rot=(0, 0, 90)),
                 box("Tyre R", (1.3, 0.45, -0.3), (0.9, 0.15, 0.9), col("#1E1E1E"), kind="cylinder", rot=(0, 0, 90))]
    return trigger("Tool", (pos[0], 1.0, pos[1]), (5.0, 2.0, 4.0), "tool", rot=(0, heading, 0),
                   children=[obj("Look", (0, -1.0, 0), children=stand)])


def checkpoint(name, pos, tag="CheckPoint", heading=0, active=None, path=None):
    """A glowing gate the vehicle drives through, turned across the way
    (`heading`). With `path`, passing it also tells the level's reveal chain
    (its glow is the marker the chain's "checkinout" puts out)."""
    color = [0.2, 0.9, 0.3] if tag == "CheckPoint" else [1.0, 0.75, 0.1]
    kids = [
        box("Post L", (-3.2, 0.5, 0), (0.35, 2.0, 0.35), glow_mat(color + [0.85]), kind="cylinder"),
        box("Post R", (3.2, 0.5, 0), (0.35, 2.0, 0.35), glow_mat(color + [0.85]), kind="cylinder"),
        box("Bar", (0, 2.5, 0), (6.8, 0.35, 0.35), glow_mat(color + [0.85])),
        box("Glow", (0, 0.0, 0), (6.0, 3.0, 0.1), glow_mat(color + [0.18]))]
    if path:
        kids.append(passing(path + "/Glow"))
    return trigger(name, (pos[0], 1.5, pos[1]), (6.0, 3.0, 6.0), tag, rot=(0, heading, 0), active=active,
                   children=kids)


def passing(marker_path):
    """A trigger a little wider than the checkpoint it sits in: the vehicle's
    body meets it just before its goal sensor takes the checkpoint (which
    switches the checkpoint, and this with it, off), and its "checkinout"
    tells the level's reveal chain."""
    return trigger("Pass", (0, 0, 0), (9.0, 3.0, 9.0), None,
                   comps=[{"type": "checkinout", "CHECHPOINTFIRE": marker_path}])


def shows_when_on(name, target):
    """Switches `target` on the moment this object is switched on (the
    "checkinout" marker it holds has no trigger of its own)."""
    return obj(name, comps=[{"type": "checkinout", "CHECHPOINTFIRE": target}])


def reveal_chain(path, targets):
    """Shows `targets` one at a time, each after the vehicle has passed one
    more of the level's "checkinout" checkpoints. Step 1 watches for the
    first pass and switches on step 2, which shows targets[0] and holds the
    watcher of step 3, and so on. The deepest watcher runs first in a frame
    and answers the pass, so each pass moves the chain on by one step."""
    def step(k, p):
        kids = []
        if k >= 2:
            kids.append(shows_when_on("Show", targets[k - 2]))
        if k - 1 < len(targets):
            nxt = p + "/Step%02d" % (k + 1)
            kids.append(step(k + 1, nxt))
            kids.append(obj("Watch", comps=[{"type": "leaderchech", "lederonoff": nxt}]))
        return obj("Step%02d" % k, active=None if k == 1 else False, children=kids)
    return step(1, path + "/Step01")


def leg_feature(pts, leg):
    """The middle of leg `leg` (from pts[leg] to pts[leg + 1]) and its heading."""
    a, b = pts[leg], pts[leg + 1]
    return ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2), heading_to(a, b)


def route_features(spec, pts):
    """A route level's gates and ditches, given by the leg they cross."""
    gates, ditches = [], []
    for g in spec.get("gates", []):
        at, h = leg_feature(pts, g["leg"])
        gates.append({"at": at, "heading": h, "gap": g["gap"], "length": g.get("length", 16)})
    for d in spec.get("ditches", []):
        at, h = leg_feature(pts, d["leg"])
        half = d.get("length", 50) / 2
        # Across the leg's main direction; the bridge where the leg crosses it.
        if abs(math.sin(math.radians(h))) > abs(math.cos(math.radians(h))):
            ditches.append({"from": [at[0], at[1] - half], "to": [at[0], at[1] + half], "bridges": [at]})
        else:
            ditches.append({"from": [at[0] - half, at[1]], "to": [at[0] + half, at[1]], "bridges": [at]})
    return dict(spec, gates=gates, ditches=ditches)


def difficulty(distance, field_m, room, obstacles, goal_seconds=0.0):
    """The level's figure: the share of the 250 s a careful player needs
    (roads at 6 m/s, field work at 3.5 m/s, a moment at each goal), the room
    left on each side of the vehicle in the tightest place it must go
    through, and the obstacles along the way. Roughly 0 is a stroll and 100
    a level that fills its timer."""
    seconds = distance / CAREFUL_SPEED + field_m / FIELD_SPEED + goal_seconds
    share = seconds / LEVEL_SECONDS
    tight = min(1.0, max(0.0, 3.0 - room) / 3.0)          # 0 open .. 1 scraping by
    figure = 100 * share + 20 * tight + 1.5 * min(len(obstacles), 12)
    return seconds, share, figure


def narrowest(spec, vehicle):
    """The room (m) each side of the vehicle in the level's narrowest opening."""
    width = VEHICLE_WIDTH[vehicle]
    openings = [g["gap"] for g in spec.get("gates", [])]
    openings += [2 * 4.5 - 0.25 for d in spec.get("ditches", []) if d.get("bridges")]
    if "paddock" in spec:
        openings.append(spec["paddock"]["gap"])
    return min(openings) / 2 - width / 2 if openings else 3.0


def tool_level(n, spec, problems, timings):
    path = "/Levels/Farming/Level%02d" % n
    t_index = spec["tool"]
    t = TOOLS[t_index]
    harvester = spec.get("vehicle") == "harvester"
    width = t[2]
    f = spec["field"]
    poles = poles_between(f, width)
    f = dict(f, _poles=poles)
    label = "level %d" % n
    cells = field_cells(f, PLOUGH_PIECES, problems, label)
    step = f["step"]
    xs, zs = [c[0] for c in cells], [c[1] for c in cells]
    x0, x1, z0, z1 = min(xs), max(xs), min(zs), max(zs)
    fx, fz = (x0 + x1) / 2, (z0 + z1) / 2
    w, d = x1 - x0 + 1.4, z1 - z0 + 1.4
    entry, parkk, home = tuple(spec["entry"]), tuple(spec["parkk"]), tuple(spec["home"])
    start = spec["start"]
    tool_pos = tuple(spec["tool_at"])
    solids, wet = [], []
    obstacles = level_obstacles(spec, path, solids, wet, poles)
    entry_h = spec.get("entry_heading", heading_to(entry, (fx, fz)))
    parkk_h = spec.get("parkk_heading", heading_to((fx, fz), parkk))
    field_children = [
        field_ground("Ground", fx, fz, w + 1.0, d + 1.0),
        checkpoint("Entry", entry, heading=entry_h),
    ]
    wheat = [model("Wheat", "wheat", scale=(1.05, 1.0, 1.05))]
    way_home = [shows_when_on("Show parkk", path + "/Field/Parkk")]
    if harvester:
        # The stubble under the whole field counts the work (its 220 pieces
        # end the field); the wheat stands on all but the outer columns, and
        # the last sheaves wait by the yard: the crop counter (95 % of 176)
        # is only reached once they are cut on the way home.
        left_out = f.get("crop_left_out", 10)
        inner = sorted(cells, key=lambda c: (abs(c[0] - fx), abs(c[1] - fz)))[:CROP_PIECES - left_out]
        field_children.append(obj("Stubble", children=piece_runs("plough", cells, step)))
        # A cut stand leaves its stubble, the rows along the lanes.
        stand = stand_of("wheat", step, lanes_of(cells, width)[0], wheat)
        field_children.append(obj("Wheat", children=piece_runs("fasal", inner, step, stand, name="Stand")))
        sx, sz = spec["sheaves"]
        sheaves = [(sx + (i % 5 - 2) * 1.2, sz + (i // 5) * 1.2) for i in range(left_out)]
        field_children.append(obj("Sheaves", active=False, children=piece_runs(
            "fasal", sheaves, 1.2, stand_of("wheat", 1.2, True, wheat), name="Sheaf")))
        way_home.append(shows_when_on("Show sheaves", path + "/Field/Sheaves"))
        if len(inner) + left_out != CROP_PIECES or len(inner) >= math.ceil(0.945 * CROP_PIECES):
            problems.append("%s: the crop must be %d pieces with fewer than 95 %% in the field" % (label, CROP_PIECES))
    else:
        field_children.append(obj("Pieces", children=piece_runs("plough", cells, step)))
    field_children.append(
        trigger("Parkk", (parkk[0], 1.0, parkk[1]), (6.0, 2.0, 6.0), "parkk", rot=(0, parkk_h, 0), active=False,
                children=[marker("Look", (0, -1.0, 0), [0.9, 0.4, 1.0, 1], height=3.0)]))
    bay, bay_solids = home_bay("Bay", home, 180)
    way_home.append(bay)
    level = obj("Level%02d" % n, active=False, children=[
        # The guide markers sit with the tool, ahead of the field's pieces.
        obj("Start", children=[guide(path + "/Start", tool_pos, entry, home),
                               tool_pickup(t_index, tool_pos, heading_to(tool_pos, entry))]),
        obj("Field", active=False, children=field_children),
        obj("Way home", active=False, children=way_home),
        obstacles,
    ])
    # Driving lines: start -> tool -> entry (lined up); the field; parkk (lined up) -> home (lined up).
    entry_in = ahead(entry, entry_h + 180, APPROACH)
    to_field = [(start[0], start[1]), tool_pos, entry_in, entry]
    out = ahead(parkk, parkk_h + 180, APPROACH)
    home_in = ahead(home, 0, APPROACH)
    homeward = [out, parkk, home_in, home]
    c1, near1 = check_legs(to_field, label + " (to the field)", problems, solids)
    c2, near2 = check_legs(homeward, label + " (home)", problems, solids)
    if harvester:
        c3, _ = check_legs([parkk, (sx, sz), home_in], label + " (sheaves)", problems, solids)
    # The field with its turning room must be free of everything but its own poles.
    along_x, lanes = lanes_of(cells, width)
    for kind_, dd, what in OBSTACLES + solids:
        if what.startswith(("pole", "field tree")):
            for lane in lanes:
                off = abs((dd[1] if along_x else dd[0]) - lane)
                if off < VEHICLE_WIDTH[spec.get("vehicle", "tractor")] / 2 + 0.5:
                    problems.append("%s: %s stands %.1f m from a lane" % (label, what, off))
            continue
        if kind_ == "circle":
            cx, cz, r = dd
            if x0 - 8 - r < cx < x1 + 8 + r and z0 - 8 - r < cz < z1 + 8 + r:
                problems.append("%s: %s lies within 8 m of the field" % (label, what))
        else:
            ends = [(dd[0], dd[1]), (dd[2], dd[3]), ((dd[0] + dd[2]) / 2, (dd[1] + dd[3]) / 2)]
            if any(x0 - 8 < px < x1 + 8 and z0 - 8 < pz < z1 + 8 for (px, pz) in ends):
                problems.append("%s: %s lies within 8 m of the field" % (label, what))
    lane_len = (x1 - x0 if along_x else z1 - z0) + 14
    field_m = len(lanes) * lane_len + (len(lanes) - 1) * 14
    distance = path_length(to_field) + path_length(homeward) + math.hypot(out[0] - fx, out[1] - fz)
    near = near1 | near2
    if any(p[2] == "pole" for p in poles):
        near |= {"pole"}
    if any(p[2] == "tree" for p in poles):
        near |= {"tree in the field"}
    closest = min(c1, c2)
    vehicle = spec.get("vehicle", "tractor")
    room = narrowest(spec, vehicle)
    for p in poles:
        off = min(abs((p[1] if along_x else p[0]) - lane) for lane in lanes)
        room = min(room, off - 0.15 - VEHICLE_WIDTH[vehicle] / 2)
    seconds, share, figure = difficulty(distance, field_m, room, near, 6.0)
    timings.append(dict(n=n, kind="tool", what=("harvest" if harvester else t[0].lower()), distance=distance,
                        field=field_m, lanes=len(lanes), seconds=seconds, share=share, figure=figure,
                        closest=closest, room=room, obstacles=sorted(near), width=width,
                        size="%.0f x %.0f m" % (w, d), asks=spec.get("asks", "")))
    return level


def route_level(n, spec, problems, timings):
    path = "/Levels/Farming/Level%02d" % n
    start = (spec["start"][0], spec["start"][1])
    pts = [start] + [tuple(p) for p in spec["route"]]
    notifier = tuple(spec["notifier"])
    home = tuple(spec["home"])
    spec = route_features(spec, pts + [notifier])
    solids, wet = [], []
    obstacles = level_obstacles(spec, path, solids, wet)
    cps = []
    for i, p in enumerate(pts[1:]):
        tag = "CheckPoint" if i % 2 == 0 else "chechs"
        name = "CP%02d" % (i + 1)
        cps.append(checkpoint(name, p, tag, heading_to(pts[i], p), active=None if i == 0 else False,
                              path=path + "/Route/" + name))
    # Road arrows between the checkpoints; they go when the route is done.
    arrows = []
    for i in range(len(pts) - 1):
        a, b = pts[i], pts[i + 1]
        h = heading_to(a, b)
        m = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
        arrows.append(obj("Arrow%02d" % (i + 1), (m[0], 0.05, m[1]), (0, h, 0), children=[
            box("Shaft", (0, 0, -0.6), (0.6, 0.02, 2.0), glow_mat([1, 1, 1, 0.7])),
            box("Head", (0, 0, 0.7), (1.3, 0.02, 1.3), glow_mat([1, 1, 1, 0.7]), rot=(0, 45, 0))]))
    nh = heading_to(pts[-1], notifier)
    bay, _ = home_bay("Bay", home, 180)
    targets = [path + "/Route/CP%02d" % (i + 1) for i in range(1, len(pts) - 1)] + [path + "/Notifier",
                                                                                     path + "/Way home"]
    level = obj("Level%02d" % n, active=False, children=[
        obj("Route", children=cps),
        obj("Markers", comps=[{"type": "destroyedcheckpoint"}], children=arrows),
        trigger("Notifier", (notifier[0], 1.5, notifier[1]), (6.0, 3.0, 6.0), "notifier", rot=(0, nh, 0), active=False,
                children=[marker("Look", (0, -1.5, 0), [1.0, 0.3, 0.3, 1], height=4.0),
                          passing(path + "/Notifier/Look")]),
        obj("Way home", active=False, children=[bay]),
        guide(path),
        obj("Chain", children=[reveal_chain(path + "/Chain", targets)]),
        obstacles,
    ])
    # The lined-up way: each goal APPROACH metres before, then through it.
    line = [start]
    goals = pts[1:] + [notifier]
    prev = start
    for g in goals:
        _, before = through(prev, g)
        line += [before, g]
        prev = g
    line += [ahead(home, 0, APPROACH), home]
    # A narrow gate is passed closer than the open road allows.
    clearance = min([CLEARANCE] + [g["gap"] / 2 - 0.5 for g in spec["gates"]])
    closest, near = check_legs(line, "level %d (route)" % n, problems, solids, clearance)
    distance = path_length(line)
    room = narrowest(spec, "tractor")
    seconds, share, figure = difficulty(distance, 0, room, near, 1.5 * len(goals))
    timings.append(dict(n=n, kind="route", what="route", distance=distance, field=0, lanes=0, seconds=seconds,
                        share=share, figure=figure, closest=closest, room=room, obstacles=sorted(near),
                        gates=len(spec["gates"]), bridges=len(spec["ditches"]), checkpoints=len(goals) - 1,
                        asks=spec.get("asks", "")))
    return level


# The turning radius the bot (and a careful player at walking pace) keeps.
TURN_RADIUS = 4.7
REVERSE_SPEED = 1.5   # m/s a careful player backs up at


def reverse_bay(n, spec, problems):
    """A bay off a narrow walled lane that ends in a wall: it opens at a
    slant back towards the lane's way in, so a vehicle arriving along the
    lane drives past it, stops and backs in with the wheel turned. Returns
    (children, solids as segments, the forward line to the pull-up point,
    the metres backed up, the bay's place and heading)."""
    r = spec["reverse"]
    (ax, az), (bx, bz) = r["lane"]
    hl = heading_to((ax, az), (bx, bz))
    length = math.hypot(bx - ax, bz - az)
    dl = (math.sin(math.radians(hl)), math.cos(math.radians(hl)))
    sgn = 1 if r.get("side", "left") == "left" else -1
    side = (-dl[1] * sgn, dl[0] * sgn)          # towards the bay, across the lane
    hw = r["width"] / 2
    out_h = hl + sgn * r["angle"]
    half = spec["gap"] / 2
    bh = math.radians(out_h + 180)
    fwd, right = (math.sin(bh), math.cos(bh)), (math.cos(bh), -math.sin(bh))
    # The bay stands back from the lane just so far that its vehicles keep
    # half a metre clear of the lane's wall line.
    corners = [(sx * (half + 1.15) + cx, 0.3 + cz) for sx in (-1, 1) for cx in (-1.15, 1.15) for cz in (-2.1, 2.1)]
    nearest = min((right[0] * lx + fwd[0] * lz) * side[0] + (right[1] * lx + fwd[1] * lz) * side[1]
                  for (lx, lz) in corners)
    offset = hw + 0.7 - nearest
    bay_pos = (ax + dl[0] * r["at"] + side[0] * offset, az + dl[1] * r["at"] + side[1] * offset)

    def lane_coords(p):
        q = (p[0] - ax, p[1] - az)
        return q[0] * dl[0] + q[1] * dl[1], q[0] * side[0] + q[1] * side[1]
    # The way out of the bay, driven forwards (the reverse in, played back):
    # straight out, an arc back to the lane's heading, on to the pull-up point.
    home_at = ahead(bay_pos, out_h + 180, 0.5)
    pts, h, p = [], out_h, home_at
    step = 0.25
    while True:
        p = ahead(p, h, step)
        pts.append((p, h))
        if h == hl or len(pts) > 800:
            break
        # Turn back to the lane's heading once the arc from here ends on the lane's middle.
        turn_left = math.radians(abs(((h - hl) + 180) % 360 - 180))
        if lane_coords(p)[1] <= TURN_RADIUS * (1 - math.cos(turn_left)) + 1e-3:
            h -= sgn * math.degrees(step / TURN_RADIUS)
            if sgn * (h - hl) <= 0:
                h = hl
    pull_up = ahead(p, hl, 3.0)
    backed = step * len(pts) + 3.0
    # The lane's walls: the far side whole, the bay's side open where the
    # bay's vehicles and the way in cross it, and the wall at its end.
    wall_lat = hw + 0.2
    band = []

    def bay_world(lx, lz):
        return (bay_pos[0] + right[0] * lx + fwd[0] * lz, bay_pos[1] + right[1] * lx + fwd[1] * lz)
    # The pocket round the bay: its back wall and a side wall out past each
    # parked vehicle to the lane's wall, so the bay is only reached from the
    # lane, between the parked vehicles.
    def lat_of(lx, lz):
        q = bay_world(lx, lz)
        return lane_coords(q)[1]
    pocket = []
    for sx in (-1, 1):
        wx = sx * (half + 2.6)
        # Where the side wall's line meets the lane's wall line.
        l0, l1 = lat_of(wx, 0.0), lat_of(wx, 1.0)
        z_meet = (wall_lat - l0) / (l1 - l0)
        pocket.append(((wx, 5.0), (wx, z_meet)))
    outline = []
    for (q, qh) in pts:
        for lx in (-1.3, 1.3):
            for lz in (-2.3, 2.3):
                hh = math.radians(qh)
                outline.append((q[0] + math.cos(hh) * lx + math.sin(hh) * lz, q[1] - math.sin(hh) * lx + math.cos(hh) * lz))
    band = [lane_coords(q)[0] for q in outline if abs(lane_coords(q)[1] - wall_lat) < 0.4]
    meets = sorted(lane_coords(bay_world(*b))[0] for (a, b) in pocket)
    g0, g1 = meets
    if min(band) < g0 + 1.0 or max(band) > g1 - 1.0:
        problems.append("parking %d: the way in (%.1f..%.1f m along the lane) does not fit the pocket's mouth "
                        "(%.1f..%.1f m)" % (n, min(band), max(band), g0, g1))
    end_along = lane_coords(pull_up)[0] + 12.0
    if end_along > length:
        problems.append("parking %d: the lane ends %.1f m short of the room past the pull-up point" % (n, end_along - length))
    end_along = max(end_along, length)

    def lane_world(along, lat_):
        return (ax + dl[0] * along + side[0] * lat_, az + dl[1] * along + side[1] * lat_)
    walls = [(lane_world(0, -wall_lat), lane_world(end_along, -wall_lat)),
             (lane_world(0, wall_lat), lane_world(g0, wall_lat)),
             (lane_world(g1, wall_lat), lane_world(end_along, wall_lat)),
             (lane_world(end_along, -wall_lat), lane_world(end_along, wall_lat))]
    kids, solids = [], []
    walls += [(bay_world(*a), bay_world(*b)) for (a, b) in pocket]
    k = 0
    for (a, b) in walls:
        # In lengths of 10 m or so (slanting ones of 1.5 m), as a wall of blocks is built.
        slant = min(abs(b[0] - a[0]), abs(b[1] - a[1])) > 0.01
        pieces = max(1, int(math.ceil(math.hypot(b[0] - a[0], b[1] - a[1]) / (1.5 if slant else 10.0))))
        for j in range(pieces):
            pa = (a[0] + (b[0] - a[0]) * j / pieces, a[1] + (b[1] - a[1]) * j / pieces)
            pb = (a[0] + (b[0] - a[0]) * (j + 1) / pieces, a[1] + (b[1] - a[1]) * (j + 1) / pieces)
            k += 1
            kids.append(wall("Lane wall %d" % k, pa, pb, height=2.0))
        solids.append(("segment", (a[0], a[1], b[0], b[1]), "the lane's walls"))
    mid = lane_world(end_along / 2, 0)
    kids.append(box("Lane", (mid[0], 0.02, mid[1]), (2 * hw, 0.02, end_along), col("#8A7F6A"), rot=(0, hl, 0)))
    line = [lane_world(-APPROACH, 0), lane_world(0, 0), pull_up]
    return kids, solids, line, backed, bay_pos, (out_h + 180) % 360


def parking_level(n, spec, problems, timings):
    if "reverse" in spec:
        return reverse_parking_level(n, spec, problems, timings)
    bay_pos = tuple(spec["bay"])
    h = spec["heading"]
    # The arrow's "destination": the bay itself.
    look = marker("Look", (0, 0, 0), [0.2, 1.0, 0.35, 1], height=4.0, tag="destination")
    bay, solids_raw = home_bay("Bay", bay_pos, h, extra=[look], gap=spec.get("gap"), parked=spec.get("parked", False),
                               back_wall=spec.get("back_wall", False), side_walls=spec.get("side_walls", False),
                               front_gate=spec.get("front_gate"))
    solids = []
    for (a, b, r) in solids_raw:
        solids.append(("segment", (a[0], a[1], b[0], b[1]), "the bay's sides"))
    level = obj("Parking%02d" % n, active=False, children=[bay])
    s = spec["start"]
    bay_in = ahead(bay_pos, h + 180, APPROACH)
    # A bay that opens away from the start is reached round a turning point.
    line = [(s[0], s[1])] + [tuple(v) for v in spec.get("via", [])] + [bay_in, bay_pos]
    label = "parking %d" % n
    # Only the lined-up run into the bay may come close to its sides.
    closest_way, near = check_legs(line[:-1], label, problems, solids)
    width = VEHICLE_WIDTH["tractor"]
    room = (spec.get("gap") or 6.2) - width
    if spec.get("front_gate"):
        room = min(room, spec["front_gate"] - width)
    closest = closest_way
    distance = path_length(line)
    kinds = {"parked vehicles"} if spec.get("parked") else set()
    kinds |= {"back wall"} if spec.get("back_wall") else set()
    kinds |= {"side walls"} if spec.get("side_walls") else set()
    kinds |= {"gate"} if spec.get("front_gate") else set()
    seconds, share, figure = difficulty(distance, 0, room / 2, near | kinds, 3.0)
    # A bay that opens away from the start needs a way round.
    turn = abs((heading_to((s[0], s[1]), bay_pos) - h + 180) % 360 - 180)
    figure += 10 * turn / 180
    timings.append(dict(n=100 + n, kind="parking", what="parking", distance=distance, field=0, lanes=0,
                        seconds=seconds, share=share, figure=figure, closest=closest, obstacles=sorted(near),
                        room=room / 2, turn=turn, asks=spec.get("asks", "")))
    return level


def reverse_parking_level(n, spec, problems, timings):
    lane_kids, lane_solids, lane_line, backed, bay_pos, h = reverse_bay(n, spec, problems)
    look = marker("Look", (0, 0, 0), [0.2, 1.0, 0.35, 1], height=4.0, tag="destination")
    bay, solids_raw = home_bay("Bay", bay_pos, h, extra=[look], gap=spec["gap"], parked=True, back_wall=True)
    level = obj("Parking%02d" % n, active=False, children=[bay, obj("Lane", children=lane_kids)])
    s = spec["start"]
    line = [(s[0], s[1])] + [tuple(v) for v in spec.get("via", [])] + lane_line
    label = "parking %d" % n
    bay_solids = [("segment", (a[0], a[1], b[0], b[1]), "the bay's sides") for (a, b, r) in solids_raw]
    closest, near = check_legs(line[:-2], label, problems, lane_solids + bay_solids)
    # Along the lane the vehicle passes the bay's vehicles and the walls with a hand's breadth to spare.
    lane_closest, _ = check_legs(line[-2:], label + " (the lane)", problems, lane_solids + bay_solids,
                                 clearance=VEHICLE_WIDTH["tractor"] / 2 + 0.6)
    width = VEHICLE_WIDTH["tractor"]
    room = min(spec["gap"] - width, spec["reverse"]["width"] - width)
    distance = path_length(line)
    kinds = {"parked vehicles", "back wall", "narrow lane with an end wall", "a reverse into the bay"}
    seconds, share, figure = difficulty(distance, 0, room / 2, near | kinds, 3.0 + backed / REVERSE_SPEED)
    # Backed into, not driven into: as hard as a bay that faces away, and more.
    figure += 12
    timings.append(dict(n=100 + n, kind="parking", what="parking", distance=distance + backed, field=0, lanes=0,
                        seconds=seconds, share=share, figure=figure, closest=min(closest, lane_closest),
                        obstacles=sorted(near | kinds), room=room / 2, turn=180, backed=backed,
                        asks=spec.get("asks", "")))
    return level


# ---------------------------------------------------------------------------
# The HUD and the panels

def hud():
    tractor, harvester = "/Tractor", "/Harvester"
    cams = ["/Tractor/Camera", "/Harvester/Camera"]
    gm = "/GameManager"
    pedal_bindings = lambda op: [bind(tractor, "TractorControlFLAT." + op), bind(harvester, "HarvesterControlFlat." + op)]

    # The ads that can be up while a panel shows: the bottom banner of play
    # until the panel's own banners (the medium rectangle and three corners)
    # replace it. A panel keeps clear of all of them.
    panel_ads = ["banner:bottom", "medium:bottom-left", "banner:top-left", "banner:top-right", "banner:bottom-right"]

    def panel(name, title, size, body, active=False, header_color=None, ads=panel_ads, fade=False):
        """A dialog over the level. With `fade` the level behind it comes in
        from black as it opens (a page beneath the box that hides itself once
        clear) and a white line under the header fades in."""
        box_children = [ui("Header", [], [ui("Title", [{"type": "Text", "text": title}])])]
        if header_color:
            box_children[0]["components"] = [{"type": "Image", "color": header_color, "raycastTarget": False}]
        comps = [rect("stretch", (0, 0), (0, 0))]
        children = [ui("Shade", [rect("stretch", (0, 0), (0, 0)), image((0.03, 0.05, 0.1, 0.66), raycast=True)])]
        if fade:
            path = "/Canvas/" + name + "/FadeBack"
            comps.append({"type": "fade_inout", "val": 3, "blackpage": path + "/Page", "canvasblack": path})
            children.insert(0, ui("FadeBack", [rect("stretch", (0, 0), (0, 0))],
                                  [ui("Page", [rect("stretch", (0, 0), (0, 0)), image((0, 0, 0, 1))])], active=False))
            box_children.append(ui("Underline", [rect("top", (260, 4), (0, -97)), image((1, 1, 1, 0)),
                                                 {"type": "fadin", "change": 3, "invoke_timer": 0.3}]))
        children.append(obj("Box", prefab="ui_panel", comps=[rect("middle-center", size, (0, 0)),
                                                             {"type": "SafeArea", "reserved": list(ads)}],
                            children=box_children + body))
        return ui(name, comps, children, active=active)

    def bar(name, caption, pieces, spare=False):
        """A progress box: the caption, the "N % Done !" text and a slider of
        the pieces worked."""
        path = "/Canvas/HUD/" + name
        kids = [ui("Box", [rect("top", (330, 92), (0, 46)), image((0.04, 0.06, 0.1, 0.8))]),
                ui("Caption", [rect("top", (300, 30), (0, 72)), text(caption, 20, (0.8, 0.9, 1, 0.95), "middle-left")]),
                ui("Text", [rect("top", (300, 44), (0, 34)), text("0 % Done !", 32, (1, 1, 1, 1), "middle-right")]),
                ui("Track", [rect("stretch", (-8, -8), (0, 0)), image((0.16, 0.18, 0.24, 1))]),
                ui("Fill", [rect("stretch", (-8, -8), (0, 0)), image((0.4, 0.79, 0.23, 1))]),
                ui("Shine", [rect("stretch-top", (-8, 8), (0, -4), pivot=(0.5, 1)), image((1, 1, 1, 0.22))])]
        if spare:
            kids.append(ui("Spare", [rect("top", (10, 10), (0, 0)), text("", 10)], active=False))
        return obj(name, active=False, comps=[rect("top-right", (330, 30), (-190, -118)),
                                              image((0.02, 0.03, 0.06, 0.9)),
                                              {"type": "Slider", "minValue": 0, "maxValue": pieces, "value": 0,
                                               "interactable": False, "fillRect": path + "/Fill"}], children=kids)

    controls = ui("Controls", [rect("stretch", (0, 0), (0, 0))], [
        obj("Steer", comps=[rect("bottom-left", (250, 250), (175, 170)),
                            image((1, 1, 1, 1), raycast=True, texture="farm_wheel.png"),
                            {"type": "SteeringScriptCS", "UI_Element": "/Canvas/Controls/Steer"}]),
        ui("Accelerator", [rect("bottom-right", (120, 190), (-95, 135)),
                           image((1, 1, 1, 1), raycast=True, texture="farm_pedal_gas.png"),
                           {"type": "EventTrigger", "pointerDown": pedal_bindings("onRace"),
                            "pointerUp": pedal_bindings("onLeave")}],
           [ui("Label", [rect("bottom", (120, 30), (0, -18)), text("GO", 22, (1, 1, 1, 0.9))])]),
        ui("Brake", [rect("bottom-right", (120, 140), (-240, 110)),
                     image((1, 1, 1, 1), raycast=True, texture="farm_pedal_brake.png"),
                     {"type": "EventTrigger", "pointerDown": pedal_bindings("onBreak"),
                      "pointerUp": pedal_bindings("onLeave")}],
           [ui("Label", [rect("bottom", (120, 30), (0, -18)), text("BRAKE", 22, (1, 1, 1, 0.9))])]),
    ])

    top = ui("HUD", [rect("stretch", (0, 0), (0, 0))], [
        ui("TopShade", [rect("stretch-top", (0, 130), (0, -65)), image((0.02, 0.04, 0.08, 0.28))], active=False),
        ui("TimerBox", [rect("top", (300, 70), (0, -48)), image((0.04, 0.06, 0.1, 0.8))], [
            ui("Edge", [rect("stretch-bottom", (0, 5), (0, 0), pivot=(0.5, 0)), image((1.0, 0.78, 0.24, 0.95))]),
            ui("Timer", [rect("stretch", (-20, 0), (0, 2)), text("Timer:04:10", 36, (1, 0.92, 0.5, 1))])]),
        bar("Fill bar", "FIELD WORK", 220),
        bar("Crop bar", "HARVEST", 220, spare=True),
        obj("Fuel", active=False, comps=[rect("top-right", (330, 30), (-190, -118)), image((0.02, 0.03, 0.06, 0.9))],
            children=[ui("Track", [rect("stretch", (-8, -8), (0, 0)), image((0.16, 0.18, 0.24, 1))]),
                      ui("Level", [rect("stretch-left", (220, -8), (4, 0), pivot=(0, 0.5)), image((1.0, 0.62, 0.12, 1))]),
                      ui("Label", [rect("stretch", (-16, 0), (0, 0)), text("FUEL", 18, (1, 1, 1, 0.95), "middle-right")])]),
        ui("Intro", [rect("top-left", (470, 56), (255, -146)), image((0.04, 0.06, 0.1, 0.7))], [
            ui("Edge", [rect("stretch-left", (6, 0), (0, 0), pivot=(0, 0.5)), image((0.4, 0.79, 0.23, 1))]),
            ui("Text", [rect("stretch", (-30, 0), (6, 0)),
                        text("Follow the arrow to your next job", 21, (1, 1, 1, 1), "middle-left", wrap=False)]),
            ui("Hint", [rect("bottom", (470, 24), (0, -18)), text("Hold GO to drive, turn the wheel to steer", 16,
                                                                     (1, 1, 1, 0.8)),
                        {"type": "handactivee"}])]),
        obj("Pause", prefab="ui_icon_button_orange",
            comps=[rect("top-left", (84, 84), (60, -55)), {"type": "Button", "onClick": [bind(gm, "gameScript.pause")]}],
            children=[ui("Label", [{"type": "Text", "text": "II", "maxSize": 40}])]),
        obj("Settings", prefab="ui_icon_button_blue",
            comps=[rect("top-left", (84, 84), (155, -55)), {"type": "Button", "onClick": [bind(gm, "gameScript.setingtex")]}],
            children=[ui("Label", [{"type": "Text", "text": "\u2699", "maxSize": 44}])]),
        obj("View", prefab="ui_icon_button_purple",
            comps=[rect("top-right", (84, 84), (-60, -200)),
                   {"type": "Button", "onClick": [bind(c, "SmoothFollow.camerachange") for c in cams]}],
            children=[ui("Label", [{"type": "Text", "text": "CAM", "maxSize": 24, "wrap": False}])]),
        obj("Chase", prefab="ui_icon_button_green",
            comps=[rect("top-right", (84, 84), (-155, -200)),
                   {"type": "Button", "onClick": [bind(c, "SmoothFollow.camerarnormal") for c in cams]}],
            children=[ui("Label", [{"type": "Text", "text": "\u21ba", "maxSize": 40}])]),
    ])

    pause_panel = panel("Pause", "PAUSED", (620, 470), [
        button("ui_button_green", "Resume", "middle-center", (360, 88), (0, 60), "RESUME", [bind(gm, "gameScript.resumebtn")]),
        button("ui_button_blue", "Restart", "middle-center", (360, 88), (0, -40), "RESTART",
               [bind(gm, "gameScript.restartbtn")]),
        button("ui_button_red", "Menu", "middle-center", (360, 88), (0, -140), "MAIN MENU", [bind(gm, "gameScript.menubtn")]),
    ])

    def tick(shown=True):
        return [ui("Tick", [rect("top-right", (28, 28), (-16, -16)), image((0.3, 0.9, 0.35, 1))], active=shown)]

    settings_panel = panel("Settings", "SETTINGS", (760, 640), ads=["banner:bottom"], body=[
        ui("VolumeLabel", [rect("top", (600, 40), (0, -110)), text("VOLUME", 26, align="middle-left")]),
        obj("Volume", comps=[rect("top", (600, 30), (0, -150)), image((0.2, 0.22, 0.28, 1), raycast=True),
                             {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 1,
                              "fillRect": "/Canvas/Settings/Box/Volume/Fill",
                              "handleRect": "/Canvas/Settings/Box/Volume/Handle"}],
            children=[ui("Fill", [rect("stretch", (0, 0), (0, 0)), image((1, 0.7, 0.15, 1))]),
                      ui("Handle", [rect("stretch-left", (34, 16), (0, 0)), image((1, 1, 1, 1))])]),
        # The picture's quality: what the start-up measurement picked, changed here.
        ui("PictureLabel", [rect("middle-center", (600, 40), (0, 118)), text("PICTURE", 26, align="middle-left")]),
        button("ui_button_blue", "Low", "middle-center", (200, 64), (-230, 60), "LOW",
               [bind("/SoundManager", "soundmanager.qualityLow")], 26, extra_children=tick()),
        button("ui_button_blue", "Medium", "middle-center", (200, 64), (0, 60), "MEDIUM",
               [bind("/SoundManager", "soundmanager.qualityMedium")], 26, extra_children=tick(False)),
        button("ui_button_blue", "High", "middle-center", (200, 64), (230, 60), "HIGH",
               [bind("/SoundManager", "soundmanager.qualityHigh")], 26, extra_children=tick(False)),
        ui("ControlsLabel", [rect("middle-center", (600, 40), (0, -8)), text("FLIGHT CONTROLS", 26, align="middle-left")]),
        button("ui_button_blue", "Manual", "middle-center", (200, 72), (-230, -70), "BUTTONS",
               [bind("/SoundManager", "soundmanager.manualcntbtn")], 26, extra_children=tick()),
        button("ui_button_blue", "Tilt", "middle-center", (200, 72), (0, -70), "TILT",
               [bind("/SoundManager", "soundmanager.tiltcntbtn")], 26, extra_children=tick(False)),
        button("ui_button_blue", "Joystick", "middle-center", (200, 72), (230, -70), "JOYSTICK",
               [bind("/SoundManager", "soundmanager.joystickbtn")], 26, extra_children=tick(False)),
        button("ui_button_green", "SoundOn", "bottom", (240, 72), (-140, 58), "SOUND ON",
               [bind("/SoundButtons", "soundsbtn.soundon")], 26),
        button("ui_button_blue", "SoundOff", "bottom", (240, 72), (-140, 58), "SOUND OFF",
               [bind("/SoundButtons", "soundsbtn.soudoff")], 26, active=False),
        button("ui_button_red", "Close", "bottom", (200, 72), (150, 58), "CLOSE", [bind(gm, "gameScript.close")], 28),
        # The flight widgets the gameplay settings panel switches; the farm has none to show.
        ui("Flight widgets", [rect("stretch", (0, 0), (0, 0))], [
            ui("Joystick", [], active=False), ui("Tilt1", [], active=False), ui("Tilt2", [], active=False),
            ui("Manual1", [], active=False), ui("Manual2", [], active=False), ui("Manual3", [], active=False),
            ui("Manual4", [], active=False)], active=False),
    ])

    def stars(y):
        return ui("Stars", [rect("top", (420, 90), (0, y))], [
            ui("Star%d" % i, [rect("middle-center", (74, 74), ((i - 1) * 110, 0 if i == 1 else -8)),
                              text("\u2605", 80 if i == 1 else 68, (1.0, 0.82, 0.25, 1))]) for i in range(3)])

    # The completion's short text opens with a white flash that fades out.
    complete_text = ui("CompleteText", [rect("stretch", (0, 0), (0, 0))], [
        ui("Flash", [rect("stretch", (0, 0), (0, 0)), image((1, 1, 1, 0.6)), {"type": "fadout", "change": 1.2}]),
        ui("Band", [rect("stretch-middle", (0, 150), (0, 40)), image((0.05, 0.3, 0.08, 0.72))]),
        ui("Shadow", [rect("middle-center", (1100, 120), (5, 33)), text("LEVEL COMPLETE!", 84, (0.1, 0.2, 0.02, 0.75))]),
        ui("Text", [rect("middle-center", (1100, 120), (0, 40)), text("LEVEL COMPLETE!", 84, (1.0, 0.86, 0.3, 1))])],
        active=False)
    failed_text = ui("FailedText", [rect("stretch", (0, 0), (0, 0))], [
        ui("Band", [rect("stretch-middle", (0, 150), (0, 40)), image((0.35, 0.05, 0.04, 0.72))]),
        ui("Shadow", [rect("middle-center", (1100, 120), (5, 33)), text("TIME IS UP!", 84, (0.2, 0.02, 0.02, 0.75))]),
        ui("Text", [rect("middle-center", (1100, 120), (0, 40)), text("TIME IS UP!", 84, (1.0, 0.45, 0.35, 1))])],
        active=False)

    complete = panel("Complete", "LEVEL COMPLETE", (700, 500), [
        stars(-140),
        ui("Reward", [rect("middle-center", (600, 50), (0, 20)), text("Great work! The next level is open.", 28)]),
        button("ui_button_green", "Next", "bottom", (300, 90), (-165, 80), "NEXT", [bind(gm, "gameScript.nextbtn")], 34),
        button("ui_button_blue", "Menu", "bottom", (300, 90), (165, 80), "MENU", [bind(gm, "gameScript.menubtn")], 34),
        {"prefab": "share_button", "name": "Share", "components": [rect("bottom-right", (150, 60), (-100, 175))]},
    ], header_color=[0.25, 0.62, 0.2, 1], fade=True)
    failed = panel("Failed", "LEVEL FAILED", (700, 520), [
        ui("Reason", [rect("top", (600, 50), (0, -120)), text("You ran out of time.", 30)]),
        button("ui_button_blue", "Restart", "middle-center", (290, 90), (-160, -10), "RESTART",
               [bind(gm, "gameScript.restartbtn")], 32),
        button("ui_button_red", "Menu", "middle-center", (290, 90), (160, -10), "MENU", [bind(gm, "gameScript.menubtn")], 32),
        button("ui_button_yellow", "Skip", "bottom", (420, 90), (0, 75), "SKIP LEVEL (VIDEO)",
               [bind(gm, "gameScript.rewardedVideo")], 28),
    ], header_color=[0.75, 0.2, 0.15, 1], fade=True)

    back_pause = ui("BackPause", [rect("stretch", (0, 0), (0, 0))], [
        ui("Shade", [rect("stretch", (0, 0), (0, 0)), image((0.03, 0.05, 0.1, 0.6), raycast=True)]),
        ui("Title", [rect("middle-center", (800, 100), (0, 150)), text("PAUSED", 72, (1, 0.86, 0.3, 1))]),
        ui("Hint", [rect("middle-center", (800, 40), (0, 85)), text("Press back again to carry on", 24)]),
        button("ui_button_blue", "Restart", "middle-center", (300, 88), (-170, -20), "RESTART",
               [bind("/GameManager", "clicksPlay.Restart")]),
        button("ui_button_red", "Menu", "middle-center", (300, 88), (170, -20), "QUIT", [bind("/GameManager", "clicksPlay.menu")]),
    ], active=False)

    return obj("Canvas", comps=[{"type": "Canvas"}], children=[
        top, controls, pause_panel, settings_panel, complete_text, failed_text, complete, failed, back_pause])


# ---------------------------------------------------------------------------

def build():
    problems = []
    timings = []
    world_obj = world()
    farming_rows, parking_rows = load_levels()

    farming = []
    for n in range(1, 15):
        row = farming_rows[n]
        if row["kind"] == "route":
            farming.append(route_level(n, row, problems, timings))
        else:
            farming.append(tool_level(n, row, problems, timings))
    parking = [parking_level(n, parking_rows[n], problems, timings) for n in range(1, 9)]

    starts_f = [start_point("Start%02d" % n, farming_rows[n]["start"]) for n in range(1, 15)]
    starts_p = [start_point("Start%02d" % n, parking_rows[n]["start"]) for n in range(1, 9)]

    # Slot 5 is the harvester's header in field work; the tractor carries a
    # mower there, for the parking level that hitches tool 5.
    tractor_tools = [tractor_tool(i, "/Tractor") for i in range(8)]
    tool_paths = ["/Tractor/Tools/" + tractor_tool_name(i) for i in range(8)]

    def home_component(tools):
        return {"type": "toolCheckPointHome", "blackpanel": "/Canvas/HUD/TopShade", "alltractortools": tools,
                "gameslevel": ["/Levels/Farming/Level%02d" % n for n in range(1, 15)],
                "parkinglevel": ["/Levels/Parking/Parking%02d" % n for n in range(1, 9)],
                "fasalfill": "/Canvas/HUD/Fill bar", "tt": PROGRESS_TEXT, "introotext": "/Canvas/HUD/Intro",
                "arrowenabledisable": None, "sliderfuel": "/Canvas/HUD/Fuel"}

    def arrow(vehicle, y):
        # A flat arrow above the cab, its tip along its forward axis (the
        # guide turns that axis towards the target).
        gold, rim = glow_mat([1.0, 0.85, 0.1, 0.95]), glow_mat([0.55, 0.3, 0.0, 0.95])
        return obj("Arrow", (0, y, 0.5), comps=[{"type": "lookarrow"}], children=[
            box("Rim shaft", (0, -0.02, -0.45), (0.75, 0.2, 2.1), rim),
            box("Rim head", (0, -0.02, 0.75), (1.6, 0.2, 1.6), rim, rot=(0, 45, 0)),
            box("Shaft", (0, 0, -0.45), (0.55, 0.24, 2.0), gold),
            box("Head", (0, 0, 0.75), (1.4, 0.24, 1.4), gold, rot=(0, 45, 0))])

    def chase_camera(vehicle, distance, height):
        """The vehicle's own camera: it rides along (so it goes off with its
        vehicle, and the fixed views stay with it) and chases from behind."""
        return obj("Camera", (0, height, -distance), tag="MainCamera", comps=[
            {"type": "Camera", "fieldOfView": 55, "farClip": 400, "clearFlags": "sky"},
            {"type": "SmoothFollow", "target": vehicle, "distance": distance, "height": height, "heightDamping": 2.5,
             "rotationDamping": 2.5, "secondpoint": vehicle + "/Views/Right", "thirdpoint": vehicle + "/Views/Left",
             "fourthpoint": vehicle + "/Views/Top"}])

    t_home = home_component(tool_paths)
    t_home["arrowenabledisable"] = "/Tractor/Arrow"
    tractor = obj("Tractor", (8, 0.9, -14), prefab="farm_tractor", comps=[t_home], children=[
        obj("Tools", children=tractor_tools),
        obj("Views", children=[obj("Right", (9, 3, 0)), obj("Left", (-9, 3, 0)), obj("Top", (0, 16, -2))]),
        arrow("/Tractor", 3.9),
        chase_camera("/Tractor", 12, 5.5)])
    h_home = home_component(["/Harvester/Tools/Header"] * 8)
    h_home["fasalfill"] = "/Canvas/HUD/Crop bar"
    h_home["tt"] = CROP_SPARE_TEXT
    h_home["arrowenabledisable"] = "/Harvester/Arrow"
    harvester = obj("Harvester", (-8, 1.0, -12), prefab="farm_harvester", active=False, comps=[h_home], children=[
        obj("Tools", children=[harvester_header("/Harvester")]),
        obj("Views", children=[obj("Right", (11, 4, 0)), obj("Left", (-11, 4, 0)), obj("Top", (0, 20, -2))]),
        arrow("/Harvester", 5.0),
        chase_camera("/Harvester", 14, 6)])

    objects = [
        obj("AdsManager", comps=[{"type": "AdsManager"}]),
        obj("Lives", comps=[{"type": "LivesCounter"}]),
        obj("SoundPlayer", comps=[
            {"type": "AudioSource"},
            {"type": "Bgsoundscript", "impact": "sounds/click.wav", "completedsound": "sounds/completed.wav",
             "failedsound": "sounds/failed.wav", "explusionsound": "sounds/explosion.wav",
             "ringclick": "sounds/ringclick.wav", "nxtTractor": "sounds/nxtTractor.wav",
             "typewritersound": "sounds/typewriter.wav", "opentire": "sounds/opentire.wav",
             "menubgsound": "/SoundPlayer/MenuMusic", "gameplaysound": "/SoundPlayer/GameplaySound",
             "audioSource": "/SoundPlayer"}],
            children=[obj("MenuMusic", comps=[{"type": "AudioSource", "clip": "sounds/menu_music.wav", "loop": True,
                                               "playOnAwake": True, "volume": 0}]),
                      obj("GameplaySound", comps=[{"type": "AudioSource", "clip": "sounds/gameplay_music.wav",
                                                   "loop": True, "playOnAwake": True, "volume": 0.2}])]),
        obj("Look", comps=[{"type": "RenderSettings", "ambientColor": [0.45, 0.47, 0.52], "skyTop": [0.22, 0.45, 0.85],
                            "skyBottom": [0.85, 0.88, 0.9], "fog": True, "fogMode": "linear", "fogColor": [0.8, 0.86, 0.92],
                            "fogStart": 90, "fogEnd": 260, "sunDisc": True, "cloudCover": 0.55}]),
        obj("Sun", None, (50, -35, 0), tag="dir", comps=[{"type": "Light", "lightType": "directional",
                                                            "color": [1, 0.96, 0.88], "intensity": 1.1}]),
        obj("GameManager", comps=[
            {"type": "gameScript", "settingPanel": "/Canvas/Settings", "PausePanel": "/Canvas/Pause",
             "failedPanel": "/Canvas/Failed", "completePanel": "/Canvas/Complete",
             "completePaneltext": "/Canvas/CompleteText", "failedPaneltext": "/Canvas/FailedText",
             "timer": "/Canvas/HUD/TimerBox/Timer", "hints": ["/Canvas/HUD/Intro"]},
            {"type": "clicksPlay", "interactive": "/Canvas/Controls", "pauseImage": "/Canvas/BackPause"}]),
        obj("LevelSetup", comps=[{"type": "Level2Enable", "LevelStart": "/Starts/Farming",
                                  "parkingstartlevel": "/Starts/Parking", "Player": ["/Tractor", "/Harvester"],
                                  "harvesters": "/Harvester level"}]),
        obj("SoundManager", comps=[{"type": "soundmanager", "soundpanel": "/Canvas/Settings",
                                    "soundslider": "/Canvas/Settings/Box/Volume",
                                    "tick1": "/Canvas/Settings/Box/Manual/Tick", "tick2": "/Canvas/Settings/Box/Tilt/Tick",
                                    "tick3": "/Canvas/Settings/Box/Joystick/Tick",
                                    "qualityTick1": "/Canvas/Settings/Box/Low/Tick",
                                    "qualityTick2": "/Canvas/Settings/Box/Medium/Tick",
                                    "qualityTick3": "/Canvas/Settings/Box/High/Tick",
                                    "joystick": "/Canvas/Settings/Box/Flight widgets/Joystick",
                                    "tilt1": "/Canvas/Settings/Box/Flight widgets/Tilt1",
                                    "tilt2": "/Canvas/Settings/Box/Flight widgets/Tilt2",
                                    "manual1": "/Canvas/Settings/Box/Flight widgets/Manual1",
                                    "manual2": "/Canvas/Settings/Box/Flight widgets/Manual2",
                                    "manual3": "/Canvas/Settings/Box/Flight widgets/Manual3",
                                    "manual4": "/Canvas/Settings/Box/Flight widgets/Manual4"}]),
        obj("SoundButtons", comps=[{"type": "soundsbtn", "so": "/Canvas/Settings/Box/SoundOn",
                                    "sof": "/Canvas/Settings/Box/SoundOff"}]),
        # The levels come first: the guide arrow looks its target up by tag
        # every frame, and the search walks the active objects in this order.
        obj("Levels", children=[obj("Farming", children=farming), obj("Parking", children=parking)]),
        world_obj,
        obj("Starts", children=[obj("Farming", children=starts_f), obj("Parking", children=starts_p)]),
        tractor,
        harvester,
        obj("Harvester level", active=False, children=[
            obj("Grain trailer", (-14, 0, 96), children=[
                box("Bin", (0, 1.6, 0), (2.6, 1.4, 4.5), col("#2E7BE0")),
                box("Grain", (0, 2.35, 0), (2.4, 0.2, 4.3), col("#E2C25A")),
                box("Tyre L", (-1.3, 0.5, 0), (1.0, 0.2, 1.0), col("#1E1E1E"), kind="cylinder", rot=(0, 0, 90)),
                box("Tyre R", (1.3, 0.5, 0), (1.0, 0.2, 1.0), col("#1E1E1E"), kind="cylinder", rot=(0, 0, 90))]),
        ]),
        hud(),
    ]
    # The black page over the scene's start and the screenshot keys.
    objects.append({"prefab": "gameplay_overlay", "name": "GameplayOverlay"})
    for o in objects:
        if "components" in o:
            o["components"] = [c for c in o["components"] if c]
    add_circle(-14, 96, 3.2, "Grain trailer")
    return {"objects": objects}, problems, timings


def prefabs():
    return {
        "farm_tree": prefab_tree_of("farm_tree", "tree_oak"),
        "farm_pine": prefab_tree_of("farm_pine", "tree_pine", 0.3),
        "farm_apple": prefab_tree_of("farm_apple", "tree_apple", 0.3),
        "farm_birch": prefab_tree_of("farm_birch", "tree_birch", 0.3),
        "farm_pumpkin": prefab_pumpkin(),
        "farm_fence": prefab_fence(),
        "farm_cone": prefab_cone(),
        "farm_haybale": prefab_hay(),
        "farm_farmer": prefab_farmer("farm_farmer", "farmer"),
        "farm_farmer2": prefab_farmer("farm_farmer2", "farmer2"),
        "farm_runner": prefab_child_runner(),
        "farm_tractor": prefab_tractor(),
        "farm_harvester": prefab_harvester(),
    }


def main():
    os.makedirs(PREFABS, exist_ok=True)
    tex = write_textures()
    for name, p in prefabs().items():
        with open(os.path.join(PREFABS, name + ".json"), "w") as f:
            f.write(dump(p))
    scene, problems, timings = build()
    with open(SCENE, "w") as f:
        f.write(dump(scene))
    print("wrote %s, %d prefabs, %d textures" % (SCENE, len(prefabs()), len(tex)))
    print("  level       kind        drive m  field m  careful s  share  room  obstacles  difficulty")
    for t in sorted(timings, key=lambda t: t["n"]):
        label = "parking %d" % (t["n"] - 100) if t["n"] > 100 else "level %d" % t["n"]
        print("  %-11s %-10s %7.0f  %7.0f  %9.0f  %4.0f%%  %4.1f  %9d  %10.1f"
              % (label, t["what"], t["distance"], t["field"], t["seconds"], 100 * t["share"], t["room"],
                 len(t["obstacles"]), t["figure"]))
    if problems:
        print("driving-line problems:")
        for p in problems:
            print("  " + p)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
