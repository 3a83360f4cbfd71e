// Lighting and fog shared by the lit shaders: lit.vert always, lit.frag when
// lighting is worked out per pixel. One source, built per use: lighting per
// vertex (the default: software rasterisers shade few vertices and many
// pixels) or per pixel (materials that ask for it: large surfaces under point
// and spot lights), with or without a texture, and specialised for the pass's
// lights (how many of each type) and fog mode, so that no lane runs code for a
// light type or fog mode that is not there. Software rasterisers run both
// sides of a branch, so a branch-free shader is the cheap one.
//
// Defines (put before this file with the version line): PIXEL_LIT, TEXTURED,
// UNLIT, SPECULAR, SHADOW (the first directional light, the sun, is shadowed
// by the shadow map: shade() leaves it out and shadeSun() gives its share on
// its own, for the pixels to darken), DIR_LIGHTS, POINT_LIGHTS, SPOT_LIGHTS (the light arrays
// hold directional, then point, then spot lights) and FOG_MODE (0 off,
// 1 linear, 2 exp, 3 exp2).
uniform vec3 uAmbient;
uniform vec4 uLightPos[8];    // xyz: direction towards the light, or its position
uniform vec4 uLightColor[8];  // rgb: colour times intensity; a: range
uniform vec4 uLightSpot[8];   // xyz: the spot's forward axis; w: cosine of half the cone
uniform vec3 uCameraPos;
uniform float uSpecular;
uniform vec3 uFogParams;      // density, start, end
void addLight(int i, vec3 l, float att, vec3 n, vec3 v, inout vec3 diffuse, inout vec3 spec) {
    float ndl = max(dot(n, l), 0.0);
    diffuse += uLightColor[i].rgb * (ndl * att);
#ifdef SPECULAR
    vec3 h = normalize(l + v);
    float k = max(dot(n, h), 0.0);  // k^32 by squaring: cheaper than pow()
    k *= k; k *= k; k *= k; k *= k; k *= k;
    spec += ndl > 0.0 ? uLightColor[i].rgb * (k * uSpecular * att) : vec3(0.0);
#endif
}
// Towards a point or spot light from `world`, and the range fall-off.
float falloff(int i, vec3 world, out vec3 l) {
    vec3 d = uLightPos[i].xyz - world;
    float dist = length(d);
    l = d / max(dist, 1e-4);
    float r = dist / max(uLightColor[i].a, 1e-4);
    float att = clamp(1.0 - r * r, 0.0, 1.0);
    return att * att;
}
#ifdef SHADOW
#define FIRST_DIR 1
#else
#define FIRST_DIR 0
#endif
void shade(vec3 world, vec3 n, out vec3 diffuse, out vec3 spec) {
    diffuse = vec3(1.0);
    spec = vec3(0.0);
#ifndef UNLIT
    diffuse = uAmbient;
#ifdef SPECULAR
    vec3 v = normalize(uCameraPos - world);
#else
    vec3 v = vec3(0.0);
#endif
    for (int i = FIRST_DIR; i < DIR_LIGHTS; ++i) addLight(i, uLightPos[i].xyz, 1.0, n, v, diffuse, spec);
    for (int i = DIR_LIGHTS; i < DIR_LIGHTS + POINT_LIGHTS; ++i) {
        vec3 l;
        float att = falloff(i, world, l);
        addLight(i, l, att, n, v, diffuse, spec);
    }
    for (int i = DIR_LIGHTS + POINT_LIGHTS; i < DIR_LIGHTS + POINT_LIGHTS + SPOT_LIGHTS; ++i) {
        vec3 l;
        float att = falloff(i, world, l);
        float c = dot(-l, uLightSpot[i].xyz);
        float outer = uLightSpot[i].w;
        att *= smoothstep(outer, mix(outer, 1.0, 0.25), c);
        addLight(i, l, att, n, v, diffuse, spec);
    }
#endif
}
#ifdef SHADOW
void shadeSun(vec3 world, vec3 n, out vec3 diffuse, out vec3 spec) {
    diffuse = vec3(0.0);
    spec = vec3(0.0);
#ifdef SPECULAR
    vec3 v = normalize(uCameraPos - world);
#else
    vec3 v = vec3(0.0);
#endif
    addLight(0, uLightPos[0].xyz, 1.0, n, v, diffuse, spec);
}
#endif
#if FOG_MODE != 0
float fogFactor(vec3 world) {
    float d = length(uCameraPos - world);
#if FOG_MODE == 1
    return clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);
#elif FOG_MODE == 2
    return exp(-uFogParams.x * d);
#else
    float k = uFogParams.x * d;
    return exp(-k * k);
#endif
}
#endif
