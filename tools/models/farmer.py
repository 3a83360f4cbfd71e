"""The farmer: checked shirt, blue overalls, straw hat; walks and waves."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import people  # noqa: E402

people.person("Farmer", 2500, 1.0, "#C8322A", "#2E4A8A", "#E2C27A", overalls="#3C5FA8").build()
