#version 300 es
// Soft round puff, tinted by the particle colour (start colour faded over its life).
precision highp float;
#include "lighting.glsl"
in vec2 v_uv;
in vec4 v_color;
in vec3 v_worldPos;
uniform sampler2D _MainTex;
uniform vec4 _TintColor;
out vec4 fragColor;
void main() {
    vec2 p = v_uv * 2.0 - 1.0;
    float puff = clamp(1.0 - dot(p, p), 0.0, 1.0);
    vec4 tex = texture(_MainTex, v_uv);
    vec4 tint = _TintColor.a > 0.0 ? _TintColor : vec4(1.0);
    vec4 c = v_color * tint * tex;
    vec3 lit = c.rgb * (u_ambient + u_sunColor * 0.5);
    fragColor = vec4(ApplyFog(lit, v_worldPos), c.a * puff);
}
