// Depth only: the map keeps the nearest surface's depth.
void main() {}
