"""The aeroplane builder shared by plane_big_NN.py and plane_small_NN.py, and
the manifest extras of the ships (run inside Blender, on top of glbkit).

plane(name, **spec) builds one aeroplane from a handful of numbers: the
fuselage (length, radius, nose and tail shape), the wing (span, chords,
sweep, dihedral, low, mid or high), the tail (conventional or T), the engines
(a nose propeller, propellers on the wings, fans in pods under the wings or
on the rear fuselage, or a jet buried in the fuselage), the undercarriage
(nose leg and main legs with one, two or four wheels each) and the paint
(body, cheatline, belly, fin, markings).

What the game looks up (see the model list in content/models/models.json):
- the origin is the centre of mass, +Z forward, +Y up; the wheels touch the
  ground `gear_height` below the origin with the gear down;
- `Body`: fuselage, wings, tail, engine housings, glass;
- `Prop` (one engine) or `Prop0`, `Prop1`... (several, from left to right):
  the propeller or fan, spinning about its local Z;
- `Gear`: the whole undercarriage; its legs fold about their hinges in the
  clips `GearUp` (1 s, ends retracted) and `GearDown` (1 s, ends lowered);
- `Aileron_L`, `Aileron_R` (local X along the hinge), `Elevator` (local X
  along the hinge), `Rudder` (local Y along the hinge);
- `Exhaust`: an empty where the jet or booster flame comes out, pointing -Z.
"""
import math
import os

import bmesh
from mathutils import Vector

import glbkit
import groundkit

PLANE_NODES = ["Body", "Gear", "Aileron_L", "Aileron_R", "Elevator", "Rudder", "Exhaust"]


# -- manifest extras ----------------------------------------------------------
def manifest_extras(m, fields):
    """After the kit records the model, add `fields` to its manifest entry
    (gear height, deck size...). Only when the file goes to content/models."""
    record = m._record

    def _record(out, tris):
        record(out, tris)
        if os.path.dirname(out) != os.path.dirname(glbkit.MANIFEST):
            return
        key = os.path.splitext(os.path.basename(out))[0]
        extra = {k: (round(v, 3) if isinstance(v, float) else v) for k, v in fields.items()}
        glbkit.update_manifest(lambda data: data["models"][key].update(extra))

    m._record = _record


# -- low-level surfaces ---------------------------------------------------------
def _part(m, node, polys, mat, outward):
    """Adds faces (lists of game-space points) to `node`, each turned so that its
    normal points away from outward(face centre) -> a point inside."""
    if not polys:
        return
    bm, faces = _bmesh(polys)
    for f in faces:
        if f is None:
            continue
        f.normal_update()
        c = f.calc_center_median()
        if f.normal.dot(c - Vector(outward(c))) < 0:
            f.normal_flip()
    bm.normal_update()
    m._add(node, bm, mat, (0, 0, 0), None, 0.0, 1, None)


def _bmesh(polys):
    """A bmesh of faces given as point lists; points closer than 10 um are one
    vertex. Returns the mesh and, per input face, its face (or None)."""
    bm = bmesh.new()
    cache = {}
    faces = []
    for poly in polys:
        vs = []
        for p in poly:
            k = (round(p[0], 5), round(p[1], 5), round(p[2], 5))
            if k not in cache:
                cache[k] = bm.verts.new(k)
            vs.append(cache[k])
        f = None
        if len(set(vs)) >= 3:
            try:
                f = bm.faces.new(vs)
            except ValueError:
                pass
        faces.append(f)
    return bm, faces


def _closed(m, node, polys, mat):
    """A closed solid: faces turned outward by Blender's own test."""
    bm, _ = _bmesh(polys)
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    m._add(node, bm, mat, (0, 0, 0), None, 0.0, 1, None)


def _loft(rings, cap_start=True, cap_end=True):
    polys = []
    n = len(rings[0])
    for a, b in zip(rings, rings[1:]):
        for i in range(n):
            j = (i + 1) % n
            polys.append([a[i], a[j], b[j], b[i]])
    if cap_start:
        polys.append(list(rings[0]))
    if cap_end:
        polys.append(list(rings[-1]))
    return polys


def _half_thickness(f, t):
    f = min(max(f, 0.0), 1.0)
    return 5 * t * (0.2969 * math.sqrt(f) - 0.126 * f - 0.3516 * f * f + 0.2843 * f ** 3 - 0.1036 * f ** 4)


def section(le, chord, thick, up, f0=0.0, f1=1.0, n=6, camber=0.2):
    """An aerofoil ring between chord fractions f0 and f1; the chord runs to -Z
    from the leading edge `le`, the thickness along `up`."""
    le, up = Vector(le), Vector(up)
    fs = [f0 + (f1 - f0) * (1 - math.cos(math.pi * i / (n - 1))) / 2 for i in range(n)]
    upper = [le + Vector((0, 0, -chord * f)) + up * (_half_thickness(f, thick) * (1 + camber) * chord) for f in fs]
    lower = [le + Vector((0, 0, -chord * f)) - up * (_half_thickness(f, thick) * (1 - camber) * chord) for f in fs]
    lower = lower[::-1]
    if f0 <= 1e-6:
        lower = lower[:-1]
    return upper + lower


def surface(m, node, stations, mat, f0=0.0, f1=1.0, n=6, camber=0.2):
    """A lofted lifting surface through stations (leading edge, chord,
    thickness ratio, up vector), closed at both ends."""
    rings = [section(le, c, t, up, f0, f1, n, camber) for le, c, t, up in stations]
    _closed(m, node, _loft(rings), mat)


def hinge_rot(d, axis="x"):
    """Node rotation (degrees, x then y then z) whose local X (or Y) runs along d."""
    d = Vector(d).normalized()
    if axis == "x":
        s = math.asin(max(-1.0, min(1.0, -d.z)))
        return (0.0, math.degrees(s), math.degrees(math.atan2(d.y, d.x)))
    return (math.degrees(math.atan2(d.z, d.y)), 0.0, 0.0)


# -- the fuselage -----------------------------------------------------------------
def fuselage_stations(length, r, height=1.1, nose="round", tail="up", nose_len=None, tail_len=None, tail_r=0.12,
                      tail_rise=0.45, front=None, n_mid=4):
    """(z, centre y, half width, half height) from the nose back."""
    front = length * 0.45 if front is None else front
    back = front - length
    nl = nose_len or (length * 0.16)
    tl = tail_len or (length * 0.32)
    ry = r * height
    st = []
    if nose == "round":  # airliner nose, a little drooped
        for k, f in enumerate((0.0, 0.02, 0.08, 0.25, 0.5, 0.75, 1.0)):
            s = math.sin(math.acos(1 - f)) if f < 1 else 1.0
            st.append((front - nl * f, -0.12 * ry * (1 - f) ** 2, max(r * s, 0.02 * r), max(ry * s, 0.02 * r)))
    elif nose == "pointed":  # jet: a long fine cone
        for f in (0.0, 0.15, 0.35, 0.6, 0.8, 1.0):
            s = f ** 0.7
            st.append((front - nl * f, -0.05 * ry * (1 - f), max(r * s, 0.01 * r), max(ry * s * 0.9, 0.01 * r)))
    elif nose == "cowl":  # a propeller's engine cowling: blunt, round
        for f in (0.0, 0.12, 0.45, 1.0):
            s = (0.62, 0.8, 0.95, 1.0)[(0.0, 0.12, 0.45, 1.0).index(f)]
            st.append((front - nl * f, -0.05 * ry, r * s, ry * s * 0.92))
    elif nose == "glazed":  # bomber: a rounded glass nose
        for f in (0.0, 0.1, 0.3, 0.6, 1.0):
            s = math.sin(math.acos(1 - f)) if f < 1 else 1.0
            st.append((front - nl * f, 0.0, max(r * s, 0.03 * r), max(ry * s, 0.03 * r)))
    mid0, mid1 = front - nl, back + tl
    for i in range(1, n_mid):
        z = mid0 + (mid1 - mid0) * i / n_mid
        st.append((z, 0.0, r, ry))
    st.append((mid1, 0.0, r, ry))
    rise = ry * tail_rise if tail == "up" else ry * 0.1
    for f in (0.2, 0.45, 0.7, 0.9, 1.0):
        k = 1 - (1 - tail_r) * (f ** 1.3 if tail == "up" else f)
        st.append((mid1 - tl * f, rise * f ** 1.5, r * k, ry * (k if tail != "up" else max(k, tail_r) * (1 - 0.3 * f))))
    return st


def radius_at(stations, z):
    """Half width, half height and centre y of the fuselage at z."""
    for a, b in zip(stations, stations[1:]):
        if b[0] <= z <= a[0]:
            t = (a[0] - z) / max(1e-6, a[0] - b[0])
            return tuple(a[i] + (b[i] - a[i]) * t for i in (2, 3, 1))
    s = stations[0] if z > stations[0][0] else stations[-1]
    return s[2], s[3], s[1]


def painter(*rules, default="Paint"):
    """A fuselage paint: rules (material, (z from, z to) or None, (angle from,
    angle to) or None), the angle from the top in radians either side; the
    first rule that matches a face names its material."""
    def paint(th, z):
        a = abs(th)
        for mat, zr, ar in rules:
            if (zr is None or zr[0] <= z <= zr[1]) and (ar is None or ar[0] <= a <= ar[1]):
                return mat
        return default
    return paint


def fuselage(m, node, stations, paint, segs=16, x=0.0):
    """Lofts the fuselage (or a float, or a hump) along Z at x; paint(theta, z)
    names the material of each face (theta is the angle round the body from
    the top, toward +X)."""
    rings = []
    for z, cy, rx, ry in stations:
        ring = []
        for i in range(segs):
            th = 2 * math.pi * i / segs
            ring.append((x + rx * math.sin(th), cy + ry * math.cos(th), z))
        rings.append(ring)
    groups = {}
    for k, (a, b) in enumerate(zip(rings, rings[1:])):
        zc = (stations[k][0] + stations[k + 1][0]) / 2
        for i in range(segs):
            j = (i + 1) % segs
            th = 2 * math.pi * (i + 0.5) / segs
            th = th - 2 * math.pi if th > math.pi else th
            groups.setdefault(paint(th, zc), []).append([a[i], a[j], b[j], b[i]])
    for end, ring in ((0, rings[0]), (-1, rings[-1])):
        z, cy = stations[end][0], stations[end][1]
        groups.setdefault(paint(0.0, z), []).append(list(ring))
    zmid = (stations[0][0] + stations[-1][0]) / 2

    def inside(c):
        _, _, cy = radius_at(stations, c[2])
        z = min(max(c[2], stations[-1][0] + 0.01), stations[0][0] - 0.01)
        if abs(c[2] - stations[0][0]) < 1e-3 or abs(c[2] - stations[-1][0]) < 1e-3:
            return (x, cy, zmid)
        return (x, cy, z)

    for mat, polys in groups.items():
        _part(m, node, polys, mat, inside)


def side_quads(m, node, stations, mat, zs, theta, w, h, off=0.012):
    """Flat dark quads (cabin windows, doors) on both sides of the fuselage at
    the angle theta from the top, centred on each z of zs."""
    polys = []
    for z in zs:
        rx, ry, cy = radius_at(stations, z)
        for sgn in (-1, 1):
            th = sgn * theta
            p = Vector((rx * math.sin(th), cy + ry * math.cos(th), z))
            nrm = Vector((math.sin(th) / max(rx, 1e-3), math.cos(th) / max(ry, 1e-3), 0)).normalized()
            tan = Vector((rx * math.cos(th), -ry * math.sin(th), 0)).normalized()
            p = p + nrm * off
            dz = Vector((0, 0, w / 2))
            dt = tan * (h / 2)
            polys.append([p - dz - dt, p + dz - dt, p + dz + dt, p - dz + dt])
    _part(m, node, polys, mat, lambda c: (0, radius_at(stations, c[2])[2], c[2]))


# -- the aeroplane ------------------------------------------------------------------
class Plane:
    def __init__(self, name, budget, size="big", gear_height=3.0, ao=None, view=(1.0, 0.55, 1.15), scale=1.0):
        """The script gives the aeroplane's numbers in metres of the real type;
        `scale` brings the whole model to the flight world's size (its runway
        is 45 m wide, the carrier's deck 56 m), applied when it is built."""
        self.size = size
        self.scale = scale
        self.gear_height = gear_height
        self.props = []
        self.m = glbkit.Model(name, budget=budget, required=[name] + PLANE_NODES, ground=-gear_height,
                              ao_distance=ao or (1.6 if size == "big" else 0.7), ao_strength=0.6, view=view)
        self.body = self.m.node("Body")
        self.gear = self.m.node("Gear")
        self.legs = []

    def mats(self, paint, trim, belly=None, fin=None, trim2=None, metal="#B9BEC5", glass="dark"):
        m = self.m
        m.mat("Paint", paint, rough=0.35)
        m.mat("Trim", trim, rough=0.4)
        m.mat("Belly", belly or paint, rough=0.45)
        m.mat("Fin", fin or trim, rough=0.4)
        m.mat("Trim2", trim2 or trim, rough=0.4)
        m.mat("Metal", metal, rough=0.35, metal=0.8)
        m.mat("Dark", "#202226", rough=0.6)
        m.mat("Tyre", "#151515", rough=0.9)
        m.mat("Hub", "#9A9EA4", rough=0.4, metal=0.6)
        m.mat("Window", "#1A2230", rough=0.15, metal=0.2)
        m.mat("Glass", "#8FB8D8", rough=0.05, alpha=0.35)
        m.mat("Windscreen", "#22303E", rough=0.08, metal=0.3)
        m.mat("Blade", "#1E1E20", rough=0.5)
        m.mat("BladeTip", "#F2C21B", rough=0.5)
        m.mat("NavRed", "#FF2018", rough=0.2, emit=2.0)
        m.mat("NavGreen", "#18FF40", rough=0.2, emit=2.0)
        m.mat("Seat", "#303236", rough=0.8)
        self.glass = "Glass" if glass == "clear" else "Windscreen"

    # the fuselage with its paint and windows
    def fuselage(self, stations, paint=None, segs=16, windows=None):
        self.stations = stations
        self.length = stations[0][0] - stations[-1][0]
        paint = paint or (lambda th, z: "Paint")
        tip = stations[0][0] - 0.05 * self.length

        def painted(th, z):  # stripes end short of the nose tip
            mat = paint(th, z)
            return "Paint" if z > tip and mat in ("Trim", "Trim2") else mat
        fuselage(self.m, self.body, stations, painted, segs)
        if windows:
            zs, theta, w, h = windows
            side_quads(self.m, self.body, stations, "Window", zs, theta, w, h)

    def canopy(self, z, y, length, width, height, mat=None, pilot=True):
        """A bubble canopy on top of the fuselage with a seat and the pilot's head."""
        m = self.m
        m.sphere(self.body, (0, y, z), 1.0, mat or "Glass", segs=12, rings=6, scale=(width / 2, height, length / 2))
        if pilot:
            m.box(self.body, (0, y + height * 0.1, z - length * 0.12), (width * 0.55, height * 0.9, length * 0.25),
                  "Seat", bevel=0.02)
            m.sphere(self.body, (0, y + height * 0.55, z - length * 0.02), height * 0.3, "Dark", segs=8, rings=5)

    def exhaust_stacks(self, z, y, x=None, n=2, r=0.035, length=0.3):
        """Short exhaust pipes out of both sides of a piston engine's cowling,
        just behind the propeller, angled down and back."""
        rx, ry, cy = radius_at(self.stations, z)
        x = rx * 0.95 if x is None else x
        for sgn in (-1, 1):
            for k in range(n):
                zz = z - k * r * 4
                a = (sgn * x, y, zz)
                b = (sgn * (x + length * 0.3), y - length * 0.6, zz - length * 0.7)
                self.strut(a, b, r, "Dark")

    def bulkhead(self, z):
        """A dark wall across the fuselage behind a glazed nose, so the glass is
        not seen through into an empty shell."""
        rx, ry, cy = radius_at(self.stations, z)
        self.m.lathe(self.body, (0, cy, z), [(0, -0.025), (1.0, -0.025), (1.0, 0.025), (0, 0.025)], "Dark", segs=12,
                     axis="z", scale=(rx * 0.97, ry * 0.97, 1.0))

    # wings and tail
    def wing(self, span, root, tip, sweep, dihedral, y, z_le, thick=0.13, ail=(0.55, 0.93), hinge=0.72,
             tip_mat="Trim", mat="Paint", ailerons=True):
        """Both wings from the centre line out; the ailerons hinge at `hinge` of
        the chord between the span fractions `ail`."""
        m = self.m
        half = span / 2
        up = Vector((0, 1, 0))
        tan_s, tan_d = math.tan(math.radians(sweep)), math.tan(math.radians(dihedral))

        def le(x, sgn):
            return Vector((sgn * x, y + x * tan_d, z_le - x * tan_s))

        def chord(x):
            return root + (tip - root) * x / half

        for sgn, side in ((-1, "L"), (1, "R")):
            cuts = [0.0, ail[0], ail[1], 0.985, 1.0] if ailerons else [0.0, 0.5, 0.985, 1.0]
            for a, b in zip(cuts, cuts[1:]):
                f1 = hinge - 0.01 if ailerons and a == ail[0] else 1.0
                sts = []
                for f in (a, b):
                    x = f * half
                    if f == 1.0:  # a rounded-off tip
                        sts.append((le(x, sgn) + Vector((0, 0, -chord(x) * 0.05)), chord(x) * 0.9, thick * 0.35, up))
                    else:
                        sts.append((le(x, sgn), chord(x), thick, up))
                surface(m, self.body, sts, tip_mat if a >= 0.985 else mat, 0.0, f1)
            # navigation light at the tip
            tipp = le(half, sgn) + Vector((sgn * 0.02, 0, -chord(half) * 0.3))
            m.box(self.body, tuple(tipp), (0.12 * tip, 0.08 * tip, 0.15 * tip), "NavGreen" if sgn > 0 else "NavRed",
                  bevel=0.0)
            if ailerons:
                x0, x1 = ail[0] * half, ail[1] * half
                h0 = le(x0, sgn) + Vector((0, 0, -chord(x0) * hinge))
                h1 = le(x1, sgn) + Vector((0, 0, -chord(x1) * hinge))
                d = (h1 - h0) if sgn > 0 else (h0 - h1)
                name = "Aileron_" + side
                nd = m.node(name, tuple((h0 + h1) / 2), rot=hinge_rot(d, "x"))
                sts = [(le(x, sgn), chord(x), thick, up) for x in (x0 + 0.01, x1 - 0.01)]
                surface(m, nd, sts, mat, hinge + 0.01, 1.0, n=4)
        self.wing_info = dict(span=span, root=root, tip=tip, sweep=sweep, dihedral=dihedral, y=y, z_le=z_le,
                              le=le, chord=chord)
        self.span = max(getattr(self, "span", 0.0), span)

    def wing_point(self, frac, chord_frac, sgn):
        """A point on the wing's chord line: span fraction, chord fraction, side."""
        w = self.wing_info
        x = frac * w["span"] / 2
        return w["le"](x, sgn) + Vector((0, 0, -w["chord"](x) * chord_frac))

    def tailplane(self, span, root, tip, y, z_hinge, thick=0.1, hinge=0.7, mat="Paint", tip_mat=None):
        """The horizontal tail; its trailing edge is straight so the whole
        elevator turns about one hinge across the aeroplane."""
        m = self.m
        half = span / 2
        up = Vector((0, 1, 0))

        def le(x, sgn):
            c = root + (tip - root) * x / half
            return Vector((sgn * x, y, z_hinge + c * hinge))

        def chord(x):
            return root + (tip - root) * x / half

        for sgn in (-1, 1):
            sts = [(le(x, sgn), chord(x), thick, up) for x in (0.0, half * 0.985)]
            surface(m, self.body, sts, mat, 0.0, hinge - 0.01, n=5)
            sts = [(le(x, sgn), chord(x) * 0.95, thick * 0.4, up) for x in (half * 0.985, half)]
            surface(m, self.body, sts, tip_mat or mat, 0.0, hinge - 0.01, n=4)
        el = m.node("Elevator", (0, y, z_hinge))
        for sgn in (-1, 1):
            sts = [(le(x, sgn), chord(x), thick, up) for x in (0.0, half * 0.985)]
            surface(m, el, sts, mat, hinge + 0.01, 1.0, n=4)

    def fin(self, height, root, tip, sweep, y, z_le, thick=0.11, hinge=0.68, mat="Fin", rudder_to=0.92):
        """The fin and its rudder (hinged along the fin's straight hinge line)."""
        m = self.m
        up = Vector((1, 0, 0))
        tan_s = math.tan(math.radians(sweep))

        def le(h):
            return Vector((0, y + h, z_le - h * tan_s))

        def chord(h):
            return root + (tip - root) * h / height

        h_top = height * rudder_to
        surface(m, self.body, [(le(0.0), chord(0.0), thick, up), (le(h_top), chord(h_top), thick, up)], mat, 0.0,
                hinge - 0.01, camber=0.0)
        surface(m, self.body, [(le(h_top), chord(h_top), thick, up), (le(height), chord(height) * 0.95, thick * 0.5, up)],
                mat, 0.0, 1.0, n=5, camber=0.0)
        h0 = le(0.0) + Vector((0, 0, -chord(0.0) * hinge))
        h1 = le(h_top) + Vector((0, 0, -chord(h_top) * hinge))
        rd = m.node("Rudder", tuple((h0 + h1) / 2), rot=hinge_rot(h1 - h0, "y"))
        surface(m, rd, [(le(0.05), chord(0.05), thick, up), (le(h_top - 0.01), chord(h_top - 0.01), thick, up)], mat,
                hinge + 0.01, 1.0, n=4, camber=0.0)
        self.fin_top = le(height)
        self.fin_info = dict(le=le, chord=chord, height=height, thick=thick)
        self.height_top = max(getattr(self, "height_top", 0.0), y + height)

    def fin_logo(self, colour, at=0.45, radius=0.3, ring=None):
        """A disc (and an optional ring round it) on both sides of the fin at
        `at` of its height; radius as a share of the fin's chord there."""
        f = self.fin_info
        h = f["height"] * at
        c = f["chord"](h)
        le = f["le"](h)
        z = le.z - c * 0.33
        half = _half_thickness(0.33, self.fin_info["thick"]) * c
        for k, (col, r) in enumerate(((ring, 1.0), (colour, 0.78)) if ring else ((colour, 1.0),)):
            name = self.m.mat("Logo_" + col.lstrip("#"), col, rough=0.4)
            for sgn in (-1, 1):
                self.m.cyl(self.body, (sgn * (half + 0.012 + 0.01 * k), le.y, z), radius * c * r, 0.012, name,
                           axis="x", segs=12)

    def beacons(self, z=None):
        """Red anti-collision lights on top of and under the fuselage."""
        z = (self.stations[0][0] + self.stations[-1][0]) / 2 if z is None else z
        rx, ry, cy = radius_at(self.stations, z)
        s = max(0.06, ry * 0.07)
        for sgn in (-1, 1):
            self.m.sphere(self.body, (0, cy + sgn * ry, z), s, "NavRed", segs=8, rings=4)

    def doors(self, zs, w, h, theta=1.3):
        """Door outlines on both sides of the fuselage (a thin dark frame)."""
        self.m.mat("DoorLine", "#5E6670", rough=0.5)
        for z in zs:
            side_quads(self.m, self.body, self.stations, "DoorLine", [z - w / 2, z + w / 2], theta, 0.05, h, off=0.014)
            for dy in (-h / 2, h / 2):
                th = theta - dy / max(radius_at(self.stations, z)[1], 0.1)
                side_quads(self.m, self.body, self.stations, "DoorLine", [z], th, w, 0.05, off=0.014)

    # engines
    def _prop_name(self):
        return "Prop%d" % len(self.props)

    def propeller(self, hub, radius, blades=3, spinner=None, spinner_mat="Trim", tips=True, nacelle=None):
        """A propeller turning about Z at hub (the front of a nose cowling or a nacelle)."""
        m = self.m
        nd = m.node(self._prop_name(), tuple(hub))
        self.props.append(nd)
        hx, hy, hz = hub
        sr = spinner or radius * 0.16
        m.lathe(nd, (hx, hy, hz - sr * 0.6), [(0, 0), (sr, 0), (sr * 0.85, sr * 0.9), (sr * 0.45, sr * 1.6),
                                               (0, sr * 1.9)], spinner_mat, segs=10, axis="z")
        for k in range(blades):
            a = 2 * math.pi * k / blades
            rot = (0, 28, math.degrees(a))
            d = Vector((-math.sin(a), math.cos(a), 0))
            c = Vector(hub) + d * (radius * 0.5 + sr * 0.3)
            m.box(nd, tuple(c), (radius * 0.13, radius * 0.82, radius * 0.025), "Blade", bevel=0.0, rot=rot,
                  taper=(0.6, 1.0))
            if tips:
                c = Vector(hub) + d * (radius * 0.93 + sr * 0.1)
                m.box(nd, tuple(c), (radius * 0.09, radius * 0.13, radius * 0.027), "BladeTip", bevel=0.0, rot=rot)
        return nd

    def nacelle_prop(self, x, y, z_front, length, radius, prop_r, blades=3, mat="Paint", spinner_mat="Trim"):
        """A wing nacelle with a propeller at its front (x is the nacelle's centre)."""
        m = self.m
        prof = [(0.0, -length), (radius * 0.35, -length), (radius * 0.9, -length * 0.6), (radius, -length * 0.3),
                (radius * 0.95, -0.05 * length), (radius * 0.75, 0.0), (0.0, 0.0)]
        m.lathe(self.body, (x, y, z_front), prof, mat, segs=12, axis="z", scale=(1.0, 1.05, 1.0))
        m.cyl(self.body, (x, y, z_front - length * 0.08), radius * 0.78, 0.05, "Dark", axis="z", segs=12)
        return self.propeller((x, y, z_front + radius * 0.1), prop_r, blades, spinner=radius * 0.5,
                              spinner_mat=spinner_mat)

    def fan_pod(self, x, y, z_front, length, radius, pylon=None, mat="Paint", lip="Metal", fan_blades=10):
        """A turbofan pod (intake, fan, core exhaust cone) with the fan as a
        spinning node; pylon=(dy, dz, length) joins it to the wing or fuselage."""
        m = self.m
        r = radius
        # the cowl as a closed tube: outside from intake to nozzle, inside back to the intake
        prof = [(r * 0.82, -length * 0.92), (r * 0.9, -length * 0.6), (r, -length * 0.25), (r * 0.97, -0.02 * length),
                (r * 0.86, 0.0), (r * 0.8, -0.04 * length), (r * 0.8, -length * 0.5), (r * 0.72, -length * 0.92)]
        m.lathe(self.body, (x, y, z_front), prof, mat, segs=14, axis="z", closed=True)
        m.lathe(self.body, (x, y, z_front), [(r * 0.99, -0.06 * length), (r * 0.99, -0.0 * length),
                                             (r * 0.86, 0.005 * length), (r * 0.86, -0.06 * length)], lip, segs=14,
                axis="z", closed=True)
        # core and its exhaust cone behind the fan
        m.lathe(self.body, (x, y, z_front), [(0, -length * 0.3), (r * 0.78, -length * 0.3), (r * 0.72, -length * 0.92),
                                             (r * 0.42, -length * 1.02), (r * 0.2, -length * 1.15), (0, -length * 1.2)],
                "Dark", segs=12, axis="z")
        nd = m.node(self._prop_name(), (x, y, z_front - length * 0.12))
        self.props.append(nd)
        m.lathe(nd, (x, y, z_front - length * 0.16), [(0, 0), (r * 0.25, 0), (r * 0.18, r * 0.25), (0, r * 0.42)],
                "Metal", segs=10, axis="z")
        for k in range(fan_blades):
            a = 2 * math.pi * k / fan_blades
            d = Vector((-math.sin(a), math.cos(a), 0))
            c = Vector((x, y, z_front - length * 0.14)) + d * (r * 0.52)
            m.box(nd, tuple(c), (r * 0.2, r * 0.56, r * 0.03), "Dark", bevel=0.0, rot=(0, 50, math.degrees(a)))
        if pylon:
            dy, dz, pl = pylon
            m.box(self.body, (x, y + dy, z_front - length * 0.45 + dz), (r * 0.22, abs(dy) * 1.6, pl), mat, bevel=0.0,
                  taper=(0.8, 0.8))
        return nd

    def buried_jet(self, intakes, fan_r, nozzle_z, nozzle_r, nozzle_y=0.0):
        """A jet engine inside the fuselage: fan faces in the intakes (one
        spinning node each) and a nozzle at the back."""
        m = self.m
        for (x, y, z) in intakes:
            m.cyl(self.body, (x, y, z - 0.15), fan_r * 1.02, 0.3, "Dark", axis="z", segs=12)
            nd = m.node(self._prop_name(), (x, y, z))
            self.props.append(nd)
            m.lathe(nd, (x, y, z - 0.05), [(0, 0), (fan_r * 0.3, 0), (0, fan_r * 0.5)], "Metal", segs=8, axis="z")
            for k in range(8):
                a = 2 * math.pi * k / 8
                d = Vector((-math.sin(a), math.cos(a), 0))
                m.box(nd, tuple(Vector((x, y, z - 0.02)) + d * fan_r * 0.55), (fan_r * 0.22, fan_r * 0.6, fan_r * 0.04),
                      "Metal", bevel=0.0, rot=(0, 45, math.degrees(a)))
        m.lathe(self.body, (0, nozzle_y, nozzle_z), [(nozzle_r * 0.7, -nozzle_r * 0.9), (nozzle_r * 0.86, -nozzle_r * 0.9),
                                                     (nozzle_r, 0.0), (nozzle_r * 0.6, 0.05), (nozzle_r * 0.55, -nozzle_r * 0.7)],
                "Metal", segs=14, axis="z", closed=True)
        m.cyl(self.body, (0, nozzle_y, nozzle_z - nozzle_r * 0.3), nozzle_r * 0.6, 0.05, "Dark", axis="z", segs=12)

    def exhaust(self, pos):
        self.m.node("Exhaust", tuple(pos))

    # undercarriage
    def leg(self, name, top, wheels=1, wheel_r=0.4, wheel_w=0.25, fold=(90, 0, 0), axle_back=0.0, bogie=False,
            strut_r=None):
        """A gear leg hinged at `top`, reaching down to the ground; wheels
        1, 2 (side by side) or 4 (a bogie). fold is its retracted rotation."""
        m = self.m
        x, y, z = top
        g = -self.gear_height
        axle_y = g + wheel_r
        sr = strut_r or wheel_r * 0.22
        nd = m.node(name, top, parent=self.gear)
        m.cyl(nd, (x, (y + axle_y) / 2, z), sr, y - axle_y + wheel_r * 0.3, "Hub", segs=8)
        m.cyl(nd, (x, y - (y - axle_y) * 0.28, z), sr * 1.4, (y - axle_y) * 0.5, "Hub", segs=8)  # the oleo
        zs = [z - axle_back] if not bogie else [z - axle_back + wheel_r * 1.05, z - axle_back - wheel_r * 1.05]
        xs = [x] if wheels == 1 else [x - wheel_w * 0.65, x + wheel_w * 0.65]
        if bogie:
            m.box(nd, (x, axle_y, z - axle_back), (sr * 1.6, sr * 1.6, wheel_r * 2.6), "Hub", bevel=0.0)
        elif axle_back:
            m.box(nd, (x, axle_y, z - axle_back / 2), (sr * 1.4, sr * 1.4, abs(axle_back) + sr), "Hub", bevel=0.0)
        for wz in zs:
            m.cyl(nd, (x, axle_y, wz), sr * 0.7, (xs[-1] - xs[0]) + wheel_w, "Hub", axis="x", segs=6)
            for wx in xs:
                m.lathe(nd, (wx, axle_y, wz), [(0, -wheel_w / 2), (wheel_r * 0.8, -wheel_w / 2),
                                               (wheel_r, -wheel_w * 0.3), (wheel_r, wheel_w * 0.3),
                                               (wheel_r * 0.8, wheel_w / 2), (0, wheel_w / 2)], "Tyre", segs=12, axis="x")
                for s in (-1, 1):
                    m.cyl(nd, (wx + s * wheel_w * 0.47, axle_y, wz), wheel_r * 0.5, 0.02, "Hub", axis="x", segs=8)
        self.legs.append((nd, fold))
        return nd

    def main_legs(self, x, y, z, fold="in", **kw):
        """The pair of main legs GearMainL/GearMainR hinged at (-x|x, y, z);
        fold: "in" (toward the centre line), "fwd" or "back"."""
        for name, sx in (("GearMainL", -x), ("GearMainR", x)):
            rot = {"in": (0, 0, 90 if sx < 0 else -90), "fwd": (-95, 0, 0), "back": (95, 0, 0)}[fold]
            self.leg(name, (sx, y, z), fold=rot, **kw)

    def winglets(self, height, chord, cant=10, mat="Trim"):
        """Upturned winglets at both wing tips, swept back."""
        for s in (-1, 1):
            tip = self.wing_point(1.0, 0.3, s)
            self.m.box(self.body, tuple(tip + Vector((s * 0.05, height * 0.45, -chord * 0.45))),
                       (max(0.08, chord * 0.1), height, chord), mat, bevel=0.02, rot=(0, 0, -s * cant),
                       taper=(0.55, 0.55), shear=(0, -chord * 0.5))

    def gear_animation(self):
        # GearDown's tracks go in first so that GearUp's, which start from the
        # lowered pose, lie on top: the file's rest pose is then the gear down.
        for clip in ("GearDown", "GearUp"):
            for nd, fold in self.legs:
                a, b = ((0, 0, 0), tuple(fold)) if clip == "GearUp" else (tuple(fold), (0, 0, 0))
                mid = tuple(x + (y - x) * 0.5 for x, y in zip(a, b))
                self.m.animate(clip, nd, [(0.0, a), (0.5, mid), (1.0, b)])

    # paint helpers
    def roundel(self, center, radius, colours=("#1B3A8C", "#FFFFFF", "#D4202A")):
        """A three-ring roundel lying on an upper surface (stacked thin discs)."""
        m = self.m
        x, y, z = center
        for i, col in enumerate(colours):
            name = m.mat("Roundel_" + col.lstrip("#"), col, rough=0.45)
            m.cyl(self.body, (x, y + 0.01 * (i + 1), z), radius * (1.0 - 0.33 * i), 0.012, name, segs=12)

    def strut(self, a, b, r, mat="Metal", node=None):
        """A round strut from a to b (wing struts, float struts, cabane struts)."""
        a, b = Vector(a), Vector(b)
        d = b - a
        e = Vector((0, 1, 0)).rotation_difference(d.normalized()).to_euler("XYZ")
        self.m.cyl(node or self.body, tuple((a + b) / 2), r, d.length, mat, segs=6,
                   rot=tuple(math.degrees(v) for v in e))

    def _apply_scale(self):
        k = self.scale
        if k == 1.0:
            return
        for nd in self.m.nodes.values():
            nd["pivot"] = nd["pivot"] * k
            for bm, _ in nd["parts"]:
                bmesh.ops.scale(bm, vec=(k, k, k), verts=bm.verts)
        self.gear_height *= k
        self.length *= k
        self.span *= k
        self.m.ground = -self.gear_height

    def build(self, kind, **extra):
        self._apply_scale()
        # the preview looks at the aeroplane from ahead and to the right, a little above
        L, S = self.length, self.span
        self.m.preview_camera = ((S * 0.75 + L * 0.35, S * 0.3 + 1.5, L * 0.85 + S * 0.28), (0, -self.gear_height * 0.5, -L * 0.05))
        if len(self.props) == 1:  # a single engine's node is plain `Prop`
            nd = self.m.nodes.pop(self.props[0])
            i = self.m.order.index(self.props[0])
            self.m.order[i] = "Prop"
            self.m.nodes["Prop"] = nd
            self.props = ["Prop"]
        self.m.required += self.props
        for nd, _ in self.legs:  # a tricycle stands only with its main wheels behind the centre of mass
            z = self.m.nodes[nd]["pivot"].z
            if (nd.startswith("GearMain") and z >= 0) or (nd.startswith("GearNose") and z <= 0):
                raise SystemExit("MODEL FAILED: %s: leg %s at z %.2f is on the wrong side of the centre of mass"
                                 % (self.m.name, nd, z))
        if os.environ.get("AIR_GEAR") == "up":  # preview only: show the gear as GearUp leaves it
            for nd, fold in self.legs:
                self.m.nodes[nd]["rot"] = fold
        if os.environ.get("AIR_CONTROLS"):  # preview only: the control surfaces deflected about their hinges
            for nd, turn in (("Aileron_L", (30, 0, 0)), ("Aileron_R", (-30, 0, 0)), ("Elevator", (25, 0, 0)),
                             ("Rudder", (0, 30, 0))):
                frame = glbkit.rot_matrix(self.m.nodes[nd]["rot"]) @ glbkit.rot_matrix(turn)
                self.m.nodes[nd]["rot"] = tuple(math.degrees(a) for a in frame.to_euler("XYZ"))
        self.gear_animation()
        if os.environ.get("AIR_CAM") == "nose":  # preview only: a close look at the nose
            self.m.preview_camera = ((L * 0.22, L * 0.06 + 0.5, L * 0.75), (0, 0, L * 0.3))
        if os.environ.get("AIR_CONTROLS"):  # look from behind at the tail and the wing's trailing edge
            self.m.preview_camera = ((S * 0.45, S * 0.3 + 1.0, -L * 1.0), (0, 0, -L * 0.15))
        fields = {"gear_height": float(self.gear_height), "kind": kind, "engines": len(self.props),
                  "length": float(self.length), "span": float(self.span), "props": list(self.props)}
        fields.update(extra)
        manifest_extras(self.m, fields)
        self.m.build()
        finish(self.m)


def finish(m):
    """Kept for the ship scripts that call it after m.build(): the kit's
    build() already starts the clips at 0 s and keeps the nodes in the pose
    the script built (the gear lowered)."""
    groundkit.finish(m)


# -- ships ------------------------------------------------------------------------
def hull(m, node, stations, mat, boot=None, boot_y=0.6):
    """A ship's hull lofted through stations from the stern forward:
    (z, half width at the deck, half width at the waterline, half width at the
    keel, depth below the waterline, deck height[, rake: how far the deck edge
    runs ahead of the waterline, for a bow]). The waterline is y = 0; a
    boot-top band `boot` (another material) runs round it up to boot_y."""
    rings = []
    for st in stations:
        z, wd, ww, wk, depth, dy = st[:6]
        rake = st[6] if len(st) > 6 else 0.0  # the bow's stem leans forward: the deck edge runs on ahead
        zd, zb, zk = z + rake, z + rake * boot_y / max(dy, 1e-3), z - rake * 0.3
        rings.append([(wd, dy, zd), (ww, boot_y, zb), (ww * 0.98, 0.0, z), (wk, -depth, zk), (-wk, -depth, zk),
                      (-ww * 0.98, 0.0, z), (-ww, boot_y, zb), (-wd, dy, zd)])
    polys = _loft(rings)
    if boot:
        main = [p for p in polys if not (len(p) == 4 and all(abs(v[1]) <= boot_y + 1e-6 for v in p))]
        band = [p for p in polys if p not in main]
        _closed_split(m, node, polys, {mat: main, boot: band})
    else:
        _closed(m, node, polys, mat)


def _closed_split(m, node, polys, groups):
    """Like _closed, with the faces in groups of their own material: the whole
    surface decides which way is out, then each group is added on its own."""
    bm, faces = _bmesh(polys)
    bmesh.ops.recalc_face_normals(bm, faces=[f for f in faces if f])
    turned = {id(p): [tuple(v.co) for v in f.verts] for f, p in zip(faces, polys) if f}
    bm.free()
    for mat, group in groups.items():
        sub, _ = _bmesh([turned[id(p)] for p in group if id(p) in turned])
        sub.normal_update()
        m._add(node, sub, mat, (0, 0, 0), None, 0.0, 1, None)


def deck_quads(m, node, rects, y, mat):
    """Flat painted marks on a deck at height y: rects (x centre, z centre,
    width, length), as single upward quads."""
    polys = []
    for x, z, w, ln in rects:
        polys.append([(x - w / 2, y, z - ln / 2), (x + w / 2, y, z - ln / 2), (x + w / 2, y, z + ln / 2),
                      (x - w / 2, y, z + ln / 2)])
    _part(m, node, polys, mat, lambda c: (c[0], c[1] - 1.0, c[2]))
