#version 330 core
// Edge smoothing of the finished 3D picture for the low level, where there is
// no multisampling: the luminance of the four diagonal neighbours finds an
// edge and its direction, and the pixel is blended with samples along the
// edge. Flat areas keep their pixel after five texture reads.
in vec2 vUv;
uniform sampler2D uTex;
uniform vec2 uTexel;  // one pixel in texture coordinates
out vec4 oColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec3 m = texture(uTex, vUv).rgb;
    // Each diagonal read falls between four pixels and averages them.
    float nw = luma(texture(uTex, vUv + vec2(-0.5, 0.5) * uTexel).rgb);
    float ne = luma(texture(uTex, vUv + vec2(0.5, 0.5) * uTexel).rgb);
    float sw = luma(texture(uTex, vUv + vec2(-0.5, -0.5) * uTexel).rgb);
    float se = luma(texture(uTex, vUv + vec2(0.5, -0.5) * uTexel).rgb);
    float lm = luma(m);
    float lo = min(lm, min(min(nw, ne), min(sw, se)));
    float hi = max(lm, max(max(nw, ne), max(sw, se)));
    if (hi - lo < max(0.05, hi * 0.15)) {
        oColor = vec4(m, 1.0);
        return;
    }
    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-6.0), vec2(6.0)) * uTexel;
    vec3 a = 0.5 * (texture(uTex, vUv - dir / 6.0).rgb + texture(uTex, vUv + dir / 6.0).rgb);
    vec3 b = 0.5 * a + 0.25 * (texture(uTex, vUv - dir * 0.5).rgb + texture(uTex, vUv + dir * 0.5).rgb);
    float lb = luma(b);
    oColor = vec4((lb < lo || lb > hi) ? a : b, 1.0);
}
