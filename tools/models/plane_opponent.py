"""The race opponent of the flight levels: the aerobatic monoplane in black
with a yellow chequered band, yellow wings' stripes and tail, so it never
looks like the player's own aeroplane. The same nodes and numbers as the
small aeroplanes."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from plane_small_07 import monoplane  # noqa: E402

monoplane("PlaneOpponent", "#26282C", "#F5C400", "#F5C400", "race opponent", checker=True)
