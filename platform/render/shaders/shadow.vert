#version 300 es
// Depth only, from the sun.
precision highp float;
#include "vertex_common.glsl"
void main() {
    gl_Position = u_viewProj * (MODEL_MATRIX * vec4(a_position, 1.0));
}
