"""Shared helpers for the model scripts in this folder (run inside Blender).

A script builds its model in game coordinates (metres, +X right, +Y up, +Z
forward, left-handed) out of bevelled boxes, lathed profiles and free meshes,
grouped into named nodes. build() then bakes ambient occlusion from the
geometry into the vertex colours, checks the triangle budget, writes the .glb,
records the model in content/models/models.json and, when asked, renders a
preview picture.

Run: blender --background --factory-startup --python tools/models/NAME.py -- --out content/models/NAME.glb
     [--preview PATH.png [--paint content/textures/paint_..._NN.png]]
"""
import fcntl
import json
import math
import os
import sys

import bmesh
import bpy
from mathutils import Matrix, Vector
from mathutils.bvhtree import BVHTree

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import livery_layout  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
MANIFEST = os.path.join(ROOT, "content", "models", "models.json")

# Game frame -> Blender frame. The exporter then turns Blender's +Z up into
# glTF's +Y up and Blender's -Y into glTF's +Z, so a game point (x, y, z) lands
# in the file at (-x, y, z): the loader mirrors X to come back to the game.
TO_BLENDER = Matrix(((-1, 0, 0, 0), (0, 0, -1, 0), (0, 1, 0, 0), (0, 0, 0, 1)))


def hexcol(h):
    h = h.lstrip("#")
    return tuple(((int(h[i:i + 2], 16) / 255.0) ** 2.2) for i in (0, 2, 4))


def rot_matrix(rot):
    """rot: (rx, ry, rz) in degrees about the game axes, applied x, then y, then z."""
    if not rot:
        return Matrix.Identity(4)
    rx, ry, rz = (math.radians(a) for a in rot)
    return Matrix.Rotation(rz, 4, "Z") @ Matrix.Rotation(ry, 4, "Y") @ Matrix.Rotation(rx, 4, "X")


def _args():
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    opts = {"--out": None, "--preview": None, "--paint": None}
    light = "--light" in argv
    argv = [a for a in argv if a != "--light"]
    i = 0
    while i < len(argv):
        if argv[i] not in opts or i + 1 >= len(argv):
            raise SystemExit("unknown argument " + argv[i])
        opts[argv[i]] = argv[i + 1]
        i += 2
    return opts["--out"], opts["--preview"], opts["--paint"], light


class Model:
    """One model: nodes (named, with a pivot and a parent) holding parts."""

    def __init__(self, name, budget, required=(), ao_distance=1.0, ao_strength=0.75, ground=0.0, livery=None,
                 view=(1.0, 0.7, 1.3), preview_camera=None, preview_lights=(), light_budget=None):
        """light_budget: the model has a light version (--light builds it into
        NAME_lod.glb: the same nodes, no bevels, rounds of fewer sides, tyres
        without lugs; a script may also leave details out when self.light)."""
        bpy.ops.wm.read_factory_settings(use_empty=True)
        self.name = name
        self.out, self.preview, self.paint, self.light = _args()
        self.light_budget = light_budget
        self.budget = light_budget if self.light and light_budget else budget
        self.required = list(required)
        self.ao_distance = ao_distance
        self.ao_strength = ao_strength
        self.ground = ground
        self.livery = livery
        self.view = view
        self.preview_camera = preview_camera
        self.preview_lights = preview_lights
        self.materials = {}
        self.nodes = {}
        self.order = []
        self.animations = {}
        scene = bpy.context.scene
        scene.render.fps = 30
        self.node(name, (0, 0, 0), None)

    # -- materials --------------------------------------------------------
    def mat(self, name, color, rough=0.6, metal=0.0, emit=0.0, alpha=1.0, tex=None):
        if name in self.materials:
            return name
        m = bpy.data.materials.new(name)
        m.use_nodes = True
        bsdf = m.node_tree.nodes["Principled BSDF"]
        rgb = hexcol(color) if isinstance(color, str) else color
        bsdf.inputs["Base Color"].default_value = (*rgb, 1.0)
        bsdf.inputs["Roughness"].default_value = rough
        bsdf.inputs["Metallic"].default_value = metal
        if emit:
            bsdf.inputs["Emission"].default_value = (*rgb, 1.0)
            bsdf.inputs["Emission Strength"].default_value = emit
        if alpha < 1.0:
            bsdf.inputs["Alpha"].default_value = alpha
            m.blend_method = "BLEND"
        if tex:
            img = bpy.data.images.load(os.path.join(ROOT, tex))
            node = m.node_tree.nodes.new("ShaderNodeTexImage")
            node.image = img
            m.node_tree.links.new(node.outputs["Color"], bsdf.inputs["Base Color"])
        self.materials[name] = m
        return name

    # -- nodes ------------------------------------------------------------
    def node(self, name, pivot=(0, 0, 0), parent=None, rot=None):
        """A named node at the game point `pivot` (parent defaults to the root)."""
        if parent is None and self.nodes:
            parent = self.name
        self.nodes[name] = {"pivot": Vector(pivot), "parent": parent, "rot": rot, "parts": []}
        self.order.append(name)
        return name

    def _game_frame(self, name):
        nd = self.nodes[name]
        return Matrix.Translation(nd["pivot"]) @ rot_matrix(nd["rot"])

    def _posed_frame(self, name, prop=None, value=None):
        """The node's frame in the model (game axes) with a clip key applied:
        a rotation (degrees about the node's own axes) or an offset of its pivot."""
        nd = self.nodes[name]
        if prop == "rotation":
            return Matrix.Translation(nd["pivot"]) @ rot_matrix(nd["rot"]) @ rot_matrix(value)
        if prop is not None:
            return Matrix.Translation(nd["pivot"] + Vector(value)) @ rot_matrix(nd["rot"])
        return self._game_frame(name)

    def _local_pose(self, name, prop=None, value=None):
        """The same frame relative to the node's parent (game axes)."""
        g = self._posed_frame(name, prop, value)
        parent = self.nodes[name]["parent"]
        return (self._game_frame(parent).inverted() @ g) if parent else g

    def rest_pose(self):
        """Where each node stands when no clip plays, as the file stores it
        (X mirrored): the pose the script built, except that the nodes an
        "Idle" clip moves rest at its first key, so a model that stops
        playing its idle does not jump."""
        idle = {}
        for node, prop, keys in self.animations.get("Idle", []):
            t, value = min(keys, key=lambda k: k[0])
            idle[node] = (prop, value)
        pose = {}
        for name in self.order:
            local = self._local_pose(name, *idle.get(name, (None, None)))
            t, q = local.to_translation(), local.to_quaternion()
            pose[name] = {"translation": [-t.x, t.y, t.z], "rotation": [q.x, -q.y, -q.z, q.w]}
        return pose

    def _blender_frame(self, name):
        return TO_BLENDER @ self._game_frame(name) @ TO_BLENDER.inverted()

    # -- parts ------------------------------------------------------------
    def _add(self, node, bm, mat, center, rot, bevel, segs, uv, bevel_angle=25.0):
        m = Matrix.Translation(Vector(center)) @ rot_matrix(rot)
        bmesh.ops.transform(bm, matrix=m, verts=bm.verts)
        if bevel > 0 and not self.light:
            edges = [e for e in bm.edges if e.is_manifold and e.calc_face_angle(0) > math.radians(bevel_angle)]
            if edges:
                bmesh.ops.bevel(bm, geom=edges, offset=bevel, segments=segs, affect="EDGES", profile=0.5,
                                clamp_overlap=True)
        bm.normal_update()
        layer = bm.loops.layers.uv.verify()
        for f in bm.faces:
            n = f.normal
            for lp in f.loops:
                p = lp.vert.co
                if uv == "livery":
                    side = livery_layout.face_side(n.x, n.y, n.z)
                    lp[layer].uv = livery_layout.side_uv(self.livery, side, p.x, p.y, p.z)
                elif uv == "plate":
                    lp[layer].uv = self._plate_uv(f, p)
                elif uv is None:
                    lp[layer].uv = (0.0, 0.0)
                else:
                    ax = max(range(3), key=lambda i: abs(n[i]))
                    a, b = [(p.z, p.y), (p.x, p.z), (p.x, p.y)][ax]
                    lp[layer].uv = (a * 0.5, b * 0.5)
        # into Blender's frame, relative to the node's pivot
        bmesh.ops.transform(bm, matrix=TO_BLENDER @ self._game_frame(node).inverted(), verts=bm.verts)
        bmesh.ops.reverse_faces(bm, faces=bm.faces, flip_multires=False)
        self.nodes[node]["parts"].append((bm, mat))

    def _plate_uv(self, face, p):
        u0, v0, u1, v1 = livery_layout.REGIONS["plate"]
        n = face.normal
        if abs(n.z) < 0.7:
            return (u0 + 0.002, v0 + 0.002)
        xs = [lp.vert.co.x for lp in face.loops]
        ys = [lp.vert.co.y for lp in face.loops]
        fx = (p.x - min(xs)) / max(1e-6, max(xs) - min(xs))
        fy = (p.y - min(ys)) / max(1e-6, max(ys) - min(ys))
        if n.z > 0:
            fx = 1.0 - fx
        return (u0 + fx * (u1 - u0), v0 + fy * (v1 - v0))

    def box(self, node, center, size, mat, bevel=0.03, segs=1, rot=None, uv=None, taper=None, shear=None):
        """A box of `size` (full extents). taper=(sx, sz) narrows the top face;
        shear=(dx, dz) shifts the top face."""
        bm = bmesh.new()
        bmesh.ops.create_cube(bm, size=1.0)
        sx, sy, sz = size
        for v in bm.verts:
            x, y, z = v.co.x * sx, v.co.y * sy, v.co.z * sz
            if v.co.y > 0:
                if taper:
                    x *= taper[0]
                    z *= taper[1]
                if shear:
                    x += shear[0]
                    z += shear[1]
            v.co = (x, y, z)
        self._add(node, bm, mat, center, rot, bevel, segs, uv)

    def lathe(self, node, center, profile, mat, segs=16, axis="y", rot=None, bevel=0.0, uv=None, radial=None,
              scale=None, closed=False):
        """Revolves `profile`, a list of (radius, height) points from bottom to
        top, about the axis. Zero radius ends close the shape. radial(angle)
        scales the radius round the turn (pumpkin ribs, tree canopies)."""
        bm = bmesh.new()
        rings = []
        for r, h in profile:
            ring = []
            if r <= 1e-6:
                ring = [bm.verts.new((0, h, 0))]
            else:
                for i in range(segs):
                    a = 2 * math.pi * i / segs
                    k = radial(a) if radial else 1.0
                    ring.append(bm.verts.new((math.cos(a) * r * k, h, math.sin(a) * r * k)))
            rings.append(ring)
        pairs = list(zip(rings, rings[1:])) + ([(rings[-1], rings[0])] if closed else [])
        for lo, hi in pairs:
            if len(lo) == 1 and len(hi) == 1:
                continue
            for i in range(segs):
                j = (i + 1) % segs
                if len(lo) == 1:
                    bm.faces.new((lo[0], hi[j], hi[i]))
                elif len(hi) == 1:
                    bm.faces.new((lo[i], lo[j], hi[0]))
                else:
                    bm.faces.new((lo[i], lo[j], hi[j], hi[i]))
        if len(rings[0]) > 1 and not closed:
            bm.faces.new(list(reversed(rings[0])))
        if len(rings[-1]) > 1 and not closed:
            bm.faces.new(rings[-1])
        bm.normal_update()
        turn = {"y": None, "x": (0, 0, -90), "z": (90, 0, 0)}[axis]
        if turn:
            bmesh.ops.transform(bm, matrix=rot_matrix(turn), verts=bm.verts)
        if scale:
            bmesh.ops.scale(bm, vec=Vector(scale), verts=bm.verts)
        self._add(node, bm, mat, center, rot, bevel, 1, uv)

    def cyl(self, node, center, radius, length, mat, axis="y", segs=12, rot=None, bevel=0.0, r2=None, uv=None):
        """A cylinder (or a cone frustum to radius r2) centred on `center`."""
        top = radius if r2 is None else r2
        self.lathe(node, center, [(0, -length / 2), (radius, -length / 2), (top, length / 2), (0, length / 2)], mat,
                   segs, axis, rot, bevel, uv)

    def sphere(self, node, center, radius, mat, segs=12, rings=7, scale=(1, 1, 1), rot=None, radial=None):
        if self.light:
            rings = max(3, (rings + 1) // 2)
        prof = []
        for k in range(rings + 1):
            t = math.pi * k / rings - math.pi / 2
            prof.append((math.cos(t) * radius if 0 < k < rings else 0.0, math.sin(t) * radius))
        self.lathe(node, center, prof, mat, segs, "y", rot, radial=radial, scale=scale)

    def plane(self, node, center, size_x, size_z, mat, nx=8, nz=8, uv=None):
        """A flat grid facing up; fine enough that the baked occlusion can
        darken it near what stands on it."""
        verts, faces = [], []
        for j in range(nz + 1):
            for i in range(nx + 1):
                verts.append((-size_x / 2 + size_x * i / nx, 0.0, -size_z / 2 + size_z * j / nz))
        for j in range(nz):
            for i in range(nx):
                a = j * (nx + 1) + i
                faces.append([a, a + 1, a + nx + 2, a + nx + 1])
        self.mesh(node, verts, faces, mat, center=center, uv=uv)

    def mesh(self, node, verts, faces, mat, center=(0, 0, 0), rot=None, bevel=0.0, uv=None):
        """A free mesh: game-space vertices and faces (counter-clockwise seen from outside)."""
        bm = bmesh.new()
        vs = [bm.verts.new(v) for v in verts]
        for f in faces:
            bm.faces.new([vs[i] for i in reversed(f)])
        bm.normal_update()
        self._add(node, bm, mat, center, rot, bevel, 1, uv)

    def prism(self, node, outline, depth, mat, axis="x", center=(0, 0, 0), rot=None, bevel=0.02, uv=None):
        """Extrudes a 2D outline (counter-clockwise) by `depth` along `axis`.
        For axis x the outline is (z, y); for y it is (x, z); for z it is (x, y)."""
        n = len(outline)
        verts = []
        for s in (-depth / 2, depth / 2):
            for a, b in outline:
                verts.append({"x": (s, b, a), "y": (a, s, b), "z": (a, b, s)}[axis])
        faces = [list(range(n))[::-1], list(range(n, 2 * n))]
        for i in range(n):
            j = (i + 1) % n
            faces.append([i, j, n + j, n + i])
        if axis == "y":
            faces = [f[::-1] for f in faces]
        bm = bmesh.new()
        vs = [bm.verts.new(v) for v in verts]
        for f in faces:
            bm.faces.new([vs[i] for i in f])
        bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
        self._add(node, bm, mat, center, rot, bevel, 1, uv)

    def tyre(self, node, center, radius, width, mat_tyre, mat_rim, lugs=18, rim=0.6, segs=20, chevron=True):
        """A tractor tyre on the x axis: a rounded carcass, a rim and hub, and
        angled tread lugs round the tread."""
        w = width / 2
        prof = [(0, -w * 0.7), (radius * rim, -w * 0.85), (radius * 0.93, -w), (radius, -w * 0.7),
                (radius, w * 0.7), (radius * 0.93, w), (radius * rim, w * 0.85), (0, w * 0.7)]
        self.lathe(node, center, prof, mat_tyre, segs, "x")
        self.lathe(node, center, [(0, -w * 0.9), (radius * rim * 0.95, -w * 0.9), (radius * rim * 0.95, w * 0.9),
                                  (0, w * 0.9)], mat_rim, segs, "x")
        self.lathe(node, center, [(0, -w), (radius * rim * 0.35, -w), (radius * rim * 0.22, w), (0, w)], mat_rim, 8,
                   "x")
        lug_h = radius * 0.09
        for i in range(0 if self.light else lugs):
            a = 2 * math.pi * i / lugs
            for side in ((-1, 1) if chevron else (0,)):
                lw = w * 0.95 if side else width * 0.9
                x = center[0] + side * w * 0.5
                r = radius + lug_h * 0.3
                c = (x, center[1] + math.cos(a) * r, center[2] + math.sin(a) * r)
                self.box(node, c, (lw, lug_h, radius * 0.14), mat_tyre, bevel=0.0,
                         rot=(-math.degrees(a), side * 25 if side else 0, 0))

    # -- animation ----------------------------------------------------------
    def animate(self, clip, node, keys, prop="rotation"):
        """keys: (seconds, (rx, ry, rz) degrees about the game axes) of `node`."""
        self.animations.setdefault(clip, []).append((node, prop, keys))

    def spin(self, clip, node, axis="x", period=1.0, turns=1):
        """A clip that turns `node` round its local axis, `turns` times per period."""
        idx = "xyz".index(axis)
        keys = []
        for k in range(9):
            r = [0.0, 0.0, 0.0]
            r[idx] = -45.0 * k * turns
            keys.append((period * k / 8, tuple(r)))
        self.animate(clip, node, keys)

    # -- build ------------------------------------------------------------
    def _make_objects(self):
        objs = {}
        for name in self.order:
            nd = self.nodes[name]
            if nd["parts"]:
                me = bpy.data.meshes.new(name)
                bm = bmesh.new()
                mats = []
                uv = bm.loops.layers.uv.verify()
                for part, mname in nd["parts"]:
                    if mname not in mats:
                        mats.append(mname)
                    mi = mats.index(mname)
                    puv = part.loops.layers.uv.verify()
                    vmap = {v: bm.verts.new(v.co) for v in part.verts}
                    for f in part.faces:
                        try:
                            nf = bm.faces.new([vmap[v] for v in f.verts])
                        except ValueError:
                            continue
                        nf.material_index = mi
                        for a, b in zip(f.loops, nf.loops):
                            b[uv].uv = a[puv].uv
                    part.free()
                bm.to_mesh(me)
                bm.free()
                for mname in mats:
                    me.materials.append(self.materials[mname])
                for p in me.polygons:
                    p.use_smooth = True
                me.use_auto_smooth = True
                me.auto_smooth_angle = math.radians(40)
                ob = bpy.data.objects.new(name, me)
            else:
                ob = bpy.data.objects.new(name, None)
                ob.empty_display_size = 0.3
            bpy.context.scene.collection.objects.link(ob)
            objs[name] = ob
        for name in self.order:
            nd = self.nodes[name]
            ob = objs[name]
            world = self._blender_frame(name)
            if nd["parent"]:
                ob.parent = objs[nd["parent"]]
                world = self._blender_frame(nd["parent"]).inverted() @ world
            ob.matrix_basis = world
        bpy.context.view_layer.update()
        self.rest = {n: o.matrix_basis.copy() for n, o in objs.items()}
        return objs

    def _bake_ao(self, objs):
        verts, polys = [], []
        meshes = [o for o in objs.values() if o.type == "MESH"]
        for o in meshes:
            mw = o.matrix_world
            base = len(verts)
            verts.extend(mw @ v.co for v in o.data.vertices)
            polys.extend([base + i for i in p.vertices] for p in o.data.polygons)
        g = self.ground
        big = 200.0
        base = len(verts)
        verts.extend([Vector((-big, -big, g)), Vector((big, -big, g)), Vector((big, big, g)), Vector((-big, big, g))])
        polys.append([base, base + 1, base + 2, base + 3])
        tree = BVHTree.FromPolygons(verts, polys, epsilon=0.0)
        dirs = []
        n = 24
        for i in range(n):  # cosine-weighted spiral over the hemisphere about +Z
            r = math.sqrt((i + 0.5) / n)
            a = i * 2.399963
            dirs.append(Vector((r * math.cos(a), r * math.sin(a), math.sqrt(max(0.0, 1 - r * r)))))
        for o in meshes:
            me = o.data
            mw = o.matrix_world
            nm = mw.to_3x3().inverted().transposed()
            shade = []
            for v in me.vertices:
                p = mw @ v.co
                nrm = (nm @ v.normal).normalized()
                rot = nrm.to_track_quat("Z", "Y")
                hits = 0
                for d in dirs:
                    dd = rot @ d
                    if tree.ray_cast(p + nrm * 0.004 + dd * 0.002, dd, self.ao_distance)[0] is not None:
                        hits += 1
                occ = hits / n
                shade.append(max(0.3, 1.0 - self.ao_strength * occ))
            attr = me.color_attributes.new("Col", "FLOAT_COLOR", "CORNER")
            for lp in me.loops:
                s = shade[lp.vertex_index]
                attr.data[lp.index].color = (s, s, s, 1.0)

    def _animations(self, objs):
        scene = bpy.context.scene
        fps = scene.render.fps
        end = 1
        for clip, tracks in self.animations.items():
            for node, prop, keys in tracks:
                ob = objs[node]
                ad = ob.animation_data or ob.animation_data_create()
                act = bpy.data.actions.new("%s_%s" % (clip, node))
                ad.action = act
                for t, value in keys:
                    frame = 1 + round(t * fps)
                    end = max(end, frame)
                    ob.matrix_basis = TO_BLENDER @ self._local_pose(node, prop, value) @ TO_BLENDER.inverted()
                    ob.keyframe_insert("rotation_euler" if prop == "rotation" else "location", frame=frame)
                track = ad.nla_tracks.new()
                track.name = clip
                track.strips.new(clip, 1, act)
                ad.action = None
        scene.frame_start, scene.frame_end = 1, end

    def build(self):
        try:
            self._build()
        except Exception as e:  # a failed model must fail the build, not pass silently
            import traceback
            traceback.print_exc()
            print("MODEL FAILED: %s: %s" % (self.name, e))
            sys.stdout.flush()
            os._exit(1)

    def _build(self):
        if not self.out:
            raise RuntimeError("no --out given")
        if self.light and not self.light_budget:
            print("MODEL %s: no light version" % self.name)
            return
        if self.light:
            self.out = os.path.splitext(self.out)[0] + "_lod.glb"
        objs = self._make_objects()
        tris = sum(len(p.vertices) - 2 for o in objs.values() if o.type == "MESH" for p in o.data.polygons)
        missing = [n for n in self.required if n not in self.nodes]
        if missing:
            raise RuntimeError("required nodes missing: %s" % missing)
        if tris > self.budget:
            raise RuntimeError("%d triangles is over the budget of %d" % (tris, self.budget))
        self._bake_ao(objs)
        self._animations(objs)
        out = os.path.abspath(self.out)
        os.makedirs(os.path.dirname(out), exist_ok=True)
        bpy.ops.export_scene.gltf(filepath=out, export_format="GLB", export_colors=True, export_apply=True,
                                  export_yup=True, export_animations=bool(self.animations), export_nla_strips=True,
                                  export_materials="EXPORT", export_cameras=False, export_lights=False,
                                  export_extras=False, export_texcoords=True, export_normals=True,
                                  export_optimize_animation_size=True)
        compact_glb(out)
        self.settle(out)
        self._record(out, tris)
        print("MODEL %s: %d triangles (budget %d), %d bytes" % (self.name, tris, self.budget, os.path.getsize(out)))
        if self.preview:
            self._render(objs)

    def settle(self, path):
        """Puts right two things the exporter writes into the built file:
        - the nodes' rest pose: the exporter stores each node as the clips
          leave it on frame 1 (the last clip's first key), so the farmer stood
          with his arm up waving and the cow grazed until a clip played; the
          file gets rest_pose() instead;
        - clip times: the exporter keys frame 1 at 1/30 s and the engine plays
          a clip from 0 to its last key, so a loop held its first pose a frame
          and ran a frame long; each clip is shifted back so that its first key
          is where the script put it (0 s for every clip so far).
        Running it twice leaves the file as it is."""
        import numpy as np
        doc, data, jend = read_glb(path)
        pose = self.rest_pose()
        for nd in doc["nodes"]:
            want = pose.get(nd.get("name"))
            if want is None:
                continue
            for key, ident in (("translation", [0.0, 0.0, 0.0]), ("rotation", [0.0, 0.0, 0.0, 1.0])):
                if all(abs(a - b) < 1e-7 for a, b in zip(want[key], ident)):
                    nd.pop(key, None)
                else:
                    nd[key] = list(want[key])
        base = jend + 8
        done = set()
        for anim in doc.get("animations", []):
            tracks = self.animations.get(anim.get("name"), [])
            first = min((k[0] for _, _, keys in tracks for k in keys), default=0.0)
            inputs = {s["input"] for s in anim["samplers"]} - done
            if not inputs:
                continue
            shift = min(doc["accessors"][i]["min"][0] for i in inputs) - first
            for i in inputs:
                acc = doc["accessors"][i]
                view = doc["bufferViews"][acc["bufferView"]]
                off = base + view.get("byteOffset", 0) + acc.get("byteOffset", 0)
                t = np.frombuffer(bytes(data[off:off + 4 * acc["count"]]), dtype=np.float32) - np.float32(shift)
                t = np.maximum(t, 0).astype(np.float32)
                data[off:off + 4 * acc["count"]] = t.tobytes()
                acc["min"], acc["max"] = [float(t.min())], [float(t.max())]
                done.add(i)
        write_glb(path, doc, data, jend)

    def _record(self, out, tris):
        if os.path.dirname(out) != os.path.dirname(MANIFEST):
            print("not in content/models: left out of the manifest")
            return
        rel = os.path.relpath(out, os.path.join(ROOT, "content"))
        script = os.path.relpath(os.path.abspath(sys.argv[sys.argv.index("--python") + 1]), ROOT)
        key = os.path.splitext(os.path.basename(out))[0]
        if self.light:
            # the light version is part of its model's entry
            key = key[:-len("_lod")]
            light = {"file": rel, "triangles": tris, "budget": self.budget}

            def put_light(data):
                data.setdefault("models", {}).setdefault(key, {})["light"] = light
            update_manifest(put_light)
            return
        entry = {"file": rel, "generated": True, "script": script, "triangles": tris, "budget": self.budget,
                 "root": self.name, "nodes": self.required, "animations": sorted(self.animations)}
        if self.animations:
            # what check-models.py compares the file's nodes with: the rest pose
            # of every node a clip moves
            moved = sorted({node for tracks in self.animations.values() for node, _, _ in tracks})
            pose = self.rest_pose()
            entry["rest_pose"] = {n: {k: [round(a, 5) + 0.0 for a in v] for k, v in pose[n].items()} for n in moved}
        if self.livery:
            # the paint of vehicle N is paints[N]; the file embeds paints[0]
            entry["livery"] = {"material": "Livery", "layout": self.livery,
                               "paints": ["textures/paint_%s_%02d.png" % (self.livery, k) for k in range(20)]}
        def put(data):
            data["generated"] = "by tools/models/build-all.sh from the scripts in tools/models; do not edit by hand"
            old = data.setdefault("models", {}).get(key, {})
            if "light" in old:
                entry["light"] = old["light"]
            data["axes"] = ("metres; glTF +Y up; the game point (x, y, z) is stored at (-x, y, z): mirror X on load, "
                            "a vehicle's forward is +Z in the game")
            data.setdefault("models", {})[key] = entry
            data["models"] = dict(sorted(data["models"].items()))
        update_manifest(put)

    def _render(self, objs):
        scene = bpy.context.scene
        if self.paint and "Livery" in self.materials:  # preview another paint scheme
            for node in self.materials["Livery"].node_tree.nodes:
                if node.type == "TEX_IMAGE":
                    node.image = bpy.data.images.load(os.path.join(ROOT, self.paint))
        for n, o in objs.items():  # the preview shows the rest pose
            o.animation_data_clear()
            o.matrix_basis = self.rest[n]
        for m in self.materials.values():
            nt = m.node_tree
            bsdf = nt.nodes["Principled BSDF"]
            attr = nt.nodes.new("ShaderNodeVertexColor")
            attr.layer_name = "Col"
            mix = nt.nodes.new("ShaderNodeMixRGB")
            mix.blend_type = "MULTIPLY"
            mix.inputs["Fac"].default_value = 1.0
            src = bsdf.inputs["Base Color"]
            if src.is_linked:
                nt.links.new(src.links[0].from_socket, mix.inputs["Color1"])
            else:
                mix.inputs["Color1"].default_value = src.default_value
            nt.links.new(attr.outputs["Color"], mix.inputs["Color2"])
            nt.links.new(mix.outputs["Color"], src)
        lo = Vector((1e9, 1e9, 1e9))
        hi = -lo
        for o in objs.values():
            if o.type != "MESH":
                continue
            for c in o.bound_box:
                w = o.matrix_world @ Vector(c)
                lo = Vector(map(min, lo, w))
                hi = Vector(map(max, hi, w))
        centre = (lo + hi) / 2
        radius = max((hi - lo).length / 2, 0.2)
        ground = bpy.data.meshes.new("ground")
        s = radius * 6
        gz = self.ground - 0.01
        ground.from_pydata([(-s, -s, gz), (s, -s, gz), (s, s, gz), (-s, s, gz)],
                           [], [(0, 1, 2, 3)])
        gm = bpy.data.materials.new("ground")
        gm.use_nodes = True
        gm.node_tree.nodes["Principled BSDF"].inputs["Base Color"].default_value = (0.42, 0.5, 0.32, 1)
        ground.materials.append(gm)
        scene.collection.objects.link(bpy.data.objects.new("ground", ground))
        view = (TO_BLENDER.to_3x3() @ Vector(self.view)).normalized()
        cam = bpy.data.objects.new("cam", bpy.data.cameras.new("cam"))
        cam.data.lens = 50
        cam.data.sensor_fit = "HORIZONTAL"
        fov = 2 * math.atan(math.tan(cam.data.angle / 2) * 0.75)
        dist = radius / math.sin(fov / 2) * 1.02
        cam.location = centre + view * dist
        look = -view
        if self.preview_camera:  # (eye, target) in game coordinates
            eye, target = (TO_BLENDER @ Vector(p) for p in self.preview_camera)
            cam.location = eye
            look = (target - eye).normalized()
        cam.rotation_euler = look.to_track_quat("-Z", "Y").to_euler()
        for i, (pos, energy) in enumerate(self.preview_lights):
            lamp = bpy.data.objects.new("lamp%d" % i, bpy.data.lights.new("lamp%d" % i, "POINT"))
            lamp.data.energy = energy
            lamp.data.shadow_soft_size = 1.0
            lamp.location = TO_BLENDER @ Vector(pos)
            scene.collection.objects.link(lamp)
        scene.collection.objects.link(cam)
        scene.camera = cam
        sun = bpy.data.objects.new("sun", bpy.data.lights.new("sun", "SUN"))
        sun.data.energy = 3.5
        sun.data.angle = math.radians(8)
        sun.rotation_euler = (math.radians(40), math.radians(15), math.radians(-30))
        scene.collection.objects.link(sun)
        world = bpy.data.worlds.new("sky")
        world.use_nodes = True
        world.node_tree.nodes["Background"].inputs["Color"].default_value = (0.62, 0.75, 0.92, 1)
        world.node_tree.nodes["Background"].inputs["Strength"].default_value = 0.9
        scene.world = world
        scene.render.engine = "CYCLES"
        scene.cycles.samples = 64
        scene.cycles.filter_width = 2.0
        scene.cycles.use_denoising = False
        scene.cycles.max_bounces = 3
        scene.render.resolution_x = int(os.environ.get("PREVIEW_W", "320"))
        scene.render.resolution_y = int(os.environ.get("PREVIEW_W", "320")) * 3 // 4
        scene.render.film_transparent = False
        scene.render.image_settings.file_format = "PNG"
        scene.render.filepath = os.path.abspath(self.preview)
        scene.frame_set(1)
        bpy.ops.render.render(write_still=True)


def update_manifest(change):
    """Reads the manifest, lets change(data) edit it and writes it back, with
    the models folder itself locked: build-all.sh runs several scripts at once,
    and the lock file alone, which its users delete after them, let two writers
    in (one model's entry then lost). The lock file is still taken for the
    helpers that lock only it."""
    folder = os.path.dirname(MANIFEST)
    os.makedirs(folder, exist_ok=True)
    fd = os.open(folder, os.O_RDONLY)
    try:
        fcntl.flock(fd, fcntl.LOCK_EX)
        with open(MANIFEST + ".lock", "w") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            data = {}
            if os.path.exists(MANIFEST):
                with open(MANIFEST) as f:
                    data = json.load(f)
            change(data)
            tmp = "%s.%d.tmp" % (MANIFEST, os.getpid())
            with open(tmp, "w") as f:
                json.dump(data, f, indent=1)
                f.write("\n")
            os.replace(tmp, MANIFEST)
            try:
                os.remove(MANIFEST + ".lock")
            except OSError:
                pass
    finally:
        os.close(fd)  # releases the folder's lock


def read_glb(path):
    """A binary glTF as (document, whole file as bytes, offset of the binary chunk's header)."""
    import struct
    with open(path, "rb") as f:
        data = bytearray(f.read())
    jlen = struct.unpack_from("<I", data, 12)[0]
    return json.loads(bytes(data[20:20 + jlen])), data, 20 + jlen


def write_glb(path, doc, data, jend):
    """Writes back what read_glb() read, with a changed document."""
    import struct
    js = json.dumps(doc, separators=(",", ":")).encode()
    js += b" " * ((4 - len(js) % 4) % 4)
    rest = bytes(data[jend:])
    out = struct.pack("<III", 0x46546C67, 2, 12 + 8 + len(js) + len(rest))
    out += struct.pack("<II", len(js), 0x4E4F534A) + js + rest
    with open(path, "wb") as f:
        f.write(out)


def compact_glb(path):
    """Stores vertex colours as normalised bytes and texture coordinates in
    [0, 1] as normalised shorts (both core glTF), which about halves the file."""
    import struct

    import numpy as np
    with open(path, "rb") as f:
        data = f.read()
    magic, _, _ = struct.unpack_from("<III", data, 0)
    assert magic == 0x46546C67
    jlen, _ = struct.unpack_from("<II", data, 12)
    doc = json.loads(data[20:20 + jlen])
    off = 20 + jlen
    blen, _ = struct.unpack_from("<II", data, off)
    binary = data[off + 8:off + 8 + blen]
    comps = {5120: np.int8, 5121: np.uint8, 5122: np.int16, 5123: np.uint16, 5125: np.uint32, 5126: np.float32}
    width = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}
    kinds = {}
    for mesh in doc.get("meshes", []):
        for prim in mesh["primitives"]:
            for name, acc in prim["attributes"].items():
                kinds[acc] = name
            if "indices" in prim:
                kinds[prim["indices"]] = "INDICES"
    views = doc["bufferViews"]
    out = bytearray()
    new_views = []

    def put(raw, target=None):
        while len(out) % 4:
            out.append(0)
        v = {"buffer": 0, "byteOffset": len(out), "byteLength": len(raw)}
        if target:
            v["target"] = target
        out.extend(raw)
        new_views.append(v)
        return len(new_views) - 1

    for acc_i, acc in enumerate(doc["accessors"]):
        view = views[acc["bufferView"]]
        dt = comps[acc["componentType"]]
        n = width[acc["type"]]
        start = view.get("byteOffset", 0) + acc.get("byteOffset", 0)
        arr = np.frombuffer(binary, dtype=dt, count=acc["count"] * n, offset=start).reshape(acc["count"], n)
        kind = kinds.get(acc_i, "")
        if kind.startswith("COLOR_") and dt == np.float32:
            arr = np.clip(np.round(arr * 255), 0, 255).astype(np.uint8)
            acc["componentType"] = 5121
            acc["normalized"] = True
        elif kind.startswith("TEXCOORD_") and dt == np.float32 and arr.size and arr.min() >= 0 and arr.max() <= 1:
            arr = np.round(arr * 65535).astype(np.uint16)
            acc["componentType"] = 5123
            acc["normalized"] = True
            acc.pop("min", None)
            acc.pop("max", None)
        target = 34963 if kind == "INDICES" else (34962 if kind else None)
        acc["bufferView"] = put(arr.tobytes(), target)
        acc.pop("byteOffset", None)
    for img in doc.get("images", []):
        if "bufferView" in img:
            v = views[img["bufferView"]]
            s = v.get("byteOffset", 0)
            img["bufferView"] = put(binary[s:s + v["byteLength"]])
    doc["bufferViews"] = new_views
    while len(out) % 4:
        out.append(0)
    doc["buffers"] = [{"byteLength": len(out)}]
    js = json.dumps(doc, separators=(",", ":")).encode()
    js += b" " * ((4 - len(js) % 4) % 4)
    total = 12 + 8 + len(js) + 8 + len(out)
    with open(path, "wb") as f:
        f.write(struct.pack("<III", 0x46546C67, 2, total))
        f.write(struct.pack("<II", len(js), 0x4E4F534A) + js)
        f.write(struct.pack("<II", len(out), 0x004E4942) + bytes(out))
