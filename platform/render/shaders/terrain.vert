#version 300 es
// Terrain chunks: uv spans the whole terrain (0 ... 1), uv2 is the position in metres from its corner.
precision highp float;
#include "vertex_common.glsl"
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec2 v_metres;
out vec4 v_shadowCoord;
void main() {
    vec4 world = MODEL_MATRIX * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_normal = NORMAL_MATRIX * a_normal;
    v_uv = a_uv;
    v_metres = a_uv2;
    v_shadowCoord = u_shadowMatrix * world;
    gl_Position = u_viewProj * world;
}
