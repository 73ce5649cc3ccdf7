#version 300 es
// Instanced crops: one draw for many copies, each with its own position, rotation and scale. A gentle sway moves the
// top of the plant (uv.y is the height up the plant).
precision highp float;
#include "vertex_common.glsl"
uniform float u_time;
uniform float _Sway;
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_shadowCoord;
void main() {
    mat4 model = MODEL_MATRIX;
    vec4 world = model * vec4(a_position, 1.0);
    float phase = dot(model[3].xz, vec2(0.37, 0.23));
    world.x += sin(u_time * 1.7 + phase) * _Sway * a_uv.y;
    v_worldPos = world.xyz;
    v_normal = NORMAL_MATRIX * a_normal;
    v_uv = a_uv;
    v_color = a_color;
    v_shadowCoord = u_shadowMatrix * world;
    gl_Position = u_viewProj * world;
}
