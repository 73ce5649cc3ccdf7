#version 300 es
// Standard lit vertex stage: world position, normal, both uv channels, shadow coordinate.
precision highp float;
#include "vertex_common.glsl"
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec2 v_uv2;
out vec4 v_color;
out vec4 v_shadowCoord;
void main() {
    vec4 world = MODEL_MATRIX * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_normal = NORMAL_MATRIX * a_normal;
    v_uv = a_uv;
    v_uv2 = a_uv2;
    v_color = a_color;
    v_shadowCoord = u_shadowMatrix * world;
    gl_Position = u_viewProj * world;
}
