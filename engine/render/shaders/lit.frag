// Lit surfaces, per pixel: the texture, per-pixel lighting when asked, fog.
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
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
#if FOG_MODE != 0
in float vFog;
#endif
#endif
out vec4 oColor;
uniform vec3 uFogColor;
void main() {
#ifdef PIXEL_LIT
    vec4 base = vColor;
#ifdef TEXTURED
    base *= texture(uTex, vUv);
#endif
    vec3 light, spec;
    shade(vWorld, normalize(vNormal), light, spec);
    vec4 c = vec4(base.rgb * light + spec, base.a);
#if FOG_MODE != 0
    float fog = fogFactor(vWorld);
#endif
#else
#ifdef TEXTURED
    vec4 t = texture(uTex, vUv);
    vec4 c = vec4(t.rgb * vLit.rgb + vSpec, t.a * vLit.a);
#else
    vec4 c = vLit;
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
