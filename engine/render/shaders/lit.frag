// Lit surfaces, per pixel: the texture, per-pixel lighting when asked, the
// sun's shadow, fog.
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
#ifdef SHADOW
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;  // one map texel in texture coordinates
// Percentage-closer filtering: four filtered comparisons half a texel
// around the point, so a shadow edge fades over about three texels. Outside
// the map the border compares as lit.
float sunShadow() {
    vec2 d = vec2(0.5 * uShadowTexel);
    float s = texture(uShadowMap, vec3(vShadow.xy + vec2(-d.x, -d.y), vShadow.z));
    s += texture(uShadowMap, vec3(vShadow.xy + vec2(d.x, -d.y), vShadow.z));
    s += texture(uShadowMap, vec3(vShadow.xy + vec2(-d.x, d.y), vShadow.z));
    s += texture(uShadowMap, vec3(vShadow.xy + vec2(d.x, d.y), vShadow.z));
    return s * 0.25;
}
#endif
#ifdef PIXEL_LIT
in vec4 vColor;
in vec3 vWorld;
in vec3 vNormal;
#else
in vec4 vLit;
#ifdef TEXTURED
in vec3 vSpec;
#endif
#ifdef SHADOW
in vec3 vSunLit;
#ifdef TEXTURED
in vec3 vSunSpec;
#endif
#endif
#if FOG_MODE != 0
in float vFog;
#endif
#endif
out vec4 oColor;
uniform vec3 uFogColor;
void main() {
#ifdef SHADOW
    float lit = sunShadow();
#endif
#ifdef PIXEL_LIT
    vec4 base = vColor;
#ifdef TEXTURED
    base *= texture(uTex, vUv);
#endif
    vec3 n = normalize(vNormal);
    vec3 light, spec;
    shade(vWorld, n, light, spec);
#ifdef SHADOW
    vec3 sun, sunSpec;
    shadeSun(vWorld, n, sun, sunSpec);
    light += sun * lit;
    spec += sunSpec * lit;
#endif
    vec4 c = vec4(base.rgb * light + spec, base.a);
#if FOG_MODE != 0
    float fog = fogFactor(vWorld);
#endif
#else
#ifdef TEXTURED
    vec4 t = texture(uTex, vUv);
    vec3 light = vLit.rgb, spec = vSpec;
#ifdef SHADOW
    light += vSunLit * lit;
    spec += vSunSpec * lit;
#endif
    vec4 c = vec4(t.rgb * light + spec, t.a * vLit.a);
#else
    vec4 c = vLit;
#ifdef SHADOW
    c.rgb += vSunLit * lit;
#endif
#endif
#if FOG_MODE != 0
    float fog = vFog;
#endif
#endif
#if FOG_MODE != 0
    c.rgb = mix(uFogColor, c.rgb, fog);
#endif
    oColor = c;
}
