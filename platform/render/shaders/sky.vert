#version 300 es
// Full-screen triangle at the far plane; the view direction is rebuilt per pixel.
precision highp float;
uniform mat4 u_invViewProj;
out vec3 v_dir;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = u_invViewProj * vec4(p, 1.0, 1.0);
    v_dir = far.xyz / far.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
