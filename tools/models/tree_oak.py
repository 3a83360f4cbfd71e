"""An oak tree for the farm's woods, rows and orchard."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import trees  # noqa: E402

trees.tree("Tree_oak", "oak", 800, seed=3).build()
