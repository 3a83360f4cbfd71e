// Lit surfaces, per vertex. The instance colour (constant over a triangle)
// folds into the interpolated light: untextured surfaces interpolate their
// finished colour and the pixels only apply fog.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iInvScaleSq;  // 1 / scale^2 per axis: normals of a rotated, scaled object
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 aColor;  // per vertex (model files' baked shading); white when the mesh has none
uniform mat4 uViewProj;
uniform vec4 uUvTransform;
uniform vec4 uColor;
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifdef PIXEL_LIT
out vec4 vColor;
out vec3 vWorld;
out vec3 vNormal;
#else
out vec4 vLit;     // colour times light (plus the highlight when untextured), alpha
#ifdef TEXTURED
out vec3 vSpec;
#endif
#if FOG_MODE != 0
out float vFog;
#endif
#endif
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0);
    // R * S^-1 * n, the inverse transpose of R * S, as (R * S) * (S^-2 * n).
    vec3 n = mat3(iModel0.xyz, iModel1.xyz, iModel2.xyz) * (aNormal * iInvScaleSq);
#ifdef TEXTURED
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
    vec4 color = iColor * uColor * aColor;
#ifdef PIXEL_LIT
    vColor = color;
    vWorld = world.xyz;
    vNormal = n;
#else
    vec3 light, spec;
    shade(world.xyz, normalize(n), light, spec);
#ifdef TEXTURED
    vLit = vec4(color.rgb * light, color.a);
    vSpec = spec;
#else
    vLit = vec4(color.rgb * light + spec, color.a);
#endif
#if FOG_MODE != 0
    vFog = fogFactor(world.xyz);
#endif
#endif
    gl_Position = uViewProj * world;
}
