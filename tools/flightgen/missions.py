"""The flight missions' content of the scene "level1": the goal and target
zones, checkpoints, hazards, mission props and cut-scene cameras of each
level. tools/gen-flight.py builds the scene and then hands it here.

add_missions(scene) receives the whole scene (a dict with "objects") after the
world, the start points, the aeroplanes and the HUD are in, and adds to it in
place. Each level's own objects go under "/Levels/Level N" (N = 1..14,
inactive until that level is played); the intro cameras "/Cameras/democam_MN"
get their paths; every aeroplane gets what the endings need (the crash, the
target hit, the celebration, a sensor tagged "Playertest", the gear cameras);
the airfield gets its lights and small animators.

The map (metres, x east, z north): the runway along z at x = 0 from -700 to
700, the town round (-900, 900), the farmland round (900, -900), the lake at
(-1600, -1450), the sea east of x = 2600 with the carrier at (3600, 0).

ROUTES lists, per level, the points a player flies through in order (the
checkpoints, then the goal or the target): the tests fly them.
"""
import math

from scenekit import box, col, find, mat, mesh, obj, rect, text, trigger
from scenekit import image as image_

MAIN_CAMERA = "/Cameras/Main Camera"
# Trigger volumes sit on the layer ray casts pass through, so that the
# aeroplane's altitude ray (and its gear) sees the ground below a zone.
IGNORE_RAYCAST = 2
CARRIER_DECK = 18.0
# A landing goal hugs the strip or the deck: only a touchdown, or a pass a few
# metres over it, reaches into it.
LANDING_GOAL_HEIGHT = 4.0
DECK_GOAL = (40, LANDING_GOAL_HEIGHT, 290)

# -- materials ----------------------------------------------------------------

RING = mat(color=(1.0, 0.84, 0.1, 1), unlit=True)
GOAL = mat(color=(0.2, 0.95, 0.35, 0.35), unlit=True, transparent=True)
TARGET = mat(color=(1.0, 0.35, 0.1, 0.3), unlit=True, transparent=True)
CLOSED_GOAL = mat(color=(0.85, 0.3, 0.25, 0.25), unlit=True, transparent=True)
BALLOON = col("#D35454")
STEEL = col("#5F6A6A")
DECK = col("#3C4144")
CRATE = col("#A0763C")
PAINT_RED = col("#B03A2E")
WATER_HOUSE = col("#C8B89A")
ROOF = col("#7B3F2A")


def particles(name, pos, rot=(-90, 0, 0), rate=20, life=2.0, speed=6.0, size=4.0, colour=(1, 1, 1, 0.6),
              shape="cone", angle=20, radius=2.0, box_size=None, gravity=0.0, end=2.0, active=None,
              blend="alpha", extra=None, children=None, max_particles=300):
    ps = {"type": "ParticleSystem", "rateOverTime": rate, "startLifetime": life, "startSpeed": speed,
          "startSize": size, "startColor": list(colour), "shape": shape, "shapeAngle": angle,
          "shapeRadius": radius, "endSizeScale": end, "fadeOut": True, "simulationSpace": "world",
          "gravityModifier": gravity, "maxParticles": max_particles}
    if box_size:
        ps["boxSize"] = list(box_size)
    comps = [ps, {"type": "ParticleRenderer", "blend": blend, "material": mat(color=(1, 1, 1, 1), transparent=True)}]
    if extra:
        comps += extra
    return obj(name, pos, rot, comps=comps, children=children, active=active)


def fire(name, pos, spread=30):
    """A fire that goes out when "fireoff" turns "yes": flames and a smoke column."""
    flames = [particles("Flames %d" % i, (dx, 0, dz), rate=30, life=1.2, speed=8, size=9,
                        colour=(1, 0.45, 0.08, 0.85), angle=15, radius=4, end=0.4, blend="additive")
              for i, (dx, dz) in enumerate(((0, 0), (spread * 0.5, spread * 0.3), (-spread * 0.4, spread * 0.5)))]
    smoke = particles("Smoke", (0, 12, 0), rate=12, life=6, speed=10, size=14, colour=(0.15, 0.15, 0.15, 0.6),
                      angle=12, radius=6, end=3.0)
    return obj(name, pos, comps=[{"type": "ParticleSystemDestroyer"}], children=flames + [smoke])


def ring(name, pos, heading=0.0, size=32.0):
    """A checkpoint: a yellow square frame the aeroplane flies through."""
    h = size / 2
    bar = 1.6
    frame = [box("Top", (0, h, 0), (size + bar, bar, bar), RING), box("Bottom", (0, -h, 0), (size + bar, bar, bar), RING),
             box("Left", (-h, 0, 0), (bar, size, bar), RING), box("Right", (h, 0, 0), (bar, size, bar), RING)]
    return trigger(name, pos, (size, size, 8), "CheckPoint", rot=(0, heading, 0),
                   comps=[{"type": "checkpoint"}], children=frame)


def ground_marker(name, pos, heading=0.0, size=24.0):
    """A taxiing checkpoint: a low gate on the ground."""
    h = size / 2
    posts = [box("Post L", (-h, 3, 0), (1, 6, 1), RING), box("Post R", (h, 3, 0), (1, 6, 1), RING),
             box("Bar", (0, 6, 0), (size, 0.8, 0.8), RING), box("Line", (0, 0.06, 0), (size, 0.04, 1.5), RING)]
    return trigger(name, pos, (size, 8, 6), "CheckPoint", rot=(0, heading, 0), comps=[{"type": "checkpoint"}],
                   children=[obj("Gate", (0, -4, 0), children=posts)])


def finish_camera(path, pos, keep_away=35.0):
    return obj("Finish camera", pos, active=False,
               comps=[{"type": "Camera", "fieldOfView": 55, "clearFlags": "sky", "farClip": 4000, "depth": 2},
                      {"type": "camerafollowfinal", "keepAway": keep_away}])


def goal(level_path, pos, size, cam_pos, marker=True):
    """A goal zone: reaching it (or staying 20 s in it) completes the mission."""
    path = level_path + "/Goal"
    children = [finish_camera(path, cam_pos)]
    if marker:
        children.append(box("Marker", (0, 0, 0), size, GOAL))
    return trigger("Goal", pos, size, None, comps=[
        {"type": "trigerlevelcomplte", "CamFinal": path + "/Finish camera", "CamAirplan": MAIN_CAMERA}],
        children=children)


def gated_goal(level_path, pos, size, cam_pos, rings, marker=True, landing=False):
    """A goal that opens once all `rings` of the level are passed: the goal
    zone (off until then) and its gate, whose own volume round it shows the
    "hit the waypoints" hint while the aeroplane is at the closed goal. A
    landing gate also keeps the goal closed to an aeroplane coming in too hard
    to land (it breaks on the surface instead); its green marker sits on the
    gate, so that it stays in sight while the goal closes and opens."""
    shut = [box("Closed marker", (0, 0, 0), size, CLOSED_GOAL)] if marker and rings else []
    if marker and landing:
        shut.append(box("Marker", (0, 0, 0), size, GOAL))
    gate = trigger("Goal gate", pos, size, None, children=shut or None, comps=[
        {"type": "goalgate", "goal": level_path + "/Goal", "rings": rings}
        | ({"closed": level_path + "/Goal gate/Closed marker"} if marker and rings else {})
        | ({"landing": True} if landing else {})])
    g = goal(level_path, pos, size, cam_pos, marker and not landing)
    g["active"] = False
    return [g, gate]


def target_zone(pos, size, name="Target", marker=True, rot=None):
    """A target zone (tag "firelevel3"): the aeroplane's hit component reacts to it."""
    children = [box("Marker", (0, 0, 0), size, TARGET)] if marker else None
    return trigger(name, pos, size, "firelevel3", rot=rot, children=children)


def target_finish(level_path, cam_pos, keep_away=35.0):
    path = level_path + "/Finish"
    return obj("Finish", comps=[{"type": "trigerlevel3", "CamFinal": path + "/Finish camera",
                                 "CamAirplan": MAIN_CAMERA}],
               children=[finish_camera(path, cam_pos, keep_away)])


def balloon(name, pos):
    """A barrage balloon: flying into it is a crash."""
    return obj(name, pos, tag="enemy", comps=[{"type": "SphereCollider", "radius": 0.5}], scale=14,
               children=[obj("Envelope", comps=[mesh("sphere", BALLOON)]),
                         box("Cable", (0, -4, 0), (0.02, 6, 0.02), STEEL, kind="cylinder")])


def hint_zone(name, kind, pos, size):
    return trigger(name, pos, size, None, comps=[{"type": kind}])


def carrier_copy(path, pos, heading):
    """A second carrier for the carrier-to-carrier flights: hull, deck, island."""
    name = path.rsplit("/", 1)[1]
    return obj(name, pos, rot=(0, heading, 0), children=[
        box("Hull", (0, CARRIER_DECK / 2 - 1, 0), (35, CARRIER_DECK - 2, 300), STEEL, solid=True),
        box("Deck", (0, CARRIER_DECK - 0.5, 0), (44, 1, 320), DECK, solid=True),
        box("Deck line", (0, CARRIER_DECK + 0.02, 0), (1, 0.04, 290), col("#F4F6F6")),
        box("Island", (18, CARRIER_DECK + 9, 20), (7, 18, 34), col("#717D7E"), solid=True),
        obj("Deck lights", (0, CARRIER_DECK + 1, -150), comps=[
            {"type": "lightstimerusing", "lights": [path + "/Deck lights/Lamp"]}],
            children=[obj("Lamp", comps=[{"type": "Light", "lightType": "point", "color": [1, 0.2, 0.1],
                                          "intensity": 0, "range": 40}])]),
    ])


def level_path(n):
    return "/Levels/Level %d" % n


# -- the fourteen missions ----------------------------------------------------
# Each returns the level's objects; ROUTES[n] the points the player flies through.

ROUTES = {}


def mission_1():
    """FIRST TASK: take off, three rings, the destination over the town."""
    p = level_path(1)
    rings = [(0, 70, 1000), (-250, 110, 1450), (-600, 140, 1350)]
    ROUTES[1] = rings + [(-900, 140, 900)]
    return [
        hint_zone("Take-off zone", "trigerstart", (0, 5, -560), (45, 10, 220)),
        hint_zone("Hints end", "trigerpopups", (0, 60, 300), (300, 120, 60)),
        ring("Ring 1", rings[0]), ring("Ring 2", rings[1], -40), ring("Ring 3", rings[2], -120),
        *gated_goal(p, (-900, 140, 900), (180, 140, 180), (-700, 200, 700), len(rings)),
    ]


def mission_2():
    """SECOND TASK: seven rings round the east, the destination over the farm."""
    p = level_path(2)
    # From the third ring on, each sits where a steady turn of about 600 m
    # out of the one before lines up with it (the aeroplanes turn at about
    # 7.5 degrees a second in every scheme).
    rings = [(0, 70, 900), (300, 110, 1450), (800, 130, 1650), (1460, 130, 1430), (1790, 120, 770),
             (1710, 110, 100), (1390, 100, -410)]
    headings = [0, 30, 80, 120, 170, 190, 220]
    ROUTES[2] = rings + [(900, 90, -900)]
    objs = [ring("Ring %d" % (i + 1), r, h) for i, (r, h) in enumerate(zip(rings, headings))]
    objs.append(pathfinder(p, len(rings), rings[-1]))
    objs += [
        hint_zone("Waypoint hint", "trigerrhitt", (0, 60, 620), (300, 120, 80)),
        balloon("Balloon 1", (420, 150, 1600)), balloon("Balloon 2", (1650, 140, 1050)),
        balloon("Balloon 3", (1250, 150, -150)),
        *gated_goal(p, (900, 90, -900), (220, 140, 220), (700, 160, -650), len(rings)),
    ]
    return objs


def pathfinder(level, rings, start):
    """A display aeroplane that flies round the level's rings in turn, its six
    smoke trails drawing the ring line ahead of the player (trailchecks
    repaints them; the briefing's PLAY starts it)."""
    path = level + "/Pathfinder"
    smoke = [obj("Smoke %d" % i, (x, 0, -1), comps=[
        {"type": "TrailRenderer", "time": 6, "startWidth": 2.5, "endWidth": 0, "minVertexDistance": 4,
         "alphaKeys": [[0, 0.8], [1, 0]]}]) for i, x in enumerate((-6, -3.6, -1.2, 1.2, 3.6, 6))]
    return obj("Pathfinder", start, comps=[
        {"type": "lerp_cam", "wayPoints": ["%s/Ring %d" % (level, i + 1) for i in range(rings)], "speed": 70},
        {"type": "trailchecks", "trails": ["%s/Smoke %d" % (path, i) for i in range(6)]}],
        children=smoke + [box("Fuselage", (0, 0, 0), (1.2, 1.2, 7), col("#1F618D")),
                          box("Wing", (0, 0, 0.4), (13, 0.2, 1.8), col("#F4F6F6"))])


def mission_3():
    """FIRE EXTINGUISH: the barn is on fire; a low pass through the fire puts it out."""
    p = level_path(3)
    fire_at = (1240, 0, -900)
    ROUTES[3] = [(1240, 60, -900)]
    return [
        fire("Fire", fire_at),
        target_zone((1240, 55, -900), (140, 90, 140), marker=False),
        target_finish(p, (1400, 120, -700)),
        intro_path(3, [(1390, 70, -1050), (1300, 40, -960), (1450, 100, -1120), (1600, 150, -1250)]),
    ]


RACE_RING = 40.0


def mission_4():
    """RACE: the opponent flies its own path to the goal over the hills' foot."""
    p = level_path(4)
    goal_at = (-1000, 160, 2650)
    # The aeroplanes turn at about 7.5 degrees a second whatever the controls,
    # so the second ring sits where a steady turn out of the first one (about
    # 600 m round) lines up with it, and the race rings are wider.
    rings = [(0, 80, 900), (-330, 95, 1745)]
    ROUTES[4] = rings + [goal_at]
    # The goal lies ahead of the second ring (a wide turn reaches it in every
    # scheme); the opponent swings out west and comes back to it, about 4.2 km.
    path = [(-70, 60, -500), (-70, 120, 200), (-150, 160, 1000), (-400, 200, 1900), (-900, 220, 2300),
            (-1400, 190, 2800), goal_at, (-700, 150, 2550)]
    opponent = obj("Opponent", path[0], tag="secondplayer", comps=[
        {"type": "BoxCollider", "isTrigger": True, "size": [12, 4, 10]},
        {"type": "RigidBody", "isKinematic": True, "useGravity": False},
        # Stands still until the race starts (see wire_hud).
        {"type": "SplineFollower", "points": [list(q) for q in path], "wrap": "once", "speed": 20,
         "enabled": False}],
        children=[box("Fuselage", (0, 0, 0), (1.6, 1.6, 9), PAINT_RED), box("Wing", (0, 0, 0.5), (11, 0.25, 2.2),
                                                                          col("#F4F6F6")),
                  box("Tail", (0, 0.8, -4), (3.8, 0.2, 1.2), col("#F4F6F6")),
                  box("Fin", (0, 1.6, -4), (0.2, 2.0, 1.4), PAINT_RED)])
    return [
        ring("Ring 1", rings[0], size=RACE_RING), ring("Ring 2", rings[1], -25, size=RACE_RING),
        opponent,
        *gated_goal(p, goal_at, (220, 160, 220), (-800, 220, 2400), len(rings)),
    ]


def mission_5():
    """FREE FLIGHT: land on the farm strip east of the farmland."""
    p = level_path(5)
    strip_x, strip_z0, strip_z1 = 1500.0, -300.0, 400.0
    ROUTES[5] = [(1500, 60, -600), (1500, 5, 0)]
    return [
        box("Farm strip", (strip_x, 0.05, (strip_z0 + strip_z1) / 2), (30, 0.06, strip_z1 - strip_z0),
            col("#6E6A60")),
        box("Strip line", (strip_x, 0.09, (strip_z0 + strip_z1) / 2), (1, 0.02, strip_z1 - strip_z0 - 40),
            col("#F2F2F2")),
        hint_zone("Approach", "trigerforspeedslow", (strip_x, 60, -550), (240, 120, 400)),
        obj("Strip windsock", (strip_x + 30, 0, strip_z0 + 60), children=[
            box("Pole", (0, 4, 0), (0.25, 4, 0.25), col("#D0D0D0"), kind="cylinder"),
            obj("Sock pivot", (0, 8, 0), comps=[{"type": "rotatingledder", "rotFl": 25}],
                children=[box("Sock", (0, 0, 1.6), (1, 1, 3.2), col("#E67E22"), kind="cylinder", rot=(90, 0, 0))])]),
        *gated_goal(p, (strip_x, LANDING_GOAL_HEIGHT / 2, 150), (40, LANDING_GOAL_HEIGHT, 420),
                    (strip_x - 120, 40, -100), 0, landing=True),
    ]


def mission_6():
    """EMERGENCY LANDING: the engine catches fire; land on the carrier."""
    p = level_path(6)
    ROUTES[6] = [(3000, 150, -900), (3600, 60, -400), (3600, 24, -60)]
    return [
        trigger("Engine fire zone", (1800, 260, -1800), (400, 300, 400), "demoMsix"),
        trigger("Sea level", (2950, 12, -1100), (700, 24, 1400), None, comps=[{"type": "trigerlowalitude"}]),
        obj("Escort", (2400, 320, -1300), comps=[{"type": "DEMO_MIsion6"}],
            children=[box("Body", (0, 0, 0), (2, 2, 7), col("#F4D03F")),
                      box("Rotor", (0, 1.4, 0), (10, 0.1, 0.6), STEEL)]),
        *gated_goal(p, (3600, CARRIER_DECK + LANDING_GOAL_HEIGHT / 2, 0), DECK_GOAL, (3480, 60, -220), 0,
                    marker=False, landing=True),
    ]


def mission_7():
    """FLOOD-HIT AREA: a low pass over the flooded village drops the supplies."""
    p = level_path(7)
    cx, cz = -1600.0, -1450.0
    ROUTES[7] = [(cx, 50, cz)]
    houses = []
    for i, (dx, dz) in enumerate(((-120, -60), (-40, 40), (60, -20), (140, 70), (20, -110), (-100, 100))):
        houses.append(box("House %d" % i, (cx + dx, 2, cz + dz), (14, 4, 12), WATER_HOUSE, children=[
            box("Roof", (0, 0.9, 0), (1.1, 0.5, 1.1), ROOF)]))
    crates = [box("Crate %d" % i, (cx + dx, 7, cz + dz), (2.5, 2.5, 2.5), CRATE)
              for i, (dx, dz) in enumerate(((-120, -60), (-40, 40), (60, -20), (140, 70)))]
    return [
        obj("Flooded village", children=houses),
        obj("Supplies", active=False, children=crates),
        target_zone((cx, 50, cz), (260, 80, 260), marker=False),
        target_finish(p, (cx + 250, 120, cz + 250)),
        obj("Weather", comps=[{"type": "rainonoff", "rainobjectz": p + "/Rain"}]),
        particles("Rain", (cx, 320, cz), rot=(90, 0, 0), rate=220, life=3.2, speed=95, size=0.9,
                  colour=(0.75, 0.8, 0.95, 0.5), shape="box", box_size=(1400, 1400, 10), end=1.0,
                  max_particles=800, active=False),
        intro_path(7, [(cx + 160, 40, cz - 160), (cx + 60, 25, cz - 60), (cx + 300, 90, cz - 250),
                       (cx + 450, 160, cz - 380)]),
    ]


def mission_8():
    """BOMBER MISSION: a pass over the enemy cargo ship lets the bomb go."""
    p = level_path(8)
    sx, sz = 3000.0, 2000.0
    ROUTES[8] = [(3000, 200, 800), (sx, 90, sz)]
    blast_parts = [obj("Wreck piece %d" % i, (dx, 6, dz), comps=[{"type": "bigshipdestroyed"}, mesh("cube", STEEL)],
                       scale=(4, 2, 6)) for i, (dx, dz) in enumerate(((-6, 10), (5, -8), (0, 25), (-4, -30)))]
    blast = obj("Blast", active=False, children=[
        particles("Fireball", (0, 0, 0), rate=120, life=1.5, speed=25, size=16, colour=(1, 0.5, 0.1, 0.9),
                  shape="sphere", radius=6, end=2.5, blend="additive",
                  extra=[{"type": "enabledisabled", "disabletime": 3}])] + blast_parts)
    bomb = obj("Bomb", (sx, 95, sz), comps=[
        {"type": "BoxCollider", "size": [0.8, 0.8, 2.2]}, {"type": "RigidBody", "mass": 50},
        {"type": "oncollisionbomb", "bomb": p + "/Blast"}, mesh("capsule", STEEL)], scale=(0.8, 0.8, 2.2))
    ship = obj("Cargo ship", (sx, 0, sz), tag="enemy", comps=[{"type": "BoxCollider", "size": [22, 14, 100],
                                                                "center": [0, 7, 0]}], children=[
        box("Hull", (0, 5, 0), (22, 10, 100), col("#2E4053")),
        box("Deck", (0, 10.5, 0), (21, 1, 98), col("#7F8C8D")),
        box("Bridge", (0, 17, -38), (18, 12, 12), col("#ECF0F1")),
        box("Containers", (0, 14, 10), (16, 6, 50), col("#C0392B"))])
    return [
        ship, blast,
        obj("Bomb run", active=False, children=[bomb]),
        target_zone((sx, 90, sz), (180, 120, 220), marker=False),
        target_finish(p, (sx + 250, 140, sz - 250)),
        balloon("Balloon 1", (sx - 180, 130, sz - 250)), balloon("Balloon 2", (sx + 200, 120, sz + 150)),
        intro_path(8, [(sx - 150, 60, sz - 200), (sx - 60, 35, sz - 80), (sx - 300, 110, sz - 350),
                       (sx - 500, 180, sz - 550)]),
    ]


def mission_9():
    """AERIAL REFUELING: close in behind the tanker and hold the hose."""
    p = level_path(9)
    centre, radius, height = (1500.0, -1500.0), 1500.0, 400.0
    path = [(centre[0] - radius * math.cos(a), height, centre[1] + radius * math.sin(a))
            for a in (i * math.pi / 8 for i in range(16))]
    ROUTES[9] = [(0, 400, -1900)]
    tanker = obj("Tanker", path[0], tag="enemy", comps=[
        {"type": "BoxCollider", "size": [30, 6, 26]},
        {"type": "SplineFollower", "points": [list(q) for q in path], "wrap": "loop", "speed": 32},
        {"type": "smokeParticles", "engineRevs": 1, "exhaustRate": 25, "exhaust": p + "/Tanker/Exhaust"}], children=[
        box("Fuselage", (0, 0, 0), (4, 4, 26), col("#D5D8DC")), box("Wing", (0, 0, 1), (32, 0.5, 5), col("#AEB6BF")),
        box("Tail", (0, 2, -12), (10, 0.4, 3), col("#AEB6BF")), box("Fin", (0, 4, -12), (0.4, 5, 3), PAINT_RED),
        box("Hose", (0, -2.5, -24), (0.4, 0.4, 24), col("#1C2833")),
        box("Basket", (0, -3, -37), (2.2, 2.2, 1.2), col("#F5B041"), kind="cylinder", rot=(90, 0, 0)),
        particles("Exhaust", (0, 0, -13), rot=(0, 180, 0), rate=25, life=1.5, speed=4, size=3,
                  colour=(0.6, 0.6, 0.6, 0.4), angle=8, radius=1),
        target_zone((0, -4, -44), (22, 14, 22), name="Refuel zone", marker=False)])
    return [
        tanker,
        obj("Refuel camera", (60, 420, -1900), active=False, comps=[
            {"type": "Camera", "fieldOfView": 50, "clearFlags": "sky", "farClip": 4000, "depth": 2},
            {"type": "camerafollowfinal", "keepAway": 45}]),
        obj("Finish", comps=[{"type": "trigerlevel3", "CamFinal": p + "/Refuel camera", "CamAirplan": MAIN_CAMERA}]),
        intro_path(9, [(60, 395, -2120), (20, 385, -2170), (120, 420, -2050), (220, 460, -1900)]),
    ]


def carrier_route(n, rings, headings, carrier_at, carrier_heading):
    p = level_path(n)
    deck = (carrier_at[0], CARRIER_DECK + LANDING_GOAL_HEIGHT / 2, carrier_at[2])
    ROUTES[n] = rings + [deck]
    back = -1 if carrier_heading == 180 else 1
    objs = [carrier_copy(p + "/Carrier B", carrier_at, carrier_heading)]
    objs += [ring("Ring %d" % (i + 1), r, h) for i, (r, h) in enumerate(zip(rings, headings))]
    objs += gated_goal(p, deck, DECK_GOAL, (carrier_at[0] - 120, 60, carrier_at[2] - back * 260), len(rings),
                       marker=False, landing=True)
    return objs


def mission_10():
    """FLIGHT FROM AIRCRAFT: from the carrier to a second one up north."""
    return carrier_route(10, [(3600, 70, 700), (3420, 110, 1500), (3150, 80, 2300)], [0, -15, -10],
                         (3000, 0, 3200), 0)


def mission_12():
    """FLIGHT FROM AIRCRAFT: from the carrier round to a second one down south, past enemy ships."""
    objs = carrier_route(12, [(3700, 90, 900), (4400, 130, 1100), (4700, 120, 200), (4650, 80, -1300)],
                         [20, 110, 170, 180], (4600, 0, -2600), 180)
    objs += [obj("Enemy ship %d" % i, pos, tag="enemy",
                 comps=[{"type": "BoxCollider", "size": [16, 30, 70], "center": [0, 15, 0]}],
                 children=[box("Hull", (0, 4, 0), (16, 8, 70), col("#4D5656")),
                           box("Mast", (0, 18, 0), (1.5, 22, 1.5), col("#2C3E50"))])
             for i, pos in enumerate(((4250, 0, 1250), (4900, 0, 500), (4500, 0, -700)))]
    return objs


def mission_11():
    """TAXI: along the taxiway through the gates to the runway's end."""
    p = level_path(11)
    gates = [((130, 4, -300), 90), ((120, 4, -450), 0), ((120, 4, -560), 0), ((60, 4, -580), 90)]
    ROUTES[11] = [g for g, _ in gates] + [(0, 4, -630)]
    truck_path = ["%s/Truck path/P%d" % (p, i) for i in range(4)]
    return [ground_marker("Gate %d" % (i + 1), g, h) for i, (g, h) in enumerate(gates)] + [
        hint_zone("Slow down", "trigerforspeedslow", (120, 5, -430), (40, 10, 260)),
        obj("Truck path", children=[obj("P%d" % i, q, comps=[mesh("sphere", RING), {"type": "Waypoint"}], scale=1)
                                    for i, q in enumerate(((170, 1.5, -230), (170, 1.5, -380), (260, 1.5, -400),
                                                           (260, 1.5, -220)))]),
        obj("Fuel truck", (170, 1.5, -230), comps=[{"type": "lerp_cam", "wayPoints": truck_path, "speed": 6}],
            children=[box("Body", (0, 0, 0), (3, 3, 8), col("#C0392B")), box("Tank", (0, 0.6, -1), (2.6, 2.4, 5),
                                                                              col("#ECF0F1"))]),
        trigger("Truck stop", (170, 5, -300), (40, 10, 40), None,
                comps=[{"type": "activatelerpcam", "vehiclesz": p + "/Fuel truck"}]),
        *gated_goal(p, (0, 5, -630), (40, 10, 40), (60, 25, -560), len(gates)),
    ]


def mission_13():
    """RESCUE OPERATION: sailors on a raft in the sea; a low pass drops the raft kit."""
    p = level_path(13)
    rx, rz = 2900.0, -2200.0
    ROUTES[13] = [(rx, 30, rz)]
    raft_points = ["%s/Raft/Corner %d" % (p, i) for i in range(4)]
    sailors = [obj("Sailor %d" % i, (dx, 1.6, dz), comps=[
        {"type": "waypointhandle", "waypoint": raft_points, "patrolSpeed": 1.2, "pauseDuration": 1.5 + i}],
        children=[box("Body", (0, 0, 0), (0.6, 1.6, 0.4), col("#E67E22")),
                  box("Head", (0, 1.05, 0), (0.45, 0.45, 0.45), col("#F5CBA7"), kind="sphere")])
        for i, (dx, dz) in enumerate(((-2, -2), (2, 1), (0, 3)))]
    raft = obj("Raft", (rx, 0.4, rz), children=[box("Deck", (0, 0, 0), (9, 0.6, 9), col("#A04000"))] +
               [obj("Corner %d" % i, (x, 1.6, z)) for i, (x, z) in enumerate(((-3, -3), (3, -3), (3, 3), (-3, 3)))] +
               sailors)
    boat_points = ["%s/Boat path/B%d" % (p, i) for i in range(3)]
    return [
        raft,
        obj("Distress smoke", (rx + 8, 1, rz), comps=[{"type": "ParticleSystemDestroyer"}], children=[
            particles("Smoke", (0, 0, 0), rate=14, life=7, speed=9, size=10, colour=(1, 0.45, 0.2, 0.7), angle=10)]),
        obj("Boat path", children=[obj("B%d" % i, q) for i, q in enumerate(((rx + 400, 0.5, rz + 300),
                                                                            (rx + 700, 0.5, rz - 100),
                                                                            (rx + 300, 0.5, rz - 400)))]),
        obj("Rescue boat", (rx + 400, 0.5, rz + 300), comps=[{"type": "moveGO", "waypoint": boat_points,
                                                               "speed": 8, "minDistance": 2}],
            children=[box("Hull", (0, 1, 0), (4, 2, 12), col("#F4F6F6")), box("Cabin", (0, 2.8, -1), (3, 1.6, 4),
                                                                              col("#2874A6"))]),
        obj("Buoy", (rx - 200, 0.5, rz + 150), comps=[{"type": "TOGGLINGBACKANDFORTH"}],
            children=[box("Float", (0, 0.6, 0), (1.4, 1.2, 1.4), col("#E74C3C"), kind="cylinder")]),
        target_zone((rx, 30, rz), (170, 60, 170), marker=False),
        target_finish(p, (rx + 200, 90, rz + 200)),
        intro_path(13, [(rx + 60, 20, rz - 60), (rx + 20, 10, rz - 20), (rx + 160, 60, rz - 160),
                        (rx + 320, 120, rz - 300)]),
    ]


def mission_14():
    """PESTICIDE TASK: a low pass over the fields sprays them; the pests are gone."""
    p = level_path(14)
    cx, cz = 900.0, -900.0
    ROUTES[14] = [(cx, 18, cz - 120)]
    return [
        obj("Pests", (cx, 6, cz), comps=[{"type": "ParticleSystemDestroyer"}], children=[
            particles("Swarm", (0, 0, 0), rate=40, life=4, speed=1.5, size=3, colour=(0.2, 0.22, 0.1, 0.6),
                      shape="box", box_size=(500, 500, 10), end=1.0, max_particles=400)]),
        target_zone((cx, 18, cz), (460, 36, 460), marker=False),
        target_finish(p, (cx + 300, 80, cz - 300)),
        intro_path(14, [(cx + 200, 30, cz - 260), (cx + 120, 15, cz - 180), (cx + 320, 60, cz - 380),
                        (cx + 480, 120, cz - 520)]),
    ]


# -- intro cameras ------------------------------------------------------------

# Each intro path is flown in about 4.5 s: the briefing takes over at 5 s.
INTRO_SECONDS = 4.5
_intros = {}


def intro_path(n, points):
    """The path of democam_MN: the camera starts at points[0], flies to the
    others in turn (always facing the first of them, points[1]) and hands the
    view to the main camera at the last. Returns the level object holding the
    invisible waypoints."""
    start, path = points[0], points[1:]
    length = sum(math.dist(a, b) for a, b in zip(points, points[1:]))
    _intros[n] = (start, path, round(length / INTRO_SECONDS, 1))
    return obj("Intro path", children=[obj("P%d" % i, q, comps=[mesh("sphere", RING), {"type": "Waypoint"}], scale=2)
                                       for i, q in enumerate(path)])


def wire_intros(scene):
    for n, (start, path, speed) in _intros.items():
        cam = find(scene["objects"], "/Cameras/democam_M%d" % n)
        cam["position"] = list(start)
        cam.pop("rotation", None)
        cam["components"].append({"type": "lerp_camDemo", "speed": speed, "maincamera": MAIN_CAMERA,
                                  "wayPoints": ["%s/Intro path/P%d" % (level_path(n), i) for i in range(len(path))]})
    # The taxi level's intro circles the aeroplane on the apron.
    cam = find(scene["objects"], "/Cameras/democam_M11")
    cam["position"] = [200, 14, -340]
    cam["components"].append({"type": "rotateskip", "target": "/StartPoints/Level 11"})


# -- what every aeroplane carries ---------------------------------------------

def wire_aeroplanes(scene):
    planes = find(scene["objects"], "/Aeroplanes")
    for plane in planes["children"]:
        path = "/Aeroplanes/" + plane["name"]
        plane.setdefault("components", []).extend([
            {"type": "oncollsionenterfail", "explosionfx": "/Mission templates/Explosion",
             "explosiveplan": "/Mission templates/Wreck", "poitonexplosion": path + "/Explosion point",
             "originalplane": path + "/Body", "firedemo": path + "/Engine fire"},
            # Meeting the ground or a deck far too hard ends the same way.
            {"type": "hardlanding"},
            {"type": "fire_level3", "Steamonhai": path + "/Spray", "BOMBERON": level_path(8) + "/Bomb run",
             "LuggageOn": level_path(7) + "/Supplies"},
            {"type": "firecollide", "firef": path + "/On fire", "celebrate": path + "/Celebrate",
             "confetti": path + "/Confetti", "finalcam_M9": level_path(9) + "/Refuel camera"}])
        plane.setdefault("children", []).extend([
            # The mission zones know the player's aeroplane by this sensor's tag.
            trigger("Mission sensor", (0, 0, 0), (3, 2.5, 8), "Playertest") | {"layer": IGNORE_RAYCAST},
            obj("Explosion point", (0, 0, 4)),
            particles("Engine fire", (0, 0.5, 3), rot=(0, 180, 0), rate=30, life=0.8, speed=6, size=2,
                      colour=(1, 0.5, 0.1, 0.8), angle=10, radius=0.5, blend="additive", active=False),
            particles("On fire", (0, 0.5, 0), rate=20, life=1.2, speed=5, size=3, colour=(1, 0.4, 0.05, 0.7),
                      angle=25, radius=2, active=False),
            particles("Spray", (0, -1.5, -3), rot=(30, 180, 0), rate=90, life=2.5, speed=12, size=3,
                      colour=(0.85, 0.92, 1, 0.55), angle=25, radius=4, active=False,
                      extra=[{"type": "enabledisabled", "disabletime": 4}]),
            particles("Celebrate", (0, 3, 0), rate=60, life=2, speed=14, size=1.2, colour=(1, 0.85, 0.2, 0.9),
                      angle=40, radius=1, blend="additive", active=False),
            particles("Confetti", (0, 4, 0), rate=80, life=3, speed=10, size=0.8, colour=(0.3, 0.9, 1, 0.9),
                      shape="sphere", radius=3, gravity=0.3, active=False),
            obj("Gear cam front", (0, -1, 9), rot=(12, 180, 0), tag="camtirefirst",
                comps=[{"type": "Camera", "enabled": False, "fieldOfView": 60, "clearFlags": "sky", "depth": 3,
                        "nearClip": 0.2, "farClip": 3000}]),
            obj("Gear cam back", (4, -1.2, -6), rot=(8, -30, 0), tag="camtiresecond",
                comps=[{"type": "Camera", "enabled": False, "fieldOfView": 60, "clearFlags": "sky", "depth": 3,
                        "nearClip": 0.2, "farClip": 3000}]),
        ])


def templates():
    wreck = [obj("Piece %d" % i, (dx, 0, dz), comps=[{"type": "bigshipdestroyed"}, mesh("cube", col("#2C2C2C"))],
                 scale=(1.5, 0.6, 3)) for i, (dx, dz) in enumerate(((0, 0), (2, -3), (-2, 3)))]
    return obj("Mission templates", active=False, children=[
        particles("Explosion", (0, 0, 0), rate=60, life=1.2, speed=14, size=6, colour=(1, 0.45, 0.08, 0.75),
                  shape="sphere", radius=3, end=2.5, extra=[{"type": "enabledisabled", "disabletime": 3}]),
        obj("Wreck", children=wreck + [particles("Smoke", (0, 0, 0), rate=20, life=5, speed=6, size=6,
                                                 colour=(0.1, 0.1, 0.1, 0.7))]),
    ])


def airfield_props():
    """Lights and small animators round the airfield, for every level."""
    approach = [obj("Approach %d" % i, (0, 1.5, -720 - 25 * i), comps=[
        {"type": "Light", "lightType": "point", "color": [1, 0.95, 0.7], "intensity": 0.6, "range": 30}])
        for i in range(4)]
    flood = [obj("Floodlight %d" % i, (250 + dx, 24, -305), rot=(60, 180 * i, 0), tag="Spotlight",
                 comps=[{"type": "Light", "lightType": "spot", "color": [1, 0.97, 0.9], "intensity": 2.5,
                         "range": 120, "spotAngle": 70, "enabled": False}]) for i, dx in enumerate((-20, 20))]
    return obj("Airfield props", children=[
        obj("Approach lights", comps=[{"type": "lightstimer",
                                       "lights": ["/Airfield props/Approach lights/Approach %d" % i for i in range(4)]}],
            children=approach),
        obj("Tower beacon", (210, 34, -120), comps=[
            {"type": "Light", "lightType": "point", "color": [1, 0.15, 0.1], "intensity": 0, "range": 60},
            {"type": "lightstimerusing", "lights": ["/Airfield props/Tower beacon"]}],
            children=[box("Lamp", (0, 0, 0), (1, 1, 1), mat(color=(1, 0.2, 0.15, 1), unlit=True), kind="sphere")]),
        obj("Radar", (210, 36, -112), comps=[{"type": "rotationsss"}],
            children=[box("Dish", (0, 0, 0), (0.3, 2, 5), col("#D5D8DC"))]),
        obj("Floodlights", children=flood),
        obj("Lights switch", comps=[{"type": "LightSwitch"}]),
        obj("Lake boat", (-1450, 0.5, -1350), rot=(0, 90, 0), comps=[{"type": "TOGGLINGBACKANDFORTH"}],
            children=[box("Hull", (0, 0.8, 0), (3, 1.6, 8), col("#F4F6F6"))]),
        obj("Gear cameras", comps=[{"type": "lerp_cam1"}]),
        obj("Ring flash", comps=[{"type": "camparticles", "ringparticles": MAIN_CAMERA + "/Ring particles"}]),
    ])


def wire_hud(scene):
    objs = scene["objects"]
    cam = find(objs, MAIN_CAMERA)
    cam.setdefault("children", []).append(
        particles("Ring particles", (0, 0, 6), rot=(0, 0, 0), rate=80, life=0.6, speed=9, size=0.5,
                  colour=(1, 0.85, 0.2, 0.9), shape="sphere", radius=2, blend="additive", active=False,
                  extra=[{"type": "diabledon"}]))
    switch = find(objs, "/Canvas/HUD/Camera switch")
    for c in switch["components"]:
        if c["type"] == "Button":
            c["onClick"] = [{"target": "/Airfield props/Gear cameras", "op": "lerp_cam1.cameachange"}]
    # The race starts when the controls appear on level 4: the race display
    # holds the opponent's start (4 s later at 20, 4 s after that at 50).
    race = find(objs, "/Canvas/HUD/Race enemy")
    race.setdefault("children", []).append(
        obj("Race start", comps=[{"type": "onenabledisablescript", "planecontroller": level_path(4) + "/Opponent"}]))
    # The completed panel's result animation ("right" 1, then 2, half a second apart).
    complete = find(objs, "/Canvas/Complete")
    complete.setdefault("components", []).extend([{"type": "Animator"}, {"type": "completeanim",
                                                                          "animm": "/Canvas/Complete"}])
    box_ = find(objs, "/Canvas/Instructions/Box")
    box_.setdefault("children", []).extend([
        obj("Level", comps=[rect("top-right", (160, 44), (-95, -30)), text("", 26, (1, 0.86, 0.3, 1)),
                            {"type": "clicktoenabled"}]),
        # A ribbon by BACK for the first 3 s of the briefing.
        obj("New mission", comps=[rect("bottom-left", (160, 36), (95, 70)), image_((0.98, 0.8, 0.2, 0.9)),
                                  {"type": "introooo"}],
            children=[obj("Text", comps=[rect("stretch", (0, 0), (0, 0)), text("NEW MISSION", 18, (0.1, 0.1, 0.1, 1))])]),
    ])
    # The completed panel's bar fills from 0 to 100 as the panel comes up.
    find(objs, "/Canvas/Complete/Box").setdefault("children", []).append(
        obj("Mission bar", comps=[rect("middle-center", (500, 18), (0, -62)), image_((0.04, 0.06, 0.1, 0.72)),
                                  {"type": "Slider", "minValue": 0, "maxValue": 100, "wholeNumbers": True,
                                   "interactable": False, "fillRect": "/Canvas/Complete/Box/Mission bar/Fill"},
                                  {"type": "sliderr", "slider": "/Canvas/Complete/Box/Mission bar"}],
            children=[obj("Fill", comps=[rect("stretch", (0, 0), (0, 0)), image_((0.3, 0.85, 0.4, 1))])]))
    play = find(objs, "/Canvas/Instructions/Box/Play")
    for c in play["components"]:
        if c["type"] == "Button":
            c["onClick"].append({"target": level_path(2) + "/Pathfinder", "op": "trailchecks.firstg"})
    wire_intro_captions(objs)
    wire_lights_button(objs)


# The missions' titles, as their briefings start.
TITLES = ["FIRST TASK", "SECOND TASK", "FIRE EXTINGUISH", "RACE", "FREE FLIGHT", "EMERGENCY LANDING", "FLOOD-HIT AREA",
          "BOMBER MISSION", "AERIAL REFUELING", "FLIGHT FROM AIRCRAFT", "TAXI", "FLIGHT FROM AIRCRAFT",
          "RESCUE OPERATION", "PESTICIDE TASK"]
# The levels that start on the airfield (the others start in the air or on the carrier).
AIRFIELD_LEVELS = (1, 2, 3, 4, 5, 7, 8, 11, 13, 14)


def wire_intro_captions(objs):
    """Over an intro: the skip hint for its first 3 s, then the mission's title
    from 2 s to 5 s (the level's own of fourteen, picked by startinstruction;
    those past the tenth start hidden, since it hides only the first ten)."""
    path = "/Canvas/SkipDemo/Intro title"
    titles = [obj("Level %d" % (i + 1), active=False if i >= 10 else None,
                  comps=[rect("stretch", (0, 0), (0, 0)), text(t, 40, (1, 0.86, 0.3, 1))])
              for i, t in enumerate(TITLES)]
    find(objs, "/Canvas/SkipDemo").setdefault("children", []).extend([
        obj("Skip hint", comps=[rect("bottom-right", (300, 36), (-190, 150)), image_((0.98, 0.8, 0.2, 0.9)),
                                {"type": "introo"}],
            children=[obj("Text", comps=[rect("stretch", (0, 0), (0, 0)),
                                         text("SKIP TO GO TO THE BRIEFING", 18, (0.1, 0.1, 0.1, 1))])]),
        obj("Intro title", comps=[rect("top", (640, 70), (0, -140)), image_((0.04, 0.06, 0.1, 0.72)),
                                  {"type": "onstarttt"},
                                  {"type": "startinstruction", "logo": ["%s/Level %d" % (path, i + 1) for i in range(14)]}],
            children=titles),
    ])


def wire_lights_button(objs):
    """The LIGHTS button turns the airfield's floodlights over (LightSwitch).
    It is part of the HUD, so it shows only while the controls are up, and
    only on the airfield levels: startinstruction switches on the level's
    element of the holder's list, the button on those levels, an empty
    stand-in on the others."""
    path = "/Canvas/HUD/Lights holder"
    button = obj("Lights", active=False, comps=[
        rect("left", (100, 56), (170, -20)), image_((1, 1, 1, 1), raycast=True, texture="hud_button_blue.png"),
        {"type": "Button", "onClick": [{"target": "/Airfield props/Lights switch", "op": "LightSwitch.Switch"}]}],
        # The label sits on the face, which stands above the picture's shadow (as the HUD's other buttons).
        children=[obj("Label", comps=[rect("stretch", (-14, -12), (0, 3)), text("LIGHTS", 18)])])
    logos = [path + ("/Lights" if n in AIRFIELD_LEVELS else "/None") for n in range(1, 15)]
    find(objs, "/Canvas/HUD").setdefault("children", []).append(
        obj("Lights holder", comps=[rect("stretch", (0, 0), (0, 0)), {"type": "startinstruction", "logo": logos}],
            children=[button, obj("None", comps=[rect("middle-center", (1, 1), (0, 0))])]))


MISSIONS = {1: mission_1, 2: mission_2, 3: mission_3, 4: mission_4, 5: mission_5, 6: mission_6, 7: mission_7,
            8: mission_8, 9: mission_9, 10: mission_10, 11: mission_11, 12: mission_12, 13: mission_13,
            14: mission_14}


def is_trigger(o):
    return any(c.get("type") in ("BoxCollider", "SphereCollider") and c.get("isTrigger") for c in o.get("components", []))


def unseen_by_rays(objs):
    """Puts every trigger volume among `objs` (and below) on the ignore-raycast layer."""
    for o in objs:
        if is_trigger(o):
            o["layer"] = IGNORE_RAYCAST
        unseen_by_rays(o.get("children", []))


def add_missions(scene):
    """Adds the missions' objects to `scene` (in place)."""
    _intros.clear()
    ROUTES.clear()
    objs = scene["objects"]
    for n, make in MISSIONS.items():
        level = find(objs, level_path(n))
        level.setdefault("children", []).extend(make())
        unseen_by_rays(level["children"])
    wire_intros(scene)
    wire_aeroplanes(scene)
    wire_hud(scene)
    objs.append(templates())
    objs.append(airfield_props())
    return scene
