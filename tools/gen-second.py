#!/usr/bin/env python3
"""Generates the second farm menu ("Main Menu") and its six levels.

Writes content/scenes/{Main Menu,Start Up,Level 1,Spray,Level 2,Level 3,Trolly}.json,
content/prefabs/second_*.json and content/textures/second_*.png. Run it from
anywhere; it writes next to itself (../content), or into the content folder
given as its argument. The output is checked in.

Every level is a strip of farm work along +Z in front of the tractor, with
the finish light beyond it: the tractor starts at the origin facing the
strip, works it, and drives on to the light. Fences and trees stand beside
the way, never across it, and leave 8 m or more of open ground either side
of the strip for turning.
"""
import json
import os
import random
import sys
import pngfile

# The content folder written to: the first argument, else the repository's content/.
ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

# -- small builders -------------------------------------------------------------------------


def obj(name, pos=None, comps=None, children=None, **kw):
    o = {"name": name}
    o.update(kw)
    if pos is not None:
        o["position"] = pos
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def mesh(name, shape, pos, scale, color, rot=None, extra=None):
    c = {"type": "MeshRenderer", "mesh": shape, "material": color if color.startswith("{") else "color:" + color}
    o = obj(name, pos, [c] + (extra or []))
    o["scale"] = scale
    if rot:
        o["rotation"] = rot
    return o


def box(size, center=None, trigger=False):
    c = {"type": "BoxCollider", "size": size}
    if center:
        c["center"] = center
    if trigger:
        c["isTrigger"] = True
    return c


def rect(anchor, size, pos, pivot=None):
    r = {"type": "UiRect", "anchor": anchor, "size": size, "position": pos}
    if pivot:
        r["pivot"] = pivot
    return r


def image(color, raycast=True):
    i = {"type": "Image", "color": color}
    if not raycast:
        i["raycastTarget"] = False
    return i


def text(t, size, color=(1, 1, 1, 1), align="middle-center", bold=True, raycast=False):
    c = {"type": "Text", "text": t, "fontSize": size, "color": list(color), "alignment": align, "bold": bold}
    if not raycast:
        c["raycastTarget"] = False
    return c


def ui(name, anchor, size, pos, comps=None, children=None, active=True, pivot=None):
    o = obj(name, None, [rect(anchor, size, pos, pivot)] + (comps or []), children)
    if not active:
        o["active"] = False
    return o


def bind(target, op, arg=None):
    b = {"target": target, "op": op}
    if arg is not None:
        b["arg"] = arg
    return b


def button(prefab, name, anchor, size, pos, label, clicks, font=None):
    label_c = {"type": "Text", "text": label}
    if font:
        label_c["fontSize"] = font
    return {"prefab": prefab, "name": name,
            "components": [rect(anchor, size, pos), {"type": "Button", "onClick": clicks}],
            "children": [{"name": "Label", "components": [label_c]}]}


def panel(name, size, title, children, active=True, header=None):
    p = {"prefab": "ui_panel", "name": name, "components": [rect("middle-center", size, [0, 0])],
         "children": [{"name": "Header", "children": [{"name": "Title", "components": [{"type": "Text", "text": title}]}]}]
         + children}
    if header:
        p["children"][0]["components"] = [{"type": "Image", "color": header}]
    if not active:
        p["active"] = False
    return p


def write_json(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def write_png(path, w, h, pixel):
    pngfile.write_png(path, w, h, (b"".join(bytes(pixel(x, y)) for x in range(w)) for y in range(h)))


# -- palette --------------------------------------------------------------------------------

GREEN = [0.4, 0.788, 0.227, 1.0]
ORANGE = [0.941, 0.541, 0.11, 1.0]
DARK = [0.04, 0.06, 0.11, 0.86]
GOLD = [1.0, 0.824, 0.247, 1.0]
WHITE = [1, 1, 1, 1]

# -- textures -------------------------------------------------------------------------------

# The worked strips: 4 m x 44 m planes; the painter marks one pixel per nozzle
# and frame, so a pixel is about the width of a nozzle's trail.
FIELD_W, FIELD_L = 4.0, 44.0


def textures():
    rnd = random.Random(7)

    def stubble(x, y):  # pale straw with darker rows along the strip
        v = rnd.randint(-14, 14) + (-18 if x % 4 == 0 else 0)
        return (max(0, min(255, 196 + v)), max(0, min(255, 164 + v)), max(0, min(255, 98 + v)), 255)

    def crop(x, y):  # young green crop rows on brown soil
        row = x % 2 == 0
        v = rnd.randint(-12, 12)
        base = (92, 160, 58) if row else (118, 86, 52)
        return tuple(max(0, min(255, c + v)) for c in base) + (255,)

    write_png(os.path.join(ROOT, "textures", "second_stubble.png"), 32, 256, stubble)
    write_png(os.path.join(ROOT, "textures", "second_crop.png"), 16, 176, crop)


# -- prefabs --------------------------------------------------------------------------------


def wheel(name, pos, radius, width, front):
    tyre = "#1E1E1E"
    hub = "#F2C230"
    d = radius * 2
    return obj(name, pos, [{"type": "WheelCollider", "radius": radius, "suspensionDistance": 0.25,
                            "spring": 40000, "damper": 5000, "forwardFriction": 1.4, "sidewaysFriction": 1.6}],
               [obj("Pivot", [0, 0, 0], None, [
                   mesh("Tyre", "cylinder", [0, 0, 0], [d, width / 2, d], tyre, [0, 0, 90]),
                   mesh("Tread", "cylinder", [0, 0, 0], [d * 0.82, width / 2 + 0.01, d * 0.82], "#333333", [0, 0, 90]),
                   mesh("Hub", "cylinder", [0, 0, 0], [d * 0.45, width / 2 + 0.02, d * 0.45], hub, [0, 0, 90])])])


def tractor_prefab():
    red, dark = "#C8322A", "#3A3A3A"
    model = obj("Model", [0, 0, 0], None, [
        mesh("Chassis", "cube", [0, 0.1, 0.3], [1.0, 0.45, 3.2], dark),
        mesh("Body", "cube", [0, 0.45, 0.75], [1.0, 0.65, 1.9], red),
        mesh("Hood", "cube", [0, 0.62, 1.35], [0.92, 0.4, 0.9], red),
        mesh("Grille", "cube", [0, 0.42, 1.71], [0.8, 0.5, 0.04], "#D8D8D8"),
        mesh("LampL", "sphere", [-0.32, 0.62, 1.72], [0.16, 0.16, 0.06], "#FFF4C0"),
        mesh("LampR", "sphere", [0.32, 0.62, 1.72], [0.16, 0.16, 0.06], "#FFF4C0"),
        mesh("Exhaust", "cylinder", [0.3, 1.25, 1.2], [0.1, 0.45, 0.1], "#555555"),
        mesh("Cabin", "cube", [0, 1.25, -0.55], [1.3, 1.3, 1.25], red),
        mesh("Glass", "cube", [0, 1.35, -0.55], [1.33, 0.8, 1.05],
             "{\"color\": [0.62, 0.85, 0.96, 0.85], \"transparent\": true, \"specular\": 0.6}"),
        mesh("Roof", "cube", [0, 1.95, -0.55], [1.45, 0.1, 1.4], "#F2F2EE"),
        mesh("FenderL", "cube", [-0.92, 0.62, -0.9], [0.55, 0.08, 1.3], red),
        mesh("FenderR", "cube", [0.92, 0.62, -0.9], [0.55, 0.08, 1.3], red),
        mesh("Hitch", "cube", [0, -0.05, -1.55], [0.3, 0.15, 0.5], dark)])
    wheels = [wheel("FL", [-0.85, -0.12, 1.3], 0.4, 0.32, True),
              wheel("FR", [0.85, -0.12, 1.3], 0.4, 0.32, True),
              wheel("RL", [-0.92, 0.03, -0.9], 0.55, 0.45, False),
              wheel("RR", [0.92, 0.03, -0.9], 0.55, 0.45, False)]
    p = "/second_tractor/"
    return obj("second_tractor", None, [
        {"type": "RigidBody", "mass": 1400, "angularDrag": 0.8},
        box([1.7, 0.9, 3.4], [0, 0.5, 0.2]),
        {"type": "AudioSource", "clip": "sounds/engine_hum.wav", "loop": True, "volume": 0.25, "playOnAwake": False},
        {"type": "TractorControlFLAT",
         "WheelFL": p + "FL", "WheelFR": p + "FR", "WheelRL": p + "RL", "WheelRR": p + "RR",
         "WheelFLtransform": p + "FL/Pivot", "WheelFRtransform": p + "FR/Pivot",
         "WheelRLtransform": p + "RL/Pivot", "WheelRRtransform": p + "RR/Pivot",
         "MaxMotorTorque": 900, "decellarationSpeed": 600, "lowSpeedSteerAngel": 32, "highSpeedSteerAngel": 8,
         "lowestSteerAtSpeed": 20, "topSpeed": 32, "maxReverseSpeed": 12}],
        [model] + wheels + [
            # The part of the tractor the finish light looks for.
            obj("Hitbox", [0, 0, 0], [box([1.2, 0.8, 1.2], [0, 1.2, -0.55])], tag="Tractor")],
        tag="Player")


def tree_prefab():
    return obj("second_tree", None, [box([0.6, 3, 0.6], [0, 1.5, 0])], [
        mesh("Trunk", "cylinder", [0, 0.9, 0], [0.34, 0.9, 0.34], "#6B4A2B"),
        mesh("Crown", "sphere", [0, 2.5, 0], [2.2, 2.3, 2.2], "#3E8E41"),
        mesh("Crown2", "sphere", [0.4, 3.1, -0.25], [1.4, 1.4, 1.4], "#4FA84A")])


def fence_prefab():
    # 10 m of post-and-rail fence along Z.
    posts = [mesh("Post", "cube", [0, 0.55, z], [0.14, 1.1, 0.14], "#8A6A45") for z in (-5, -2.5, 0, 2.5, 5)]
    return obj("second_fence", None, [box([0.2, 1.1, 10], [0, 0.55, 0])], posts + [
        mesh("RailTop", "cube", [0, 0.9, 0], [0.06, 0.1, 10], "#B08A5E"),
        mesh("RailLow", "cube", [0, 0.5, 0], [0.06, 0.1, 10], "#B08A5E")])


def barn_prefab():
    r, roof, trim = "#B23A2E", "#5A3B2E", "#F2F2EE"
    return obj("second_barn", None, [box([6, 4.5, 7], [0, 2.25, 0])], [
        mesh("Walls", "cube", [0, 1.6, 0], [6, 3.2, 7], r),
        mesh("Gable", "cube", [0, 3.2, 0], [4.24, 4.24, 6.98], r, [0, 0, 45]),
        mesh("RoofR", "cube", [1.6, 4.7, 0], [4.6, 0.2, 7.4], roof, [0, 0, -45]),
        mesh("RoofL", "cube", [-1.6, 4.7, 0], [4.6, 0.2, 7.4], roof, [0, 0, 45]),
        mesh("Door", "cube", [0, 1.3, -3.51], [2.6, 2.6, 0.05], "#7A241C"),
        mesh("TrimH", "cube", [0, 1.3, -3.55], [2.7, 0.14, 0.04], trim),
        mesh("TrimV", "cube", [0, 1.3, -3.55], [0.14, 2.6, 0.04], trim),
        mesh("Loft", "cube", [0, 4.0, -3.51], [1.0, 1.0, 0.05], trim)])


def silo_prefab():
    return obj("second_silo", None, [box([2.4, 7, 2.4], [0, 3.5, 0])], [
        mesh("Tube", "cylinder", [0, 3, 0], [2.4, 3, 2.4], "#C9CDD2"),
        mesh("Band", "cylinder", [0, 4.5, 0], [2.45, 0.08, 2.45], "#8E959D"),
        mesh("Cap", "sphere", [0, 6, 0], [2.4, 1.5, 2.4], "#8E959D")])


def house_prefab():
    return obj("second_house", None, [box([5, 4, 5], [0, 2, 0])], [
        mesh("Walls", "cube", [0, 1.4, 0], [5, 2.8, 5], "#EDE3C8"),
        mesh("Roof", "cube", [0, 3.3, 0], [3.8, 3.8, 5.2], "#8C3B2B", [0, 0, 45]),
        mesh("Door", "cube", [0, 0.9, -2.51], [0.9, 1.8, 0.05], "#6B4A2B"),
        mesh("WinL", "cube", [-1.5, 1.7, -2.51], [0.8, 0.7, 0.05], "#9FD3EA"),
        mesh("WinR", "cube", [1.5, 1.7, -2.51], [0.8, 0.7, 0.05], "#9FD3EA")])


def bale_prefab():
    return obj("second_bale", None, [box([1.2, 1.2, 1.2], [0, 0.6, 0])], [
        mesh("Bale", "cylinder", [0, 0.6, 0], [1.2, 0.6, 1.2], "#E0BE5A", [0, 0, 90]),
        mesh("Band", "cylinder", [0, 0.6, 0], [1.22, 0.05, 1.22], "#A8842E", [0, 0, 90])])


def finish_prefab():
    # The finish: a lamp post with a light and a glowing ring the tractor
    # drives into. LightWithTractor's panel is set where it is placed.
    return obj("second_finish", None, [
        box([5, 3, 3.5], [0, 1.5, 0], trigger=True),
        {"type": "LightWithTractor"}], [
        mesh("Ring", "cylinder", [0, 0.03, 0], [5, 0.03, 3.6],
             "{\"color\": [1.0, 0.85, 0.2, 0.45], \"transparent\": true, \"unlit\": true}"),
        mesh("PostL", "cylinder", [-2.8, 1.6, 0], [0.16, 1.6, 0.16], "#4A4A4A"),
        mesh("PostR", "cylinder", [2.8, 1.6, 0], [0.16, 1.6, 0.16], "#4A4A4A"),
        mesh("Beam", "cube", [0, 3.2, 0], [5.8, 0.2, 0.2], "#4A4A4A"),
        mesh("Lamp", "sphere", [0, 3.0, 0], [0.5, 0.5, 0.5], "{\"color\": [1.0, 0.95, 0.55, 1], \"unlit\": true}"),
        obj("Glow", [0, 2.6, 0], [{"type": "Light", "lightType": "point", "color": [1, 0.85, 0.4],
                                    "intensity": 2.5, "range": 9}]),
        mesh("Flag", "cube", [0, 3.6, 0], [1.6, 0.6, 0.04], "#2FA84F")],
        tag="home")


def hud_button(name, pos, size, color, label, down, up, font=34):
    return ui(name, "bottom-right", size, pos,
              [image(color), {"type": "EventTrigger", "pointerDown": down, "pointerUp": up}],
              [ui("Rim", "stretch", [-10, -10], [0, 0], [image([1, 1, 1, 0.18], False)]),
               ui("Face", "stretch", [-20, -20], [0, 0], [image(color, False)]),
               ui("Label", "stretch", [0, 0], [0, 0], [text(label, font)])])


def hud_prefab():
    # The level HUD. The pedals' bindings, the counters' text and the finish
    # button are set where it is placed (they point outside the prefab).
    # A round wheel from stacked rects (the look of the menu's round buttons).
    def disc(prefix, d, color):
        shape = [(1.0, 0.42), (0.94, 0.64), (0.86, 0.8), (0.72, 0.92), (0.42, 1.0)]
        return [ui("%s%d" % (prefix, k), "middle-center", [round(d * w), round(d * h)], [0, 0],
                   [image(color, False)]) for k, (w, h) in enumerate(shape)]
    rim, inner, spoke = [0.1, 0.1, 0.12, 0.95], [0.36, 0.36, 0.4, 0.55], [0.14, 0.14, 0.16, 1]
    steer = ui("Steer", "bottom-left", [250, 250], [185, 175],
               [image([1, 1, 1, 0]), {"type": "SteeringScriptCS", "UI_Element": "/second_hud/Controls/Steer"}],
               disc("Rim", 250, rim) + disc("Inner", 190, inner) +
               [ui("SpokeH", "middle-center", [200, 26], [0, 0], [image(spoke, False)]),
                ui("SpokeV", "middle-center", [26, 100], [0, -48], [image(spoke, False)])] +
               disc("Hub", 70, [0.85, 0.2, 0.16, 1]) +
               [ui("Mark", "middle-center", [18, 30], [0, 108], [image(GOLD, False)])])
    controls = ui("Controls", "stretch", [0, 0], [0, 0], None, [
        steer,
        hud_button("Accelerator", [-105, 150], [140, 210], [0.2, 0.62, 0.2, 0.95], "GO", [], []),
        hud_button("Brake", [-275, 120], [130, 150], [0.75, 0.18, 0.14, 0.95], "STOP", [], [], 28)])
    task = ui("Task", "top", [760, 112], [0, -66], [image(DARK), {"type": "SafeArea", "reserved": ["banner:top-left"]}], [
        ui("Stripe", "stretch-top", [0, 8], [0, 0], [image(ORANGE, False)], pivot=[0.5, 1]),
        ui("Hint", "stretch", [-30, -50], [0, 20], [text("", 24, WHITE)]),
        ui("Go", "stretch", [-30, -50], [0, 20], [text("Well done! Now drive to the light", 24, GOLD)], active=False),
        ui("Progress", "stretch-bottom", [-30, 44], [0, 6], [text("", 30, GOLD)], pivot=[0.5, 0])])
    pause_btn = button("ui_icon_button_blue", "PauseButton", "top-right", [88, 88], [-70, -70], "II", [], 34)
    pause = ui("Pause", "stretch", [0, 0], [0, 0], [image([0, 0, 0, 0.6])], [
        panel("Board", [560, 440], "PAUSED", [
            button("ui_button_green", "Resume", "middle-center", [320, 84], [0, 70], "RESUME", []),
            button("ui_button_blue", "Restart", "middle-center", [320, 84], [0, -30], "RESTART", []),
            button("ui_button_red", "Menu", "middle-center", [320, 84], [0, -130], "MENU", [])], active=True)],
        active=False)
    complete = ui("Complete", "stretch", [0, 0], [0, 0], [image([0, 0, 0, 0.55])], [
        panel("Board", [620, 420], "LEVEL COMPLETE", [
            ui("Stars", "middle-center", [420, 90], [0, 60], None, [
                dict(ui("Star%d" % i, "middle-center", [64, 64], [(i - 1) * 110, 0], [image(GOLD, False)],
                        [dict(ui("Tip", "middle-center", [64, 64], [0, 0], [image(GOLD, False)]), rotation=[0, 0, 45]),
                         ui("Core", "middle-center", [34, 34], [0, 0], [image([1, 0.93, 0.6, 1], False)])]),
                     rotation=[0, 0, 0])
                for i in range(3)]),
            ui("Text", "middle-center", [560, 50], [0, -20], [text("Great work, farmer!", 30, WHITE)]),
            button("ui_button_green", "Finish", "middle-center", [320, 90], [0, -115], "FINISH", []),
            {"prefab": "share_button", "name": "Share", "components": [rect("bottom-right", [140, 56], [-90, 150])]}],
            active=True)],
        active=False)
    return obj("second_hud", None, [{"type": "Canvas", "fitReference": True}], [controls, task, pause_btn, pause, complete])


# -- scenes ---------------------------------------------------------------------------------


def look():
    return [
        obj("Look", None, [{"type": "RenderSettings", "ambientColor": [0.44, 0.44, 0.5], "skyTop": [0.22, 0.48, 0.9],
                            "skyBottom": [0.86, 0.92, 1.0], "fog": True, "fogMode": "exp2",
                            "fogColor": [0.84, 0.9, 0.97], "fogDensity": 0.012}]),
        obj("Sun", None, [{"type": "Light", "lightType": "directional", "color": [1, 0.94, 0.82], "intensity": 1.1}],
            rotation=[40, -35, 0])]


def ground():
    return obj("Ground", [0, 0, 30], [
        {"type": "MeshRenderer", "mesh": "plane",
         "material": "{\"texture\": \"textures/ground.png\", \"tiling\": [40, 40], \"specular\": 0, \"color\": [0.72, 0.9, 0.55, 1]}"},
        box([30, 1, 30], [0, -0.5, 0])], scale=[30, 1, 30])


def farm_decor(finish_z):
    """Farmyard at the start, fences beside the way, trees and side fields."""
    d = []
    road_len = finish_z + 24
    d.append(mesh("Road", "cube", [0, 0.005, road_len / 2 - 12], [5, 0.01, road_len], "#A08462"))
    d.append({"prefab": "second_house", "name": "House", "position": [-18, 0, -6], "rotation": [0, 90, 0]})
    d.append({"prefab": "second_silo", "name": "Silo", "position": [17, 0, -4]})
    d.append({"prefab": "second_barn", "name": "Barn", "position": [0, 0, finish_z + 12]})
    d.append({"prefab": "second_silo", "name": "Silo2", "position": [8, 0, finish_z + 13]})
    for i, z in enumerate(range(0, int(finish_z) + 10, 10)):
        d.append({"prefab": "second_fence", "name": "FenceL", "position": [-11, 0, z]})
        d.append({"prefab": "second_fence", "name": "FenceR", "position": [11, 0, z]})
    rnd = random.Random(3)
    for z in range(-10, int(finish_z) + 30, 9):
        for side in (-1, 1):
            x = side * (15 + rnd.random() * 6)
            if z < 4 and abs(x) < 22:
                continue  # the farmyard
            d.append({"prefab": "second_tree", "name": "Tree", "position": [round(x, 2), 0, z + rnd.randint(0, 4)],
                      "scale": round(0.85 + rnd.random() * 0.5, 2)})
    for side in (-1, 1):
        d.append(mesh("SideField", "cube", [side * 32, 0.02, finish_z / 2], [16, 0.04, finish_z],
                      "#C9A640" if side < 0 else "#6FA83A"))
        for k in range(7):
            d.append(mesh("Rows", "cube", [side * 32 + (k - 3) * 2, 0.12, finish_z / 2], [0.6, 0.2, finish_z - 2],
                          "#B8942E" if side < 0 else "#5E962F"))
    for i, (x, z) in enumerate([(-7.5, 4), (-8.5, 6), (7.8, finish_z + 4)]):
        d.append({"prefab": "second_bale", "name": "Bale", "position": [x, 0, z]})
    return d


def camera():
    return obj("Main Camera", [0, 6, -10], [
        {"type": "Camera", "fieldOfView": 55, "clearFlags": "sky", "farClip": 400},
        {"type": "camsmoothfollow", "target": "/Player", "distance": 9, "height": 3.8,
         "heightDamping": 3, "rotationDamping": 3}], tag="MainCamera")


def hud(task_hint, progress=""):
    player = "/Player"
    return {"prefab": "second_hud", "name": "Canvas", "children": [
        {"name": "Controls", "children": [
            {"name": "Accelerator", "components": [{"type": "EventTrigger",
                                                    "pointerDown": [bind(player, "TractorControlFLAT.onRace")],
                                                    "pointerUp": [bind(player, "TractorControlFLAT.onLeave")]}]},
            {"name": "Brake", "components": [{"type": "EventTrigger",
                                              "pointerDown": [bind(player, "TractorControlFLAT.onBreak")],
                                              "pointerUp": [bind(player, "TractorControlFLAT.onLeave")]}]}]},
        {"name": "Task", "children": [
            {"name": "Hint", "components": [{"type": "Text", "text": task_hint}]},
            {"name": "Progress", "components": [{"type": "Text", "text": progress}]}]},
        {"name": "PauseButton", "components": [{"type": "Button", "onClick": [bind("/Level", "clicksPlay.onPause")]}]},
        {"name": "Pause", "children": [{"name": "Board", "children": [
            {"name": "Resume", "components": [{"type": "Button", "onClick": [bind("/Level", "clicksPlay.onPauseExit")]}]},
            {"name": "Restart", "components": [{"type": "Button", "onClick": [bind("/Level", "clicksPlay.Restart")]}]},
            {"name": "Menu", "components": [{"type": "Button", "onClick": [bind("/Level", "SceneLink.go")]}]}]}]},
        {"name": "Complete", "children": [{"name": "Board", "children": [
            {"name": "Finish", "components": [{"type": "Button", "onClick": [bind("/Finish", "LightWithTractor.onClick")]}]}]}]}]}


def level_object(gates):
    comps = [{"type": "clicksPlay", "interactive": "/Canvas/Controls", "pauseImage": "/Canvas/Pause"},
             {"type": "SceneLink", "scene": "Main Menu", "background": True, "click": False}]
    comps += gates
    return obj("Level", None, comps)


def gate(key, at_least):
    return [{"type": "TaskGate", "key": key, "atLeast": at_least, "finish": "/Finish", "hint": "/Canvas/Task/Hint"},
            {"type": "TaskGate", "key": key, "atLeast": at_least, "finish": "/Canvas/Task/Go"}]


def finish(z, hidden):
    f = {"prefab": "second_finish", "name": "Finish", "position": [0, 0, z],
         "components": [{"type": "LightWithTractor", "success": "/Canvas/Complete"}]}
    if hidden:
        f["active"] = False
    return f


FIELD_Z0 = 12.0   # first row of pieces
STEP = 0.75


def strip(tag, rows, visual=None, layer=None):
    """rows x 4 pieces across the road, STEP apart, starting at FIELD_Z0."""
    piece = {"name": "Piece", "tag": tag, "position": [-1.5 * STEP, 0.25, 0],
             "repeat": {"count": [4, rows], "step": [STEP, 0, STEP]},
             "components": [box([0.5, 0.5, 0.5], trigger=True)]}
    if layer is not None:
        piece["layer"] = layer
    if visual:
        piece["children"] = visual
    return obj("Pieces", [0, 0, FIELD_Z0], None, [piece])


def soil(name, length, texture=None, painted=False, color="#6E4B2E"):
    z = FIELD_Z0 + (length - 1) * STEP / 2
    if texture:
        mat = "{\"texture\": \"textures/%s\", \"specular\": 0}" % texture
    else:
        mat = "color:" + color
    comps = [{"type": "MeshRenderer", "mesh": "plane", "material": mat}]
    if painted:
        comps.append({"type": "MeshCollider", "mesh": "plane"})
    return obj(name, [0, 0.07 if painted else 0.03, z], comps, scale=[FIELD_W / 10, 1, FIELD_L / 10])


def nozzles(n, width, y, z):
    xs = [(-width / 2 + width * (i + 0.5) / n) for i in range(n)]
    return [obj("Nozzle%d" % i, [round(x, 3), y, z], [{"type": "Hall"}]) for i, x in enumerate(xs)]


def player(tools):
    return {"prefab": "second_tractor", "name": "Player", "position": [0, 0.8, 0], "children": tools}


def plough_tool():
    blades = [mesh("Blade%d" % i, "cube", [-1.35 + i * 0.54, -0.35, 0], [0.12, 0.55, 0.7], "#9DA3A8", [20, 0, 0])
              for i in range(6)]
    return obj("Plough", [0, -0.1, -2.7], [box([3.4, 1.4, 1.2], trigger=True),
                                          {"type": "sprayColliderScript", "tt": "/Canvas/Task/Progress"}],
               [mesh("Frame", "cube", [0, 0.15, 0], [3.2, 0.18, 0.3], "#C8322A"),
                mesh("Arm", "cube", [0, 0.2, 0.75], [0.22, 0.16, 1.2], "#3A3A3A")] + blades
               + nozzles(12, 3.0, 0.0, -0.2), layer=2)


def sprayer_tool():
    mist = {"type": "ParticleSystem", "rateOverTime": 60, "startLifetime": 0.6, "startSpeed": 2.5, "startSize": 0.35,
            "startColor": [0.85, 0.93, 1.0, 0.55], "shape": "box", "boxSize": [3.2, 0.1, 0.1], "gravityModifier": 0.4,
            "fadeOut": True, "simulationSpace": "world"}
    return obj("Sprayer", [0, 0.1, -2.6], [box([3.4, 1.6, 1.2], trigger=True),
                                          {"type": "sprayColliderScript", "tt": "/Canvas/Task/Progress"}],
               [mesh("Tank", "cylinder", [0, 0.55, 0.55], [0.9, 0.45, 0.9], "#E8E8E8", [90, 0, 0]),
                mesh("Boom", "cube", [0, -0.15, 0], [3.4, 0.1, 0.1], "#F2C230"),
                obj("Mist", [0, -0.25, 0], [mist], rotation=[90, 0, 0])]
               + nozzles(24, 3.0, -0.2, -0.15), layer=2)


def header_tool():
    reel = [mesh("Bat%d" % i, "cube", [0, 0.5, 0], [3.2, 0.06, 0.06], "#F2C230", [i * 60, 0, 0]) for i in range(3)]
    return obj("Header", [0, -0.1, 2.6], [box([3.4, 1.6, 1.0], trigger=True),
                                         {"type": "fasalColliderScript", "tt": "/Canvas/Task/Progress"}],
               [mesh("Table", "cube", [0, -0.3, 0], [3.4, 0.12, 0.9], "#C8322A"),
                mesh("SideL", "cube", [-1.7, 0, 0], [0.06, 0.6, 0.9], "#C8322A"),
                mesh("SideR", "cube", [1.7, 0, 0], [0.06, 0.6, 0.9], "#C8322A"),
                mesh("Reel", "cylinder", [0, 0.5, 0], [0.12, 1.7, 0.12], "#3A3A3A", [0, 0, 90])] + reel, layer=2)


def cultivator_tool():
    tines = [mesh("Tine%d" % i, "cube", [-1.4 + i * 0.4, -0.35, 0], [0.06, 0.5, 0.12], "#9DA3A8")
             for i in range(8)]
    return obj("Cultivator", [0, -0.1, -2.6], [box([3.4, 1.4, 1.0], trigger=True),
                                              {"type": "hallcolliderscript", "tt": "/Canvas/Task/Progress"}],
               [mesh("Bar", "cube", [0, 0.05, 0], [3.2, 0.14, 0.2], "#2F7FC8"),
                mesh("Roller", "cylinder", [0, -0.3, -0.35], [0.35, 1.6, 0.35], "#555555", [0, 0, 90])] + tines,
               layer=2)


def trolley_tool():
    blue = "#2F7FC8"
    return obj("Trolley", [0, 0.0, -3.9], None, [
        mesh("Bed", "cube", [0, 0.3, 0], [2.0, 0.12, 2.6], blue),
        mesh("SideL", "cube", [-1.0, 0.65, 0], [0.06, 0.7, 2.6], blue),
        mesh("SideR", "cube", [1.0, 0.65, 0], [0.06, 0.7, 2.6], blue),
        mesh("Front", "cube", [0, 0.65, 1.3], [2.0, 0.7, 0.06], blue),
        mesh("Back", "cube", [0, 0.65, -1.3], [2.0, 0.7, 0.06], blue),
        mesh("Drawbar", "cube", [0, 0.1, 1.75], [0.2, 0.12, 0.9], "#3A3A3A"),
        mesh("WheelL", "cylinder", [-1.1, -0.15, 0], [0.75, 0.15, 0.75], "#1E1E1E", [0, 0, 90]),
        mesh("WheelR", "cylinder", [1.1, -0.15, 0], [0.75, 0.15, 0.75], "#1E1E1E", [0, 0, 90]),
        # What the pouring lands in.
        obj("Bin", [0, 0, 0], [box([1.9, 0.75, 2.5], [0, 0.62, 0])], tag="troly")])


def wheat_visual():
    return [mesh("Stalks", "cube", [0, 0.15, 0], [0.6, 0.8, 0.6], "#D9B44A"),
            mesh("Ears", "cube", [0, 0.6, 0], [0.62, 0.16, 0.62], "#E8C95E")]


def clod_visual():
    return [mesh("Clod", "cube", [0, -0.12, 0], [0.55, 0.28, 0.55], "#5A3A22", [0, 30, 0])]


def level_scene(hint, tools, work, gates, finish_z, hidden, progress=""):
    objects = [camera()] + look() + [ground()] + farm_decor(finish_z) + work + [
        player(tools), finish(finish_z, hidden), level_object(gates), hud(hint, progress)]
    # The black page over the scene's start and the screenshot keys.
    objects.append({"prefab": "gameplay_overlay", "name": "GameplayOverlay"})
    return {"objects": objects}


def harvester_pourer():
    """A combine harvester parked beside the road, pouring grain from its pipe."""
    g, dark = "#3F9A3A", "#2F2F2F"
    pour = {"type": "ParticleSystem", "rateOverTime": 40, "startLifetime": 1.1, "startSpeed": 1.5,
            "startSize": 0.22, "startColor": [0.93, 0.78, 0.3, 1], "shapeAngle": 8, "shapeRadius": 0.15,
            "gravityModifier": 1, "collision": True, "collisionTag": "troly", "simulationSpace": "world"}
    heap = {"type": "ParticleSystem", "rateOverTime": 14, "startLifetime": 1.2, "startSpeed": 0.6,
            "startSize": 0.9, "startColor": [0.95, 0.8, 0.32, 0.9], "shape": "box", "boxSize": [1.6, 0.1, 1.6],
            "gravityModifier": -0.05, "fadeOut": True}
    return obj("Tractor", [6.2, 0, 30], [
        {"type": "RigidBody", "mass": 6000, "isKinematic": True},
        box([2.8, 3.4, 5.5], [0, 1.7, 0])], [
        mesh("Body", "cube", [0, 1.7, 0], [2.6, 2.2, 5.2], g),
        mesh("Cab", "cube", [0, 3.3, 1.8], [1.8, 1.2, 1.4],
             "{\"color\": [0.62, 0.85, 0.96, 0.85], \"transparent\": true, \"specular\": 0.6}"),
        mesh("CabRoof", "cube", [0, 3.95, 1.8], [2.0, 0.1, 1.6], "#F2F2EE"),
        mesh("Tank", "cube", [0, 3.1, -0.9], [2.2, 0.8, 2.6], g),
        mesh("Wheel1", "cylinder", [-1.45, 0.8, 1.4], [1.6, 0.3, 1.6], dark, [0, 0, 90]),
        mesh("Wheel2", "cylinder", [1.45, 0.8, 1.4], [1.6, 0.3, 1.6], dark, [0, 0, 90]),
        mesh("Wheel3", "cylinder", [-1.4, 0.55, -1.8], [1.1, 0.25, 1.1], dark, [0, 0, 90]),
        mesh("Wheel4", "cylinder", [1.4, 0.55, -1.8], [1.1, 0.25, 1.1], dark, [0, 0, 90]),
        mesh("Header", "cube", [0, 0.7, 3.3], [4.4, 0.7, 1.2], "#C8322A"),
        mesh("PipeUp", "cylinder", [-1.1, 3.4, -0.9], [0.35, 0.6, 0.35], "#DADADA"),
        mesh("Pipe", "cylinder", [-3.6, 4.5, -0.9], [0.35, 2.6, 0.35], "#DADADA", [0, 0, 88]),
        obj("Daany", [0, 3.6, -0.9], [heap]),
        obj("Pour", [-6.2, 4.25, -0.9], [pour, {"type": "Particlecollision", "daany": "/Finish"}],
            rotation=[90, 0, 0])])


def levels():
    out = {}
    out["Start Up"] = level_scene("Drive your tractor to the light at the barn", [], [], [], 46.0, False)

    out["Level 1"] = level_scene(
        "Plough the whole strip: drive the plough over it", [plough_tool()],
        [soil("Field", 55, "second_stubble.png", painted=True), strip("plough", 55, layer=2)],
        gate("fasalkatti", 217), FIELD_Z0 + 55 * STEP + 12, True, "0 % Done !")

    out["Spray"] = level_scene(
        "Spray the young crop: drive the sprayer along the strip", [sprayer_tool()],
        [soil("Field", 55, "second_crop.png", painted=True), strip("plough", 55, layer=2)],
        gate("fasalkatti", 217), FIELD_Z0 + 55 * STEP + 12, True, "0 % Done !")

    out["Level 2"] = level_scene(
        "Harvest the wheat: drive the header through it", [header_tool()],
        [soil("Field", 44, color="#8A6A3A"), strip("fasal", 44, wheat_visual())],
        gate("completeBG", 10), FIELD_Z0 + 44 * STEP + 12, True, "0% Done !")

    out["Level 3"] = level_scene(
        "Break up the clods with the cultivator", [cultivator_tool()],
        [soil("Field", 44, color="#6E4B2E"), strip("CubeCollider", 44, clod_visual())],
        gate("completeBG", 10), FIELD_Z0 + 44 * STEP + 12, True, "0 % Done !")

    trolly = level_scene("Fill the trolley under the harvester's pipe, then drive to the light", [trolley_tool()],
                         [harvester_pourer(),
                          obj("CheckPoints", None, None, [obj("CP01", [0, 0, 34.5], [box([4, 2.4, 2], [0, 1.2, 0], trigger=True),
                                                                                   {"type": "destroyingscriptt"}],
                                                              tag="CheckPoint")])],
                         [], 56.0, True)
    out["Trolly"] = trolly
    return out


LEVEL_LIST = [("START UP", "Drive"), ("PLOUGH", "Level 1"), ("SPRAY", "Spray"), ("HARVEST", "Level 2"),
              ("CULTIVATE", "Level 3"), ("TROLLEY", "Trolly")]


# A menu screen laid out clear of the top banner, scaled to keep its 1280x720 layout.
SCREEN_AREA = {"type": "SafeArea", "reserved": ["banner:top"], "referenceSize": [1280, 720]}


def main_menu():
    lvl_colors = [([0.184, 0.49, 0.094, 1.0], [0.4, 0.788, 0.227, 1.0]),
                  ([0.102, 0.373, 0.659, 1.0], [0.208, 0.627, 0.941, 1.0]),
                  ([0.62, 0.3, 0.05, 1.0], [0.941, 0.541, 0.11, 1.0])]
    buttons = []
    for i, (title, _) in enumerate(LEVEL_LIST):
        rim, face = lvl_colors[i // 2]
        col, row = i % 3, i // 3
        kids = []
        for k in range(5):
            kids.append({"name": "Rim%d" % k, "components": [{"type": "Image", "color": rim}]})
            kids.append({"name": "Face%d" % k, "components": [{"type": "Image", "color": face}]})
        kids.append({"name": "Label", "components": [{"type": "Text", "text": str(i + 1), "fontSize": 58, "maxSize": 58}]})
        kids.append(ui("Name", "bottom", [220, 36], [0, -4], [text(title, 24, WHITE)], pivot=[0.5, 1]))
        # Darkens the button while it is locked: the button tints it with
        # its disabled colour, and hides it (alpha 0) while it can be used.
        kids.append(ui("Locked", "stretch", [0, 0], [0, 0], [image([0.03, 0.04, 0.08, 0.82], False)]))
        buttons.append({"prefab": "ui_level_button", "name": "Level%d" % (i + 1),
                        "components": [rect("middle-center", [130, 130], [(col - 1) * 230, 95 - row * 200]),
                                       {"type": "Button", "interactable": False,
                                        "targetGraphic": "/Canvas/Selection/Board/Grid/Level%d/Locked" % (i + 1),
                                        "normalColor": [1, 1, 1, 0], "pressedColor": [1, 1, 1, 0.3],
                                        "disabledColor": [1, 1, 1, 1],
                                        "onClick": [bind("/Canvas/Selection", "lvlslct.selection", i + 1)]}],
                        "children": kids})
    level_refs = ["/Canvas/Selection/Board/Grid/Level%d" % (i + 1) for i in range(len(LEVEL_LIST))]
    board = {"prefab": "ui_panel", "name": "Board",
             "components": [rect("middle-center", [820, 580], [0, -10])],
             "children": [{"name": "Header", "children": [{"name": "Title", "components": [
                 {"type": "Text", "text": "CHOOSE A FARM JOB"}]}]},
                 obj("Grid", None, [rect("stretch", [0, -90], [0, -45])], buttons),
                 button("ui_icon_button_red", "Close", "top-right", [76, 76], [-8, 8], "X",
                        [bind("/Canvas/Selection", "lvlslct.backbtnSS")], 34)]}
    # Opening the level choice fades the farm behind the board in from black
    # (the page sits beneath the board and hides itself when clear).
    fade_back = ui("FadeBack", "stretch", [0, 0], [0, 0], None,
                   [ui("Page", "stretch", [0, 0], [0, 0], [image([0, 0, 0, 1], False)])], active=False)
    selection = ui("Selection", "stretch", [0, 0], [0, 0],
                   [image([0, 0, 0, 0.55]),
                    {"type": "lvlslct", "LevelsToUnlock": level_refs, "loading": "/Canvas/Loading",
                     "lvls": "/Canvas/Selection"},
                    {"type": "LevelSelection", "LevelsToUnlock": level_refs},
                    {"type": "fade_inout", "val": 3, "blackpage": "/Canvas/Selection/FadeBack/Page",
                     "canvasblack": "/Canvas/Selection/FadeBack"}], [fade_back, board], active=False)
    help_text = ("Press GO to drive and STOP to brake or reverse.\n"
                 "Turn the wheel with your finger to steer.\n"
                 "Finish each farm job, then drive into the light\n"
                 "and press FINISH. Every job opens the next one.")
    helpd = panel("Board", [760, 470], "HOW TO PLAY", [
        ui("Text", "middle-center", [680, 250], [0, 10], [text(help_text, 27, WHITE, "middle-center", False)]),
        button("ui_button_green", "Ok", "middle-center", [260, 84], [0, -170], "OK",
               [bind("/Menu", "mainmenuScript.back")])])
    quitd = panel("Board", [620, 360], "QUIT", [
        ui("Text", "middle-center", [560, 80], [0, 30], [text("Do you want to leave the farm?", 30, WHITE)]),
        button("ui_button_red", "Yes", "middle-center", [220, 84], [-130, -100], "YES",
               [bind("/Menu", "mainmenuScript.onYes")]),
        button("ui_button_green", "No", "middle-center", [220, 84], [130, -100], "NO",
               [bind("/Menu", "mainmenuScript.onNO")])])
    home = ui("Home", "stretch", [0, 0], [0, 0], None, [
        {"prefab": "ui_title", "name": "Title", "components": [rect("top", [1100, 150], [0, -70])],
         "children": [{"name": "Shadow", "components": [{"type": "Text", "text": "FARM JOBS"}]},
                      {"name": "Text", "components": [{"type": "Text", "text": "FARM JOBS"}]}]},
        ui("Sub", "top", [760, 48], [0, -160], [image([0.04, 0.06, 0.11, 0.7], False), ], [
            ui("Text", "stretch", [0, 0], [0, 0], [text("PLOUGH  -  SPRAY  -  HARVEST  -  HAUL", 28, WHITE)])]),
        button("ui_button_yellow", "Play", "bottom", [360, 110], [0, 120], "PLAY", [bind("/Menu", "mainmenuScript.play")], 56),
        button("ui_button_blue", "Help", "bottom-left", [240, 84], [170, 220], "HELP", [bind("/Menu", "mainmenuScript.help")]),
        button("ui_button_purple", "More", "bottom-left", [240, 84], [170, 120], "MORE", [bind("/Menu", "mainmenuScript.more")]),
        button("ui_button_green", "Back", "bottom-right", [240, 84], [-170, 220], "BIG FARM",
               [bind("/Canvas/Selection", "lvlslct.backbtn")], 30),
        button("ui_button_red", "Quit", "bottom-right", [240, 84], [-170, 120], "QUIT", [bind("/Menu", "mainmenuScript.quit")])])
    loading = {"prefab": "ui_loading_panel", "name": "Loading", "active": False,
               "children": [{"name": "Hint", "components": [{"type": "Text", "text": "Warming up the tractor..."}]}]}
    # Every screen of the menu keeps clear of its top banner.
    for screen in (home, selection):
        screen["components"].append(dict(SCREEN_AREA))
    canvas = obj("Canvas", None, [{"type": "Canvas", "fitReference": True}], [
        home,
        selection,
        ui("Help", "stretch", [0, 0], [0, 0], [image([0, 0, 0, 0.55]), dict(SCREEN_AREA)], [helpd], active=False),
        ui("Quit", "stretch", [0, 0], [0, 0], [image([0, 0, 0, 0.55]), dict(SCREEN_AREA)], [quitd], active=False),
        loading])
    menu = obj("Menu", None, [{"type": "mainmenuScript", "loading": "/Canvas/Loading", "quitdialogue": "/Canvas/Quit",
                               "helpdialogue": "/Canvas/Help", "selectionsDialogue": "/Canvas/Selection"}])
    cam = obj("Main Camera", [6, 4.2, -9], [{"type": "Camera", "fieldOfView": 50, "clearFlags": "sky", "farClip": 300}],
              rotation=[12, -22, 0], tag="MainCamera")
    tractor_show = {"prefab": "second_tractor_model", "name": "Tractor", "position": [1.6, 0.62, 3.0],
                    "rotation": [0, 245, 0]}
    scene = [cam] + look() + [ground()] + [
        {"prefab": "second_barn", "name": "Barn", "position": [-6, 0, 12], "rotation": [0, 20, 0]},
        {"prefab": "second_silo", "name": "Silo", "position": [-1.5, 0, 16]},
        {"prefab": "second_house", "name": "House", "position": [9, 0, 14], "rotation": [0, -15, 0]},
        mesh("Field", "plane", [-1, 0.02, 6], [0.8, 1, 0.9], "{\"texture\": \"textures/second_stubble.png\", \"specular\": 0}"),
        {"prefab": "second_bale", "name": "Bale", "position": [6.5, 0, 2]},
        {"prefab": "second_bale", "name": "Bale", "position": [7.6, 0, 3.2]},
        {"prefab": "second_tree", "name": "Tree", "position": [-9, 0, 4], "scale": 1.2},
        {"prefab": "second_tree", "name": "Tree", "position": [13, 0, 6], "scale": 1.4},
        {"prefab": "second_tree", "name": "Tree", "position": [-14, 0, 18], "scale": 1.5},
        {"prefab": "second_fence", "name": "Fence", "position": [-3.5, 0, 2]},
        tractor_show, menu, canvas, {"prefab": "fade_page", "name": "FadePage"}]
    return {"objects": scene}


def tractor_model_prefab():
    t = tractor_prefab()
    model = t["children"][0]
    wheels = []
    for w in t["children"][1:5]:
        pivot = w["children"][0]
        wheels.append(obj(w["name"], w["position"], None, pivot["children"]))
    return obj("second_tractor_model", None, None, model["children"] + wheels)


def main():
    os.makedirs(os.path.join(ROOT, "textures"), exist_ok=True)
    textures()
    prefabs = [tractor_prefab(), tractor_model_prefab(), tree_prefab(), fence_prefab(), barn_prefab(), silo_prefab(),
               house_prefab(), bale_prefab(), finish_prefab(), hud_prefab()]
    for p in prefabs:
        write_json(os.path.join(ROOT, "prefabs", p["name"] + ".json"), p)
    for name, scene in levels().items():
        write_json(os.path.join(ROOT, "scenes", name + ".json"), scene)
    write_json(os.path.join(ROOT, "scenes", "Main Menu.json"), main_menu())


if __name__ == "__main__":
    main()
