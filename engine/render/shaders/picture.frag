// The 3D picture brought to the screen: scaled up (or copied) with bilinear
// filtering and, with SMOOTH, its edges smoothed on the way (the low level's
// anti-aliasing). A software rasteriser pays for every texture read of every
// pixel, whatever the branches, so the smoothing reads only the 2x2 picture
// pixels that the bilinear filter blends: they give the filtered colour, the
// edge (green stands for brightness) and its direction, and the pixel is
// blended with two filtered points of the same four, half a picture pixel
// either way along the edge. That softens each step of a jagged edge; flat
// areas keep the filtered colour.
in vec2 vUv;
uniform sampler2D uTex;
uniform vec2 uSize;  // the picture's size in pixels
out vec4 oColor;
#ifdef SMOOTH
vec3 c00, c10, c01, c11;
vec3 filtered(vec2 f) { return mix(mix(c00, c10, f.x), mix(c01, c11, f.x), f.y); }
#endif
void main() {
#ifdef SMOOTH
    vec2 p = vUv * uSize - 0.5;
    vec2 f = fract(p);
    ivec2 last = ivec2(uSize) - 1;
    ivec2 i0 = clamp(ivec2(floor(p)), ivec2(0), last);
    ivec2 i1 = min(i0 + 1, last);
    c00 = texelFetch(uTex, i0, 0).rgb;
    c10 = texelFetch(uTex, ivec2(i1.x, i0.y), 0).rgb;
    c01 = texelFetch(uTex, ivec2(i0.x, i1.y), 0).rgb;
    c11 = texelFetch(uTex, i1, 0).rgb;
    float l00 = c00.g, l10 = c10.g, l01 = c01.g, l11 = c11.g;
    float range = max(max(l00, l10), max(l01, l11)) - min(min(l00, l10), min(l01, l11));
    float threshold = max(0.05, max(max(l00, l10), max(l01, l11)) * 0.15);
    // Along the edge: across the brightness gradient.
    vec2 dir = vec2((l01 + l11) - (l00 + l10), (l00 + l01) - (l10 + l11));
    dir *= 0.5 / max(length(dir), 1e-4);
    vec3 along = 0.5 * (filtered(clamp(f - dir, 0.0, 1.0)) + filtered(clamp(f + dir, 0.0, 1.0)));
    oColor = vec4(mix(filtered(f), along, smoothstep(threshold, threshold * 2.0, range)), 1.0);
#else
    oColor = texture(uTex, vUv);
#endif
}
