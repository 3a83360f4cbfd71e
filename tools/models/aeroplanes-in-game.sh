#!/usr/bin/env bash
# Shows the aeroplanes and ships in the game's own renderer: writes a scratch
# content folder (the real content linked in, four showcase scenes of its own),
# runs the built game offscreen on each and puts the four screenshots on one
# sheet, docs/screenshots/aeroplanes-game.png: the big aeroplanes, the small
# ones with the race opponent, the carrier with a big aeroplane on its deck
# (standing on its gear height) and one flying over with its gear up (the
# GearUp clip played to its end), and the cargo ship and rescue boat.
# Needs a built game (cmake --build build --target glebarrow) and imagemagick.
#   tools/models/aeroplanes-in-game.sh [build/app/glebarrow]
set -euo pipefail
cd "$(dirname "$0")/../.."
game=${1:-build/app/glebarrow}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
/usr/bin/python3 - "$scratch" <<'PY'
import json, os, sys
out = sys.argv[1]
content = os.path.abspath("content")
os.makedirs(os.path.join(out, "scenes"))
for name in os.listdir(content):
    if name not in ("scenes", "build.json"):
        os.symlink(os.path.join(content, name), os.path.join(out, name))
models = json.load(open(os.path.join(content, "models", "models.json")))["models"]

def model(name, key, pos, yaw=0, clip=None, lift=True):
    y = pos[1] + (models[key].get("gear_height", 0) if lift else 0)
    comps = [{"type": "Model", "model": "models/%s.glb" % key}]
    if clip:
        comps.append({"type": "ModelAnimation", "clip": clip, "loop": False})
    return {"name": name, "position": [pos[0], y, pos[2]], "rotation": [0, yaw, 0], "components": comps}

def scene(objs, cam_pos, cam_rot, ground="#7F8C6A", size=60):
    base = [{"name": "Look", "components": [{"type": "RenderSettings", "ambientColor": [0.42, 0.44, 0.5],
                                             "skyTop": [0.2, 0.42, 0.82], "skyBottom": [0.8, 0.87, 0.95]}]},
            {"name": "Sun", "rotation": [48, -135, 0], "components": [
                {"type": "Light", "lightType": "directional", "color": [1, 0.96, 0.88], "intensity": 1.05}]},
            {"name": "Ground", "scale": [size, 1, size],
             "components": [{"type": "MeshRenderer", "mesh": "plane", "material": "color:" + ground}]},
            {"name": "Camera", "tag": "MainCamera", "position": cam_pos, "rotation": cam_rot,
             "components": [{"type": "Camera", "fieldOfView": 50, "clearFlags": "sky"}]}]
    return {"objects": base + objs}

big = [model("Big%d" % i, "plane_big_%02d" % (i + 1), ((i % 4) * 32 - 48, 0, -(i // 4) * 34), -30) for i in range(11)]
small = [model("Small%d" % i, "plane_small_%02d" % (i + 1), ((i % 3) * 13 - 13, 0, -(i // 3) * 12), -30)
         for i in range(8)] + [model("Opponent", "plane_opponent", (13, 0, -24), -30)]
deck = models["carrier"]["deck_height"]
carrier = [model("Carrier", "carrier", (0, 0, 0)), model("OnDeck", "plane_big_09", (0, deck, -90)),
           model("Flying", "plane_big_10", (10, 55, -40), 10, clip="GearUp")]
ships = [model("Ship", "ship_cargo", (0, 0, 0), 200), model("Boat", "boat", (30, 0, 40), 140)]
scenes = {"air_big": scene(big, [0, 34, 62], [24, 180, 0]),
          "air_small": scene(small, [0, 15, 22], [28, 180, 0]),
          "air_carrier": scene(carrier, [120, 70, 20], [24, -110, 0], "#2E5E86", 400),
          "air_ships": scene(ships, [60, 26, 80], [14, -150, 0], "#2E5E86", 300)}
for name, data in scenes.items():
    json.dump(data, open(os.path.join(out, "scenes", name + ".json"), "w"))
build = json.load(open(os.path.join(content, "build.json")))
build["scenes"] = list(scenes) + build["scenes"]
json.dump(build, open(os.path.join(out, "build.json"), "w"))
PY
shots=()
for s in air_big air_small air_carrier air_ships; do
  # 90 frames: the flying aeroplane's GearUp clip (1 s) has played to its end
  "$game" --headless --render offscreen --profile :memory: --content "$scratch" --scene "$s" --frames 92 \
    --screenshot "90:$scratch/$s.png" >"$scratch/$s.log" 2>&1 || { cat "$scratch/$s.log"; exit 1; }
  if grep -q "error" "$scratch/$s.log"; then grep "error" "$scratch/$s.log"; exit 1; fi
  shots+=("$scratch/$s.png")
done
mkdir -p docs/screenshots
montage -geometry 960x540+2+2 -tile 2x -background '#20242a' "${shots[@]}" -define png:compression-level=9 \
  PNG24:docs/screenshots/aeroplanes-game.png
echo "docs/screenshots/aeroplanes-game.png"
