#!/usr/bin/env python3
"""Shows the race and airfield models in the game's own renderer: writes a
scratch content folder (the real models, textures and prefabs linked in, two
showcase scenes of its own), runs the game offscreen on each, and puts the
two screenshots side by side in docs/screenshots/ground-models-engine.png.
The four cycles and riders wear the four race paints (the race paint swap
as the game does it), two riders pedal and two idle.

  python3 tools/models/groundkit/engine_showcase.py build/app/glebarrow

With --farm OUT.png it shows the farm's people and animals instead, each
twice: in front at rest (no clip playing: arms down, heads up) and behind in
the middle of a clip (the wave's arm up, a stride, the cow's head down).

Needs a built game and imagemagick."""
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))


def model(name, file, pos, rot=(0, 0, 0), paint=None, clip=None, speed=1.0):
    comps = [{"type": "Model", "model": file}]
    if paint:
        comps[0].update({"paint": paint, "paintMaterial": "Paint"})
    if clip:
        comps.append({"type": "ModelAnimation", "clip": clip, "speed": speed})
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


def scratch_content(prefix):
    work = tempfile.mkdtemp(prefix=prefix)
    content = os.path.join(work, "content")
    os.makedirs(os.path.join(content, "scenes"))
    for f in ("models", "prefabs", "sounds", "textures", "levels", "settings.json", "generated.json"):
        os.symlink(os.path.join(ROOT, "content", f), os.path.join(content, f))
    return work, content


def shoot(exe, content, work, scenes):
    """scenes: (name, objects, camera position, camera turn); returns the screenshots."""
    shots = []
    for name, objs, cam, turn in scenes:
        with open(os.path.join(content, "scenes", name + ".json"), "w") as f:
            json.dump(scene(objs, cam, turn), f, indent=1)
        shots.append(os.path.join(work, name + ".png"))
    with open(os.path.join(content, "build.json"), "w") as f:
        json.dump({"scenes": [sc[0] for sc in scenes]}, f)
    for sc, shot in zip(scenes, shots):
        subprocess.run([exe, "--headless", "--render", "offscreen", "--content", content, "--scene", sc[0],
                        "--profile", ":memory:", "--size", "960x540", "--frames", "40", "--screenshot",
                        "30:" + shot], check=True)
    return shots


# the farm's characters: (model, clip shown behind, the time in the clip to show:
# the wave's arm highest, a full stride, the head down)
FARM = (("farmer", "wave", 0.3), ("farmer2", "walk", 0.2), ("child", "wave", 0.3),
        ("cow", "graze", 1.0), ("sheep", "walk", 0.175), ("chicken", "peck", 0.15))
SHOT_AT = 0.5  # the screenshot's frame 30 is half a second in


def farm(exe, out):
    work, content = scratch_content("farm-showcase-")
    with open(os.path.join(ROOT, "content", "models", "models.json")) as f:
        manifest = json.load(f)["models"]
    objs = []
    for i, (name, clip, at) in enumerate(FARM):
        x = -5.0 + 2.0 * i
        objs.append(model(name.title() + "Rest", "models/%s.glb" % name, (x, 0, 1.5), (0, 20, 0)))
        speed = at / SHOT_AT
        objs.append(model(name.title() + "Clip", "models/%s.glb" % name, (x + 0.9, 0, -1.5), (0, 20, 0),
                          clip=clip, speed=speed))
        assert clip in manifest[name]["animations"], (name, clip)
    shots = shoot(exe, content, work, [("farm_showcase", objs, (0.5, 2.6, 10), (10, 180, 0))])
    subprocess.run(["convert", shots[0], "-define", "png:compression-level=9", "PNG24:" + out], check=True)
    print("farm characters:", out)


def main(exe):
    work, content = scratch_content("ground-showcase-")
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
    shots = shoot(exe, content, work, [("race_showcase", race, (0, 2.2, 8), (12, 180, 0)),
                                       ("town_showcase", town, (0, 8, 30), (8, 180, 0))])
    out = os.path.join(ROOT, "docs", "screenshots", "ground-models-engine.png")
    subprocess.run(["montage", *shots, "-tile", "2x", "-geometry", "+2+2", "-background", "#20242a",
                    "-define", "png:compression-level=9", "PNG24:" + out], check=True)
    print("engine showcase:", out)


if __name__ == "__main__":
    args = sys.argv[1:]
    farm_out = None
    if "--farm" in args:
        k = args.index("--farm")
        farm_out = os.path.abspath(args[k + 1])
        del args[k:k + 2]
    game = os.path.abspath(args[0] if args else os.path.join(ROOT, "build", "app", "glebarrow"))
    if farm_out:
        farm(game, farm_out)
    else:
        main(game)
