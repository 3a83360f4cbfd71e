// The sky: the gradient from the grid's corners and, when built with them,
// the sun's disc and glow around the sun light's direction (SUN_DISC) and
// clouds from a tiling noise texture laid on a plane high above, drifting with
// time and thinning towards the horizon, where the fog colour takes over
// (CLOUDS). A sky without them runs none of their code.
in vec3 vColor;
in vec3 vDir;
uniform vec3 uSunDir;     // towards the sun
uniform vec3 uSunColor;
uniform sampler2D uClouds;
uniform vec4 uCloudParams;  // drift x, drift z, cover (0 none .. 1 overcast), scale
out vec4 oColor;
void main() {
    vec3 c = vColor;
#if defined(SUN_DISC) || defined(CLOUDS)
    vec3 d = normalize(vDir);
    float s = max(dot(d, uSunDir), 0.0);
#endif
#ifdef SUN_DISC
    // The glow's powers by squaring, s^12 and s^96 (pow() is slow on a
    // software rasteriser).
    float s4 = s * s;
    s4 *= s4;
    float s8 = s4 * s4, s32 = s8 * s8;
    s32 *= s32;
    c += uSunColor * (0.35 * s8 * s4 + 0.25 * s32 * s32 * s32);
    c = mix(c, vec3(1.0, 0.98, 0.9), smoothstep(0.9993, 0.9997, s));
#endif
#ifdef CLOUDS
    // Below the horizon the plane is not there: the cover fades out over the
    // lowest rows of sky and stays out beneath them.
    float up = max(d.y, 0.0);
    vec2 at = d.xz / (up + 0.12) * uCloudParams.w + uCloudParams.xy;
    float n = texture(uClouds, at).r;
    float cover = smoothstep(1.0 - uCloudParams.z, 1.0 - uCloudParams.z + 0.35, n);
    cover *= smoothstep(0.0, 0.22, up);
    vec3 cloud = mix(vec3(0.78, 0.80, 0.86), vec3(1.0), smoothstep(0.3, 0.9, n)) + uSunColor * 0.15 * s;
    c = mix(c, cloud, cover * 0.9);
#endif
    oColor = vec4(c, 1.0);
}
