#!/usr/bin/env python3
"""Checks the built models against content/models/models.json: each file is
a readable binary glTF, has its required nodes and animations, keeps its
triangle budget, and the files stay small. Plain Python; run from the
repository root: python3 tools/models/check-models.py"""
import json
import os
import struct
import sys

MAX_FILE = 512 * 1024
MAX_TOTAL = 15 * 1024 * 1024


def read_glb(path, with_binary=False):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 20:
        raise ValueError("too short for a binary glTF")
    magic, version, length = struct.unpack_from("<III", data, 0)
    if magic != 0x46546C67 or version != 2 or length != len(data):
        raise ValueError("not a glTF 2.0 binary (or truncated)")
    jlen, jtype = struct.unpack_from("<II", data, 12)
    if jtype != 0x4E4F534A:
        raise ValueError("first chunk is not JSON")
    doc = json.loads(data[20:20 + jlen])
    if not with_binary:
        return doc
    off = 20 + jlen
    blen = struct.unpack_from("<I", data, off)[0] if len(data) >= off + 8 else 0
    return doc, data[off + 8:off + 8 + blen]


# -- where things are: node frames and mesh bounds, for the aeroplane and ship checks
def _mat_mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(4)) for j in range(4)] for i in range(4)]


def _trs(t, r, s):
    x, y, z, w = r
    rot = [[1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)],
           [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)],
           [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)]]
    return [[rot[i][0] * s[0], rot[i][1] * s[1], rot[i][2] * s[2], t[i]] for i in range(3)] + [[0, 0, 0, 1]]


def _frames(doc, rotations=None):
    """Each node's model-space matrix; rotations overrides some nodes' own."""
    nodes = doc.get("nodes", [])
    parent = {c: i for i, n in enumerate(nodes) for c in n.get("children", [])}
    local = []
    for i, n in enumerate(nodes):
        r = (rotations or {}).get(i, n.get("rotation", [0, 0, 0, 1]))
        local.append(n["matrix"] if "matrix" in n else _trs(n.get("translation", [0, 0, 0]), r, n.get("scale", [1, 1, 1])))
    frames = {}

    def frame(i):
        if i not in frames:
            frames[i] = local[i] if i not in parent else _mat_mul(frame(parent[i]), local[i])
        return frames[i]
    return [frame(i) for i in range(len(nodes))]


def _lowest_highest(doc, frames, which):
    """The lowest and highest model-space y of the meshes of the nodes in `which`
    (from the corners of their position bounds)."""
    lo, hi = float("inf"), float("-inf")
    for i in which:
        n = doc["nodes"][i]
        if "mesh" not in n:
            continue
        for prim in doc["meshes"][n["mesh"]]["primitives"]:
            acc = doc["accessors"][prim["attributes"]["POSITION"]]
            a, b = acc["min"], acc["max"]
            for cx in (a[0], b[0]):
                for cy in (a[1], b[1]):
                    for cz in (a[2], b[2]):
                        m = frames[i]
                        y = m[1][0] * cx + m[1][1] * cy + m[1][2] * cz + m[1][3]
                        lo, hi = min(lo, y), max(hi, y)
    return lo, hi


def _subtree(doc, name):
    nodes = doc.get("nodes", [])
    start = [i for i, n in enumerate(nodes) if n.get("name") == name]
    out, todo = [], start[:1]
    while todo:
        i = todo.pop()
        out.append(i)
        todo.extend(nodes[i].get("children", []))
    return out


def _clip_end_rotations(doc, binary, clip):
    """The rotation each node of the clip has at its last key."""
    for anim in doc.get("animations", []):
        if anim.get("name") != clip:
            continue
        out = {}
        for ch in anim["channels"]:
            if ch["target"].get("path") != "rotation":
                continue
            acc = doc["accessors"][anim["samplers"][ch["sampler"]]["output"]]
            view = doc["bufferViews"][acc["bufferView"]]
            start = view.get("byteOffset", 0) + acc.get("byteOffset", 0)
            n = acc["count"]
            if acc["componentType"] != 5126:
                raise ValueError("clip %s: rotation keys are not floats" % clip)
            keys = struct.unpack_from("<%df" % (4 * n), binary, start)
            out[ch["target"]["node"]] = list(keys[-4:])
        return out
    return None


def _floats(doc, binary, i):
    """Accessor i as a list of tuples of floats (times, translations, rotations)."""
    acc = doc["accessors"][i]
    if acc["componentType"] != 5126:
        raise ValueError("accessor %d is not floats" % i)
    view = doc["bufferViews"][acc["bufferView"]]
    start = view.get("byteOffset", 0) + acc.get("byteOffset", 0)
    width = {"SCALAR": 1, "VEC3": 3, "VEC4": 4}[acc["type"]]
    flat = struct.unpack_from("<%df" % (width * acc["count"]), binary, start)
    return [flat[k:k + width] for k in range(0, len(flat), width)]


def _same_pose(path, a, b, tol=1e-3):
    if path == "rotation":  # q and -q are the same turn
        return min(max(abs(x - y) for x, y in zip(a, b)), max(abs(x + y) for x, y in zip(a, b))) < tol
    return max(abs(x - y) for x, y in zip(a, b)) < tol


REST = {"translation": [0.0, 0.0, 0.0], "rotation": [0.0, 0.0, 0.0, 1.0]}


def check_clips(key, entry, doc, binary):
    """Every clip starts at 0 s (the engine plays a clip from 0 to its last
    key); when no clip plays, every node a clip moves stands in the pose the
    manifest gives (`rest_pose`, from the script), and a model with an "Idle"
    clip rests at Idle's first key, so stopping a clip never makes it jump."""
    problems = []
    anims = doc.get("animations", [])
    if not anims:
        return problems
    nodes = doc["nodes"]
    for anim in anims:
        start = min(doc["accessors"][smp["input"]]["min"][0] for smp in anim["samplers"])
        if abs(start) > 1e-4:
            problems.append("%s: clip %s starts at %.4f s, not 0" % (key, anim.get("name"), start))
    rest = entry.get("rest_pose")
    if rest is None:
        problems.append("%s: no rest_pose in the manifest (built by an older kit: rebuild it)" % key)
        rest = {}
    by_name = {n.get("name"): n for n in nodes}
    for name, want in sorted(rest.items()):
        nd = by_name.get(name)
        if nd is None:
            problems.append("%s: rest_pose names %s, which the file lacks" % (key, name))
            continue
        for path in ("translation", "rotation"):
            have = nd.get(path, REST[path])
            if not _same_pose(path, have, want[path]):
                problems.append("%s: %s rests with %s %s, not %s" % (
                    key, name, path, [round(a, 4) for a in have], want[path]))
    for anim in anims:
        if anim.get("name") != "Idle":
            continue
        for ch in anim["channels"]:
            path = ch["target"].get("path")
            if path not in REST:
                continue
            nd = nodes[ch["target"]["node"]]
            first = _floats(doc, binary, anim["samplers"][ch["sampler"]]["output"])[0]
            if not _same_pose(path, nd.get(path, REST[path]), first):
                problems.append("%s: %s does not rest at Idle's first %s" % (key, nd.get("name"), path))
    return problems


def check_placement(key, entry, doc, binary):
    """The numbers game code places models by: an aeroplane stands on its
    lowered wheels `gear_height` below its origin with nothing else lower, its
    GearUp clip ends with the wheels folded well up and GearDown back down; a
    ship's deck is `deck_height` above its waterline."""
    problems = []
    frames = _frames(doc)
    if "gear_height" in entry:
        gh = entry["gear_height"]
        gear = _subtree(doc, "Gear")
        lo, _ = _lowest_highest(doc, frames, gear)
        if abs(lo + gh) > 0.02:
            problems.append("%s: the wheels reach %.3f, not -gear_height (%.3f)" % (key, lo, -gh))
        rest = [i for i in range(len(doc["nodes"])) if i not in gear]
        body_lo, _ = _lowest_highest(doc, frames, rest)
        if body_lo < -gh + 0.05:
            problems.append("%s: the airframe reaches %.3f, at or below the wheels (%.3f)" % (key, body_lo, -gh))
        for clip, up in (("GearUp", True), ("GearDown", False)):
            times = [doc["accessors"][smp["input"]] for a in doc.get("animations", []) if a.get("name") == clip
                     for smp in a["samplers"]]
            if times and (min(t["min"][0] for t in times) > 0.005 or abs(max(t["max"][0] for t in times) - 1) > 0.005):
                problems.append("%s: %s does not run from 0 to 1 s" % (key, clip))
            rots = _clip_end_rotations(doc, binary, clip)
            if not rots:
                problems.append("%s: no rotation keys in %s" % (key, clip))
                continue
            lo, _ = _lowest_highest(doc, _frames(doc, rots), gear)
            if up and lo < -gh * 0.7:  # folded up by at least 30 % of the gear height
                problems.append("%s: after GearUp the wheels still reach %.3f" % (key, lo))
            if not up and abs(lo + gh) > 0.02:
                problems.append("%s: after GearDown the wheels reach %.3f, not %.3f" % (key, lo, -gh))
    if len(entry.get("props", [])) > 1:  # several engines are numbered from the game's left (file +X)
        names = [n.get("name") for n in doc["nodes"]]
        xs = [-frames[names.index(n)][0][3] for n in entry["props"] if n in names]
        if xs != sorted(xs):
            problems.append("%s: the engines %s are not numbered from left to right" % (key, ", ".join(entry["props"])))
    if "deck_height" in entry and any(n.get("name") == "Deck" for n in doc.get("nodes", [])):
        _, hi = _lowest_highest(doc, frames, _subtree(doc, "Deck"))
        if abs(hi - entry["deck_height"]) > 0.05:
            problems.append("%s: the deck's top is at %.3f, not deck_height (%.3f)" % (key, hi, entry["deck_height"]))
    return problems


def triangles(doc):
    n = 0
    for mesh in doc.get("meshes", []):
        for prim in mesh["primitives"]:
            if prim.get("mode", 4) != 4:
                raise ValueError("mesh %s has a primitive that is not triangles" % mesh.get("name"))
            count = doc["accessors"][prim["indices"]]["count"] if "indices" in prim else \
                doc["accessors"][prim["attributes"]["POSITION"]]["count"]
            n += count // 3
    return n


def check_light(root, key, entry, full_tris, problems):
    """The light version drawn at the low level and far off: readable, with
    the full model's required nodes, within its budget and lighter."""
    light = entry["light"]
    path = os.path.join(root, "content", light["file"])
    try:
        doc = read_glb(path)
    except (OSError, ValueError) as e:
        problems.append("%s light: %s" % (key, e))
        return 0
    names = {n.get("name") for n in doc.get("nodes", [])}
    missing = [n for n in entry["nodes"] if n not in names]
    if missing:
        problems.append("%s light: nodes missing: %s" % (key, ", ".join(missing)))
    tris = triangles(doc)
    if tris > light["budget"]:
        problems.append("%s light: %d triangles over the budget of %d" % (key, tris, light["budget"]))
    if tris != light["triangles"]:
        problems.append("%s light: %d triangles in the file, %d in the manifest" % (key, tris, light["triangles"]))
    if tris >= full_tris:
        problems.append("%s light: %d triangles, no fewer than the full model's %d" % (key, tris, full_tris))
    size = os.path.getsize(path)
    print("%-12s %6d tris (budget %6d) %7d bytes  %s" % (key + " light", tris, light["budget"], size, light["file"]))
    return size


def check(root="."):
    manifest = os.path.join(root, "content", "models", "models.json")
    with open(manifest) as f:
        models = json.load(f)["models"]
    problems, total = [], 0
    for key, entry in models.items():
        path = os.path.join(root, "content", entry["file"])
        try:
            doc, binary = read_glb(path, with_binary=True)
        except (OSError, ValueError) as e:
            problems.append("%s: %s" % (key, e))
            continue
        size = os.path.getsize(path)
        total += size
        names = {n.get("name") for n in doc.get("nodes", [])}
        missing = [n for n in entry["nodes"] if n not in names]
        if missing:
            problems.append("%s: nodes missing: %s" % (key, ", ".join(missing)))
        anims = {a.get("name") for a in doc.get("animations", [])}
        lost = [a for a in entry.get("animations", []) if a not in anims]
        if lost:
            problems.append("%s: animations missing: %s" % (key, ", ".join(lost)))
        problems.extend(check_placement(key, entry, doc, binary))
        problems.extend(check_clips(key, entry, doc, binary))
        tris = triangles(doc)
        if tris > entry["budget"]:
            problems.append("%s: %d triangles over the budget of %d" % (key, tris, entry["budget"]))
        if tris != entry["triangles"]:
            problems.append("%s: %d triangles in the file, %d in the manifest" % (key, tris, entry["triangles"]))
        if size > MAX_FILE:
            problems.append("%s: %d bytes, more than %d" % (key, size, MAX_FILE))
        print("%-12s %6d tris (budget %6d) %7d bytes  %s" % (key, tris, entry["budget"], size, entry["file"]))
        if "light" in entry:
            total += check_light(root, key, entry, tris, problems)
    if total > MAX_TOTAL:
        problems.append("all models: %d bytes, more than %d" % (total, MAX_TOTAL))
    print("%d models, %d bytes" % (len(models), total))
    return problems


if __name__ == "__main__":
    found = check()
    for p in found:
        print("PROBLEM:", p)
    sys.exit(1 if found else 0)
