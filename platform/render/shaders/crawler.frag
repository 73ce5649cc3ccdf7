#version 300 es
// Crawler track: the tread texture scrolls along v by "scrollPosition".x (track lengths: the belt's
// texture spans one track length along v). "RDT" = (wear, dirt, 0, 0): mud packs the tread's grooves
// first, then cakes the belt in patches, most on the bottom run and least on the top; wear polishes the
// lugs' faces. "_DirtBase" as for the vehicle paint gives the height up the belt.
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
uniform vec4 _DirtBase;
uniform vec4 scrollPosition;
out vec4 fragColor;

float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1, 0)), u.x), mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), u.x), u.y);
}

void main() {
    vec2 uv = vec2(v_uv.x, v_uv.y + scrollPosition.x);
    vec4 tex = texture(_MainTex, uv);
    // Tread pattern even without a texture: bars across the belt.
    float bars = step(0.5, fract(uv.y * 8.0));
    vec3 base = tex.rgb * _Color.rgb * v_color.rgb * mix(0.55, 1.0, bars);
    // Mud moves with the belt: its patches are laid out in belt coordinates.
    vec2 belt = vec2(uv.x * 3.0, uv.y * 60.0);
    float patches = Noise(belt) * 0.6 + Noise(belt * 3.1) * 0.4;
    float height = _DirtBase.y > 0.0 ? clamp((v_worldPos.y - _DirtBase.x) / _DirtBase.y, 0.0, 1.0) : 0.3;
    float dirt = clamp(RDT.y, 0.0, 1.0);
    float groove = 1.0 - clamp(dot(tex.rgb, vec3(0.333)) * 4.0, 0.0, 1.0);  // dark texels are grooves
    float reach = dirt * 1.6 - height * 0.8 - (patches - 0.5) * 0.6 + groove * 0.35;
    float mud = smoothstep(0.0, 0.2, reach) * smoothstep(0.0, 0.05, dirt);
    vec3 mudColor = vec3(0.3, 0.23, 0.15) * mix(0.7, 1.05, patches);
    float wear = clamp(RDT.x * 8.0, 0.0, 1.0);
    vec3 albedo = mix(base * (1.0 + wear * 0.3 * (1.0 - groove)), mudColor, mud);
    vec3 c = Lighting(albedo, v_normal, v_worldPos, v_shadowCoord, 0.1 + wear * 0.15 * (1.0 - mud));
    fragColor = vec4(ApplyFog(c, v_worldPos), 1.0);
}
