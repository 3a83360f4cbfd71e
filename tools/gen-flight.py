#!/usr/bin/env python3
"""Writes the flight scene "level1" (content/scenes/level1.json), its
aeroplane prefabs (content/prefabs/flight_*.json) and textures
(content/textures/flight_*.png). The missions' own objects are added by
tools/flightgen/missions.py, which this generator calls last.

One scene holds every flight level (1..14); the level's start point is child
N - 1 of /StartPoints and its content child N - 1 of /Levels. The map, in
metres (x east, z north, y up):

    airfield   a 1400 m runway along z at x = 0, a parallel taxiway at x = 120,
               the apron, hangars and the control tower east of it
    town       north-west of the airfield, round (-900, 900)
    farmland   south-east, round (900, -900): fields, a farmyard
    hills      far north-west; a river from the hills south to a lake at
               (-1600, -1400)
    sea        east of x = 2600; the aircraft carrier at (3600, 0) heading
               north, its deck 18 m up (levels 10 and 12 start on it)

The aeroplanes are the models of content/models (a box of the right size
stands in for one not made yet): eleven big ones and eight small ones, each
with its own tuning, spinning propellers ("Prop", "Prop0", ...), a gear that
its animation lowers and raises, and three wheel colliders that stay put.

Run from the repository root: python3 tools/gen-flight.py
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngfile  # noqa: E402
from pngfile import clamp8, rng  # noqa: E402
from flightgen import missions  # noqa: E402
from scenekit import (bind, box, button, col, dump, image, mat, mesh, obj, rect, text, trigger,  # noqa: E402,F401
                             ui)

CONTENT = sys.argv[1] if len(sys.argv) > 1 else "content"
SCENE = os.path.join(CONTENT, "scenes", "level1.json")
PREFABS = os.path.join(CONTENT, "prefabs")
TEXTURES = os.path.join(CONTENT, "textures")

LEVELS = 14
BIG, SMALL = 11, 8


# The models are read from the repository's content folder (the model scripts
# write them there), whichever folder this writes into.
MODEL_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")


def model_info():
    """The models the model scripts have made (content/models/models.json)."""
    path = os.path.join(MODEL_DIR, "models", "models.json")
    if not os.path.exists(path):
        return {}
    with open(path) as f:
        return json.load(f).get("models", {})


MODELS = model_info()


def has_model(name):
    m = MODELS.get(name)
    return bool(m) and os.path.exists(os.path.join(MODEL_DIR, m["file"]))

# The runway and the carrier, shared by the start points and the tests' bot.
RUNWAY = {"x": 0.0, "z0": -700.0, "z1": 700.0, "width": 45.0}
# Every aeroplane's root (its body's centre, where its colliders are centred)
# rides this high over the ground on its three wheels; the fuselage box clears
# the ground by about half a metre, so it only touches in a belly landing. The
# model is shifted so its own gear reaches the ground.
FUSELAGE_HEIGHT = 2.2
RIDE = {"big": FUSELAGE_HEIGHT / 2 + 0.6, "small": FUSELAGE_HEIGHT * 0.65 / 2 + 0.45}
RIDE_HEIGHT = max(RIDE.values())
# How far the wheels' rays reach below the ground line at full extension. The
# weight compresses the main wheels' springs by about 2 cm, so at rest the
# root stands a few centimetres above its RIDE height with every wheel down.
WHEEL_PRELOAD = 0.07
CARRIER = {"x": 3600.0, "z": 0.0, "deck": 18.0, "length": 320.0, "width": 44.0}
GEAR_HEIGHT = {"big": 2.0, "small": 1.4}

# ---------------------------------------------------------------------------
# Textures


def noise_texture(size, base, spread, seed, stripe=None):
    r = rng(seed)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            n = (r() - 0.5) * spread
            c = [b + n for b in base]
            if stripe:
                c = stripe(x, y, c)
            row.append((clamp8(c[0]), clamp8(c[1]), clamp8(c[2]), 255))
        rows.append(row)
    return rows


def write_png(name, rows):
    path = os.path.join(TEXTURES, name)
    pngfile.write_png(path, len(rows[0]), len(rows), (bytes(v for px in row for v in px) for row in rows))
    return name


def runway_stripes(x, y, c):
    # Centre line dashes along the texture's v; the edges white.
    if 60 <= x <= 67 and (y // 16) % 2 == 0:
        return [235, 235, 235]
    if x < 4 or x > 123:
        return [225, 225, 225]
    return c


def field_rows(x, y, c):
    if (y // 6) % 2 == 0:
        return [v * 0.8 for v in c]
    return c


def map_arrow(size=32):
    """The player's arrow on the minimap: a white dart pointing up, on clear."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            u, v = (x + 0.5) / size - 0.5, (y + 0.5) / size  # v from the tip (top row) down
            half = 0.42 * v  # the dart widens to its base
            notch = v > 0.72 and abs(u) < (v - 0.72) * 1.3  # a notch cut in the base
            inside = v <= 0.95 and abs(u) <= half and not notch
            row.append((255, 255, 255, 255 if inside else 0))
        rows.append(row)
    return rows


def write_textures():
    os.makedirs(TEXTURES, exist_ok=True)
    return [
        write_png("flight_map_arrow.png", map_arrow()),
        write_png("flight_grass.png", noise_texture(64, (96, 150, 70), 34, 11)),
        write_png("flight_runway.png", noise_texture(128, (70, 72, 78), 18, 12, runway_stripes)),
        write_png("flight_water.png", noise_texture(64, (40, 95, 150), 22, 13)),
        write_png("flight_field.png", noise_texture(64, (170, 150, 80), 30, 14, field_rows)),
        write_png("flight_rock.png", noise_texture(64, (110, 120, 96), 40, 15)),
    ]


# ---------------------------------------------------------------------------
# Aeroplanes

# Per aeroplane: colours (body, wing, trim), size factor, engines, tuning.
BIG_PLANES = [
    ("#E8E8E8", "#C0392B", "#2C3E50", 1.00, 1, {}),
    ("#F4D03F", "#1F618D", "#1B2631", 1.05, 1, {"m_MaxEnginePower": 42}),
    ("#5DADE2", "#FDFEFE", "#154360", 1.10, 2, {"m_MaxEnginePower": 44, "m_Lift": 0.0021}),
    ("#58D68D", "#F5B041", "#145A32", 1.00, 1, {"m_RollEffect": 1.1}),
    ("#EC7063", "#FDFEFE", "#641E16", 1.15, 2, {"m_MaxEnginePower": 46, "m_PitchEffect": 1.1}),
    ("#AF7AC5", "#F7DC6F", "#4A235A", 1.05, 1, {"m_MaxEnginePower": 43}),
    ("#F0B27A", "#2E4053", "#6E2C00", 1.20, 2, {"m_MaxEnginePower": 48, "m_Lift": 0.0022}),
    ("#85929E", "#E74C3C", "#1C2833", 1.10, 2, {"m_MaxEnginePower": 45}),
    ("#48C9B0", "#FDFEFE", "#0E6251", 1.25, 2, {"m_MaxEnginePower": 50, "m_RollEffect": 1.15}),
    ("#F7F9F9", "#2874A6", "#17202A", 1.30, 2, {"m_MaxEnginePower": 52, "m_Lift": 0.0023}),
    ("#212F3D", "#F1C40F", "#7B241C", 1.25, 2, {"m_MaxEnginePower": 54, "m_PitchEffect": 1.15}),
]
SMALL_PLANES = [
    ("#F5B041", "#FDFEFE", "#784212", 1.00, {}),
    ("#E74C3C", "#FDFEFE", "#641E16", 1.00, {"m_RollEffect": 1.1}),
    ("#3498DB", "#F4F6F7", "#1B4F72", 1.05, {"m_MaxEnginePower": 41}),
    ("#27AE60", "#F9E79F", "#145A32", 1.05, {"m_MaxEnginePower": 42}),
    ("#F4F6F7", "#E67E22", "#2C3E50", 1.00, {"m_PitchEffect": 1.1}),
    ("#8E44AD", "#F4F6F7", "#4A235A", 1.10, {"m_MaxEnginePower": 43}),
    ("#F1C40F", "#17202A", "#7D6608", 1.10, {"m_MaxEnginePower": 44, "m_RollEffect": 1.15}),
    ("#1ABC9C", "#F4F6F7", "#0B5345", 1.15, {"m_MaxEnginePower": 45}),
]

GEAR_CLIPS = [
    json.dumps({"name": "GearDown", "loop": False, "length": 1.0,
                "tracks": [{"path": "", "property": "position", "keys": [[0, 0, 1.1, 0], [1, 0, 0, 0]]},
                           {"path": "", "property": "scale", "keys": [[0, 1, 0.2, 1], [1, 1, 1, 1]]}]}),
    json.dumps({"name": "GearUp", "loop": False, "length": 1.0,
                "tracks": [{"path": "", "property": "position", "keys": [[0, 0, 0, 0], [1, 0, 1.1, 0]]},
                           {"path": "", "property": "scale", "keys": [[0, 1, 1, 1], [1, 1, 0.2, 1]]}]}),
]


WHEEL_TRAVEL = 0.35


def wheel(name, pos, radius):
    return obj(name, pos, comps=[{"type": "WheelCollider", "radius": radius, "suspensionDistance": WHEEL_TRAVEL,
                                  "spring": 220, "damper": 9, "mass": 1, "forwardFriction": 1.0,
                                  "sidewaysFriction": 1.4, "rollingResistance": 0.02,
                                  # The wheels' own brake: it takes the motor's pull back out
                                  # and stops a landed aeroplane in a few hundred metres.
                                  "brakeTorque": 0.8}])


def gear(s, gh):
    """The visible undercarriage: legs and wheels under "Gear", animated."""
    leg = gh - 0.9 * s
    wheel_r = 0.45 * s
    def strut(n, x, z):
        return [box(n + " leg", (x, -0.9 * s - leg / 2, z), (0.18 * s, leg, 0.18 * s), col("#555B61")),
                box(n + " wheel", (x, -gh + wheel_r, z), (wheel_r * 2, 0.25 * s, wheel_r * 2), col("#1C1C1C"),
                    kind="cylinder", rot=(0, 0, 90))]
    parts = strut("Nose", 0, 4.6 * s) + strut("Left", -2.6 * s, -0.6 * s) + strut("Right", 2.6 * s, -0.6 * s)
    return obj("Gear", comps=[{"type": "Animator", "clips": GEAR_CLIPS, "defaultClip": "GearDown",
                               "rules": ["GearState == -1 -> GearUp", "GearState == 1 -> GearDown"]}],
               children=parts)


def propeller(name, pos, s, spinner="fanrotat_small"):
    blades = [box("Blade A", (0, 0, 0), (0.22 * s, 3.0 * s, 0.08 * s), col("#1E1E1E")),
              box("Blade B", (0, 0, 0), (3.0 * s, 0.22 * s, 0.08 * s), col("#1E1E1E")),
              box("Spinner", (0, 0, 0.2 * s), (0.55 * s, 0.55 * s, 0.6 * s), col("#D0D3D4"), kind="sphere")]
    # The propeller's spin is about its own z (the aeroplane's nose): a turns z here.
    return obj(name, pos, rot=(0, 0, 0), comps=[{"type": spinner, "b": 0, "c": 0}],
               children=[obj("Hub", rot=(0, 90, 0), children=[obj("Disc", rot=(0, -90, 0), children=blades)])])


def plane_colliders(big):
    """Colliders of a compact, fixed size whatever the model's size: the flight
    model's torques act on the inertia they give, so every aeroplane of a size
    turns alike; the wheels carry it on the ground."""
    s = 1.0 if big else 0.65
    return [
        {"type": "BoxCollider", "size": [FUSELAGE_HEIGHT * s, FUSELAGE_HEIGHT * s, 13 * s]},
        {"type": "BoxCollider", "size": [15 * s, 0.3 * s, 2.8 * s]},
    ]


def aeroplane(kind, index, body_c, wing_c, trim_c, s, engines, tuning):
    """One aeroplane as a prefab. Its root rides its size's RIDE height over
    the ground on its three wheel colliders and carries the body (colliders
    centred on it), the flight model, its input and the gear; the model is
    shifted down or up so its own gear reaches the ground. The model's
    propellers spin, its gear animates."""
    big = kind == "big"
    ride = RIDE[kind]
    name = "flight_plane_%s_%02d" % (kind, index + 1)
    model_name = "plane_%s_%02d" % (kind, index + 1)
    root = "/" + name
    model = {"type": "AeroplaneController"}
    model.update(tuning)
    comps = plane_colliders(big) + [
        {"type": "RigidBody", "mass": 1, "drag": 0.15, "angularDrag": 0.05, "useGravity": False},
        model,
        {"type": "AeroplaneUserControl4Axis"}]
    if has_model(model_name):
        info = MODELS[model_name]
        gh = info.get("gear_height", GEAR_HEIGHT[kind])
        length, span = info.get("length", 14.0), info.get("span", 16.0)
        props = info.get("props", ["Prop"])
        kids = [obj(p, comps=[{"type": "fanrotat_small", "b": 0, "c": 0}]) for p in props]
        kids.append(obj("Exhaust", comps=exhaust_particles(0.9 if big else 0.6)))
        visual = obj("Body", (0, gh - ride, 0), comps=[
            {"type": "Model", "model": info["file"]},
            {"type": "ModelAnimation", "clip": "GearDown", "loop": False}], children=kids)
        comps.append({"type": "LandingGear", "gearAnimation": root + "/Body"})
    else:
        # A box stand-in of the right size until the model lands.
        gh = GEAR_HEIGHT[kind] * s
        length = (14.0 if big else 8.5) * s
        span = (18.0 if big else 11.0) * s
        visual = box_plane(s, gh, ride, length, span, body_c, wing_c, trim_c, engines, big)
        comps.append({"type": "LandingGear", "m_Animator": root + "/Body/Gear"})
    comps.append({"type": "MinimapMarker", "color": [1, 0.85, 0.1, 1]})
    # The wheels sit apart from the animated gear, so raising it is only a look.
    r = 0.45 if big else 0.35
    track = min(span * 0.12, 3.0 if big else 2.0)
    wheel_y = -ride + r + WHEEL_TRAVEL - WHEEL_PRELOAD
    wheels = [wheel("Nose wheel", (0, wheel_y, min(length * 0.3, 6.0)), r),
              wheel("Left wheel", (-track, wheel_y, -0.6), r),
              wheel("Right wheel", (track, wheel_y, -0.6), r)]
    # The chase camera's place behind and above it, by the aeroplane's size.
    chase = obj("Chase", (0, gh - ride + 2 + span * 0.22, -(14 + length * 0.9)))
    p = {"name": name, "tag": "Player", "components": comps, "children": [visual] + wheels + [chase]}
    return name, p


def exhaust_particles(size):
    return [{"type": "ParticleSystem", "rateOverTime": 30, "startLifetime": 0.5, "startSpeed": -6,
             "startSize": size, "startColor": [1, 0.7, 0.3, 0.6], "shapeAngle": 6, "shapeRadius": 0.2,
             "endSizeScale": 2.2, "fadeOut": True, "simulationSpace": "world"},
            {"type": "JetParticleEffectMAIN"}]


def box_plane(s, gh, ride, length, span, body_c, wing_c, trim_c, engines, big):
    fus = (2.2 if big else 1.4) * s
    parts = [
        box("Fuselage", (0, 0, 0), (fus, fus * 1.05, length), col(body_c)),
        box("Nose", (0, -0.05 * s, length / 2 + 0.6 * s), (fus * 0.8, fus * 0.8, 1.4 * s), col(body_c), kind="sphere"),
        box("Canopy", (0, fus * 0.55, length * 0.22), (fus * 0.7, fus * 0.5, length * 0.22),
            mat(color=(0.55, 0.75, 0.95, 0.85), specular=0.9, transparent=True)),
        box("Stripe", (0, 0, 0), (fus * 1.02, fus * 0.2, length * 0.98), col(trim_c)),
        box("Wing", (0, -fus * 0.15, length * 0.05), (span, 0.22 * s, 2.8 * s), col(wing_c)),
        box("Tailplane", (0, fus * 0.15, -length / 2 + 0.9 * s), (span * 0.36, 0.16 * s, 1.7 * s), col(wing_c)),
        box("Fin", (0, fus * 0.5 + 1.1 * s, -length / 2 + 1.0 * s), (0.2 * s, 2.4 * s, 2.0 * s), col(trim_c)),
    ]
    if engines == 1:
        props = [propeller("Prop", (0, 0, length / 2 + 1.35 * s), s)]
    else:
        props = [propeller("Prop%d" % i, (x * span * 0.22, -fus * 0.15, 2.9 * s), s * 0.8)
                 for i, x in enumerate((-1, 1))]
        parts += [box("Nacelle %d" % i, (x * span * 0.22, -fus * 0.15, 1.2 * s), (0.9 * s, 0.9 * s, 3.2 * s),
                      col(body_c), kind="sphere") for i, x in enumerate((-1, 1))]
    flame = obj("Exhaust", (0, 0, -length / 2 - 0.3 * s), comps=exhaust_particles(0.9 * s))
    return obj("Body", (0, gh - ride, 0), children=[obj("Airframe", children=parts)] + props + [gear(s, gh), flame])


def plane_prefabs():
    out = {}
    for i, (b, w, t, s, e, tune) in enumerate(BIG_PLANES):
        n, p = aeroplane("big", i, b, w, t, s, e, tune)
        out[n] = p
    for i, (b, w, t, s, tune) in enumerate(SMALL_PLANES):
        n, p = aeroplane("small", i, b, w, t, s, 1, tune)
        out[n] = p
    return out


# ---------------------------------------------------------------------------
# The world

def ground_and_water():
    return [
        obj("Ground", (0, 0, 0), comps=[{"type": "BoxCollider", "size": [9000, 2, 9000], "center": [0, -1, 0]}],
            children=[obj("Grass", (0, 0, 0), scale=(900, 1, 900),
                          comps=[mesh("plane", mat(texture="flight_grass.png", tiling=(300, 300), specular=0))])]),
        # The sea: a sheet over the ground from the coast east.
        box("Sea", (5600, 0.08, 0), (6000, 0.1, 9000), mat(texture="flight_water.png", tiling=(200, 300),
                                                         specular=0.6)),
        box("Beach", (2560, 0.05, 0), (90, 0.1, 9000), col("#E4D3A0")),
    ]


def prop(name, model, pos, heading, collider, fallback):
    """A world model with its collider (size, centre), or the box stand-in while there is no model."""
    if has_model(model):
        return obj(name, pos, rot=(0, heading, 0), comps=[
            {"type": "Model", "model": MODELS[model]["file"]},
            {"type": "BoxCollider", "size": list(collider[0]), "center": list(collider[1])}])
    return fallback


def airfield():
    x, z0, z1, w = RUNWAY["x"], RUNWAY["z0"], RUNWAY["z1"], RUNWAY["width"]
    length = z1 - z0
    items = [
        box("Runway", (x, 0.04, (z0 + z1) / 2), (w, 0.06, length),
            mat(texture="flight_runway.png", tiling=(1, length / 60), specular=0.05)),
        box("Threshold S", (x, 0.08, z0 + 8), (w - 4, 0.02, 6), col("#F2F2F2")),
        box("Threshold N", (x, 0.08, z1 - 8), (w - 4, 0.02, 6), col("#F2F2F2")),
        box("Taxiway", (120, 0.03, 0), (20, 0.05, length - 200), col("#55585E")),
        box("Link S", (60, 0.03, z0 + 120), (120, 0.05, 18), col("#55585E")),
        box("Link N", (60, 0.03, z1 - 120), (120, 0.05, 18), col("#55585E")),
        box("Link M", (60, 0.03, 0), (120, 0.05, 18), col("#55585E")),
        box("Apron", (200, 0.035, -300), (140, 0.05, 200), col("#6B6E74")),
        # The hangars face the apron (west), their doors open to it.
        prop("Hangar 1", "hangar", (260, 0, -360), -90, ((34, 12, 28), (0, 6, 0)),
             box("Hangar 1", (250, 9, -360), (44, 18, 50), col("#8A94A6"), solid=True)),
        prop("Hangar 2", "hangar", (260, 0, -250), -90, ((34, 12, 28), (0, 6, 0)),
             box("Hangar 2", (250, 9, -250), (44, 18, 50), col("#8A94A6"), solid=True)),
        prop("Tower", "tower", (210, 0, -120), -90, ((8, 24, 8), (0, 12, 0)),
             box("Tower", (210, 14, -120), (10, 28, 10), col("#D5D8DC"), solid=True)),
        prop("Fuel truck", "fuel_truck", (170, 0, -210), 0, ((2.6, 3, 8), (0, 1.5, 0)),
             box("Fuel truck", (170, 1.5, -210), (3, 3, 8), col("#C0392B"), solid=True)),
        prop("Windsock", "windsock", (40, 0, 150), 0, ((0.4, 6, 0.4), (0, 3, 0)),
             obj("Windsock", (40, 0, 150), children=[
                 box("Pole", (0, 5, 0), (0.3, 5, 0.3), col("#D0D0D0"), kind="cylinder"),
                 box("Sock", (0, 9.6, 2), (1.2, 1.2, 4), col("#E67E22"), kind="cylinder", rot=(90, 0, 0))])),
    ]
    for i in range(12):
        items.append(box("Edge light W%d" % i, (x - w / 2 - 2, 0.4, z0 + 60 + i * 115), (0.6, 0.8, 0.6),
                         mat(color=(1, 0.95, 0.6, 1), unlit=True)))
        items.append(box("Edge light E%d" % i, (x + w / 2 + 2, 0.4, z0 + 60 + i * 115), (0.6, 0.8, 0.6),
                         mat(color=(1, 0.95, 0.6, 1), unlit=True)))
    return obj("Airfield", children=items)


def town():
    items = []
    r = rng(21)
    cx, cz = -900, 900
    for i in range(6):
        for j in range(5):
            if (i, j) == (2, 2):
                continue
            h = 8 + r() * 22
            w = 14 + r() * 10
            d = 14 + r() * 10
            shade = 0.6 + r() * 0.35
            at = (cx + (i - 2.5) * 60, 0, cz + (j - 2) * 60)
            kind = "town_shop" if (i + j) % 3 == 0 else "town_block"
            items.append(prop("Block %d-%d" % (i, j), kind, at, 90 * ((i * 7 + j) % 4), ((14, 14, 14), (0, 7, 0)),
                              box("Block %d-%d" % (i, j), (at[0], h / 2, at[2]), (w, h, d),
                                  mat(color=(shade, shade * 0.93, shade * 0.86, 1), specular=0.1), solid=True)))
    items.append(prop("Church", "town_church", (cx, 0, cz), 0, ((14, 16, 28), (0, 8, 0)),
                      box("Church", (cx, 10, cz), (18, 20, 34), col("#EDE4D0"), solid=True)))
    items.append(box("Square", (cx, 0.04, cz), (120, 0.05, 120), col("#A6A39C")))
    items.append(box("Main street", (cx, 0.03, cz), (12, 0.05, 360), col("#4D5056")))
    items.append(box("Cross street", (cx, 0.03, cz), (400, 0.05, 12), col("#4D5056")))
    return obj("Town", children=items)


def farmland():
    items = []
    cx, cz = 900, -900
    colours = ["#C9B458", "#7DAE4A", "#B08A4B", "#9FC35A", "#D4C16A", "#6E9A3D"]
    for i in range(3):
        for j in range(3):
            items.append(box("Field %d-%d" % (i, j), (cx + (i - 1) * 220, 0.03, cz + (j - 1) * 220), (200, 0.05, 200),
                             mat(texture="flight_field.png", tiling=(8, 8), color=None, specular=0)
                             if (i + j) % 2 else col(colours[(i * 3 + j) % len(colours)])))
    items += [
        obj("Barn", (cx + 340, 0, cz), comps=[{"type": "Model", "model": "models/barn.glb"},
                                              {"type": "BoxCollider", "size": [14, 10, 20], "center": [0, 5, 0]}]),
        obj("House", (cx + 340, 0, cz + 60), comps=[{"type": "Model", "model": "models/house.glb"},
                                                    {"type": "BoxCollider", "size": [10, 8, 10], "center": [0, 4, 0]}]),
        obj("Silo", (cx + 370, 0, cz - 30), comps=[{"type": "Model", "model": "models/silo.glb"},
                                                  {"type": "BoxCollider", "size": [6, 16, 6], "center": [0, 8, 0]}]),
    ]
    r = rng(31)
    for i in range(24):
        a = r() * 6.283
        d = 380 + r() * 140
        kind = ("oak", "birch", "pine", "apple")[i % 4]
        items.append(obj("Tree %d" % i, (cx + math.cos(a) * d, 0, cz + math.sin(a) * d),
                         scale=2.5, comps=[{"type": "Model", "model": "models/tree_%s.glb" % kind}]))
    return obj("Farmland", children=items)


def hills_river_lake():
    items = []
    r = rng(41)
    for i in range(9):
        x = -2600 + r() * 1600
        z = 1900 + r() * 1100
        rad = 220 + r() * 260
        # A dome: the top of a sphere sunk into the ground, scaled alike on every axis so that its sphere
        # collider is the shape that is drawn (a collider sphere takes the largest axis of its scale).
        items.append(obj("Hill %d" % i, (x, -rad * 0.8, z), scale=rad * 2,
                         comps=[mesh("sphere", mat(texture="flight_rock.png", tiling=(6, 6), specular=0)),
                                {"type": "SphereCollider", "radius": 0.5}]))
    # The river: straight reaches from the hills down to the lake.
    points = [(-1500, 2300), (-1650, 1500), (-1480, 700), (-1700, -100), (-1560, -800), (-1600, -1250)]
    for i in range(len(points) - 1):
        (ax, az), (bx, bz) = points[i], points[i + 1]
        length = math.hypot(bx - ax, bz - az)
        heading = math.degrees(math.atan2(bx - ax, bz - az))
        items.append(box("River %d" % i, ((ax + bx) / 2, 0.06, (az + bz) / 2), (38, 0.05, length + 30),
                         mat(texture="flight_water.png", tiling=(1, length / 40), specular=0.6), rot=(0, heading, 0)))
    items.append(box("Lake", (-1600, 0.07, -1450), (700, 0.05, 520),
                     mat(texture="flight_water.png", tiling=(12, 9), specular=0.6), kind="cylinder"))
    return obj("Country", children=items)


def carrier_deck():
    """The deck's height, length, width and its ends along z, from the model when there is one."""
    m = MODELS.get("carrier", {}) if has_model("carrier") else {}
    deck = m.get("deck_height", CARRIER["deck"])
    length = m.get("deck_length", CARRIER["length"])
    start = m.get("deck_start_z", -length / 2)
    end = m.get("deck_end_z", length / 2)
    return deck, length, m.get("deck_width", CARRIER["width"]), start, end


def carrier():
    x, z = CARRIER["x"], CARRIER["z"]
    deck, length, width, start, end = carrier_deck()
    solid = [
        # The deck and the hull the aeroplanes meet, whatever the model draws.
        {"type": "BoxCollider", "size": [width, 1, end - start], "center": [0, deck - 0.5, (start + end) / 2]},
        {"type": "BoxCollider", "size": [width * 0.7, deck - 1, (end - start) * 0.95],
         "center": [0, (deck - 1) / 2, (start + end) / 2]},
    ]
    if has_model("carrier"):
        return obj("Carrier", (x, 0, z), comps=[{"type": "Model", "model": MODELS["carrier"]["file"]},
                                               {"type": "ModelAnimation", "clip": "radar"}] + solid)
    return obj("Carrier", (x, 0, z), comps=solid, children=[
        box("Hull", (0, deck / 2 - 1, 0), (width * 0.8, deck - 2, length * 0.95), col("#5F6A6A")),
        box("Deck", (0, deck - 0.5, 0), (width, 1, length), col("#3C4144")),
        box("Deck line", (0, deck + 0.02, 0), (1, 0.04, length * 0.9), col("#F4F6F6")),
        box("Island", (width / 2 - 4, deck + 9, 20), (7, 18, 34), col("#717D7E"), solid=True),
    ])


def start_points():
    """One child per level: where its aeroplane is placed and how it faces."""
    # The aeroplanes' roots ride at most RIDE_HEIGHT over the ground: the start
    # points are a little higher than that over the runway, the deck or the apron.
    deck, _, _, deck_start, _ = carrier_deck()
    lift = RIDE_HEIGHT + 0.2
    runway = (RUNWAY["x"], lift, RUNWAY["z0"] + 40)
    on_deck = (CARRIER["x"], deck + lift, CARRIER["z"] + deck_start + 20)
    place = {i: (runway, 0) for i in range(1, LEVELS + 1)}
    place[10] = (on_deck, 0)
    place[12] = (on_deck, 0)
    # Already in the air: the emergency landing and the refuelling.
    place[6] = ((1800, 260, -1800), 45)
    place[9] = ((0, 380, -2200), 0)
    # The taxi level starts on the apron, facing the taxiway.
    place[11] = ((200, lift, -300), -90)
    return obj("StartPoints", comps=[{"type": "planposition",
                                      "plans": ["/Aeroplanes/Big %02d" % (i + 1) for i in range(BIG)],
                                      "plansmall": ["/Aeroplanes/Small %02d" % (i + 1) for i in range(SMALL)],
                                      "levelselected": "/Levels",
                                      "scrolbarr": "/Canvas/HUD/Throttle",
                                      "level4enemyui": "/Canvas/HUD/Race enemy",
                                      "level4playerui": "/Canvas/HUD/Race player",
                                      "handon_throtle": "/Canvas/HUD/Hints/Push throttle",
                                      "handon_moveup": "/Canvas/HUD/Hints/Press up",
                                      "devicetilt": "/Canvas/HUD/Hints/Column/Tilt device"}],
               children=[obj("Level %d" % n, place[n][0], rot=(0, place[n][1], 0)) for n in range(1, LEVELS + 1)])


def aeroplanes():
    items = [obj("Big %02d" % (i + 1), prefab="flight_plane_big_%02d" % (i + 1), active=False) for i in range(BIG)]
    items += [obj("Small %02d" % (i + 1), prefab="flight_plane_small_%02d" % (i + 1), active=False)
              for i in range(SMALL)]
    return obj("Aeroplanes", children=items)


def clouds():
    sets = []
    r = rng(51)
    for k in range(1, 7):
        x = -1500 + r() * 3000
        z = -1500 + r() * 3000
        sets.append(obj("cloud%d" % k, (x, 420 + k * 25, z), rot=(-90, 0, 0), comps=[
            {"type": "ParticleSystem", "rateOverTime": 6, "startLifetime": 40, "startSpeed": 2,
             "startSize": 140, "startColor": [1, 1, 1, 0.55], "shape": "box", "boxSize": [2400, 2400, 60],
             "maxParticles": 260, "fadeOut": True, "simulationSpace": "world"},
            # The built-in soft dot: a cloud is many overlapping soft puffs.
            {"type": "ParticleRenderer", "blend": "alpha"},
            {"type": "visibility"}]))
    return obj("Clouds", comps=[{"type": "transparency"}], children=sets)


def levels():
    # Each level's own content (the missions add to these).
    return obj("Levels", children=[obj("Level %d" % n, active=False) for n in range(1, LEVELS + 1)])


def cameras():
    intro = ["democam_M3", "democam_M6", "democam_M7", "democam_M8", "democam_M9", "democam_M11", "democam_M13",
             "democam_M14"]
    cams = [obj("Main Camera", (0, 12, RUNWAY["z0"] + 10), rot=(10, 0, 0), tag="MainCamera",
                comps=[{"type": "Camera", "fieldOfView": 60, "clearFlags": "sky", "nearClip": 0.5, "farClip": 4000},
                       {"type": "FlightCamera"}]),
            obj("Camera One", (0, 0, 0)),
            obj("Virtual position", (0, 12, RUNWAY["z0"] + 10))]
    for i, n in enumerate(intro):
        cams.append(obj(n, (300 + 40 * i, 120, -900), active=False, rot=(15, -20, 0),
                        comps=[{"type": "Camera", "fieldOfView": 55, "clearFlags": "sky", "farClip": 4000,
                                "depth": 1}]))
    # The minimap draws this camera itself a few times a second (its component
    # stays off so the renderer does not draw it each frame).
    cams.append(obj("Minimap camera", (0, 150, 0), rot=(90, 0, 0),
                    comps=[{"type": "Camera", "enabled": False, "orthographic": True, "orthographicSize": 600,
                            "clearFlags": "color", "backgroundColor": [0.25, 0.45, 0.3, 1], "farClip": 2000,
                            "depth": -1}]))
    return obj("Cameras", children=cams)


# ---------------------------------------------------------------------------
# The HUD and the panels

# The minimap: a new picture four times a second, of what reads on a map (the
# ground, the airfield's paving and buildings, the town, the fields and farm
# buildings, the hills, river, lake, sea and carrier, and the levels' own
# objects), drawn from layer 8; the aeroplanes, trees, lights and small props
# stay off it, and the player's arrow moves over it every frame.
MAP_REDRAW = 0.25
MAP_LAYER = 8
MAP_SHOWS = (["/World/Ground", "/World/Sea", "/World/Beach", "/World/Town", "/World/Country", "/World/Carrier",
              "/Levels"]
             + ["/World/Airfield/" + n for n in ("Runway", "Taxiway", "Link S", "Link N", "Link M", "Apron",
                                                 "Hangar 1", "Hangar 2", "Tower")]
             + ["/World/Farmland/Field %d-%d" % (i, j) for i in range(3) for j in range(3)]
             + ["/World/Farmland/" + n for n in ("Barn", "House", "Silo")])

WHITE = (1, 1, 1, 1)
DARK = (0.04, 0.06, 0.1, 0.72)
GM = "/GameManager"


# The HUD buttons wear the game's button look painted into one picture each
# (tools/gen-hud.py): the shadow, rim and shine cost one quad, not a layer
# apiece. The direction buttons show their arrow, with the word small under it.
HUD_ARROWS = {"UP": "up", "DOWN": "down", "LEFT": "left", "RIGHT": "right"}


def hud_face(label, colour):
    """The picture of a HUD button: its arrow, else the orange face for a
    reddish colour (BOOST) and the blue one for the rest."""
    if label in HUD_ARROWS:
        return "hud_button_%s.png" % HUD_ARROWS[label]
    return "hud_button_orange.png" if colour[0] > colour[2] else "hud_button_blue.png"


def hud_button(name, anchor, size, pos, label, ops, colour=(0.15, 0.35, 0.6, 0.85), active=None, extra=None):
    comps = [rect(anchor, size, pos), image(WHITE, raycast=True, texture=hud_face(label, colour))]
    comps += ops
    if label in HUD_ARROWS:
        words = [rect("bottom", (size[0] - 16, 22), (0, 19)), text(label, 15, (0.92, 0.96, 1, 1))]
    else:
        # Centred on the face, which stands above its shadow.
        # Bold capitals run about 0.85 of the font size wide: the size that
        # keeps a long word (GEAR and its arrow) on one line.
        fit = min(22, int((size[0] - 14) / (0.85 * len(label))))
        words = [rect("stretch", (-14, -12), (0, 3)), text(label, fit)]
    # Extras (a fill) are drawn beneath the label.
    kids = (extra or []) + [ui("Label", words)]
    return ui(name, comps, kids, active)


def press_release(op, press, release=0.0, also=None):
    down = [bind("/Canvas/HUD/Directions", op, press)]
    if also:
        down.append(also)
    return {"type": "EventTrigger", "pointerDown": down, "pointerUp": [bind("/Canvas/HUD/Directions", op, release)]}


def hint(name, words, anchor, size, pos, active=False, font=20):
    return ui(name, [rect(anchor, size, pos), image((0.98, 0.8, 0.2, 0.9))],
              [ui("Text", [rect("stretch", (0, 0), (0, 0)), text(words, font, (0.1, 0.1, 0.1, 1))])], active)


def hud():
    throttle = ui("Throttle", [
        rect("bottom-right", (70, 220), (-70, 190)),
        image((0.1, 0.12, 0.16, 0.75), raycast=True),
        {"type": "Scrollbar", "direction": "bottom-to-top", "size": 0.2, "handleRect": "/Canvas/HUD/Throttle/Handle"},
        {"type": "InputAxisScrollbar", "axis": "Vertical"},
    ], [ui("Handle", [rect("bottom", (64, 60), (0, 30)), image((0.95, 0.55, 0.1, 1))]),
        ui("Caption", [rect("top", (160, 30), (0, 22)), text("THROTTLE", 20)])])
    dial = ui("Speed dial", [rect("bottom-left", (230, 230), (140, 140)), image((0.05, 0.07, 0.1, 0.7)),
                             {"type": "Speedometer", "speedLabel": "/Canvas/HUD/Speed dial/Readout"}], [
        ui("speedLabelTemplate", [rect("middle-center", (0, 0), (0, 0))], [
            ui("Tick", [rect("middle-center", (6, 6), (0, 0)), image(WHITE)]),
            ui("speedText", [rect("middle-center", (40, 20), (0, 0)), text("0", 13)])]),
        ui("Readout", [rect("bottom", (120, 30), (0, 30)), text("0", 22)]),
        # The needle points right at rest; the dial turns it about its pivot.
        ui("needle", [rect("middle-center", (84, 6), (0, 0), pivot=(0, 0.5)), image((0.95, 0.2, 0.15, 1))]),
    ])
    # The throttle's set speed (the throttle times 800 km/h, not the air
    # speed, which the dial shows): a captioned number right of its pointer,
    # which sweeps its own half-circle on the left of the box.
    arrow = ui("Speed arrow", [rect("bottom-left", (240, 70), (380, 250)), image(DARK),
                               {"type": "Speedometerx", "speedcheck": "/Canvas/HUD/Throttle",
                                "minSpeedArrowAngle": 90, "maxSpeedArrowAngle": -90,
                                "speedLabel": "/Canvas/HUD/Speed arrow/Text", "arrow": "/Canvas/HUD/Speed arrow/Arrow"}],
               [ui("Caption", [rect("right", (160, 20), (-85, 18)), text("SET SPEED", 14, (0.75, 0.8, 0.9, 1))]),
                ui("Text", [rect("right", (160, 32), (-85, -10)), text("0 km/h", 22)]),
                ui("Arrow", [rect("bottom-left", (4, 32), (40, 14), pivot=(0.5, 0)), image((0.2, 0.9, 0.4, 1))])])
    altitude = ui("Altitude", [rect("left", (40, 260), (60, 60)), image(DARK, raycast=False),
                               {"type": "Slider", "minValue": 0, "maxValue": 600, "direction": "bottom-to-top",
                                "interactable": False, "fillRect": "/Canvas/HUD/Altitude/Fill"},
                               {"type": "altitudevalue", "highaltitudetext": "/Canvas/HUD/Altitude/Text"}],
                  [ui("Fill", [rect("stretch", (0, 0), (0, 0)), image((0.3, 0.7, 1, 0.8))]),
                   ui("Text", [rect("top", (120, 30), (0, 20)), text("0ft", 22)])])
    directions = ui("Directions", [rect("stretch", (0, 0), (0, 0)),
                                   {"type": "Longleftrightpressed", "pointerupdown": "/Canvas/HUD/Hints/Pointer up down"}], [
        # The up buttons also put away the level-1 "press up" hint.
        hud_button("Manual1", "bottom-left", (100, 90), (560, 170), "UP",
                   [press_release("Longleftrightpressed.updownFUN", 1.0, also=bind("/StartPoints", "planposition.upcheck"))]),
        hud_button("Manual2", "bottom-left", (100, 90), (560, 60), "DOWN", [press_release("Longleftrightpressed.updownFUN", -1.0)]),
        hud_button("Manual3", "bottom-left", (100, 90), (440, 115), "LEFT", [press_release("Longleftrightpressed.leftrightFUN", 1.0)]),
        hud_button("Manual4", "bottom-left", (100, 90), (680, 115), "RIGHT", [press_release("Longleftrightpressed.leftrightFUN", -1.0)]),
        hud_button("Tilt1", "bottom-left", (110, 90), (560, 170), "UP",
                   [press_release("Longleftrightpressed.updownFUN", 1.0, also=bind("/StartPoints", "planposition.upcheck"))]),
        hud_button("Tilt2", "bottom-left", (110, 90), (560, 60), "DOWN", [press_release("Longleftrightpressed.updownFUN", -1.0)]),
    ])
    controls = ui("Controls", [rect("stretch", (0, 0), (0, 0)), {"type": "powerupscript",
                  "powertext": "/Canvas/HUD/Controls/Speed/Label", "opentirego": "/Canvas/HUD/Controls/Gear/Lower",
                  "closedtirego": "/Canvas/HUD/Controls/Gear/Raise", "bothopenclosedtire": "/Canvas/HUD/Controls/Gear",
                  "boosterbtn": "/Canvas/HUD/Controls/Booster", "boosterimg": "/Canvas/HUD/Controls/Booster gauge/Fill"}], [
        hud_button("Speed", "bottom-right", (90, 70), (-370, 250), "1",
                   [{"type": "Button", "onClick": [bind("/Canvas/HUD/Controls", "powerupscript.powerupFN")]}]),
        ui("Gear", [rect("bottom-right", (200, 80), (-210, 250))], [
            hud_button("Lower", "left", (96, 70), (50, 0), "GEAR\u2193",
                       [{"type": "Button", "onClick": [bind("/Canvas/HUD/Controls", "powerupscript.opentired")]}]),
            hud_button("Raise", "right", (96, 70), (-50, 0), "GEAR\u2191",
                       [{"type": "Button", "onClick": [bind("/Canvas/HUD/Controls", "powerupscript.closetired")]}],
                       active=False)]),
        hud_button("Booster", "bottom-right", (110, 80), (-200, 160), "BOOST",
                   [{"type": "LongPressEventTriggerHeightU"}], colour=(0.7, 0.25, 0.1, 0.9),
                   extra=[ui("Fill", [rect("stretch", (0, 0), (0, 0)), image((1, 0.8, 0.2, 0.4), fillMethod="horizontal")])]),
        ui("Booster gauge", [rect("bottom-right", (110, 14), (-200, 110)), image(DARK)],
           [ui("Fill", [rect("stretch", (0, 0), (0, 0)), image((1, 0.6, 0.1, 1), fillMethod="horizontal")])]),
    ])
    # The spoken hints stand in one column under the timer, above the
    # aeroplane, stacked in this order whatever mix of steps is up. The
    # pointers sit by the control they point at: the throttle's two above the
    # throttle, the up button's beside and above it (only level 1 shows
    # the arrow; the direction buttons put it away elsewhere).
    words = [("Tilt device", "TILT THE DEVICE TO TURN"), ("Throttle up", "THROTTLE UP"), ("Speed up", "SPEED UP"),
             ("Tilt back", "TILT BACK TO CLIMB"), ("Hit waypoints", "HIT THE WAYPOINTS"), ("Slow down", "SLOW DOWN"),
             ("Low altitude", "LOW ALTITUDE!"), ("Head movement", "LOOK AROUND")]
    column = ui("Column", [rect("stretch", (0, 0), (0, 0)), {"type": "hintcolumn", "top": -80, "gap": 6}],
                [hint(n, w, "top", (320, 38), (0, -100)) for n, w in words])
    pointers = [hint("Push throttle", "PUSH THE THROTTLE UP \u2193", "bottom-right", (270, 38), (-140, 365)),
                hint("Hand up", "HOLD THE THROTTLE \u2193", "bottom-right", (270, 38), (-140, 409)),
                hint("Press up", "PRESS UP TO TAKE OFF", "bottom-left", (250, 40), (383, 188), font=16),
                hint("Pointer up down", "\u2193 UP \u2193", "bottom-left", (110, 38), (560, 254), active=None)]
    hints = ui("Hints", [rect("stretch", (0, 0), (0, 0))], [column] + pointers)
    return ui("HUD", [rect("stretch", (0, 0), (0, 0))], [
        throttle, dial, arrow, altitude, directions, controls, hints,
        ui("Timer", [rect("top", (160, 52), (100, -40)), image(DARK)],
           [ui("Text", [rect("stretch", (0, 0), (0, 0)), text("06:20", 34)])]),
        ui("Checkpoints", [rect("top", (140, 52), (270, -40)), image(DARK)],
           [ui("Text", [rect("stretch", (0, 0), (0, 0)), text("0/0", 26)])]),
        ui("Minimap", [rect("top-right", (180, 180), (-110, -190)), image((1, 1, 1, 1)),
                       {"type": "Minimap", "camera": "/Cameras/Minimap camera", "mapImage": "/Canvas/HUD/Minimap",
                        "height": 250, "viewSize": 1200, "mapRadius": 90, "resolution": 128,
                        "redrawEvery": MAP_REDRAW, "mapLayer": MAP_LAYER, "shows": MAP_SHOWS},
                       {"type": "MinimapPlayers", "arrow": "/Canvas/HUD/Minimap/Arrow",
                        "player_big": ["/Aeroplanes/Big %02d" % (i + 1) for i in range(BIG)],
                        "player_small": ["/Aeroplanes/Small %02d" % (i + 1) for i in range(SMALL)]}],
           [ui("Arrow", [rect("middle-center", (22, 22), (0, 0)),
                         image((1, 0.85, 0.1, 1), texture="flight_map_arrow.png")])], active=False),
        ui("Tilt", [{"type": "TiltInput", "axisName": "Mouse X"}]),
        hud_button("Pause", "top-right", (80, 60), (-60, -50), "II",
                   [{"type": "Button", "onClick": [bind(GM, "Gamemanagermain.onpause")]}]),
        hud_button("Camera switch", "top-right", (80, 60), (-150, -50), "CAM", [{"type": "Button"}], active=False),
        ui("Race enemy", [rect("top-right", (160, 36), (-300, -130)), image(DARK)],
           [ui("Text", [rect("stretch", (0, 0), (0, 0)), text("RIVAL", 22)])], active=False),
        ui("Race player", [rect("top-right", (160, 36), (-300, -175)), image(DARK)],
           [ui("Text", [rect("stretch", (0, 0), (0, 0)), text("YOU", 22)])], active=False),
    ], active=False)


def joystick():
    return ui("Joystick", [rect("stretch", (0, 0), (0, 0))], [
        ui("Stick", [rect("bottom-left", (220, 220), (560, 150)), image((0.1, 0.12, 0.16, 0.5), raycast=True),
                     {"type": "Joystick", "name": "Horizontal", "horizontalAxis": "Joystick X",
                      "verticalAxis": "Joystick Y", "knob": "/Canvas/Joystick/Stick/Knob", "radius": 90,
                      "touchedKey": "joystickStatecheck"}],
           [ui("Knob", [rect("middle-center", (90, 90), (0, 0)), image((0.9, 0.9, 0.95, 0.85))])]),
    ], active=False)


def panel(name, title, size, buttons, extra=None, active=False, colour=(0.08, 0.1, 0.16, 0.92), fade=False):
    """A dialog over the flight. With `fade` (the result panels) the scene
    behind it comes in from black as it opens, the way the farm's result
    panels open (a page beneath the box that hides itself once clear), and a
    white line under the title fades in."""
    kids = [ui("Title", [rect("top", (size[0] - 40, 80), (0, -50)), text(title, 46, (1, 0.86, 0.3, 1))])]
    if extra:
        kids += extra
    n = len(buttons)
    for i, (label, target, op) in enumerate(buttons):
        x = (i - (n - 1) / 2) * 230
        kids.append(button("ui_button", label.title().replace(" ", ""), "bottom", (210, 80), (x, 70), label,
                           [bind(target, op)]))
    comps = [rect("stretch", (0, 0), (0, 0))]
    children = [ui("Shade", [rect("stretch", (0, 0), (0, 0)), image((0.03, 0.05, 0.1, 0.6), raycast=True)])]
    if fade:
        path = "/Canvas/" + name + "/FadeBack"
        comps.append({"type": "fade_inout", "val": 3, "blackpage": path + "/Page", "canvasblack": path})
        children.insert(0, ui("FadeBack", [rect("stretch", (0, 0), (0, 0))],
                              [ui("Page", [rect("stretch", (0, 0), (0, 0)), image((0, 0, 0, 1))])], active=False))
        kids.insert(1, ui("Underline", [rect("top", (260, 4), (0, -97)), image((1, 1, 1, 0)),
                                        {"type": "fadin", "change": 3, "invoke_timer": 0.3}]))
    children.append(ui("Box", [rect("middle-center", size, (0, 0)), image(colour)], kids))
    return ui(name, comps, children, active)


def caption(name, words, colour):
    return ui(name, [rect("stretch", (0, 0), (0, 0))], [
        ui("Band", [rect("stretch-middle", (0, 150), (0, 40)), image(colour)]),
        ui("Text", [rect("middle-center", (1100, 120), (0, 40)), text(words, 84)])], active=False)


def settings_panel():
    def scheme(name, y, op):
        return obj(name, prefab="ui_button", comps=[rect("middle-center", (260, 64), (0, y)),
                                                    {"type": "Button", "onClick": [bind("/SoundManager", op)]}],
                   children=[ui("Label", [{"type": "Text", "text": name.upper(), "maxSize": 26}]),
                             ui("Tick", [rect("right", (40, 40), (40, 0)), image((0.2, 0.9, 0.3, 1))], active=False)])

    def quality(name, x, op, ticked):
        return obj(name, prefab="ui_button_blue", comps=[rect("middle-center", (200, 60), (x, 100)),
                                                         {"type": "Button", "onClick": [bind("/SoundManager", op)]}],
                   children=[ui("Label", [{"type": "Text", "text": name.upper(), "maxSize": 26}]),
                             ui("Tick", [rect("top-right", (28, 28), (-16, -16)), image((0.2, 0.9, 0.3, 1))],
                                active=ticked)])
    return ui("Settings", [rect("stretch", (0, 0), (0, 0))], [
        ui("Shade", [rect("stretch", (0, 0), (0, 0)), image((0.03, 0.05, 0.1, 0.6), raycast=True)]),
        ui("Box", [rect("middle-center", (760, 580), (0, 0)), image((0.08, 0.1, 0.16, 0.92))], [
            ui("Title", [rect("top", (600, 60), (0, -40)), text("SETTINGS", 40, (1, 0.86, 0.3, 1))]),
            ui("Volume", [rect("middle-center", (400, 30), (0, 180)), image(DARK, raycast=True),
                          {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 1}]),
            quality("Low", -230, "soundmanager.qualityLow", True),
            quality("Medium", 0, "soundmanager.qualityMedium", False),
            quality("High", 230, "soundmanager.qualityHigh", False),
            scheme("Manual", 15, "soundmanager.manualcntbtn"),
            scheme("Tilt", -60, "soundmanager.tiltcntbtn"),
            scheme("Joystick", -135, "soundmanager.joystickbtn"),
            button("ui_button", "Close", "bottom", (200, 64), (0, 45), "CLOSE",
                   [bind("/SoundManager", "soundmanager.closedfun")])])], active=False)


def canvas():
    briefing = ui("Instructions", [rect("stretch", (0, 0), (0, 0))], [
        ui("Shade", [rect("stretch", (0, 0), (0, 0)), image((0.03, 0.05, 0.1, 0.5), raycast=True)]),
        ui("Box", [rect("middle-center", (860, 460), (0, 10)), image((0.08, 0.1, 0.16, 0.92))], [
            ui("Briefing", [rect("stretch", (-60, -150), (0, 40)),
                            text("FLIGHT MISSION", 34, (1, 1, 1, 1), align="upper-center"),
                            {"type": "Typetext", "textComp": "/Canvas/Instructions/Box/Briefing"}]),
            button("ui_button_green", "Play", "bottom", (240, 86), (120, 70), "PLAY",
                   [bind(GM, "Gamemanagermain.playbtninstrct")]),
            button("ui_button", "Back", "bottom", (200, 86), (-150, 70), "BACK",
                   [bind(GM, "Gamemanagermain.onbackbtninxtrct")])])])
    skip = ui("SkipDemo", [rect("stretch", (0, 0), (0, 0))], [
        button("ui_button", "Skip", "bottom-right", (200, 80), (-140, 80), "SKIP",
               [bind(GM, "Gamemanagermain.skipdemo")])], active=False)
    pause = panel("Pause", "PAUSED", (640, 380), [("MENU", GM, "Gamemanagermain.onmainmenu"),
                                                   ("RESTART", GM, "Gamemanagermain.onRestart"),
                                                   ("RESUME", GM, "Gamemanagermain.onresume")],
                  extra=[button("ui_button", "Controls", "middle-center", (240, 70), (0, 20), "CONTROLS",
                                [bind("/SoundManager", "soundmanager.soundpanelfun")])])
    done_extra = [
        ui("Time award", [rect("middle-center", (500, 50), (0, 60))], [
            ui("Caption", [rect("left", (250, 50), (125, 0)), text("TIME BONUS", 28, align="middle-left")]),
            ui("Value", [rect("right", (200, 50), (-100, 0)), text("0", 30, (1, 0.9, 0.3, 1), align="middle-right")])]),
        ui("Checkpoint award", [rect("middle-center", (500, 50), (0, 0))], [
            ui("Caption", [rect("left", (250, 50), (125, 0)), text("CHECKPOINTS", 28, align="middle-left")]),
            ui("Value", [rect("right", (200, 50), (-100, 0)), text("0", 30, (1, 0.9, 0.3, 1), align="middle-right")])]),
    ]
    # Sharing the game from the completed panel: the farm's SHARE button, at
    # the box's right edge beside the two awards (the missions' bar runs under
    # them, the buttons along the bottom).
    share = {"prefab": "share_button", "name": "Share", "components": [rect("right", (112, 56), (-66, 30))]}
    complete = panel("Complete", "MISSION COMPLETE", (760, 460),
                     [("MENU", GM, "Gamemanagermain.onmainmenu"), ("RESTART", GM, "Gamemanagermain.onRestart"),
                      ("NEXT", GM, "Gamemanagermain.onnextlevel")], extra=done_extra + [share], fade=True)
    failed = panel("Failed", "MISSION FAILED", (760, 420),
                   [("MENU", GM, "Gamemanagermain.onmainmenu"), ("RESTART", GM, "Gamemanagermain.onrestartlvlfail"),
                    ("FREE CASH", GM, "Gamemanagermain.watchfreeCash")],
                   extra=[ui("Videos left", [rect("middle-center", (300, 40), (0, 10)), text("2", 26)])], fade=True)
    quit_panel = panel("Quit", "QUIT THE GAME?", (600, 320), [("YES", GM, "Gamemanagermain.onyes"),
                                                               ("NO", GM, "Gamemanagermain.onno")])
    black = ui("Black", [rect("stretch", (0, 0), (0, 0)), image((0, 0, 0, 1)), {"type": "black"}], active=False)
    return obj("Canvas", comps=[{"type": "Canvas"}], children=[
        briefing, skip, hud(), joystick(), caption("CompleteText", "MISSION COMPLETE!", (0.05, 0.3, 0.08, 0.72)),
        caption("FailedText", "MISSION FAILED!", (0.35, 0.05, 0.04, 0.72)),
        complete, failed, pause, quit_panel, settings_panel(), black])


def game_manager():
    hud_path = "/Canvas/HUD"
    c = {"type": "Gamemanagermain",
         "CameraSwitchbtn": hud_path + "/Camera switch", "throttle": hud_path + "/Throttle",
         "timermaintext": hud_path + "/Timer/Text", "CHECHPOINTText": hud_path + "/Checkpoints/Text",
         "timermaintextSHOWCOMPLETED": "/Canvas/Complete/Box/Time award/Value",
         "CheckPointtextSHOWCOMPLETED": "/Canvas/Complete/Box/Checkpoint award/Value",
         "particlesengine": "/Effects/Engine particles",
         "Startpanelinstrctn": "/Canvas/Instructions", "joystickoff": "/Canvas/Joystick", "gm_canvus": hud_path,
         "levelfailpanel": "/Canvas/Failed", "levelcompletepanel": "/Canvas/Complete",
         "Completedtext": "/Canvas/CompleteText", "FailedText": "/Canvas/FailedText",
         "pausepanel": "/Canvas/Pause", "quitpanel": "/Canvas/Quit",
         "trottleupimgtxt": hud_path + "/Hints/Column/Throttle up", "trotlespeedupimg": hud_path + "/Hints/Column/Speed up",
         "trottlehandupsimg": hud_path + "/Hints/Hand up", "tiltbackimgtxt": hud_path + "/Hints/Column/Tilt back",
         "speedslowimgtxt": hud_path + "/Hints/Column/Slow down", "hitwaypointstxt": hud_path + "/Hints/Column/Hit waypoints",
         "lowalitude": hud_path + "/Hints/Column/Low altitude",
         "planeone": ["/Aeroplanes/Big %02d" % (i + 1) for i in range(BIG)],
         "plansmall": ["/Aeroplanes/Small %02d" % (i + 1) for i in range(SMALL)],
         "camraone": "/Cameras/Camera One", "headmovementzz": hud_path + "/Hints/Column/Head movement",
         "minimap": hud_path + "/Minimap", "maincam_pos": "/Cameras/Main Camera",
         "vir_pos": "/Cameras/Virtual position", "SkipDemoCanvas": "/Canvas/SkipDemo", "blackcanvas": "/Canvas/Black",
         "rewardcounter": "/Canvas/Failed/Box/Videos left"}
    for n in (3, 6, 7, 8, 9, 11, 13, 14):
        c["democam_M%d" % n] = "/Cameras/democam_M%d" % n
    return obj("GameManager", comps=[c, {"type": "levelbaseobjects", "scroll": "/Canvas/HUD/Throttle",
                                         "gm": "/GameManager"}])


def sound_player():
    return obj("SoundPlayer", comps=[{"type": "AudioSource"}, {
        "type": "Bgsoundscript", "impact": "sounds/click.wav", "completedsound": "sounds/completed.wav",
        "failedsound": "sounds/failed.wav", "explusionsound": "sounds/explosion.wav",
        "ringclick": "sounds/ringclick.wav", "nxtTractor": "sounds/nxtTractor.wav",
        "typewritersound": "sounds/typewriter.wav", "opentire": "sounds/opentire.wav",
        "menubgsound": "/SoundPlayer/MenuMusic", "gameplaysound": "/SoundPlayer/GameplaySound",
        "audioSource": "/SoundPlayer"}], children=[
        obj("MenuMusic", comps=[{"type": "AudioSource", "clip": "sounds/menu_music.wav", "loop": True,
                                 "playOnAwake": True, "volume": 0}]),
        obj("GameplaySound", comps=[{"type": "AudioSource", "clip": "sounds/gameplay_music.wav", "loop": True,
                                     "playOnAwake": True, "volume": 0.2}])])


def build():
    settings = "/Canvas/Settings"
    scene = {"objects": [
        obj("AdsManager", comps=[{"type": "AdsManager"}]),
        sound_player(),
        obj("Look", comps=[{"type": "RenderSettings", "ambientColor": [0.45, 0.47, 0.53], "skyTop": [0.2, 0.44, 0.86],
                            "skyBottom": [0.86, 0.9, 0.95], "fog": True, "fogMode": "linear",
                            "fogColor": [0.82, 0.87, 0.94], "fogStart": 600, "fogEnd": 3600}]),
        obj("Sun", rot=(45, -30, 0), tag="dir",
            comps=[{"type": "Light", "lightType": "directional", "color": [1, 0.96, 0.88], "intensity": 1.1}]),
        game_manager(),
        obj("SoundManager", comps=[{"type": "soundmanager", "soundpanel": settings,
                                    "soundslider": settings + "/Box/Volume",
                                    "tick1": settings + "/Box/Manual/Tick", "tick2": settings + "/Box/Tilt/Tick",
                                    "tick3": settings + "/Box/Joystick/Tick", "joystick": "/Canvas/Joystick/Stick",
                                    "qualityTick1": settings + "/Box/Low/Tick",
                                    "qualityTick2": settings + "/Box/Medium/Tick",
                                    "qualityTick3": settings + "/Box/High/Tick",
                                    "tilt1": "/Canvas/HUD/Directions/Tilt1", "tilt2": "/Canvas/HUD/Directions/Tilt2",
                                    "manual1": "/Canvas/HUD/Directions/Manual1",
                                    "manual2": "/Canvas/HUD/Directions/Manual2",
                                    "manual3": "/Canvas/HUD/Directions/Manual3",
                                    "manual4": "/Canvas/HUD/Directions/Manual4"}]),
        obj("World", children=ground_and_water() + [airfield(), town(), farmland(), hills_river_lake(), carrier()]),
        levels(),
        start_points(),
        aeroplanes(),
        obj("Plane props", comps=[{"type": "planactives", "plann": []}]),
        obj("Effects", children=[obj("Engine particles", active=False)]),
        clouds(),
        cameras(),
        canvas(),
        obj("GameplayOverlay", prefab="gameplay_overlay"),
        # The scene opens through the full-screen fader, from black to clear in a second.
        obj("Fader", comps=[{"type": "Fading", "FadeTemplate": "prefab:fade_screen"}]),
    ]}
    missions.add_missions(scene)
    return scene


def main():
    os.makedirs(PREFABS, exist_ok=True)
    tex = write_textures()
    planes = plane_prefabs()
    for name, p in planes.items():
        with open(os.path.join(PREFABS, name + ".json"), "w") as f:
            f.write(dump(p))
    with open(SCENE, "w") as f:
        f.write(dump(build()))
    print("wrote %s, %d prefabs, %d textures" % (SCENE, len(planes), len(tex)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
