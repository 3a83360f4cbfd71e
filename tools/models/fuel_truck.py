"""The airfield's fuel bowser: a cab-over truck with a white tank on its
chassis, a hose reel and ladder at the back, marker lamps and the FUEL
lettering on both sides of the tank. 7.6 m long, faces +Z, the origin on the
ground under its middle. Wheels WheelFL, WheelFR, WheelRL, WheelRR turn
about their local X (a positive turn rolls forward)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glbkit  # noqa: E402
import groundkit as gk  # noqa: E402

R = 0.48
WHEELS = {"WheelFL": (-1.05, R, 2.45), "WheelFR": (1.05, R, 2.45), "WheelRL": (-1.05, R, -1.85),
          "WheelRR": (1.05, R, -1.85)}
m = glbkit.Model("FuelTruck", budget=2000, required=["FuelTruck", "Body"] + list(WHEELS), ao_distance=0.8,
                 view=(1.1, 0.5, 1.2))
fuel = gk.sign(gk.tmp_picture("fuel.png"), "FUEL", 128, 40, ink="#D02020", paper="#F4F4F0")
m.mat("Cab", "#D8261E", rough=0.35, metal=0.2)
m.mat("Tank", "#F0F0EC", rough=0.3, metal=0.3)
m.mat("Sign", "#FFFFFF", rough=0.4, tex=fuel)
m.mat("Chassis", "#2A2C30", rough=0.6, metal=0.4)
m.mat("Glass", "#2C3E50", rough=0.05, metal=0.5)
m.mat("Tyre", "#1C1C1E", rough=0.9)
m.mat("Hub", "#B8BEC6", rough=0.3, metal=0.8)
m.mat("Lamp", "#FFF2C0", rough=0.2, emit=2.0)
m.mat("Amber", "#FF9A1A", rough=0.2, emit=2.5)
m.mat("Steel", "#A0A6AC", rough=0.3, metal=0.9)
b = m.node("Body")
m.box(b, (0, 0.75, 0.2), (1.7, 0.3, 7.0), "Chassis", bevel=0.03)
# the cab over the front axle
m.box(b, (0, 1.7, 2.85), (2.35, 1.9, 1.8), "Cab", bevel=0.12, segs=2)
m.box(b, (0, 2.1, 3.76), (2.1, 0.8, 0.04), "Glass", bevel=0.0)
for s in (-1, 1):
    m.box(b, (s * 1.18, 2.1, 2.95), (0.04, 0.75, 1.1), "Glass", bevel=0.0)
    m.box(b, (s * 1.3, 2.2, 3.6), (0.08, 0.4, 0.06), "Chassis", bevel=0.0)
    m.box(b, (s * 0.8, 1.1, 3.77), (0.32, 0.18, 0.04), "Lamp", bevel=0.0)
m.box(b, (0, 1.05, 3.8), (2.3, 0.3, 0.2), "Chassis", bevel=0.04)
m.box(b, (0, 2.7, 2.7), (0.9, 0.1, 0.3), "Amber", bevel=0.02)
# the tank, a rounded box on cradles
m.box(b, (0, 1.95, -0.95), (2.25, 1.9, 5.0), "Tank", bevel=0.45, segs=3)
for x in (-1.13, 1.13):
    m.box(b, (x, 1.95, -0.95), (0.02, 0.5, 2.2), "Sign", bevel=0.0)
    gk.map_last(m, b, gk.facing_uv("x", (-2.05, 1.7), (0.15, 2.2)))
for z in (-3.0, -0.95, 1.1):
    m.box(b, (0, 0.98, z), (2.0, 0.16, 0.3), "Chassis", bevel=0.02)
m.box(b, (0, 2.95, -0.95), (0.7, 0.12, 3.5), "Steel", bevel=0.02)
for z in (-2.2, 0.3):
    m.cyl(b, (0, 3.0, z), 0.3, 0.12, "Steel", segs=10)
# back: hose reel, ladder, tail lamps
m.cyl(b, (0, 1.2, -3.55), 0.4, 1.2, "Steel", axis="x", segs=12)
m.cyl(b, (0, 1.2, -3.55), 0.3, 1.25, "Chassis", axis="x", segs=12)
for x in (-0.55, -0.25):
    m.box(b, (x, 1.9, -3.48), (0.05, 1.9, 0.05), "Steel", bevel=0.0)
for k in range(5):
    m.box(b, (-0.4, 1.1 + k * 0.4, -3.48), (0.3, 0.04, 0.04), "Steel", bevel=0.0)
for s in (-1, 1):
    m.box(b, (s * 0.95, 0.95, -3.3), (0.25, 0.15, 0.05), "Amber", bevel=0.0)
    m.box(b, (s * 1.1, 1.0, 2.45), (0.2, 0.06, 1.2), "Chassis", bevel=0.0)
    m.box(b, (s * 1.1, 1.0, -1.85), (0.2, 0.06, 1.2), "Chassis", bevel=0.0)
for name, c in WHEELS.items():
    w = m.node(name, c)
    gk.wheel(m, w, (c[0] + (0.05 if c[0] > 0 else -0.05), c[1], c[2]), R, 0.36, "Tyre", "Hub")
m.build()
gk.finish(m)
gk.record(m, wheel_radius=R, wheelbase=4.3, track=2.1)
