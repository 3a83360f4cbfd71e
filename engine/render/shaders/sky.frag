#version 330 core
// The sky: the gradient from the grid's corners, the sun's disc and glow
// around the sun light's direction, and clouds from a tiling noise texture
// laid on a plane high above, drifting with time and thinning towards the
// horizon (where the fog colour takes over).
in vec3 vColor;
in vec3 vDir;
uniform vec3 uSunDir;     // towards the sun; zero length: no sun
uniform vec3 uSunColor;
uniform sampler2D uClouds;
uniform vec4 uCloudParams;  // drift x, drift z, cover (0 none .. 1 overcast), scale
out vec4 oColor;
void main() {
    vec3 d = normalize(vDir);
    vec3 c = vColor;
    float s = max(dot(d, uSunDir), 0.0);
    c += uSunColor * (0.35 * pow(s, 12.0) + 0.25 * pow(s, 90.0));
    c = mix(c, vec3(1.0, 0.98, 0.9), smoothstep(0.9993, 0.9997, s));
    if (d.y > 0.0 && uCloudParams.z > 0.0) {
        vec2 at = d.xz / (d.y + 0.12) * uCloudParams.w + uCloudParams.xy;
        float n = texture(uClouds, at).r;
        float cover = smoothstep(1.0 - uCloudParams.z, 1.0 - uCloudParams.z + 0.35, n);
        cover *= smoothstep(0.0, 0.22, d.y);
        vec3 cloud = mix(vec3(0.78, 0.80, 0.86), vec3(1.0), smoothstep(0.3, 0.9, n)) + uSunColor * 0.15 * s;
        c = mix(c, cloud, cover * 0.9);
    }
    oColor = vec4(c, 1.0);
}
