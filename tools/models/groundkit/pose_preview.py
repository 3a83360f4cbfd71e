"""Renders built models together, posed at a moment of one of their clips,
to check that they fit (the rider on the cycle, feet on the pedals):

  blender --background --factory-startup --python tools/models/groundkit/pose_preview.py -- \
      OUT.png CLIP SECONDS VIEW_X,VIEW_Y,VIEW_Z content/models/cycle.glb content/models/rider.glb

CLIP is played on every file that has it (the others keep their rest pose);
a node named Cranks is turned to match the same moment of a 1 s crank turn.
PAINT=content/textures/cycle_paint_blue.png puts that picture on every
material named Paint."""
import math
import os
import sys

import bpy
import numpy
from mathutils import Vector

numpy.bool = bool  # the importer of this Blender still uses the removed alias
argv = sys.argv[sys.argv.index("--") + 1:]
out, clip, sec, view = argv[0], argv[1], float(argv[2]), [float(v) for v in argv[3].split(",")]
files = argv[4:]
bpy.ops.wm.read_factory_settings(use_empty=True)
scene = bpy.context.scene
scene.render.fps = 30
for f in files:
    before = set(bpy.data.objects)
    bpy.ops.import_scene.gltf(filepath=os.path.abspath(f))
    for ob in set(bpy.data.objects) - before:
        ad = ob.animation_data
        if ad and ad.nla_tracks:
            for tr in ad.nla_tracks:
                tr.mute = tr.name != clip
            for tr in ad.nla_tracks:
                for st in tr.strips:
                    if tr.name == clip:
                        ad.action = st.action
            ad.action = None if not any(t.name == clip for t in ad.nla_tracks) else ad.action
if os.environ.get("PAINT"):
    img = bpy.data.images.load(os.path.abspath(os.environ["PAINT"]))
    for mat in bpy.data.materials:
        if mat.name.startswith("Paint") and mat.use_nodes:
            for nd in mat.node_tree.nodes:
                if nd.type == "TEX_IMAGE":
                    nd.image = img
frame = 1 + round(sec * 30)
scene.frame_set(frame)
for ob in bpy.data.objects:
    if ob.name.startswith("Cranks"):
        ob.rotation_mode = "XYZ"
        ob.rotation_euler.rotate_axis("X", -2 * math.pi * sec)  # Blender's X is the game's -X
bpy.context.view_layer.update()
lo, hi = Vector((1e9,) * 3), Vector((-1e9,) * 3)
for ob in bpy.data.objects:
    if ob.type == "MESH":
        for c in ob.bound_box:
            w = ob.matrix_world @ Vector(c)
            lo = Vector(map(min, lo, w))
            hi = Vector(map(max, hi, w))
centre, radius = (lo + hi) / 2, (hi - lo).length / 2
# the view direction from game axes to Blender's, as the kit turns them
v = Vector((-view[0], -view[2], view[1])).normalized()
cam = bpy.data.objects.new("cam", bpy.data.cameras.new("cam"))
cam.data.lens = 50
scene.collection.objects.link(cam)
cam.location = centre + v * radius / math.sin(cam.data.angle * 0.75 / 2) * 1.05
cam.rotation_euler = (-v).to_track_quat("-Z", "Y").to_euler()
scene.camera = cam
sun = bpy.data.objects.new("sun", bpy.data.lights.new("sun", "SUN"))
sun.data.energy = 3.5
sun.rotation_euler = (math.radians(40), math.radians(15), math.radians(-30))
scene.collection.objects.link(sun)
world = bpy.data.worlds.new("sky")
world.use_nodes = True
world.node_tree.nodes["Background"].inputs["Color"].default_value = (0.62, 0.75, 0.92, 1)
scene.world = world
g = bpy.data.meshes.new("ground")
s = radius * 6
g.from_pydata([(-s, -s, -0.005), (s, -s, -0.005), (s, s, -0.005), (-s, s, -0.005)], [], [(0, 1, 2, 3)])
scene.collection.objects.link(bpy.data.objects.new("ground", g))
scene.render.engine = "BLENDER_EEVEE"
scene.render.resolution_x = int(os.environ.get("PREVIEW_W", "480"))
scene.render.resolution_y = scene.render.resolution_x * 3 // 4
scene.render.filepath = os.path.abspath(out)
bpy.ops.render.render(write_still=True)
