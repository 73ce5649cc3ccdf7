#version 300 es
// Standard lit surface: colour times texture, emission, an optional reflection tint.
precision highp float;
#include "lighting.glsl"
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec2 v_uv2;
in vec4 v_color;
in vec4 v_shadowCoord;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _Emission;
uniform vec4 offsetUV;        // xy: texture offset; z: scroll of a turning part in degrees (a turn = one repeat along v)
uniform float _Glossiness;
uniform sampler2D u_reflection;
uniform float u_reflectionIntensity;
out vec4 fragColor;
void main() {
    vec4 tex = texture(_MainTex, v_uv + offsetUV.xy + vec2(0.0, offsetUV.z / 360.0));
    vec4 base = tex * _Color * v_color;
    vec3 c = Lighting(base.rgb, v_normal, v_worldPos, v_shadowCoord, _Glossiness);
    vec3 n = normalize(v_normal);
    vec3 r = reflect(normalize(v_worldPos - u_cameraPos), n);
    vec3 env = texture(u_reflection, vec2(atan(r.x, r.z) / 6.2831853 + 0.5, r.y * 0.5 + 0.5)).rgb;
    c += env * u_reflectionIntensity * _Glossiness * 0.25;
    c += _Emission.rgb;
    fragColor = vec4(ApplyFog(c, v_worldPos), base.a);
}
