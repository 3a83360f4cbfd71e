#!/usr/bin/env python3
"""Checks that the race models fit together as built, reading the .glb files
back (plain Python, from the repository root):

  python3 tools/models/groundkit/check_fit.py

- through the rider's Pedal clip each ankle stays at the same place over its
  pedal of the cycle's Cranks turned by the same part of a turn forward;
- the rider's hips are just over the saddle; the Idle clip keeps the feet
  on the level pedals;
- both wheels touch the ground (the origin's height);
- the barrier's arm is down at rest, Raise ends with it standing up and
  Lower ends down.
Exit code 1 and a line per problem when something does not fit."""
import json
import math
import os
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
MODELS = os.path.join(ROOT, "content", "models")


def qmul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz)


def qrot(q, v):
    x, y, z, w = q
    t = qmul(qmul(q, (v[0], v[1], v[2], 0.0)), (-x, -y, -z, w))
    return t[:3]


def slerp(a, b, t):
    d = sum(x * y for x, y in zip(a, b))
    if d < 0:
        b, d = tuple(-x for x in b), -d
    if d > 0.9995:
        r = tuple(x + (y - x) * t for x, y in zip(a, b))
    else:
        th = math.acos(d)
        s = math.sin(th)
        r = tuple((math.sin((1 - t) * th) * x + math.sin(t * th) * y) / s for x, y in zip(a, b))
    n = math.sqrt(sum(x * x for x in r))
    return tuple(x / n for x in r)


class Glb:
    def __init__(self, name):
        with open(os.path.join(MODELS, name + ".glb"), "rb") as f:
            data = f.read()
        jlen = struct.unpack_from("<I", data, 12)[0]
        self.doc = json.loads(data[20:20 + jlen])
        self.bin = data[20 + jlen + 8:]
        self.names = {n.get("name"): i for i, n in enumerate(self.doc["nodes"])}
        self.parent = {}
        for i, n in enumerate(self.doc["nodes"]):
            for c in n.get("children", []):
                self.parent[c] = i

    def accessor(self, i):
        acc = self.doc["accessors"][i]
        view = self.doc["bufferViews"][acc["bufferView"]]
        n = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4}[acc["type"]]
        fmt = {5126: "f", 5123: "H", 5121: "B"}[acc["componentType"]]
        off = view.get("byteOffset", 0) + acc.get("byteOffset", 0)
        vals = struct.unpack_from("<%d%s" % (acc["count"] * n, fmt), self.bin, off)
        return [vals[k * n:(k + 1) * n] for k in range(acc["count"])]

    def pose(self, clip=None, t=0.0):
        """Local (translation, rotation) of every node at time t of the clip."""
        local = {}
        for i, n in enumerate(self.doc["nodes"]):
            local[i] = [tuple(n.get("translation", (0, 0, 0))), tuple(n.get("rotation", (0, 0, 0, 1)))]
        if clip:
            anim = next(a for a in self.doc["animations"] if a["name"] == clip)
            for ch in anim["channels"]:
                path = ch["target"]["path"]
                if path not in ("translation", "rotation"):
                    continue
                s = anim["samplers"][ch["sampler"]]
                times = [v[0] for v in self.accessor(s["input"])]
                vals = self.accessor(s["output"])
                k = max(0, min(len(times) - 2, sum(1 for x in times if x <= t) - 1))
                f = 0.0 if times[k + 1] == times[k] else min(1.0, max(0.0, (t - times[k]) / (times[k + 1] - times[k])))
                a, b = vals[k], vals[k + 1]
                if path == "rotation":
                    v = slerp(a, b, f)
                else:
                    v = tuple(x + (y - x) * f for x, y in zip(a, b))
                local[ch["target"]["node"]][0 if path == "translation" else 1] = v
        return local

    def world(self, name, local, offset=(0, 0, 0)):
        """A point given in the node's own frame, in the file's frame."""
        i = self.names[name]
        p = offset
        while i is not None:
            tr, rot = local[i]
            p = qrot(rot, p)
            p = tuple(a + b for a, b in zip(p, tr))
            i = self.parent.get(i)
        return p

    def lowest(self, name, local):
        """The lowest vertex of a node's mesh, in the file's frame."""
        node = self.doc["nodes"][self.names[name]]
        low = 1e9
        for prim in self.doc["meshes"][node["mesh"]]["primitives"]:
            for v in self.accessor(prim["attributes"]["POSITION"]):
                low = min(low, self.world(name, local, v)[1])
        return low


def dist(a, b):
    return math.sqrt(sum((x - y) ** 2 for x, y in zip(a, b)))


def check():
    problems = []
    with open(os.path.join(MODELS, "models.json")) as f:
        manifest = json.load(f)["models"]
    cyc, rider = Glb("cycle"), Glb("rider")
    crank = manifest["cycle"]["crank_length"]
    period = manifest["rider"]["pedal_period"]
    rest = cyc.pose()
    for k in range(12):
        t = period * k / 12
        a = 2 * math.pi * k / 12
        pose = rider.pose("Pedal", t)
        for side, foot in ((1, "FootR"), (-1, "FootL")):
            # the pedal at the crank's end, turned forward by a (about X: the top goes to +Z)
            pz, py = side * crank * math.cos(a), -side * crank * math.sin(a)
            pedal = cyc.world("Cranks", rest, (0, py, pz))
            ankle = rider.world(foot, pose)
            up, back = ankle[1] - pedal[1], ankle[2] - pedal[2]
            if abs(up - 0.075) > 0.012 or abs(back + 0.03) > 0.012:
                problems.append("Pedal at %.2f s: %s is %.3f m above and %.3f m ahead of its pedal" % (t, foot, up,
                                                                                                      back))
    for clip, t in ((None, 0.0), ("Idle", 0.0), ("Idle", 0.5), ("Idle", 1.5)):
        pose = rider.pose(clip, t)
        for side, foot in ((1, "FootR"), (-1, "FootL")):
            pedal = cyc.world("Cranks", rest, (0, 0, side * crank))
            if dist(rider.world(foot, pose)[1:], (pedal[1] + 0.075, pedal[2] - 0.03)) > 0.015:
                problems.append("%s at %.1f s: %s is off its pedal" % (clip or "rest", t, foot))
    pose = rider.pose()
    hip = rider.world("LegR", pose)
    saddle = manifest["cycle"]["saddle_height"]
    if not (0.0 < hip[1] - saddle < 0.08):
        problems.append("the hips are %.3f m above the saddle" % (hip[1] - saddle))
    for wheel in ("WheelFront", "WheelRear"):
        low = cyc.lowest(wheel, rest)
        if abs(low) > 0.01:
            problems.append("%s's lowest point is %.3f m off the ground" % (wheel, low))
    bar = Glb("barrier")
    hinge = bar.world("Arm", bar.pose())
    for clip, t, want in ((None, 0.0, "down"), ("Raise", 1.5, "up"), ("Lower", 1.5, "down"), ("Raise", 0.0, "down")):
        tip = bar.world("Arm", bar.pose(clip, t), (0, 0, 4.0))
        up = tip[1] - hinge[1] > 3.5
        if up != (want == "up"):
            problems.append("barrier %s at %.1f s: the arm is not %s (tip at %.2f m)" % (clip or "at rest", t, want,
                                                                                      tip[1]))
    return problems


if __name__ == "__main__":
    found = check()
    for p in found:
        print("PROBLEM:", p)
    print("fit: %s" % ("%d problems" % len(found) if found else "the rider, the cycle and the barrier fit"))
    sys.exit(1 if found else 0)
