"""The airfield's windsock: a 6 m mast on a concrete pad with a ring frame
at the top and a red and white striped sock. Sock turns about its local Y
(the mast) to face away from the wind; its five hoops (Sock1..Sock5, each
hung on the one before) sag and flutter in the clip Flutter (loops, 1 s).
At rest the sock streams toward +Z."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glbkit  # noqa: E402
import groundkit as gk  # noqa: E402

TOP = 6.0
m = glbkit.Model("Windsock", budget=900, required=["Windsock", "Body", "Sock"], ao_distance=0.6,
                 view=(1.2, 0.35, 0.8))
m.mat("Mast", "#E4E4E0", rough=0.4, metal=0.6)
m.mat("Pad", "#9C988E", rough=0.95)
m.mat("Red", "#E0401C", rough=0.8)
m.mat("White", "#F2F2EE", rough=0.8)
m.mat("Ring", "#4A4E54", rough=0.4, metal=0.8)
b = m.node("Body")
m.box(b, (0, 0.1, 0), (1.4, 0.2, 1.4), "Pad", bevel=0.03)
m.cyl(b, (0, TOP / 2, 0), 0.07, TOP, "Mast", segs=8, r2=0.05)
m.sphere(b, (0, TOP + 0.1, 0), 0.08, "Ring", segs=8, rings=4)
sock = m.node("Sock", (0, TOP, 0))
m.cyl(sock, (0, TOP, 0), 0.09, 0.35, "Ring", segs=8)
gk.tube(m, sock, (0, TOP, 0.0), (0, TOP, 0.28), 0.025, "Ring", segs=6)
m.lathe(sock, (0, TOP, 0.3), [(0.0, -0.02), (0.36, -0.02), (0.36, 0.02), (0.0, 0.02)], "Ring", segs=12, axis="z")
# five hoops tapering from 0.35 m to 0.15 m over 2.4 m
parent = sock
L = 2.4
for i in range(5):
    z0 = 0.3 + L * i / 5
    z1 = 0.3 + L * (i + 1) / 5
    r0 = 0.35 - 0.2 * i / 5
    r1 = 0.35 - 0.2 * (i + 1) / 5
    hoop = m.node("Sock%d" % (i + 1), (0, TOP, z0), parent=parent)
    m.lathe(hoop, (0, TOP, (z0 + z1) / 2), [(r0, -(z1 - z0) / 2), (r1, (z1 - z0) / 2)], "Red" if i % 2 == 0 else
            "White", segs=12, axis="z")
    m.lathe(hoop, (0, TOP, (z0 + z1) / 2), [(r1 * 0.98, (z1 - z0) / 2), (r0 * 0.98, -(z1 - z0) / 2)],
            "Red" if i % 2 == 0 else "White", segs=12, axis="z")
    sag = 3 + i
    m.animate("Flutter", hoop, [(0, (sag, 4, 0)), (0.25, (sag + 2, 0, 0)), (0.5, (sag, -4, 0)),
                                (0.75, (sag + 2, 0, 0)), (1.0, (sag, 4, 0))])
    parent = hoop
m.build()
gk.finish(m)
gk.record(m, mast_height=TOP, sock_length=L + 0.3)
