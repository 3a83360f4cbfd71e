"""The farm child who runs off when the vehicle comes near: small, a yellow
shirt and a cap, with a quicker stride."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import people  # noqa: E402

people.person("Child", 2500, 0.62, "#F2C230", "#2E4A8A", "#2E6FD0", cap=True, period=0.5, swing=35).build()
