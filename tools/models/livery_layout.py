"""Where the paint goes on the tractor's and the harvester's body.

Shared by the model scripts (which give the painted parts these texture
coordinates) and by gen-paint.py (which draws the schemes into them), so both
agree without a hand-made unwrap. Positions are game metres: +X right, +Y up,
+Z forward.

The painted faces are projected by the way they face:
  left side, right side    length (Z) across, height (Y) up; each read from outside
  front, back              width (X) across, height up
  top (and underside)      width across, length up
  plate                    the number plates' faces
Texture coordinates here have v up (0 at the bottom row of the image).
"""

SIZE = 512

REGIONS = {
    "left": (0.0, 0.625, 1.0, 1.0),
    "right": (0.0, 0.25, 1.0, 0.625),
    "front": (0.0, 0.0625, 0.3, 0.25),
    "back": (0.3, 0.0625, 0.6, 0.25),
    "top": (0.6, 0.0625, 1.0, 0.25),
    "plate": (0.0, 0.0, 0.28, 0.0625),
}

# The box (x0, x1, y0, y1, z0, z1) each body is projected from.
BOUNDS = {
    "tractor": (-1.15, 1.15, -0.9, 2.45, -2.1, 2.3),
    "harvester": (-1.6, 1.6, -0.9, 3.4, -3.0, 2.6),
}


def side_uv(model, side, x, y, z):
    """Texture coordinate of the game point (x, y, z) on one painted region."""
    x0, x1, y0, y1, z0, z1 = BOUNDS[model]
    fx = (x - x0) / (x1 - x0)
    fy = (y - y0) / (y1 - y0)
    fz = (z - z0) / (z1 - z0)
    if side == "left":      # seen from the left the front is on the viewer's left
        a, b = 1.0 - fz, fy
    elif side == "right":
        a, b = fz, fy
    elif side == "front":
        a, b = 1.0 - fx, fy
    elif side == "back":
        a, b = fx, fy
    else:                   # top: the front at the top of the region
        a, b = fx, fz
    u0, v0, u1, v1 = REGIONS[side]
    a = min(1.0, max(0.0, a))
    b = min(1.0, max(0.0, b))
    return u0 + a * (u1 - u0), v0 + b * (v1 - v0)


def face_side(nx, ny, nz):
    """The region a face with game normal (nx, ny, nz) is painted from."""
    ax, ay, az = abs(nx), abs(ny), abs(nz)
    if ay >= ax and ay >= az:
        return "top"
    if ax >= az:
        return "right" if nx > 0 else "left"
    return "front" if nz > 0 else "back"
