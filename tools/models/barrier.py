"""A boom barrier across the track: a striped post with the motor box at the
origin and the arm reaching 5 m along +Z to a forked rest. The Arm turns
about its local X at the hinge; Raise lifts it to 85 degrees in 1.5 s and
Lower brings it back (Raise played backwards does the same)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glbkit  # noqa: E402
import groundkit as gk  # noqa: E402

LENGTH = 5.0
HINGE = (0, 1.05, 0.0)
m = glbkit.Model("Barrier", budget=900, required=["Barrier", "Body", "Arm"], ao_distance=0.5, view=(1.3, 0.6, 0.8))
m.mat("Housing", "#E8E8E4", rough=0.5, metal=0.2)
m.mat("Red", "#D8261E", rough=0.5)
m.mat("White", "#F4F4F2", rough=0.5)
m.mat("Dark", "#2A2C30", rough=0.5, metal=0.5)
m.mat("Concrete", "#9A9890", rough=0.95)
m.mat("Reflector", "#FF3A20", rough=0.2, emit=0.6)
m.mat("Sign", "#FFFFFF", rough=0.5, tex=gk.sign(gk.tmp_picture("stop.png"), "STOP", 96, 48, paper="#D8261E",
                                                border="#FFFFFF"))
b = m.node("Body")
m.box(b, (0, 0.08, 0), (0.6, 0.16, 0.6), "Concrete", bevel=0.03)
m.box(b, (0, 0.6, 0), (0.34, 0.9, 0.34), "Housing", bevel=0.03, segs=2)
m.box(b, (0, 1.1, 0), (0.38, 0.14, 0.38), "Dark", bevel=0.02)
for k in range(3):
    m.box(b, (0, 0.35 + k * 0.28, 0.172), (0.3, 0.1, 0.01), "Red", bevel=0.0)
# the forked rest at the far side
far = LENGTH + 0.15
m.box(b, (0, 0.05, far), (0.35, 0.1, 0.35), "Concrete", bevel=0.02)
m.box(b, (0, 0.5, far), (0.08, 0.9, 0.08), "White", bevel=0.01)
for x in (-0.07, 0.07):
    m.box(b, (x, 1.02, far), (0.03, 0.16, 0.06), "Dark", bevel=0.0)
arm = m.node("Arm", HINGE)
m.cyl(arm, HINGE, 0.09, 0.44, "Dark", axis="x", segs=12)
m.box(arm, (0, HINGE[1], -0.35), (0.16, 0.22, 0.3), "Dark", bevel=0.03)  # counterweight
n = 10
for i in range(n):
    z0 = 0.15 + (LENGTH - 0.15) * i / n
    z1 = 0.15 + (LENGTH - 0.15) * (i + 1) / n
    m.box(arm, (0, HINGE[1], (z0 + z1) / 2), (0.09, 0.11, z1 - z0), "Red" if i % 2 == 0 else "White", bevel=0.0)
for i in range(3):
    m.box(arm, (0, HINGE[1], 1.2 + i * 1.5), (0.095, 0.05, 0.05), "Reflector", bevel=0.0)
# a STOP board hanging under the middle of the arm, reading from both sides of the track
m.box(arm, (0, HINGE[1] - 0.33, 2.6), (0.04, 0.5, 0.9), "Sign", bevel=0.0)
gk.map_last(m, arm, gk.facing_uv("x", (2.15, HINGE[1] - 0.58), (3.05, HINGE[1] - 0.08)))
# Raise: up (a negative turn about X lifts the +Z arm), Lower: back down
m.animate("Raise", arm, [(0, (0, 0, 0)), (1.5, (-85, 0, 0))])
m.animate("Lower", arm, [(0, (-85, 0, 0)), (1.5, (0, 0, 0))])
m.build()
gk.finish(m)
gk.record(m, arm_length=LENGTH, hinge=list(HINGE), raised_degrees=85, clip_seconds=1.5)
