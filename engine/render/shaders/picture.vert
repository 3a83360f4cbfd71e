// The whole screen as two triangles (a rectangle, which a software
// rasteriser fills fastest); the texture coordinate runs 0..1 across it.
out vec2 vUv;
void main() {
    // (0,0) (1,0) (1,1) and (0,0) (1,1) (0,1)
    int c = gl_VertexID;
    vec2 q = vec2((c == 1 || c == 2 || c == 4) ? 1.0 : 0.0, (c == 2 || c == 4 || c == 5) ? 1.0 : 0.0);
    vUv = q;
    gl_Position = vec4(q * 2.0 - 1.0, 0.0, 1.0);
}
