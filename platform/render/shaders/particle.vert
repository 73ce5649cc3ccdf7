#version 300 es
// Camera-facing particle quads: each vertex carries its particle centre; uv picks the corner and
// uv2.x the size in metres.
precision highp float;
#include "vertex_common.glsl"
uniform vec3 u_camRight;
uniform vec3 u_camUp;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_worldPos;
void main() {
    vec2 corner = a_uv - 0.5;
    vec3 world = a_position + (u_camRight * corner.x + u_camUp * corner.y) * a_uv2.x;
    v_uv = a_uv;
    v_color = a_color;
    v_worldPos = world;
    gl_Position = u_viewProj * vec4(world, 1.0);
}
