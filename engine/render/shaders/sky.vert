// The sky: a grid of 8 x 8 cells over the screen on the far plane. The
// gradient is worked out at the grid's corners from the view ray there and
// interpolated (a gradient is smooth enough for that); the view ray goes on to
// the pixels for the sun and the clouds (SUN_DISC, CLOUDS: see sky.frag).
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uBottom;
out vec3 vColor;
out vec3 vDir;
void main() {
    const int cells = 8;
    int cell = gl_VertexID / 6, corner = gl_VertexID % 6;
    int cx = cell % cells, cy = cell / cells;
    // Two triangles per cell: (0,0) (1,0) (1,1) and (0,0) (1,1) (0,1).
    int dx = (corner == 1 || corner == 2 || corner == 4) ? 1 : 0;
    int dy = (corner == 2 || corner == 4 || corner == 5) ? 1 : 0;
    vec2 p = vec2(cx + dx, cy + dy) / float(cells) * 2.0 - 1.0;
    vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    // Bottom colour at and below the horizon, easing into the top colour
    // towards the zenith.
    float t = smoothstep(0.0, 1.0, clamp(dir.y, 0.0, 1.0));
    vColor = mix(uBottom, uTop, t);
    vDir = dir;
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: drawn only where nothing else is
}
