"""A town shop: two storeys of warm brick with a big shop window and a glass
door toward +Z under a striped awning, the SHOP sign above, sash windows on
the flat upstairs, a parapet roof with a chimney. 8 m wide, 9 m deep; the
origin on the ground at the middle of its footprint."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glbkit  # noqa: E402
import groundkit as gk  # noqa: E402

W, D, H = 8.0, 9.0, 7.0
m = glbkit.Model("TownShop", budget=2000, required=["TownShop", "Body"], ao_distance=1.5, view=(0.9, 0.5, 1.4))
sign = gk.sign(gk.tmp_picture("shop.png"), "SHOP", 128, 32, ink="#F8E8B0", paper="#1F4E3A", border="#D8B860")
stripes = gk.write_png(gk.tmp_picture("awning.png"),
                       [[gk.rgb("#2E7D4F") if (x // 8) % 2 else gk.rgb("#F4F0E4") for x in range(64)]
                        for _ in range(8)])
m.mat("Brick", "#A8563C", rough=0.9)
m.mat("Render", "#EFE6D2", rough=0.85)
m.mat("Trim", "#F6F4EE", rough=0.6)
m.mat("Glass", "#6A9AC0", rough=0.06, metal=0.4)
m.mat("Shopfront", "#1F4E3A", rough=0.5)
m.mat("Sign", "#FFFFFF", rough=0.5, tex=sign)
m.mat("Awning", "#FFFFFF", rough=0.8, tex=stripes)
m.mat("Roof", "#4A4E56", rough=0.8)
m.mat("Step", "#8E8A82", rough=0.95)
b = m.node("Body")
m.box(b, (0, H / 2, 0), (W, H, D), "Brick", bevel=0.04)
m.box(b, (0, H + 0.3, 0), (W + 0.2, 0.6, D + 0.2), "Trim", bevel=0.03)
m.box(b, (0, H + 0.05, 0), (W - 0.6, 0.1, D - 0.6), "Roof", bevel=0.0)
m.box(b, (2.2, H + 1.0, -2.0), (0.8, 1.6, 0.6), "Brick", bevel=0.03)
m.box(b, (0, 3.55, D / 2 + 0.02), (W + 0.05, 0.2, 0.1), "Trim", bevel=0.0)
# shopfront: fascia with the sign, the big window, a glass door, a step
z = D / 2
m.box(b, (0, 1.75, z + 0.06), (W - 0.4, 3.3, 0.12), "Shopfront", bevel=0.02)
m.box(b, (0, 3.05, z + 0.13), (4.4, 0.7, 0.04), "Sign", bevel=0.0)
gk.map_last(m, b, gk.facing_uv("z", (-2.2, 2.7), (2.2, 3.4)))
m.box(b, (-1.2, 1.45, z + 0.13), (4.2, 1.9, 0.04), "Glass", bevel=0.0)
m.box(b, (-1.2, 0.4, z + 0.14), (4.4, 0.25, 0.1), "Trim", bevel=0.0)
m.box(b, (2.4, 1.15, z + 0.13), (1.2, 2.2, 0.04), "Glass", bevel=0.0)
m.box(b, (2.4, 1.15, z + 0.16), (0.06, 2.2, 0.04), "Shopfront", bevel=0.0)
m.box(b, (2.4, 0.07, z + 0.4), (1.6, 0.14, 0.6), "Step", bevel=0.02)
# awning over the window, sloping out
m.box(b, (-1.2, 2.45, z + 0.75), (4.6, 0.06, 1.4), "Awning", bevel=0.0, rot=(18, 0, 0))
gk.map_last(m, b, lambda p, n: (min(1.0, max(0.0, (p.x + 3.5) / 4.6)), 0.5))
m.box(b, (-1.2, 2.08, z + 1.42), (4.6, 0.3, 0.04), "Awning", bevel=0.0)
gk.map_last(m, b, lambda p, n: (min(1.0, max(0.0, (p.x + 3.5) / 4.6)), 0.5))
# the flat upstairs: windows front, back and sides
for x in (-2.4, 0.0, 2.4):
    gk.window(m, b, (x, 5.2, z), 1.1, 1.5, "+z", "Glass", frame="Trim", sill="Trim")
    gk.window(m, b, (x, 5.2, -z), 1.1, 1.5, "-z", "Glass", frame="Trim")
for zz in (-2.5, 0.0, 2.5):
    gk.window(m, b, (W / 2, 5.2, zz), 1.1, 1.5, "+x", "Glass", frame="Trim")
    gk.window(m, b, (-W / 2, 5.2, zz), 1.1, 1.5, "-x", "Glass", frame="Trim")
for zz in (-2.0, 1.0):
    gk.window(m, b, (W / 2, 1.8, zz), 1.0, 1.3, "+x", "Glass", frame="Trim")
m.build()
gk.finish(m)
