#version 300 es
// Vehicle paint with dirt and wear. "RDT" = (wear 0..1, dirt 0..1, 0, 0): dirt browns the paint from
// the bottom up (uv2.y is the height up the body where the mesh provides it), wear fades it towards
// bare metal in patches.
precision highp float;
#include "lighting.glsl"
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec2 v_uv2;
in vec4 v_color;
in vec4 v_shadowCoord;
uniform sampler2D _MainTex;
uniform sampler2D _DirtTex;
uniform vec4 _Color;
uniform vec4 _Emission;
uniform vec4 RDT;
uniform vec4 _DirtColor;
uniform float _Glossiness;
out vec4 fragColor;

float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1, 0)), u.x), mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), u.x), u.y);
}

void main() {
    vec4 base = texture(_MainTex, v_uv) * _Color * v_color;
    float n = Noise(v_worldPos.xz * 4.0 + v_worldPos.y * 3.0) * 0.6 + Noise(v_worldPos.xy * 11.0) * 0.4;
    // Dirt gathers low on the body first; the noise breaks up the edge.
    float dirtMask = clamp(RDT.y * 1.6 - (n * 0.5 + clamp(v_uv2.y, 0.0, 1.0) * 0.5) + 0.2, 0.0, 1.0);
    vec3 dirtTex = texture(_DirtTex, v_uv * 2.0).rgb;
    vec3 dirtColor = (_DirtColor.a > 0.0 ? _DirtColor.rgb : vec3(0.33, 0.25, 0.16)) * dirtTex;
    vec3 albedo = mix(base.rgb, dirtColor, dirtMask);
    float wearMask = clamp(RDT.x * 1.5 - n, 0.0, 1.0);
    albedo = mix(albedo, vec3(0.55, 0.55, 0.53), wearMask * 0.7);
    float gloss = _Glossiness * (1.0 - dirtMask);
    vec3 c = Lighting(albedo, v_normal, v_worldPos, v_shadowCoord, gloss) + _Emission.rgb;
    fragColor = vec4(ApplyFog(c, v_worldPos), base.a);
}
