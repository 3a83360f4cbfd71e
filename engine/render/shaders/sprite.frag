// Particles, trails and the 2D overlay: the vertex colour times the tint,
// times the texture when TEXTURED.
in vec2 vUv;
in vec4 vColor;
out vec4 oColor;
uniform sampler2D uTex;
uniform vec4 uColor;
void main() {
#ifdef TEXTURED
    oColor = texture(uTex, vUv) * vColor * uColor;
#else
    oColor = vColor * uColor;
#endif
}
