"""The second farmer: green shirt, brown trousers, a cap; walks and waves."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import people  # noqa: E402

people.person("Farmer2", 2500, 1.0, "#3F8F3A", "#6A4A2A", "#D23C28", hair="#B08040", cap=True,
              skin="#C68E62").build()
