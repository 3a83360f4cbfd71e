"""Writes RGBA images as PNG files, with the small helpers the content generators in this folder share
when they draw their textures."""
import struct
import zlib


def write_png(path, width, height, rows):
    """rows: `height` rows, each `width` RGBA pixels as one flat run of 0..255 values."""
    raw = b"".join(b"\x00" + bytes(row) for row in rows)

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    head = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw, 9))
                + chunk(b"IEND", b""))


def rng(seed):
    """A repeatable generator of numbers in 0..1 (xorshift), so a texture is the same every run."""
    state = [seed & 0xFFFFFFFF or 1]

    def nxt():
        x = state[0]
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        state[0] = x
        return x / 0xFFFFFFFF
    return nxt


def clamp8(v):
    return max(0, min(255, int(round(v))))
