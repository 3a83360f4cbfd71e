"""Small aeroplane 6: an aerobatic monoplane, white with red sunburst bands,
a short mid wing, a bubble canopy, a big rudder and a three-bladed
propeller."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import airkit  # noqa: E402
from airkit import painter  # noqa: E402


def monoplane(name, paint, trim, trim2, kind, checker=False):
    """The aerobatic monoplane in its colours; `checker` paints a chequered
    band round the rear fuselage instead of the sunburst bands (the race
    opponent)."""
    p = airkit.Plane(name, budget=4000, size="small", gear_height=1.1)
    p.mats(paint, trim, belly=trim, fin=trim, trim2=trim2, glass="clear")
    st = airkit.fuselage_stations(6.8, 0.52, height=1.15, nose="cowl", tail="up", front=2.2, nose_len=1.3,
                                  tail_len=3.0, tail_rise=0.35, tail_r=0.15, n_mid=8)
    if checker:
        def band(th, z):
            # one square per face: 14 round the body, the mid body's 8 stations along it
            k = math.floor((th + math.pi) * 14 / (2 * math.pi)) + math.floor((0.9 - z) / 0.3125)
            return "Trim" if -1.3 <= z <= -0.2 and k % 2 else None
    else:
        def band(th, z):
            return "Trim" if any(b - 0.25 <= z <= b for b in (-2.0, -1.2, -0.4)) else None
    base = painter(("Trim", (1.2, 2.3), None), ("Trim2", None, (2.6, 3.2)))
    p.fuselage(st, lambda th, z: band(th, z) or base(th, z), segs=14)
    p.canopy(-0.1, 0.45, 1.6, 0.75, 0.45)
    p.wing(8.0, 1.7, 1.1, 0.0, 0.0, -0.05, 0.75, thick=0.16, ail=(0.3, 0.95), tip_mat="Trim")
    for s in (-1, 1):
        for f in (0.45, 0.8):
            q = p.wing_point(f, 0.0, s)
            p.m.box(p.body, (q.x, q.y + 0.085, q.z - 0.5), (0.5, 0.015, 1.0), "Trim", bevel=0.0)
    p.propeller((0, -0.02, 2.32), 0.9, blades=3, spinner=0.18, spinner_mat="Trim")
    p.exhaust_stacks(1.4, -0.15)
    p.fin(1.3, 1.4, 0.8, 20, 0.25, -3.3, thick=0.1, hinge=0.5)
    p.tailplane(2.8, 1.0, 0.6, 0.1, -4.0, thick=0.09, hinge=0.6)
    p.leg("GearNose", (0, -0.42, 1.5), wheel_r=0.17, wheel_w=0.1, fold=(-95, 0, 0))
    p.main_legs(0.9, -0.4, -0.3, fold="in", wheel_r=0.23, wheel_w=0.12)
    p.exhaust((0, 0.05, -4.5))
    p.build(kind)


if __name__ == "__main__":
    monoplane("PlaneSmall07", "#FAFAFA", "#D32F2F", "#1A237E", "aerobatic monoplane")
