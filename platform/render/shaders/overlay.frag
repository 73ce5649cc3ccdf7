#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
uniform float u_useTexture;
out vec4 fragColor;
void main() {
    vec4 t = u_useTexture > 0.5 ? texture(u_tex, v_uv) : vec4(1.0);
    fragColor = t * v_color;
}
