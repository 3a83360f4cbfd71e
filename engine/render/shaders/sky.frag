#version 330 core
// The sky: the colour from the grid's corners.
in vec3 vColor;
out vec4 oColor;
void main() {
    oColor = vec4(vColor, 1.0);
}
