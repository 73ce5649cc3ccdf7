#version 300 es
// Standard lit surface of parts merged from several plain materials: each vertex carries its part's
// colour (times the material's) and its gloss in the second uv channel's x.
precision highp float;
#include "lighting.glsl"
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec2 v_uv2;
in vec4 v_color;
in vec4 v_shadowCoord;
uniform vec4 _Color;
uniform sampler2D u_reflection;
uniform float u_reflectionIntensity;
out vec4 fragColor;
void main() {
    vec4 base = _Color * v_color;
    float gloss = v_uv2.x;
    vec3 c = Lighting(base.rgb, v_normal, v_worldPos, v_shadowCoord, gloss);
    vec3 n = normalize(v_normal);
    vec3 r = reflect(normalize(v_worldPos - u_cameraPos), n);
    vec3 env = texture(u_reflection, vec2(atan(r.x, r.z) / 6.2831853 + 0.5, r.y * 0.5 + 0.5)).rgb;
    c += env * u_reflectionIntensity * gloss * 0.25;
    fragColor = vec4(ApplyFog(c, v_worldPos), base.a);
}
