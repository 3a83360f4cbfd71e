#!/usr/bin/env python3
"""Writes the bicycle races: the race scene (content/scenes/GamePlay.json) with
its ten tracks, the race menu (content/scenes/GameLiveMenu.json) and the
cycle prefabs (content/prefabs/race_*.json).

A track is a centre line made of straights and arcs (radius 14 m or more),
sampled every metre, with a height profile of smooth hills, kickers (jump
ramps in the middle of the track) and mines. Along it the generator lays:

    surface    boxes 2 m long and 7 m wide, tagged "RaceTrack" (a cycle off
               them is slowed to a crawl), on a wider grass embankment where
               the track is raised
    route      points every 4 m on the centre line (the active object tagged
               "RaceRoute"): where a fallen rider is put back and what the
               race bot follows
    opponents  two riders on their own lanes 2.5 m left and right of the
               centre, animated along the track at their race's speeds
    finish     the "EndPoint" trigger and its arch, 30 m before the end of the road
    barrier    a barrier across the road 40 m after the start, lifted while
               the player is in front of it
    mines      "landmine" triggers (none on race 1), on the rider's half of
               the road, never on an opponent's lane
    scenery    by theme: fences and hay on the farm lane, woods on the
               trail, mounds on the hills, the river beside the riverside,
               houses in the village; nothing within 6 m of the centre line

Race n's opponents ride at the speeds of RACES below: they take 12 % and
18 % longer than a rider who pedals all the way on a good line (the race bot),
so a good rider beats them and one who coasts, brakes for nothing or falls
twice does not.

Run from the repository root: python3 tools/gen-race.py
"""
import json
import math
import os
import sys

import pngfile
from pngfile import clamp8, rng

CONTENT = sys.argv[1] if len(sys.argv) > 1 else "content"
SCENES = os.path.join(CONTENT, "scenes")
PREFABS = os.path.join(CONTENT, "prefabs")
TEXTURES = os.path.join(CONTENT, "textures")

TRACK_HALF = 3.5      # m: half the surface width
LANE = 2.5            # m: the opponents' lanes, either side of the centre
CLEAR = 6.0           # m: no scenery nearer the centre line
START_S = 8.0         # m along the track where the riders start
FINISH_BACK = 30.0    # m: the finish line before the end of the road, which runs on for the riders to stop
BARRIER_S = 40.0

# Cycle colours: 1 red, 2 blue, 3 yellow, 4 green (the race's numbering).
CYCLES = [("CycleRed", "red", [0.85, 0.12, 0.1]), ("CycleBlue", "blue", [0.12, 0.35, 0.9]),
          ("CycleYellow", "yellow", [0.95, 0.78, 0.1]), ("CycleGreen", "green", [0.15, 0.7, 0.2])]
OPPONENT_PAINTS = ["purple", "orange"]

# The ten races: theme, centre line (("S", metres) or ("A", radius, degrees,
# + to the right)), hills (centre s, half width, height), kickers (s), mines
# (s, lateral offset), opponents' speeds (m/s).
RACES = [
    dict(name="Farm lane", theme="farm",
         path=[("S", 70), ("A", 40, 35), ("S", 60), ("A", 40, -50), ("S", 80), ("A", 50, 20), ("S", 60)],
         hills=[], kickers=[], mines=[], speeds=[7.8, 7.4]),
    dict(name="Farm lane", theme="farm",
         path=[("S", 60), ("A", 30, -60), ("S", 70), ("A", 35, 70), ("S", 60), ("A", 40, -30), ("S", 80)],
         hills=[(150, 30, 1.0)], kickers=[], mines=[(120, 0.0), (260, -1.2)], speeds=[7.9, 7.5]),
    dict(name="Forest trail", theme="forest",
         path=[("S", 50), ("A", 25, 70), ("S", 40), ("A", 22, -90), ("S", 50), ("A", 30, 60), ("S", 60),
               ("A", 25, -40), ("S", 70)],
         hills=[(200, 25, 1.2)], kickers=[], mines=[(90, 1.2), (190, 0.0), (330, -1.2)], speeds=[8.0, 7.6]),
    dict(name="Forest trail", theme="forest",
         path=[("S", 40), ("A", 20, -80), ("S", 40), ("A", 20, 100), ("S", 50), ("A", 24, -70), ("S", 50),
               ("A", 22, 60), ("S", 60), ("A", 30, -30), ("S", 60)],
         hills=[(120, 25, 1.0), (320, 30, 1.5)], kickers=[],
         mines=[(80, 0.0), (170, -1.2), (260, 1.2), (370, 0.0)], speeds=[8.1, 7.7]),
    dict(name="Hills", theme="hills",
         path=[("S", 90), ("A", 40, 40), ("S", 90), ("A", 45, -60), ("S", 100), ("A", 50, 30), ("S", 110)],
         hills=[(140, 40, 3.0), (300, 45, 4.0), (460, 40, 3.0)], kickers=[(70,), (380,)],
         mines=[(110, -1.2), (230, 0.0), (350, 1.2), (440, -1.2)], speeds=[8.4, 8.0]),
    dict(name="Hills", theme="hills",
         path=[("S", 80), ("A", 35, -50), ("S", 90), ("A", 40, 70), ("S", 90), ("A", 40, -40), ("S", 100),
               ("A", 50, 30), ("S", 90)],
         hills=[(130, 40, 3.5), (290, 45, 5.0), (450, 40, 4.0), (580, 35, 3.0)], kickers=[(60,), (370,), (520,)],
         mines=[(100, 0.0), (210, 1.2), (330, -1.2), (470, 0.0), (500, 1.2)], speeds=[8.7, 8.3]),
    dict(name="Riverside", theme="river",
         path=[("S", 100), ("A", 60, 30), ("S", 100), ("A", 60, -40), ("S", 120), ("A", 70, 25), ("S", 120),
               ("A", 60, -15), ("S", 60)],
         hills=[(250, 30, 1.0)], kickers=[],
         mines=[(90, 1.2), (200, -1.2), (330, 0.0), (460, 1.2), (570, -1.2)], speeds=[8.2, 7.8]),
    dict(name="Riverside", theme="river",
         path=[("S", 90), ("A", 50, -35), ("S", 110), ("A", 55, 45), ("S", 110), ("A", 60, -30), ("S", 120),
               ("A", 55, 25), ("S", 110)],
         hills=[(180, 30, 1.2), (520, 35, 1.5)], kickers=[(330,)],
         mines=[(80, 0.0), (190, 1.2), (300, -1.2), (420, 0.0), (540, 1.2), (600, -1.2)], speeds=[8.3, 7.9]),
    dict(name="Village", theme="village",
         path=[("S", 90), ("A", 16, 90), ("S", 90), ("A", 16, -90), ("S", 100), ("A", 18, -90), ("S", 90),
               ("A", 16, 90), ("S", 110), ("A", 30, 30), ("S", 100)],
         hills=[(420, 35, 1.5)], kickers=[],
         mines=[(70, -1.2), (170, 0.0), (280, 1.2), (390, -1.2), (510, 0.0), (640, 1.2)], speeds=[8.35, 7.95]),
    dict(name="Village", theme="village",
         path=[("S", 80), ("A", 16, -90), ("S", 100), ("A", 18, 90), ("S", 90), ("A", 16, 90), ("S", 100),
               ("A", 18, -90), ("S", 90), ("A", 25, -45), ("S", 100), ("A", 30, 40), ("S", 70)],
         hills=[(260, 40, 2.5), (600, 40, 3.0)], kickers=[(450,)],
         mines=[(70, 0.0), (160, 1.2), (250, -1.2), (350, 0.0), (500, 1.2), (580, -1.2), (700, 0.0)],
         speeds=[8.5, 8.1]),
]

GROUND_COLOURS = {"farm": [0.42, 0.62, 0.25], "forest": [0.28, 0.45, 0.2], "hills": [0.45, 0.65, 0.3],
                  "river": [0.38, 0.58, 0.28], "village": [0.5, 0.6, 0.35]}
SURFACE_COLOURS = {"farm": [0.55, 0.42, 0.28], "forest": [0.45, 0.33, 0.22], "hills": [0.6, 0.5, 0.36],
                   "river": [0.62, 0.58, 0.5], "village": [0.32, 0.32, 0.34]}


def r3(v):
    return [round(x, 3) for x in v]


def mat(colour, alpha=1, **extra):
    m = {"color": [round(c, 3) for c in colour] + [alpha]}
    m.update(extra)
    return json.dumps(m)


def box(name, pos, size, colour, rot=(0, 0, 0), collider=False, tag=None, **extra):
    o = {"name": name, "position": r3(pos), "scale": r3(size),
         "components": [{"type": "MeshRenderer", "mesh": "cube", "material": mat(colour, **extra)}]}
    if any(rot):
        o["rotation"] = r3(rot)
    if collider:
        o["components"].append({"type": "BoxCollider"})
    if tag:
        o["tag"] = tag
    return o


def shape(name, mesh, pos, size, colour, rot=(0, 0, 0), **extra):
    o = box(name, pos, size, colour, rot, **extra)
    o["components"][0]["mesh"] = mesh
    return o


# ---------------------------------------------------------------------------
# Track geometry

def centre_line(path):
    """Points every metre: (x, z, heading degrees)."""
    x, z, h = 0.0, 0.0, 0.0
    pts = [(x, z, h)]
    for piece in path:
        if piece[0] == "S":
            for _ in range(int(piece[1])):
                x += math.sin(math.radians(h))
                z += math.cos(math.radians(h))
                pts.append((x, z, h))
        else:
            radius, angle = piece[1], piece[2]
            steps = int(round(abs(math.radians(angle)) * radius))
            turn = angle / steps
            for _ in range(steps):
                h += turn / 2
                x += math.sin(math.radians(h))
                z += math.cos(math.radians(h))
                h += turn / 2
                pts.append((x, z, h))
    return pts


def height_at(race, s):
    y = 0.0
    for c, w, hgt in race["hills"]:
        d = abs(s - c)
        if d < w:
            y += hgt * (0.5 + 0.5 * math.cos(math.pi * d / w))
    return y


def point_at(pts, s):
    i = max(0, min(len(pts) - 2, int(s)))
    t = s - i
    a, b = pts[i], pts[i + 1]
    dh = (b[2] - a[2] + 180) % 360 - 180
    return a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + dh * t


def world(pts, race, s, lateral, up=0.0):
    x, z, h = point_at(pts, s)
    rx, rz = math.cos(math.radians(h)), -math.sin(math.radians(h))
    return [x + rx * lateral, height_at(race, s) + up, z + rz * lateral], h


def min_distance(pts, x, z):
    return min(math.hypot(p[0] - x, p[1] - z) for p in pts[::3])


def check_track(race, pts):
    # A track must not cross itself: points far apart along it stay apart.
    for i in range(0, len(pts), 4):
        for j in range(i + 30, len(pts), 4):
            if math.hypot(pts[i][0] - pts[j][0], pts[i][1] - pts[j][1]) < 2 * TRACK_HALF + 4:
                sys.exit("gen-race: %s crosses itself at %d m and %d m" % (race["name"], i, j))
    for s, lat in race["mines"]:
        # A rider in the air off a kicker cannot steer round a mine: none just after one.
        if any(0 <= s - k < 40 for (k,) in race["kickers"]):
            sys.exit("gen-race: a mine of %s at %d m lies where riders land off a kicker" % (race["name"], s))
        if abs(abs(lat) - LANE) < 0.9 or s < BARRIER_S + 15 or s > len(pts) - FINISH_BACK - 20:
            sys.exit("gen-race: a mine of %s at %d m is on a lane or too near the start or finish" % (race["name"], s))


# ---------------------------------------------------------------------------
# The race scene

def next_break(race, pts, s):
    """Where the road box starting at s ends: 2 m on, or up to 10 m while the
    road runs straight and at one grade."""
    L = len(pts) - 1
    e = min(L, s + 2.0)
    h0 = point_at(pts, s)[2]
    g0 = (height_at(race, s + 0.5) - height_at(race, s)) / 0.5
    while e + 1.0 <= L and e + 1.0 - s <= 10.0:
        n = e + 1.0
        turn = abs((point_at(pts, n)[2] - h0 + 180) % 360 - 180)
        g = (height_at(race, n) - height_at(race, n - 0.5)) / 0.5
        if turn > 0.6 or abs(g - g0) > 0.004:
            break
        e = n
    return e


def surface(race, pts, theme):
    objs = []
    L = len(pts) - 1
    colour = SURFACE_COLOURS[theme]
    grass = GROUND_COLOURS[theme]
    s = 0.0
    k = 0
    while s < L:
        e = next_break(race, pts, s)
        mid = (s + e) / 2
        p, h = world(pts, race, mid, 0.0)
        y0, y1 = height_at(race, s), height_at(race, e)
        pitch = -math.degrees(math.atan2(y1 - y0, e - s))
        length = (e - s) + 0.5
        objs.append(box("Road%03d" % k, [p[0], p[1] - 0.14, p[2]], [2 * TRACK_HALF, 0.4, length], colour,
                        (pitch, h, 0), collider=True, tag="RaceTrack"))
        if max(y0, y1) > 0.12:
            # The embankment under a raised stretch.
            depth = max(y0, y1) + 0.4
            objs.append(box("Bank%03d" % k, [p[0], p[1] - 0.18 - depth / 2 + 0.02, p[2]],
                            [2 * TRACK_HALF + 10, depth, length], grass, (pitch, h, 0), collider=True))
        s = e
        k += 1
    return objs


def kickers(race, pts):
    objs = []
    for i, (s,) in enumerate(race["kickers"]):
        length, rise = 4.0, 1.0
        p, h = world(pts, race, s + length / 2, 0.0)
        pitch = -math.degrees(math.atan2(rise, length))
        slope = math.hypot(length, rise)
        objs.append(box("Kicker%d" % i, [p[0], p[1] + rise / 2 - 0.1, p[2]], [3.0, 0.3, slope],
                        [0.75, 0.55, 0.25], (pitch, h, 0), collider=True, tag="RaceTrack"))
        # Yellow and black edges so the rider sees it coming.
        for side in (-1.6, 1.6):
            q, _ = world(pts, race, s + length / 2, side)
            objs.append(box("Edge%d%s" % (i, "L" if side < 0 else "R"), [q[0], q[1] + rise / 2 - 0.1, q[2]],
                            [0.2, 0.35, slope], [0.95, 0.8, 0.1], (pitch, h, 0)))
    return objs


def route(race, pts):
    kids = []
    s = START_S
    k = 0
    while s < len(pts) - 2:
        p, _ = world(pts, race, s, 0.0, 0.1)
        kids.append({"name": "P%03d" % k, "position": r3(p)})
        s += 4.0
        k += 1
    return {"name": "Route", "tag": "RaceRoute", "children": kids}


def opponent_clip(race, pts, lateral, speed, name):
    keys_p, keys_r = [], []
    t = 0.0
    s = START_S
    end = len(pts) - 2
    while True:
        p, h = world(pts, race, s, lateral, 0.0)
        keys_p.append([round(t, 3)] + r3(p))
        keys_r.append([round(t, 3), 0, round(h, 2), 0])
        if s >= end:
            break
        step = min(3.0, end - s)
        grade = (height_at(race, s + step) - height_at(race, s)) / step
        v = speed * max(0.55, 1.0 - 2.5 * max(0.0, grade))
        s += step
        t += step / v
    clip = {"name": name, "loop": False, "tracks": [
        {"path": "", "property": "position", "keys": keys_p},
        {"path": "", "property": "rotation", "keys": keys_r}]}
    return json.dumps(clip, separators=(",", ":")), t


def wheel_clip():
    return json.dumps({"name": "Race_Animation_03", "loop": True, "length": 1.0, "tracks": [
        {"path": "Handlebar/WheelFront", "property": "rotation", "keys": [[0, 0, 0, 0], [0.5, 180, 0, 0], [1.0, 359, 0, 0]]},
        {"path": "Frame/WheelRear", "property": "rotation", "keys": [[0, 0, 0, 0], [0.5, 180, 0, 0], [1.0, 359, 0, 0]]}]},
        separators=(",", ":"))


def cycle_body(paint, wheel_clip=None):
    """The cycle (models/cycle.glb in its paint) and its rider (models/rider.glb, pedalling).
    The cycle's moving parts are named so that the riding code can turn them."""
    cycle = {"name": "Cycle", "components": [{"type": "Model", "model": "models/cycle.glb",
                                             "paint": "textures/cycle_paint_%s.png" % paint, "paintMaterial": "Paint"}],
             "children": [{"name": n} for n in ("WheelFront", "WheelRear", "Cranks", "Handlebar")]}
    if wheel_clip:
        cycle["components"].append({"type": "Animator", "clips": [wheel_clip]})
    # The rider's jersey takes the same paint as the frame.
    rider = {"name": "Rider", "components": [{"type": "Model", "model": "models/rider.glb",
                                              "paint": "textures/cycle_paint_%s.png" % paint, "paintMaterial": "Paint"},
                                             {"type": "ModelAnimation", "clip": "Pedal", "playing": False}]}
    return [cycle, rider]


def cycle_prefab(name, paint):
    """The player's cycle (prefab race_cycle_COLOUR)."""
    return {"name": name, "tag": "Player", "components": [
        {"type": "CharacterController", "center": [0, 0.85, 0], "radius": 0.35, "height": 1.7,
         "slopeLimit": 40, "stepOffset": 0.35},
        {"type": "CycleControl", "leanPivot": "/%s/Lean" % name,
         "wheelFront": "/%s/Lean/Cycle/WheelFront" % name, "wheelRear": "/%s/Lean/Cycle/WheelRear" % name,
         "cranks": "/%s/Lean/Cycle/Cranks" % name, "handlebar": "/%s/Lean/Cycle/Handlebar" % name,
         "rider": "/%s/Lean/Rider" % name},
        {"type": "carpositions"}],
        "children": [
            {"name": "Lean", "children": cycle_body(paint)},
            {"name": "Camera", "tag": "MainCamera", "position": [0, 3.2, -7], "components": [
                {"type": "Camera", "fieldOfView": 60, "farClip": 170, "clearFlags": "sky"},
                {"type": "camsmoothfollow", "target": "/%s" % name, "distance": 6.5, "height": 2.8,
                 "heightDamping": 3, "rotationDamping": 4}]}]}


def opponent(race, pts, idx, path_name):
    lateral = -LANE if idx == 0 else LANE
    clip, seconds = opponent_clip(race, pts, lateral, race["speeds"][idx], "Ride")
    p, h = world(pts, race, START_S, lateral)
    tag = "Opponentt" if idx == 0 else "Opponenttt"
    script = "OpponentsScript" if idx == 0 else "Opponent2"
    name = "Opponent%d" % (idx + 1)
    cycle, rider = cycle_body(OPPONENT_PAINTS[idx], wheel_clip())
    rider["components"][1]["playing"] = True
    rider["components"].append({"type": "animatiospeedd", "bike0": "%s/%s/Cycle" % (path_name, name)})
    return {"name": name, "tag": tag, "position": r3(p), "rotation": [0, round(h, 2), 0], "components": [
        {"type": "Animator", "clips": [clip]},
        {"type": "RigidBody", "isKinematic": True, "useGravity": False},
        {"type": "BoxCollider", "center": [0, 0.9, 0], "size": [0.6, 1.6, 1.7]},
        {"type": script, "script": "/GameManager"}],
        "children": [cycle, rider]}, seconds


def finish(race, pts):
    s = len(pts) - 1 - FINISH_BACK
    p, h = world(pts, race, s, 0.0)
    # The chequered line across the road under the arch (models/finish_arch.glb, 8 m wide).
    lines = []
    for i in range(10):
        q, _ = world(pts, race, s, -TRACK_HALF + (i + 0.5) * (2 * TRACK_HALF) / 10)
        lines.append(box("Line%d" % i, [q[0], q[1] + 0.07, q[2]], [(2 * TRACK_HALF) / 10, 0.02, 0.6],
                         [0.97, 0.97, 0.97] if i % 2 else [0.05, 0.05, 0.05], (0, h, 0)))
    arch = {"name": "Arch", "position": r3(p), "rotation": [0, round(h, 2), 0],
            "components": [{"type": "Model", "model": "models/finish_arch.glb"}]}
    return {"name": "Finish", "children": [
        {"name": "Line", "tag": "EndPoint", "position": r3([p[0], p[1] + 1.2, p[2]]), "rotation": [0, round(h, 2), 0],
         "components": [{"type": "BoxCollider", "isTrigger": True, "size": [2 * TRACK_HALF + 2, 3, 1.2]}]}, arch]
        + lines}


def celebration():
    """The winner's confetti over the finish line (the track switch puts it there)."""
    return {"name": "Celebration", "active": False, "children": [
        {"name": "Burst%d" % i, "position": [(i - 1) * 3.0, 3.3, 0], "components": [
            {"type": "ParticleSystem", "rateOverTime": 40, "startLifetime": 2.2, "startSpeed": 6,
             "startSize": 0.25, "startColor": c + [1], "gravityModifier": 0.6, "simulationSpace": "world",
             "maxParticles": 120, "shapeAngle": 35, "shapeRadius": 0.5},
            {"type": "ParticleRenderer", "blend": "alpha"}]}
        for i, c in enumerate([[1, 0.3, 0.2], [1, 0.9, 0.2], [0.3, 0.6, 1]])]}


def barrier(race, pts):
    p, h = world(pts, race, BARRIER_S, 0.0)
    q, _ = world(pts, race, BARRIER_S, -TRACK_HALF - 0.6)
    # The trigger starts 23 m before the arm: at full speed it is up (1.5 s) before the rider gets there.
    zone, _ = world(pts, race, BARRIER_S - 14, 0.0)
    arm_up = json.dumps({"name": "up", "loop": False, "tracks": [
        {"path": "", "property": "rotation", "keys": [[0, 0, 0, 0], [1.5, -85, 0, 0]]}]}, separators=(",", ":"))
    arm_down = json.dumps({"name": "down", "loop": False, "tracks": [
        {"path": "", "property": "rotation", "keys": [[0, -85, 0, 0], [1.5, 0, 0, 0]]}]}, separators=(",", ":"))
    # The model's arm reaches along its +z: turned a quarter right it spans the road.
    return {"name": "Barrier", "children": [
        {"name": "Gate", "position": r3(q), "rotation": [0, round(h + 90, 2), 0],
         "components": [{"type": "Model", "model": "models/barrier.glb"}], "children": [
            {"name": "Arm", "components": [
                {"type": "Animator", "clips": [arm_down, arm_up], "defaultClip": "down",
                 "rules": ["Direction > 0 -> up", "Direction < 0 -> down"]},
                {"type": "barrierscript"}]}]},
        {"name": "Zone", "position": r3([zone[0], zone[1] + 1.2, zone[2]]), "rotation": [0, round(h, 2), 0],
         "components": [{"type": "BoxCollider", "isTrigger": True, "size": [2 * TRACK_HALF, 3, 18]},
                        {"type": "barriermover", "movercheck": "/Tracks/%s/Barrier/Gate/Arm" % race["id"]}]}]}


def clip(name, tracks, loop=False):
    return json.dumps({"name": name, "loop": loop, "tracks": [
        {"path": path, "property": prop, "keys": keys} for path, prop, keys in tracks]}, separators=(",", ":"))


def particles(name, rot=(0, 0, 0), blend="additive", **fields):
    o = {"name": name, "components": [dict({"type": "ParticleSystem", "simulationSpace": "world"}, **fields),
                                      {"type": "ParticleRenderer", "blend": blend}]}
    if any(rot):
        o["rotation"] = list(rot)
    return o


def blast():
    """A mine going off: a fireball that swells in a fifth of a second and
    burns down by 1.8 s, a flash ring over the ground, sparks and burning
    pieces thrown out, a glow that lights the road and the rider, flames and
    smoke that keep rising. The fail panel opens at once but stays clear for its
    first second, so all of this is what the player sees."""
    up = (-90, 0, 0)  # cones leave along forward: turned to point up
    fire = {"name": "Fire", "components": [{"type": "Animator", "clips": [clip("boom", [
        ("", "scale", [[0, 0.15, 0.15, 0.15], [0.2, 1.15, 1.15, 1.15], [0.6, 1, 1, 1], [1.3, 0.6, 0.7, 0.6],
                       [1.8, 0, 0, 0]])])]}],
            "children": [
        shape("Flash", "sphere", [0, 2.8, 0], [6.0, 6.5, 6.0], [1, 0.5, 0.08], alpha=0.5, unlit=True, transparent=True),
        shape("Core", "sphere", [0, 2.0, 0], [3.6, 4.4, 3.6], [1, 0.93, 0.62], unlit=True)]}
    ring = shape("Ring", "cylinder", [0, 0.12, 0], [0.5, 0.02, 0.5], [1, 0.78, 0.42], alpha=0.35, unlit=True,
                 transparent=True)
    ring["components"].append({"type": "Animator", "clips": [clip("wave", [
        ("", "scale", [[0, 0.5, 0.02, 0.5], [0.35, 12, 0.02, 12], [0.45, 0, 0, 0]])])]})
    return {"name": "Blast", "active": False, "children": [
        fire, ring,
        {"name": "Glow", "position": [0, 2.5, 0], "components": [
            {"type": "Light", "lightType": "point", "color": [1, 0.62, 0.3], "intensity": 1.2, "range": 12}]},
        particles("Burst", up, looping=False, duration=0.35, rateOverTime=180, startLifetime=0.9, startSpeed=11,
                  startSize=1.5, startColor=[1, 0.62, 0.18, 1], gravityModifier=0.2, maxParticles=70, shapeAngle=70,
                  shapeRadius=0.8, endSizeScale=2.0, fadeOut=True),
        particles("Sparks", up, looping=False, duration=0.3, rateOverTime=240, startLifetime=1.3, startSpeed=17,
                  startSize=0.3, startColor=[1, 0.88, 0.5, 1], gravityModifier=1.4, maxParticles=80, shapeAngle=55,
                  shapeRadius=0.4, fadeOut=True),
        particles("Flames", up, rateOverTime=45, startLifetime=0.8, startSpeed=3, startSize=1.1,
                  startColor=[1, 0.5, 0.12, 0.9], gravityModifier=-0.3, maxParticles=40, shapeAngle=20,
                  shapeRadius=0.7, endSizeScale=0.3, fadeOut=True),
        particles("Smoke", up, blend="alpha", rateOverTime=45, startLifetime=3, startSpeed=4, startSize=2,
                  startColor=[0.2, 0.18, 0.17, 0.8], gravityModifier=-0.12, maxParticles=110, shapeAngle=35,
                  shapeRadius=0.6, endSizeScale=3.5, fadeOut=True)]}


def mines(race, pts):
    kids = []
    for i, (s, lat) in enumerate(race["mines"]):
        p, h = world(pts, race, s, lat)
        path = "/Tracks/%s/Mines/Mine%d" % (race["id"], i)
        kids.append({"name": "Mine%d" % i, "tag": "landmine", "position": r3(p), "rotation": [0, round(h, 2), 0],
                     "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1.0, 0.8, 1.0],
                                     "center": [0, 0.3, 0]},
                                    {"type": "landmines", "script": "/GameManager", "blast": path + "/Blast"}],
                     "children": [
                         {"name": "Body", "components": [{"type": "Model", "model": "models/landmine.glb"}]},
                         blast()]})
    return {"name": "Mines", "components": [{"type": "landmineactivittt", "landminn": "/Tracks/%s/Mines" % race["id"]}],
            "children": kids}


def scenery(race, pts, seed):
    r = rng(seed)
    theme = race["theme"]
    kids = []
    L = len(pts) - 1

    def place(s, lateral):
        p, h = world(pts, race, s, lateral)
        if min_distance(pts, p[0], p[2]) < CLEAR:
            return None
        p[1] = max(0.0, p[1] - 0.2) if abs(lateral) > TRACK_HALF + 6 else p[1] - 0.1
        return p, h

    n = 0
    if theme == "farm":
        for s in range(0, L, 6):
            for side in (-1, 1):
                at = place(s, side * 7.0)
                if at:
                    kids.append(box("Fence%03d" % n, [at[0][0], at[0][1] + 0.5, at[0][2]], [0.12, 1.0, 6.0],
                                    [0.6, 0.45, 0.28], (0, at[1], 0)))
                    n += 1
        for i in range(L // 25):
            at = place(r() * L, (1 if r() > 0.5 else -1) * (10 + r() * 20))
            if at:
                kids.append({"prefab": "farm_haybale", "name": "Hay%d" % i, "position": r3(at[0])})
        kids.append({"name": "Barn", "position": r3(place(L * 0.5, 30)[0] if place(L * 0.5, 30) else [60, 0, 60]),
                     "components": [{"type": "Model", "model": "models/barn.glb"}]})
    if theme in ("forest", "river", "hills", "village"):
        density = {"forest": 1.2, "river": 0.35, "hills": 0.25, "village": 0.2}[theme]
        for i in range(int(L * density / 4)):
            side = 1 if r() > 0.5 else -1
            if theme == "river":
                side = -1
            at = place(r() * L, side * (7.5 + r() * 22))
            if at:
                kind = "farm_pine" if (theme == "forest" and r() > 0.35) or theme == "hills" else "farm_tree"
                kids.append({"prefab": kind, "name": "Tree%03d" % i, "position": r3(at[0]),
                             "rotation": [0, round(r() * 360, 1), 0]})
    if theme == "hills":
        for i in range(L // 60):
            at = place(r() * L, (1 if r() > 0.5 else -1) * (30 + r() * 30))
            if at:
                size = 18 + r() * 20
                kids.append(shape("Mound%d" % i, "sphere", [at[0][0], -size * 0.25, at[0][2]],
                                  [size, size * 0.55, size], [0.4, 0.6, 0.27]))
    if theme == "river":
        for s in range(0, L, 8):
            p, h = world(pts, race, s + 4, 16.0)
            # On a bend the far bank runs longer than the 8 m step: each stretch reaches past its
            # neighbours' middles along the far bank, so no wedge of ground shows between them.
            a, _ = world(pts, race, s, 23.0)
            b, _ = world(pts, race, min(s + 8, L), 23.0)
            length = max(13.0, math.hypot(b[0] - a[0], b[2] - a[2]) + 6.0)
            # The water stands a little above the ground, so the two never fight in the distance.
            kids.append(box("Water%03d" % (s // 8), [p[0], 0.0, p[2]], [14, 0.1, round(length, 2)],
                            [0.2, 0.45, 0.7], (0, h, 0), specular=0.8))
            if s % 12 == 0:
                q, _ = world(pts, race, s + 2, 9.5)
                kids.append(box("Reed%03d" % (s // 12), [q[0], 0.4, q[2]], [0.3, 0.8, 0.3], [0.35, 0.5, 0.2]))
    if theme == "village":
        models = ["models/house.glb", "models/shed.glb", "models/hall.glb", "models/house.glb"]
        for i, s in enumerate(range(20, L - 20, 17)):
            for side in ((-1,) if i % 2 else (1,)):
                at = place(s, side * 14.0)
                if at:
                    kids.append({"name": "House%02d%s" % (i, "L" if side < 0 else "R"), "position": r3(at[0]),
                                 "rotation": [0, round(at[1] + (90 if side < 0 else -90), 1), 0],
                                 "components": [{"type": "Model", "model": models[(i + (side > 0)) % 4]}]})
        for s in range(0, L, 30):
            for side in (1,):
                at = place(s, side * 4.6)
                if at:
                    kids.append(shape("Lamp%03d%s" % (s, "L" if side < 0 else "R"), "cylinder",
                                      [at[0][0], at[0][1] + 1.6, at[0][2]], [0.12, 1.6, 0.12], [0.2, 0.2, 0.22]))
    return {"name": "Scenery", "children": kids}


def track(race, idx):
    pts = centre_line(race["path"])
    check_track(race, pts)
    race["id"] = "Race%02d" % (idx + 1)
    path_name = "/Tracks/" + race["id"]
    start, h = world(pts, race, START_S, 0.0, 0.05)
    opp = [opponent(race, pts, i, path_name) for i in range(2)]
    race["length"] = len(pts) - 1
    race["opponent_seconds"] = [round(o[1], 1) for o in opp]
    return {"name": race["id"], "active": False, "children": [
        {"name": "Start", "tag": "pos", "position": r3(start), "rotation": [0, round(h, 2), 0]},
        {"name": "Surface", "children": surface(race, pts, race["theme"]) + kickers(race, pts)},
        route(race, pts), opp[0][0], opp[1][0], finish(race, pts), barrier(race, pts), mines(race, pts),
        scenery(race, pts, 1000 + idx),
        {"name": "Ground", "position": [0, 0, 0], "scale": [80, 1, 80], "components": [
            {"type": "MeshRenderer", "mesh": "plane", "material": mat(GROUND_COLOURS[race["theme"]])},
            {"type": "MeshCollider", "mesh": "plane"}]}]}


# ---------------------------------------------------------------------------
# UI

def rect(anchor, size, pos):
    return {"type": "UiRect", "anchor": anchor, "size": size, "position": pos}


# The banners that can be up: in a race the bottom-centre one; in the race
# menu the two top corners, the medium rectangle and the bottom corners.
RACE_ADS = ["banner:bottom"]
MENU_ADS = ["banner:top-left", "banner:top-right", "medium:bottom-left", "banner:bottom-left",
            "banner:bottom-right"]


def safe(reserved):
    """Keeps a whole-screen layer clear of those ads, scaled to fit what is left."""
    return {"type": "SafeArea", "reserved": reserved, "referenceSize": [1280, 720]}


def text(t, size, colour=(1, 1, 1, 1), bold=True, align="middle-center"):
    return {"type": "Text", "text": t, "fontSize": size, "bold": bold, "color": list(colour),
            "alignment": align, "raycastTarget": False}


def button(prefab, name, anchor, size, pos, label, bindings, label_size=30):
    return {"prefab": prefab, "name": name, "components": [rect(anchor, size, pos), {"type": "Button", "onClick": bindings}],
            "children": [{"name": "Label", "components": [{"type": "Text", "text": label, "maxSize": label_size}]}]}


def op(target, name, arg=None):
    b = {"target": target, "op": name}
    if arg is not None:
        b["arg"] = arg
    return b


def picture(name, label, colour):
    return {"name": name, "active": False, "components": [rect("middle-center", [560, 120], [0, 120]),
                                                         {"type": "Image", "color": colour, "raycastTarget": False}],
            "children": [{"name": "Label", "components": [rect("stretch", [0, 0], [0, 0]), text(label, 54)]}]}


def arrow_texture(size, pointing, samples=3):
    """A white arrow with a dark rim on a clear ground, pointing `pointing`
    (+1 right, -1 left); supersampled so its edges are smooth."""
    def inside(u, v, grow):
        u *= pointing
        head = u >= -0.05 - grow and abs(v) <= 0.78 + grow - (u + 0.05) * 0.95 and u <= 0.78 + grow
        shaft = -0.78 - grow <= u <= 0 and abs(v) <= 0.3 + grow
        return head or shaft
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            white = rim = 0
            for sy in range(samples):
                for sx in range(samples):
                    u = ((x + (sx + 0.5) / samples) / size) * 2 - 1
                    v = 1 - ((y + (sy + 0.5) / samples) / size) * 2
                    if inside(u, v, 0):
                        white += 1
                    elif inside(u, v, 0.1):
                        rim += 1
            n = samples * samples
            a = (white + rim) / n
            c = 255 * white / (white + rim) if white + rim else 0
            row += [clamp8(c), clamp8(c), clamp8(c), clamp8(a * 255)]
        rows.append(row)
    return rows


def write_textures():
    os.makedirs(TEXTURES, exist_ok=True)
    for name, pointing in (("race_arrow_left.png", -1), ("race_arrow_right.png", 1)):
        pngfile.write_png(os.path.join(TEXTURES, name), 96, 96, arrow_texture(96, pointing))


def held(target, down, up):
    """The press-and-hold bindings of a riding control."""
    return {"type": "EventTrigger", "pointerDown": [op(target, "CycleControl." + down)],
            "pointerUp": [op(target, "CycleControl." + up)], "pointerExit": [op(target, "CycleControl." + up)]}


def steer_button(name, pos, arrow, target, down, up):
    """A steering button: the game's round-cornered button with an arrow on it.
    The control itself takes the finger (a clear, hit-testable square): the
    styled face under it takes none, so its own Button cannot swallow the press."""
    face = {"prefab": "ui_icon_button_blue", "name": "Face",
            "components": [rect("stretch", [0, 0], [0, 0]), {"type": "Image", "color": [1, 1, 1, 0], "raycastTarget": False}],
            "children": [{"name": "Label", "components": [{"type": "Text", "text": ""}]},
                         {"name": "Arrow", "components": [rect("stretch", [-56, -56], [0, 2]),
                                                          {"type": "Image", "color": [1, 1, 1, 1], "raycastTarget": False,
                                                           "texture": "textures/" + arrow}]}]}
    return {"name": name, "components": [rect("bottom-left", [150, 150], pos), {"type": "Image", "color": [1, 1, 1, 0]},
                                         held(target, down, up)],
            "children": [face]}


def pedal(name, pos, size, label, texture, target, down, up):
    """A pedal as the farm draws it, its word under it."""
    return {"name": name, "components": [rect("bottom-right", size, pos),
                                         {"type": "Image", "color": [1, 1, 1, 1], "texture": "textures/" + texture},
                                         held(target, down, up)],
            "children": [{"name": "Label", "components": [rect("bottom", [size[0], 30], [0, -18]),
                                                          text(label, 22, (1, 1, 1, 0.9))]}]}


def race_canvas(k, name, colour):
    target = "/" + name
    return {"name": "canvas%d" % k, "active": False, "components": [rect("stretch", [0, 0], [0, 0]), safe(RACE_ADS)],
            "children": [
        steer_button("Left", [105, 120], "race_arrow_left.png", target, "onLeft", "offLeft"),
        steer_button("Right", [275, 120], "race_arrow_right.png", target, "onRight", "offRight"),
        pedal("Brake", [-240, 110], [120, 140], "BRAKE", "farm_pedal_brake.png", target, "onBrake", "offBrake"),
        pedal("Go", [-95, 135], [120, 190], "GO", "farm_pedal_gas.png", target, "onGo", "offGo"),
        button("ui_icon_button_orange", "Pause", "top-left", [84, 84], [60, -55], "II",
               [op("/GameManager", "GamePlay.Pause")], 40),
        # The countdown is on the controls' layer: the HUD only comes up when the race starts.
        {"name": "Count", "components": [rect("middle-center", [400, 200], [0, 40]), text("4", 140, (1, 1, 1, 1))]}]}


def hud(k, colour):
    return {"name": "HUD%s" % ("" if k == 1 else k - 1), "active": False,
            "components": [rect("stretch", [0, 0], [0, 0]), safe(RACE_ADS)], "children": [
                {"name": "ClockBox", "components": [rect("top", [220, 70], [0, -130]),
                                                    {"type": "Image", "color": [0.05, 0.07, 0.12, 0.7], "raycastTarget": False}],
                 "children": [
                     {"name": "Badge", "components": [rect("middle-left", [18, 50], [18, 0]),
                                                      {"type": "Image", "color": colour + [1], "raycastTarget": False}]},
                     {"name": "Clock", "components": [rect("stretch", [0, 0], [10, 0]), text("200", 44, (1, 0.92, 0.5, 1))]}]},
                picture("Win", "YOU WIN!", [0.1, 0.55, 0.15, 0.9]),
                picture("Lose", "YOU LOSE", [0.7, 0.12, 0.1, 0.9]),
                picture("LateLose", "TIME UP!", [0.75, 0.45, 0.05, 0.9])]}


def panel(name, title, body, buttons, fade=None, extra=()):
    """A dialog over the race. `fade` "page": the race behind it comes in from
    black as it opens (a page beneath the dim that hides itself once clear),
    as on the farm's result panels. `fade` "reveal": the whole panel starts
    clear and comes in after a second, so a blast shows through it first.
    Both draw a white line under the header that fades in."""
    path = "/Canvas/" + name
    # The dim reaches past the panel's ad-free area to the screen's edges.
    kids = [{"name": "Dim", "components": [rect("stretch", [2000, 2000], [0, 0]),
                                           {"type": "Image", "color": [0, 0, 0, 0.5]}]}]
    box = [{"name": "Header", "children": [{"name": "Title", "components": [{"type": "Text", "text": title}]}]},
           {"name": "Body", "components": [rect("top", [580, 80], [0, -150]), text(body, 28, (0.95, 0.95, 1, 1), False)]}]
    comps = [rect("stretch", [0, 0], [0, 0]), safe(RACE_ADS)]
    line_after = 0.3
    if fade == "page":
        comps.append({"type": "fade_inout", "val": 3, "blackpage": path + "/FadeBack/Page",
                      "canvasblack": path + "/FadeBack"})
        kids.insert(0, {"name": "FadeBack", "active": False, "components": [rect("stretch", [2000, 2000], [0, 0])],
                        "children": [{"name": "Page", "components": [
                            rect("stretch", [0, 0], [0, 0]), {"type": "Image", "color": [0, 0, 0, 1]}]}]})
    elif fade == "reveal":
        comps += [{"type": "CanvasGroup"}, {"type": "racepanelreveal", "delay": 1.0, "speed": 2.5}]
        line_after = 1.4
    if fade:
        box.append({"name": "Underline", "components": [
            rect("top", [260, 4], [0, -97]), {"type": "Image", "color": [1, 1, 1, 0], "raycastTarget": False},
            {"type": "fadin", "change": 3, "invoke_timer": line_after}]})
    kids.append({"prefab": "ui_panel", "name": "Box", "components": [rect("middle-center", [640, 460], [0, -10])],
                 "children": box + [button(p, n, "bottom", [260, 84], [x, y], label, b)
                                    for (p, n, x, y, label, b) in buttons] + list(extra)})
    return {"name": name, "active": False, "components": comps, "children": kids}


def game_ui():
    gm = "/GameManager"
    home = ("ui_button_blue", "Home", 150, 60, "HOME", [op(gm, "GamePlay.Home")])
    restart = ("ui_button_yellow", "Restart", -150, 60, "RESTART", [op(gm, "GamePlay.Restart")])
    canvases = [race_canvas(k + 1, n, c) for k, (n, _, c) in enumerate(CYCLES)]
    huds = [hud(k + 1, c) for k, (_, _, c) in enumerate(CYCLES)]
    panels = [
        panel("Pause", "PAUSED", "Take a breath.",
              [("ui_button_green", "Resume", 0, 170, "RESUME", [op(gm, "GamePlay.Resume")]), restart, home]),
        # A mine opens the fail panel the moment it goes off: the panel waits for the blast.
        panel("Failed", "RACE LOST", "No win this time. Ride it again?", [restart, home], fade="reveal"),
        panel("Failed1", "RACE OVER", "Try the race again.", [restart, home], fade="reveal"),
        panel("Complete", "RACE WON!", "You won! The next race is open.",
              [("ui_button_green", "Next", -150, 170, "NEXT", [op(gm, "GamePlay.Next")]), restart, home], fade="page",
              extra=[{"prefab": "share_button", "name": "Share", "components": [rect("bottom", [220, 76], [150, 170])]}]),
        panel("Timeup", "TIME UP", "The race clock ran out.", [restart, home], fade="page"),
    ]
    return {"name": "Canvas", "components": [{"type": "Canvas"}], "children": huds + canvases + panels}


SOUND_PLAYER = {"name": "SoundPlayer", "components": [{"type": "AudioSource"}, {
    "type": "Bgsoundscript", "impact": "sounds/click.wav", "completedsound": "sounds/completed.wav",
    "failedsound": "sounds/failed.wav", "explusionsound": "sounds/explosion.wav",
    "ringclick": "sounds/ringclick.wav", "nxtTractor": "sounds/nxtTractor.wav",
    "typewritersound": "sounds/typewriter.wav", "opentire": "sounds/opentire.wav",
    "menubgsound": "/SoundPlayer/MenuMusic", "gameplaysound": "/SoundPlayer/GameplaySound",
    "audioSource": "/SoundPlayer"}], "children": [
    {"name": "MenuMusic", "components": [{"type": "AudioSource", "clip": "sounds/menu_music.wav", "loop": True,
                                          "playOnAwake": True, "volume": 0}]},
    {"name": "GameplaySound", "components": [{"type": "AudioSource", "clip": "sounds/gameplay_music.wav",
                                              "loop": True, "playOnAwake": True, "volume": 0.2}]}]}


def common(sky_fog_end, fog_start=80):
    return [{"name": "AdsManager", "components": [{"type": "AdsManager"}]},
            {"name": "Lives", "components": [{"type": "LivesCounter"}]},
            SOUND_PLAYER,
            {"name": "Look", "components": [{"type": "RenderSettings", "ambientColor": [0.45, 0.47, 0.52],
                                             "skyTop": [0.22, 0.45, 0.85], "skyBottom": [0.85, 0.88, 0.9],
                                             "fog": True, "fogMode": "linear", "fogColor": [0.8, 0.86, 0.92],
                                             "fogStart": fog_start, "fogEnd": sky_fog_end}]},
            {"name": "Sun", "tag": "dir", "rotation": [50.0, -35.0, 0.0],
             "components": [{"type": "Light", "lightType": "directional", "color": [1, 0.96, 0.88],
                             "intensity": 1.1}]},
            # The scene opens with a fade from black.
            {"name": "Fader", "components": [{"type": "Fading", "FadeTemplate": "prefab:fade_screen"}]}]


def game_scene():
    tracks = [track(r, i) for i, r in enumerate(RACES)]
    fields = {"type": "GamePlay", "GamePause": "/Canvas/Pause", "GameFailed": "/Canvas/Failed",
              "GameFailed1": "/Canvas/Failed1", "GameComplete": "/Canvas/Complete", "TimeupFail": "/Canvas/Timeup",
              "timer": 200}
    for k in range(4):
        h = "/Canvas/HUD%s" % ("" if k == 0 else k)
        fields["HUD%s" % ("" if k == 0 else k)] = h
        fields["canvas%d" % (k + 1)] = "/Canvas/canvas%d" % (k + 1)
        fields[CYCLES[k][0]] = "/" + CYCLES[k][0]
        fields["text%d" % (k + 1)] = h + "/ClockBox/Clock"
        fields["textOneT%d" % (k + 1)] = "/Canvas/canvas%d/Count" % (k + 1)
        fields["wintext%d" % (k + 1)] = h + "/Win"
        fields["lostext%d" % (k + 1)] = h + "/Lose"
        fields["losduetoTime%d" % (k + 1)] = h + "/LateLose"
    fields["PSystem"] = "/Celebration"
    # The fog closes in before the camera's far plane, so nothing pops in.
    objs = common(165, 70) + [
        {"name": "Tracks", "components": [{"type": "racetracks", "tracks": ["/Tracks/" + r["id"] for r in RACES],
                                           "celebration": "/Celebration"}],
         "children": tracks},
        celebration(),
        {"name": "GameManager", "components": [fields]},
    ]
    for name, _, colour in CYCLES:
        o = {"prefab": "race_cycle_" + name[5:].lower(), "name": name, "active": False,
             "components": [{"type": "Player", "script": "/GameManager"}]}
        objs.append(o)
    objs.append(game_ui())
    # The screenshot keys and the black page over the scene's start.
    objs.append({"prefab": "gameplay_overlay", "name": "GameplayOverlay"})
    return {"objects": objs}


# ---------------------------------------------------------------------------
# The race menu

def menu_scene():
    gm = "/GameMenu"
    objs = common(220)
    ground = {"name": "Ground", "scale": [30, 1, 30], "components": [
        {"type": "MeshRenderer", "mesh": "plane", "material": mat([0.42, 0.62, 0.25], perPixel=True)}]}
    # The garage opens towards the race track (+z); the cycles stand in front of its back wall,
    # red to green from the left as the camera sees them (it looks towards -z).
    plank = dict(texture="textures/farm_planks.png", tiling=[6, 1])
    yard = [box("Yard", [0, 0.02, 0], [16, 0.04, 8], [0.78, 0.76, 0.72], texture="textures/farm_road.png",
                tiling=[4, 2], perPixel=True),
            box("Kerb", [0, 0.06, 4.0], [16.2, 0.12, 0.3], [0.9, 0.9, 0.88]),
            box("Wall", [0, 1.6, -3.8], [16, 3.2, 0.3], [0.85, 0.5, 0.38], **plank),
            box("Skirting", [0, 0.25, -3.6], [16, 0.5, 0.12], [0.35, 0.3, 0.28]),
            box("SideL", [-8, 1.6, -1.6], [0.3, 3.2, 4.6], [0.85, 0.5, 0.38], **plank),
            box("SideR", [8, 1.6, -1.6], [0.3, 3.2, 4.6], [0.85, 0.5, 0.38], **plank),
            box("PostL", [-7.9, 1.75, 0.7], [0.35, 3.5, 0.35], [0.95, 0.95, 0.92]),
            box("PostR", [7.9, 1.75, 0.7], [0.35, 3.5, 0.35], [0.95, 0.95, 0.92]),
            box("Roof", [0, 3.65, -1.6], [16.8, 0.18, 5.2], [0.55, 0.22, 0.18], (10, 0, 0)),
            box("RoofEdge", [0, 3.2, 0.95], [17.0, 0.45, 0.15], [0.95, 0.95, 0.92])]
    # The roof shades the floor: lamps under its edge light the four cycles.
    lamps = [{"name": "Lamp%d" % k, "position": [4.5 - k * 3.0, 2.3, 2.0],
              "components": [{"type": "Light", "lightType": "point", "color": [1, 0.95, 0.85],
                              "intensity": 1.1, "range": 4.5}]} for k in range(4)]
    cycles = []
    for k, (name, _, colour) in enumerate(CYCLES):
        cycles.append({"name": "Show" + name[5:], "position": [4.5 - k * 3.0, 0.04, 0.5], "rotation": [0, 335, 0],
                       "children": cycle_body(name[5:].lower())})
    # A stretch of track with its finish arch for the race list's view.
    road = [box("Road%d" % i, [0, 0.03, 14 + i * 4], [7, 0.06, 4.2], [0.55, 0.42, 0.28]) for i in range(12)]
    arch = [box("PostL", [-4.1, 2.2, 30], [0.35, 4.4, 0.35], [0.9, 0.9, 0.9]),
            box("PostR", [4.1, 2.2, 30], [0.35, 4.4, 0.35], [0.9, 0.9, 0.9])] + [
        box("Flag%d" % i, [-4.1 + (i + 0.5) * 0.82, 4.2, 30], [0.82, 0.7, 0.12],
            [0.05, 0.05, 0.05] if i % 2 else [0.97, 0.97, 0.97], unlit=True) for i in range(10)]
    r = rng(77)
    trees = []
    for i in range(40):
        a = r() * 2 * math.pi
        d = 22 + r() * 40
        x, z = math.cos(a) * d, math.sin(a) * d
        trees.append({"prefab": "farm_pine" if i % 3 else "farm_tree", "name": "Tree%02d" % i,
                      "position": [round(x, 2), 0, round(z, 2)]})
    # The camera stands `distance` behind a viewpoint along its facing and looks at it:
    # 1 the garage and the track from the side, 2 the four cycles, 3 the garage from the front left, the
    # four cycles beside the race list.
    views = [{"name": "CamPos1", "position": [0, 1.5, 10], "rotation": [0, 215, 0]},
             {"name": "CamPos2", "position": [0, 0.9, 0.5], "rotation": [0, 180, 0]},
             {"name": "CamPos3", "position": [-5.2, 1.2, 0.4], "rotation": [0, 167, 0]}]
    camera = {"name": "Camera", "tag": "MainCamera", "position": [0, 4, 30], "components": [
        {"type": "Camera", "fieldOfView": 55, "farClip": 300, "clearFlags": "sky"},
        {"type": "RMCSmoothFollow", "target": "/Views/CamPos1", "distance": 9, "height": 2.6,
         "heightDamping": 2, "rotationDamping": 2}]}
    objs += [ground, {"name": "Garage", "children": yard + lamps + cycles}, {"name": "Track", "children": road + arch},
             {"name": "Woods", "children": trees}, {"name": "Views", "children": views}, camera]
    objs.append({"name": "GameMenu", "components": [
        {"type": "GameMenu", "MenuPenal": "/Canvas/Menu", "LevelSelection": "/Canvas/Levels",
         "ExitPenal": "/Canvas/Exit", "Loading": "/Canvas/Loading", "CycleSelection": "/Canvas/Cycles",
         "Tittle": "/Canvas/Title", "cam1": "/Camera", "CamPos1": "/Views/CamPos1", "CamPos2": "/Views/CamPos2",
         "CamPos3": "/Views/CamPos3"}]})
    b = lambda name: [op(gm, "GameMenu.Buttons", name)]
    title = {"name": "Title", "components": [rect("stretch", [0, 0], [0, 0]), safe(MENU_ADS)], "children": [{
             "prefab": "ui_title", "name": "Words", "components": [rect("top", [1000, 150], [0, -150])],
             "children": [{"name": "Shadow", "components": [{"type": "Text", "text": "BIKE RACES"}]},
                          {"name": "Text", "components": [{"type": "Text", "text": "BIKE RACES"}]}]}]}
    menu = {"name": "Menu", "components": [rect("stretch", [0, 0], [0, 0]), safe(MENU_ADS)], "children": [
        button("ui_button_green", "Play", "middle-center", [340, 100], [0, -10], "PLAY", b("play"), 40),
        button("ui_button_blue", "Rate", "middle-center", [240, 80], [-260, -140], "RATE US", b("rateus")),
        button("ui_button_purple", "More", "middle-center", [240, 80], [0, -140], "MORE", b("more")),
        button("ui_button_red", "Exit", "middle-center", [240, 80], [260, -140], "EXIT", b("exit")),
        {"prefab": "ui_button_yellow", "name": "MainMenu", "components": [
            rect("bottom", [300, 80], [0, 70]), {"type": "Button", "onClick": [op("/Canvas/Menu/MainMenu", "SceneLink.go")]},
            {"type": "SceneLink", "scene": "MainMenu"}],
         "children": [{"name": "Label", "components": [{"type": "Text", "text": "MAIN MENU", "maxSize": 30}]}]}]}
    # The cycle panel: the heading on a strip at the top, a colour button under each cycle, BACK on a row of
    # its own. Only the corner banners are up here (the medium one is put away), so the panel keeps the
    # whole width and its buttons stay under the cycles.
    cycle_ads = ["banner:top-left", "banner:top-right", "banner:bottom-left", "banner:bottom-right"]
    cycle_buttons = []
    for k, (name, label, colour) in enumerate(CYCLES):
        cycle_buttons.append({"name": name, "components": [
            rect("bottom", [200, 90], [-432 + k * 288, 215]), {"type": "Image", "color": colour + [0.95]},
            {"type": "Button", "onClick": b(name)}],
            "children": [{"name": "Label", "components": [rect("stretch", [0, 0], [0, 0]), text(label.upper(), 32)]}]})
    cycles_panel = {"name": "Cycles", "active": False, "components": [rect("stretch", [0, 0], [0, 0]), safe(cycle_ads),
                                                                {"type": "racecycleads"}],
                    "children": [
        {"name": "Strip", "components": [rect("top", [760, 84], [0, -52]),
                                         {"type": "Image", "color": [0.08, 0.1, 0.14, 0.7], "raycastTarget": False}]},
        {"name": "Heading", "components": [rect("top", [760, 84], [0, -52]), text("CHOOSE YOUR CYCLE", 48)]}] +
        cycle_buttons + [button("ui_button_red", "Back", "bottom", [220, 80], [0, 70], "BACK", b("back"))]}
    level_buttons, locks = [], []
    for n in range(1, 11):
        col, row = (n - 1) % 5, (n - 1) // 5
        bname = "Race%02d" % n
        lb = {"prefab": "ui_level_button", "name": bname, "components": [
            rect("middle-center", [150, 150], [-340 + col * 170, 60 - row * 180]),
            {"type": "Button", "onClick": [op(gm, "GameMenu.Levelselection", n)]}],
            "children": [{"name": "Label", "components": [{"type": "Text", "text": str(n)}]},
                         {"name": "Caption", "components": [{"type": "Text", "text": "RACE"}]},
                         {"prefab": "ui_lock", "name": "Lock"}]}
        level_buttons.append(lb)
    levels = {"name": "Levels", "active": False, "components": [
        rect("stretch", [0, 0], [0, 0]), safe(MENU_ADS),
        {"type": "racelevelbuttons", "buttons": ["/Canvas/Levels/Grid/Race%02d" % n for n in range(1, 11)],
         "locks": ["/Canvas/Levels/Grid/Race%02d/Lock" % n for n in range(1, 11)]}],
        "children": [
            {"name": "Heading", "components": [rect("top", [800, 80], [0, -140]), text("CHOOSE A RACE", 48)]},
            {"name": "Grid", "components": [rect("stretch", [0, 0], [0, 0])], "children": level_buttons},
            button("ui_button_red", "Back", "bottom-left", [200, 80], [140, 60], "BACK", b("back")),
            button("ui_button_blue", "Cycle", "bottom-right", [260, 80], [-170, 60], "CYCLE", b("cycleSelect"))]}
    exit_panel = {"name": "Exit", "active": False, "components": [rect("stretch", [0, 0], [0, 0]), safe(MENU_ADS)],
                  "children": [
        {"name": "Dim", "components": [rect("stretch", [0, 0], [0, 0]), {"type": "Image", "color": [0, 0, 0, 0.5]}]},
        {"prefab": "ui_panel", "name": "Box", "components": [rect("middle-center", [600, 360], [0, 0])], "children": [
            {"name": "Header", "children": [{"name": "Title", "components": [{"type": "Text", "text": "QUIT?"}]}]},
            {"name": "Body", "components": [rect("top", [540, 80], [0, -130]),
                                            text("Leave the game?", 30, (0.95, 0.95, 1, 1), False)]},
            button("ui_button_red", "Yes", "bottom", [220, 84], [-130, 60], "YES", b("yes")),
            button("ui_button_green", "No", "bottom", [220, 84], [130, 60], "NO", b("no"))]}]}
    loading = {"prefab": "ui_loading_panel", "name": "Loading", "active": False, "components": [safe(MENU_ADS)],
               "children": [{"name": "Hint", "components": [{"type": "Text", "text": "Get on your bike!"}]}]}
    objs.append({"name": "Canvas", "components": [{"type": "Canvas"}],
                 "children": [title, menu, cycles_panel, levels, exit_panel, loading]})
    return {"objects": objs}


def write(path, doc):
    with open(path, "w") as f:
        json.dump(doc, f, separators=(", ", ": "))
        f.write("\n")


def main():
    write_textures()
    for name, _, colour in CYCLES:
        write(os.path.join(PREFABS, "race_cycle_%s.json" % name[5:].lower()),
              cycle_prefab("race_cycle_" + name[5:].lower(), name[5:].lower()))
    write(os.path.join(SCENES, "GamePlay.json"), game_scene())
    write(os.path.join(SCENES, "GameLiveMenu.json"), menu_scene())
    for i, r in enumerate(RACES):
        print("race %2d  %-12s %4d m  %d mines  opponents to the road's end %s s" % (i + 1, r["name"], r["length"], len(r["mines"]),
                                                                 r["opponent_seconds"]))


if __name__ == "__main__":
    main()
