#!/usr/bin/env python3
"""Shows the race and airfield models in the game's own renderer: writes a
scratch content folder (the real models, textures and prefabs linked in, two
showcase scenes of its own), runs the game offscreen on each, and puts the
two screenshots side by side in docs/screenshots/ground-models-engine.png.
The four cycles and riders wear the four race paints (the race paint swap
as the game does it), two riders pedal and two idle.

  python3 tools/models/groundkit/engine_showcase.py build/app/glebarrow

Needs a built game and imagemagick."""
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))


def model(name, file, pos, rot=(0, 0, 0), paint=None, clip=None):
    comps = [{"type": "Model", "model": file}]
    if paint:
        comps[0].update({"paint": paint, "paintMaterial": "Paint"})
    if clip:
        comps.append({"type": "ModelAnimation", "clip": clip})
    return {"name": name, "position": list(pos), "rotation": list(rot), "components": comps}


def scene(objs, cam_pos, cam_rot):
    base = [{"name": "Look", "components": [{"type": "RenderSettings", "ambientColor": [0.45, 0.47, 0.52],
                                             "skyTop": [0.22, 0.45, 0.85], "skyBottom": [0.85, 0.88, 0.9]}]},
            {"name": "Sun", "rotation": [50, -160, 0],
             "components": [{"type": "Light", "lightType": "directional", "color": [1, 0.96, 0.88],
                             "intensity": 1.1}]},
            {"name": "Ground", "scale": [30, 1, 30],
             "components": [{"type": "MeshRenderer", "mesh": "plane", "material": "color:#7A9A5A"}]},
            {"name": "Camera", "position": list(cam_pos), "rotation": list(cam_rot),
             "components": [{"type": "Camera", "fieldOfView": 50, "clearFlags": "sky"}]}]
    return {"objects": base + objs}


def main(exe):
    work = tempfile.mkdtemp(prefix="ground-showcase-")
    content = os.path.join(work, "content")
    os.makedirs(os.path.join(content, "scenes"))
    for f in ("models", "prefabs", "sounds", "textures", "levels", "settings.json", "generated.json"):
        os.symlink(os.path.join(ROOT, "content", f), os.path.join(content, f))
    race = []
    for i, c in enumerate(("red", "blue", "yellow", "green")):
        at, turn, paint = (-3 + 2 * i, 0, 0), (0, -30, 0), "textures/cycle_paint_%s.png" % c
        race.append(model("Cycle%d" % i, "models/cycle.glb", at, turn, paint=paint))
        race.append(model("Rider%d" % i, "models/rider.glb", at, turn, paint=paint,
                          clip="Pedal" if i % 2 == 0 else "Idle"))
    race += [model("Mine", "models/landmine.glb", (-2, 0, 3)),
             model("Barrier", "models/barrier.glb", (4.5, 0, -4), (0, -90, 0)),
             model("Flag", "models/race_flag.glb", (-5, 0, -2), clip="Wave"),
             model("Arch", "models/finish_arch.glb", (0, 0, -6))]
    town = [model("Tower", "models/tower.glb", (-25, 0, -10), (0, 30, 0)),
            model("Hangar", "models/hangar.glb", (20, 0, -30), (0, -20, 0)),
            model("Sock", "models/windsock.glb", (-8, 0, 5), clip="Flutter"),
            model("Truck", "models/fuel_truck.glb", (2, 0, 8), (0, 60, 0)),
            model("Shop", "models/town_shop.glb", (-12, 0, -30)),
            model("Church", "models/town_church.glb", (-30, 0, -45), (0, 20, 0)),
            model("Block", "models/town_block.glb", (0, 0, -50)),
            model("Wreck", "models/wreck_parts.glb", (45, 0, -80), (0, 60, 0))]
    shots = []
    for name, objs, cam, turn in (("race_showcase", race, (0, 2.2, 8), (12, 180, 0)),
                                  ("town_showcase", town, (0, 8, 30), (8, 180, 0))):
        with open(os.path.join(content, "scenes", name + ".json"), "w") as f:
            json.dump(scene(objs, cam, turn), f, indent=1)
        shots.append(os.path.join(work, name + ".png"))
    with open(os.path.join(content, "build.json"), "w") as f:
        json.dump({"scenes": ["race_showcase", "town_showcase"]}, f)
    for name, shot in zip(("race_showcase", "town_showcase"), shots):
        subprocess.run([exe, "--headless", "--render", "offscreen", "--content", content, "--scene", name,
                        "--profile", ":memory:", "--size", "960x540", "--frames", "40", "--screenshot",
                        "30:" + shot], check=True)
    out = os.path.join(ROOT, "docs", "screenshots", "ground-models-engine.png")
    subprocess.run(["montage", *shots, "-tile", "2x", "-geometry", "+2+2", "-background", "#20242a",
                    "-define", "png:compression-level=9", "PNG24:" + out], check=True)
    print("engine showcase:", out)


if __name__ == "__main__":
    main(os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "app", "glebarrow")))
