#version 300 es
// Crawler track: the tread texture scrolls along v by "scrollPosition".x (track lengths: the belt's
// texture spans one track length along v), and gets dirty with "RDT" = (wear, dirt, 0, 0).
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
uniform vec4 RDT;
uniform vec4 scrollPosition;
out vec4 fragColor;
void main() {
    vec2 uv = vec2(v_uv.x, v_uv.y + scrollPosition.x);
    vec4 tex = texture(_MainTex, uv);
    // Tread pattern even without a texture: bars across the belt.
    float bars = step(0.5, fract(uv.y * 8.0));
    vec3 base = tex.rgb * _Color.rgb * v_color.rgb * mix(0.55, 1.0, bars);
    vec3 albedo = mix(base, vec3(0.3, 0.23, 0.15), clamp(RDT.y, 0.0, 1.0) * 0.8);
    vec3 c = Lighting(albedo, v_normal, v_worldPos, v_shadowCoord, 0.1);
    fragColor = vec4(ApplyFog(c, v_worldPos), 1.0);
}
