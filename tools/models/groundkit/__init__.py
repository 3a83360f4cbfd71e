"""Helpers for the race and airfield models (cycle, rider, track props, the
flight world's buildings), on top of glbkit: tubes between two points,
pictures drawn in code (paint swatches, signs with block letters) mapped onto
a part with its own texture coordinates, and extra per-model figures in the
manifest (wheel radius, deck sizes...) that game code reads."""
import math
import os
import struct
import zlib

import glbkit
from mathutils import Vector

FROM_BLENDER = glbkit.TO_BLENDER.inverted()


def _aim(p0, p1):
    """Centre, length and the kit's (rx, ry, rz) turning +Y onto the line p0 -> p1."""
    a, b = Vector(p0), Vector(p1)
    d = b - a
    length = d.length
    d.normalize()
    # about X by ax (+Y toward +Z), then about Y by ay
    ax = math.degrees(math.acos(max(-1.0, min(1.0, d.y))))
    ay = math.degrees(math.atan2(d.x, d.z)) if abs(d.x) + abs(d.z) > 1e-9 else 0.0
    return tuple((a + b) / 2), length, (ax, ay)


def tube(m, node, p0, p1, radius, mat, segs=8, r2=None, bevel=0.0):
    """A round tube from game point p0 to p1 (a cone frustum when r2 is given)."""
    centre, length, (ax, ay) = _aim(p0, p1)
    m.cyl(node, centre, radius, length, mat, segs=segs, rot=(ax, ay, 0), r2=r2, bevel=bevel)


def bar(m, node, p0, p1, size, mat, bevel=0.0, roll=0.0):
    """A square beam of cross-section `size` (w, h) from p0 to p1 (trusses, rails)."""
    centre, length, (ax, ay) = _aim(p0, p1)
    m.box(node, centre, (size[0], length, size[1]), mat, bevel=bevel, rot=(ax, ay, roll))


def map_last(m, node, fn):
    """Gives the last part added to `node` texture coordinates fn(point, normal)
    -> (u, v), both in game coordinates (v = 0 at the picture's top row)."""
    bm = m.nodes[node]["parts"][-1][0]
    to_game = m._game_frame(node) @ FROM_BLENDER
    turn = to_game.to_3x3()
    layer = bm.loops.layers.uv.verify()
    bm.normal_update()
    for f in bm.faces:
        n = (turn @ f.normal).normalized()
        for lp in f.loops:
            p = to_game @ lp.vert.co
            u, v = fn(p, n)
            lp[layer].uv = (u, 1.0 - v)  # Blender's v runs up; the exporter turns it back


def facing_uv(axis, lo, hi):
    """A map for a picture on the faces looking along +axis or -axis ("x" or
    "z"): the part's extent lo..hi ((across, up) in metres) fills the picture,
    which reads the right way round from both sides; faces looking elsewhere
    take its top-left corner."""
    (u0, v0), (u1, v1) = lo, hi
    k = "xyz".index(axis)

    def fn(p, n):
        if abs(n[k]) < 0.7:
            return (0.002, 0.002)
        across = p.z if axis == "x" else p.x
        u = (across - u0) / (u1 - u0)
        # the frame is left-handed: seen from outside, a face looking +Z or -X has +X or -Z on the viewer's left
        if (n[k] > 0) == (axis == "z"):
            u = 1.0 - u
        v = 1.0 - (p.y - v0) / (v1 - v0)
        return (min(1.0, max(0.0, u)), min(1.0, max(0.0, v)))

    return fn


# -- pictures ---------------------------------------------------------------
def write_png(path, pixels):
    """pixels: rows of (r, g, b) tuples, top row first; a plain, reproducible PNG."""
    h = len(pixels)
    w = len(pixels[0])
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)
    return path


def rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


# 5x7 block capitals and digits for signs
GLYPHS = {
    "A": "01110 10001 10001 11111 10001 10001 10001", "B": "11110 10001 10001 11110 10001 10001 11110",
    "C": "01111 10000 10000 10000 10000 10000 01111", "D": "11110 10001 10001 10001 10001 10001 11110",
    "E": "11111 10000 10000 11110 10000 10000 11111", "F": "11111 10000 10000 11110 10000 10000 10000",
    "G": "01111 10000 10000 10011 10001 10001 01111", "H": "10001 10001 10001 11111 10001 10001 10001",
    "I": "11111 00100 00100 00100 00100 00100 11111", "K": "10001 10010 10100 11000 10100 10010 10001",
    "L": "10000 10000 10000 10000 10000 10000 11111", "M": "10001 11011 10101 10101 10001 10001 10001",
    "N": "10001 11001 10101 10011 10001 10001 10001", "O": "01110 10001 10001 10001 10001 10001 01110",
    "P": "11110 10001 10001 11110 10000 10000 10000", "R": "11110 10001 10001 11110 10100 10010 10001",
    "S": "01111 10000 10000 01110 00001 00001 11110", "T": "11111 00100 00100 00100 00100 00100 00100",
    "U": "10001 10001 10001 10001 10001 10001 01110", "V": "10001 10001 10001 10001 10001 01010 00100",
    "W": "10001 10001 10001 10101 10101 10101 01010", "Y": "10001 10001 01010 00100 00100 00100 00100",
    "0": "01110 10011 10101 10101 10101 11001 01110", "1": "00100 01100 00100 00100 00100 00100 01110",
    "2": "01110 10001 00001 00110 01000 10000 11111", "3": "11110 00001 00001 01110 00001 00001 11110",
    "4": "00010 00110 01010 10010 11111 00010 00010", "5": "11111 10000 11110 00001 00001 10001 01110",
    "6": "00110 01000 10000 11110 10001 10001 01110", "7": "11111 00001 00010 00100 01000 01000 01000",
    "8": "01110 10001 10001 01110 10001 10001 01110", "9": "01110 10001 10001 01111 00001 00010 01100",
    " ": "00000 00000 00000 00000 00000 00000 00000", "-": "00000 00000 00000 11111 00000 00000 00000",
}


def sign(path, text, w, h, ink="#FFFFFF", paper="#C8261E", border=None, scale=None):
    """A sign picture: `text` in block capitals centred on `paper`."""
    pix = [[rgb(paper)] * w for _ in range(h)]
    pix = [list(r) for r in pix]
    cols = len(text) * 6 - 1
    s = scale or max(1, min((w - 8) // cols, (h - 6) // 7))
    x0 = (w - cols * s) // 2
    y0 = (h - 7 * s) // 2
    ik = rgb(ink)
    for ci, ch in enumerate(text):
        rows = GLYPHS[ch].split()
        for ry, row in enumerate(rows):
            for rx, bit in enumerate(row):
                if bit == "1":
                    for yy in range(s):
                        for xx in range(s):
                            pix[y0 + ry * s + yy][x0 + (ci * 6 + rx) * s + xx] = ik
    if border:
        bc = rgb(border)
        for y in range(h):
            for x in range(w):
                if x < 2 or y < 2 or x >= w - 2 or y >= h - 2:
                    pix[y][x] = bc
    return write_png(path, pix)


def checker(path, n_u, n_v, px=8, a="#FFFFFF", b="#111111"):
    ca, cb = rgb(a), rgb(b)
    pix = [[ca if ((x // px) + (y // px)) % 2 == 0 else cb for x in range(n_u * px)] for y in range(n_v * px)]
    return write_png(path, pix)


def tmp_picture(name):
    d = os.path.join("/tmp", "groundkit-%d" % os.getpid())
    os.makedirs(d, exist_ok=True)
    return os.path.join(d, name)


# -- manifest ---------------------------------------------------------------
def record(m, **fields):
    """Adds figures to this model's manifest entry (call after m.build())."""
    out = os.path.abspath(m.out)
    if os.path.dirname(out) != os.path.dirname(glbkit.MANIFEST):
        return
    key = os.path.splitext(os.path.basename(out))[0]
    glbkit.update_manifest(lambda data: data["models"][key].update(fields))


def strut(m, node, p0, p1, width, mat):
    """A thin three-sided rod without end caps (spokes, wires, guy lines):
    six triangles where a box takes twelve."""
    a, b = Vector(p0), Vector(p1)
    d = (b - a).normalized()
    side = d.cross(Vector((0, 1, 0)) if abs(d.y) < 0.9 else Vector((1, 0, 0))).normalized()
    up = side.cross(d).normalized()
    ring = [side * math.cos(t) + up * math.sin(t) for t in (0.0, 2.0944, 4.1888)]
    r = width / 2
    verts = [tuple(a + v * r) for v in ring] + [tuple(b + v * r) for v in ring]
    faces = [[i, (i + 1) % 3, 3 + (i + 1) % 3, 3 + i] for i in range(3)]
    m.mesh(node, verts, faces, mat)
    bm = m.nodes[node]["parts"][-1][0]
    import bmesh
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)


def window(m, node, centre, w, h, facing, glass, frame=None, sill=None, depth=0.08):
    """A window on a wall: glass set into the wall face with a frame round it.
    centre is on the wall's face; facing is "+z", "-z", "+x" or "-x"."""
    s = 1 if facing[0] == "+" else -1
    cx, cy, cz = centre
    if facing[1] == "z":
        m.box(node, (cx, cy, cz + s * 0.005), (w, h, 0.03), glass, bevel=0.0)
        if frame:
            for dy in (-1, 1):
                m.box(node, (cx, cy + dy * h / 2, cz + s * depth / 2), (w + 0.12, 0.08, depth), frame, bevel=0.0)
            for dx in (-1, 1):
                m.box(node, (cx + dx * w / 2, cy, cz + s * depth / 2), (0.08, h, depth), frame, bevel=0.0)
        if sill:
            m.box(node, (cx, cy - h / 2 - 0.06, cz + s * 0.08), (w + 0.2, 0.07, 0.16), sill, bevel=0.0)
    else:
        m.box(node, (cx + s * 0.005, cy, cz), (0.03, h, w), glass, bevel=0.0)
        if frame:
            for dy in (-1, 1):
                m.box(node, (cx + s * depth / 2, cy + dy * h / 2, cz), (depth, 0.08, w + 0.12), frame, bevel=0.0)
            for dz in (-1, 1):
                m.box(node, (cx + s * depth / 2, cy, cz + dz * w / 2), (depth, h, 0.08), frame, bevel=0.0)
        if sill:
            m.box(node, (cx + s * 0.08, cy - h / 2 - 0.06, cz), (0.16, 0.07, w + 0.2), sill, bevel=0.0)


def wheel(m, node, centre, radius, width, tyre, hub, segs=14):
    """A road wheel on the X axis: a rounded tyre and a dished hub."""
    w = width / 2
    prof = [(0, -w * 0.8), (radius * 0.62, -w * 0.8), (radius * 0.92, -w), (radius, -w * 0.7), (radius, w * 0.7),
            (radius * 0.92, w), (radius * 0.62, w * 0.8), (0, w * 0.8)]
    m.lathe(node, centre, prof, tyre, segs, "x")
    m.lathe(node, centre, [(0, -w * 0.85), (radius * 0.58, -w * 0.85), (radius * 0.58, w * 0.85), (0, w * 0.85)],
            hub, segs, "x")


def finish(m):
    """Kept for the scripts that call it after m.build(): the kit's build()
    now writes the rest pose and the clip times right itself (see
    glbkit.Model.settle); settling the file again changes nothing."""
    if m.out:
        m.settle(os.path.abspath(m.out))


def bounds(m, node):
    """The box round a node's parts in its own frame: (centre, size), metres,
    game axes (for a collider that game code adds to the node)."""
    to_game = FROM_BLENDER
    pts = [to_game @ v.co for bm, _ in m.nodes[node]["parts"] for v in bm.verts]
    lo = [min(p[i] for p in pts) for i in range(3)]
    hi = [max(p[i] for p in pts) for i in range(3)]
    return ([round((a + b) / 2, 3) for a, b in zip(lo, hi)], [round(b - a, 3) for a, b in zip(lo, hi)])


def recentre(m, node):
    """Moves a node's pivot to the middle of its parts' box (the parts stay
    where they are), so a body given to the node turns about its middle."""
    import bmesh
    centre, _ = bounds(m, node)
    shift = glbkit.TO_BLENDER.to_3x3() @ Vector(centre)
    for bm, _ in m.nodes[node]["parts"]:
        bmesh.ops.translate(bm, vec=-shift, verts=bm.verts)
    m.nodes[node]["pivot"] = m.nodes[node]["pivot"] + Vector(centre)


def loft(m, node, stations, mat, flare=0.85):
    """A closed hull-like solid along Z through stations (z, half width at
    the top, top y, bottom y); the bottom is `flare` times as wide."""
    verts, faces = [], []
    for z, hb, top, bottom in stations:
        verts += [(-hb, top, z), (hb, top, z), (hb * flare, bottom, z), (-hb * flare, bottom, z)]
    for i in range(len(stations) - 1):
        a, b = 4 * i, 4 * (i + 1)
        for k in range(4):
            faces.append([a + k, b + k, b + (k + 1) % 4, a + (k + 1) % 4])
    faces.append([3, 2, 1, 0])
    n = 4 * (len(stations) - 1)
    faces.append([n, n + 1, n + 2, n + 3])
    m.mesh(node, verts, faces, mat)
    import bmesh
    bm = m.nodes[node]["parts"][-1][0]
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
