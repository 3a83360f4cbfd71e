#!/usr/bin/env python3
"""Generates the game's sounds as small WAV files (mono, 16-bit, 22050 Hz).

Usage:  python3 tools/gen-sounds.py [OUTPUT_DIR]     (default: content/sounds)

Standard library only. The output is deterministic (fixed seeds), so running
it again gives byte-identical files; the generated files are committed, run
this after changing a sound. The loops (menu_music, gameplay_music,
engine_hum) are rendered into a circular buffer so they repeat without a seam.
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 22050
TAU = 2.0 * math.pi


# -- building blocks -----------------------------------------------------------------

def buffer(seconds):
    return [0.0] * int(round(seconds * RATE))


def note_hz(name):
    """'A4' -> 440.0; sharps as 'C#5'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2.0 ** ((semis + 12 * (octave - 4)) / 12.0)


def envelope(i, n, attack, release):
    """Linear attack and release in samples, flat between."""
    a = min(1.0, i / attack) if attack > 0 else 1.0
    r = min(1.0, (n - i) / release) if release > 0 else 1.0
    return max(0.0, min(a, r))


def add(buf, start, samples, wrap=False):
    n = len(buf)
    for k, v in enumerate(samples):
        j = start + k
        if wrap:
            buf[j % n] += v
        elif 0 <= j < n:
            buf[j] += v


def tone(freq, seconds, amp=0.5, shape="sine", attack=0.005, release=0.05, decay=0.0, vibrato=0.0):
    """One note. `decay` is an exponential fade rate per second; `vibrato` in semitones."""
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    att, rel = attack * RATE, release * RATE
    for i in range(n):
        t = i / RATE
        f = freq * (2.0 ** (vibrato * math.sin(TAU * 5.5 * t) / 12.0)) if vibrato else freq
        phase += f / RATE
        p = phase % 1.0
        if shape == "sine":
            v = math.sin(TAU * p)
        elif shape == "square":
            v = 1.0 if p < 0.5 else -1.0
            v *= 0.5
        elif shape == "triangle":
            v = 4.0 * abs(p - 0.5) - 1.0
        elif shape == "saw":
            v = (2.0 * p - 1.0) * 0.6
        elif shape == "organ":
            v = (math.sin(TAU * p) + 0.5 * math.sin(2 * TAU * p) + 0.25 * math.sin(3 * TAU * p)) / 1.75
        else:
            raise ValueError(shape)
        e = envelope(i, n, att, rel)
        if decay:
            e *= math.exp(-decay * t)
        out.append(amp * e * v)
    return out


def noise(seconds, amp, rng, decay=0.0, lowpass=1.0, attack=0.001):
    """White noise through a one-pole low-pass (`lowpass` 0..1, 1 = none)."""
    n = int(seconds * RATE)
    out = []
    y = 0.0
    for i in range(n):
        x = rng.uniform(-1.0, 1.0)
        y += lowpass * (x - y)
        t = i / RATE
        e = envelope(i, n, attack * RATE, 0.01 * RATE) * (math.exp(-decay * t) if decay else 1.0)
        out.append(amp * e * y)
    return out


def normalise(buf, peak=0.8):
    m = max(1e-9, max(abs(v) for v in buf))
    return [v * peak / m for v in buf]


def write(path, buf):
    frames = bytearray()
    for v in buf:
        s = int(round(max(-1.0, min(1.0, v)) * 32767))
        frames += struct.pack("<h", s)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


# -- the sounds ----------------------------------------------------------------------

def click():
    rng = random.Random(1)
    buf = buffer(0.05)
    add(buf, 0, tone(1900, 0.05, 0.6, "sine", attack=0.0005, release=0.01, decay=90))
    add(buf, 0, noise(0.008, 0.4, rng, lowpass=0.6))
    return normalise(buf, 0.7)


def typewriter():
    rng = random.Random(2)
    buf = buffer(0.035)
    add(buf, 0, noise(0.035, 0.8, rng, decay=160, lowpass=0.5))
    add(buf, 0, tone(3200, 0.02, 0.3, "sine", attack=0.0005, release=0.005, decay=200))
    return normalise(buf, 0.6)


def completed():
    buf = buffer(1.7)
    step = 0.11
    for k, n in enumerate(["C5", "E5", "G5", "C6", "E6"]):
        add(buf, int(k * step * RATE), tone(note_hz(n), 0.22, 0.35, "square", release=0.08, decay=4))
        add(buf, int(k * step * RATE), tone(note_hz(n) * 2, 0.22, 0.1, "sine", release=0.08, decay=6))
    start = int(5 * step * RATE)
    for n in ["C5", "E5", "G5", "C6"]:
        add(buf, start, tone(note_hz(n), 1.1, 0.22, "triangle", attack=0.01, release=0.4, decay=1.5,
                             vibrato=0.08))
    return normalise(buf)


def failed():
    buf = buffer(1.5)
    notes = [("G4", 0.0, 0.22), ("F#4", 0.24, 0.22), ("F4", 0.48, 0.22), ("E4", 0.72, 0.75)]
    for n, at, length in notes:
        add(buf, int(at * RATE), tone(note_hz(n), length, 0.4, "saw", attack=0.01, release=0.12,
                                      vibrato=0.25 if length > 0.5 else 0.0))
        add(buf, int(at * RATE), tone(note_hz(n) / 2, length, 0.25, "triangle", attack=0.01, release=0.12))
    return normalise(buf)


def explosion():
    rng = random.Random(3)
    buf = buffer(1.6)
    add(buf, 0, noise(1.6, 0.9, rng, decay=3.2, lowpass=0.12, attack=0.002))
    add(buf, 0, noise(0.25, 0.5, rng, decay=14, lowpass=0.6))
    # A falling thump underneath.
    n = int(0.9 * RATE)
    phase = 0.0
    thump = []
    for i in range(n):
        t = i / RATE
        phase += (70.0 * math.exp(-2.5 * t) + 30.0) / RATE
        thump.append(0.8 * math.exp(-4.0 * t) * math.sin(TAU * phase))
    add(buf, 0, thump)
    return normalise(buf, 0.85)


def ringclick():
    buf = buffer(0.35)
    add(buf, 0, tone(note_hz("E6"), 0.35, 0.45, "sine", attack=0.001, release=0.05, decay=12))
    add(buf, int(0.06 * RATE), tone(note_hz("B6"), 0.29, 0.4, "sine", attack=0.001, release=0.05, decay=12))
    add(buf, 0, tone(note_hz("E6") * 2.76, 0.1, 0.1, "sine", attack=0.001, release=0.02, decay=40))
    return normalise(buf, 0.75)


def nxt_tractor():
    """A diesel turning over and catching: firing pulses that speed up."""
    rng = random.Random(4)
    buf = buffer(0.9)
    t = 0.0
    interval = 0.16
    while t < 0.8:
        i = int(t * RATE)
        add(buf, i, tone(48 + 30 * (t / 0.8), 0.12, 0.7, "saw", attack=0.002, release=0.05, decay=18))
        add(buf, i, noise(0.05, 0.35, rng, decay=45, lowpass=0.25))
        t += interval
        interval = max(0.045, interval * 0.8)
    return normalise(buf, 0.8)


def opentire():
    """Landing gear: a hydraulic hiss that sweeps, then a clunk."""
    rng = random.Random(5)
    buf = buffer(0.8)
    n = int(0.55 * RATE)
    y = 0.0
    hiss = []
    for i in range(n):
        a = 0.05 + 0.3 * i / n
        y += a * (rng.uniform(-1, 1) - y)
        hiss.append(0.5 * envelope(i, n, 0.05 * RATE, 0.1 * RATE) * y)
    add(buf, 0, hiss)
    add(buf, int(0.52 * RATE), tone(90, 0.25, 0.8, "triangle", attack=0.001, release=0.05, decay=22))
    add(buf, int(0.52 * RATE), noise(0.06, 0.5, rng, decay=60, lowpass=0.4))
    return normalise(buf, 0.8)


def menu_music():
    """8 s, 120 beats a minute: four bars of a calm I-vi-IV-V with a melody."""
    buf = buffer(8.0)
    beat = 0.5
    chords = [["C4", "E4", "G4"], ["A3", "C4", "E4"], ["F3", "A3", "C4"], ["G3", "B3", "D4"]]
    bass = ["C3", "A2", "F2", "G2"]
    melody = [("E5", 0, 1), ("G5", 1, 1), ("C6", 2, 1.5), ("B5", 3.5, 0.5),
              ("A5", 4, 1), ("E5", 5, 1), ("C5", 6, 2),
              ("F5", 8, 1), ("A5", 9, 1), ("C6", 10, 1), ("A5", 11, 1),
              ("G5", 12, 1.5), ("F5", 13.5, 0.5), ("D5", 14, 2)]
    for bar, (chord, b) in enumerate(zip(chords, bass)):
        at = bar * 4 * beat
        for n in chord:
            add(buf, int(at * RATE), tone(note_hz(n), 4 * beat, 0.12, "organ", attack=0.08, release=0.3), wrap=True)
        for k in range(4):
            add(buf, int((at + k * beat) * RATE),
                tone(note_hz(b), 0.45, 0.3, "triangle", attack=0.005, release=0.1, decay=2.5), wrap=True)
    for n, at, length in melody:
        add(buf, int(at * beat * RATE),
            tone(note_hz(n), length * beat, 0.22, "triangle", attack=0.01, release=0.12, vibrato=0.05), wrap=True)
    return normalise(buf, 0.7)


def gameplay_music():
    """8 s, 120 beats a minute: a driving bass line and drums, light on top."""
    rng = random.Random(6)
    buf = buffer(8.0)
    eighth = 0.25
    bass = ["D2", "D2", "D3", "D2", "F2", "F2", "G2", "A2"] * 2 + ["Bb1", "Bb1", "Bb2", "Bb1", "C2", "C2", "C3", "A2"] * 2
    for k, n in enumerate(bass):
        add(buf, int(k * eighth * RATE),
            tone(note_hz(n), 0.22, 0.35, "saw", attack=0.003, release=0.05, decay=5), wrap=True)
    for beatno in range(16):
        at = int(beatno * 0.5 * RATE)
        # Kick on every beat: a falling sine.
        kick = []
        phase = 0.0
        for i in range(int(0.18 * RATE)):
            t = i / RATE
            phase += (50 + 90 * math.exp(-30 * t)) / RATE
            kick.append(0.7 * math.exp(-18 * t) * math.sin(TAU * phase))
        add(buf, at, kick, wrap=True)
        # Snare on 2 and 4, hats on the off-beats.
        if beatno % 2 == 1:
            add(buf, at, noise(0.15, 0.35, rng, decay=25, lowpass=0.7), wrap=True)
        add(buf, at + int(0.25 * RATE), noise(0.04, 0.15, rng, decay=80, lowpass=1.0), wrap=True)
    lead = [("A4", 0, 2), ("F4", 2, 2), ("G4", 4, 3), ("E4", 7, 1),
            ("F4", 8, 2), ("D4", 10, 2), ("E4", 12, 4)]
    for n, at, length in lead:
        add(buf, int(at * 0.5 * RATE),
            tone(note_hz(n), length * 0.5, 0.1, "square", attack=0.01, release=0.1, vibrato=0.06), wrap=True)
    return normalise(buf, 0.7)


def engine_hum():
    """2 s loop: a low engine drone. Every partial and the wobble have a whole
    number of cycles in 2 s, so the loop has no seam."""
    n = int(2.0 * RATE)
    buf = []
    partials = [(55.0, 0.5), (110.0, 0.3), (165.0, 0.18), (220.0, 0.1), (27.5, 0.25)]
    for i in range(n):
        t = i / RATE
        wobble = 1.0 + 0.25 * math.sin(TAU * 6.0 * t)  # firing rhythm, 12 cycles in 2 s
        v = sum(a * math.sin(TAU * f * t + 0.3 * k) for k, (f, a) in enumerate(partials))
        buf.append(v * wobble)
    return normalise(buf, 0.6)


SOUNDS = {
    "click": click,
    "typewriter": typewriter,
    "completed": completed,
    "failed": failed,
    "explosion": explosion,
    "ringclick": ringclick,
    "nxtTractor": nxt_tractor,
    "opentire": opentire,
    "menu_music": menu_music,
    "gameplay_music": gameplay_music,
    "engine_hum": engine_hum,
}


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "content", "sounds")
    os.makedirs(out, exist_ok=True)
    total = 0
    for name, make in SOUNDS.items():
        path = os.path.join(out, name + ".wav")
        write(path, make())
        size = os.path.getsize(path)
        total += size
        print(f"{path}: {size} bytes")
    print(f"total: {total} bytes")


if __name__ == "__main__":
    main()
