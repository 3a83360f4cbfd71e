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


def read_glb(path):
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
    return json.loads(data[20:20 + jlen])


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


def check(root="."):
    manifest = os.path.join(root, "content", "models", "models.json")
    with open(manifest) as f:
        models = json.load(f)["models"]
    problems, total = [], 0
    for key, entry in models.items():
        path = os.path.join(root, "content", entry["file"])
        try:
            doc = read_glb(path)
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
        tris = triangles(doc)
        if tris > entry["budget"]:
            problems.append("%s: %d triangles over the budget of %d" % (key, tris, entry["budget"]))
        if tris != entry["triangles"]:
            problems.append("%s: %d triangles in the file, %d in the manifest" % (key, tris, entry["triangles"]))
        if size > MAX_FILE:
            problems.append("%s: %d bytes, more than %d" % (key, size, MAX_FILE))
        print("%-12s %6d tris (budget %6d) %7d bytes  %s" % (key, tris, entry["budget"], size, entry["file"]))
    if total > MAX_TOTAL:
        problems.append("all models: %d bytes, more than %d" % (total, MAX_TOTAL))
    print("%d models, %d bytes" % (len(models), total))
    return problems


if __name__ == "__main__":
    found = check()
    for p in found:
        print("PROBLEM:", p)
    sys.exit(1 if found else 0)
