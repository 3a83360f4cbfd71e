"""The flight missions' content of the scene "level1": the goal and target
zones, checkpoints, hazards, mission props and cut-scene cameras of each
level. tools/gen-flight.py builds the scene and then hands it here.

add_missions(scene) receives the whole scene (a dict with "objects") after the
world, the start points, the aeroplanes and the HUD are in, and adds to it in
place. Each level's own objects belong under "/Levels/Level N" (N = 1..14,
inactive until that level is played); the intro cameras' placeholders are
"/Cameras/democam_M3" and the others named in Gamemanagermain.
"""


def add_missions(scene):
    """Adds the missions' objects to `scene` (in place). Nothing yet."""
    return scene
