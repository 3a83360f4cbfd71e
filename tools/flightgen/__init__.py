"""The flight scene's generator parts (tools/gen-flight.py)."""
