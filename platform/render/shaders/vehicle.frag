#version 300 es
// Vehicle paint with dirt and wear. "RDT" = (wear 0..1, dirt 0..1, 0, 0).
// Dirt is mud thrown up from the ground: it climbs the body from the bottom as it grows, in patches with
// splashes ahead of its edge, browns and dulls the paint. The height up the body comes from "_DirtBase"
// (x: world height of the vehicle's ground, y: the height mud reaches on a fully dirty vehicle) where the
// vehicle sets it, else from uv2.y where the mesh provides it.
// Wear dulls and pales the paint and scratches it down to bare metal, most on edges and low down.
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
uniform vec4 _DirtBase;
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
    vec3 N = normalize(v_normal);
    // Surface coordinates that do not stretch on any face of a box.
    vec2 surface = abs(N.y) > 0.7 ? v_worldPos.xz : (abs(N.x) > 0.7 ? v_worldPos.zy : v_worldPos.xy);
    float patches = Noise(surface * 2.3) * 0.65 + Noise(surface * 7.0) * 0.35;
    float height = _DirtBase.y > 0.0 ? clamp((v_worldPos.y - _DirtBase.x) / _DirtBase.y, 0.0, 1.0)
                                     : clamp(v_uv2.y, 0.0, 1.0);

    float dirt = clamp(RDT.y, 0.0, 1.0);
    // The mud line rises with the dirt; tops of panels catch less than the sides and undersides.
    float reach = dirt * 1.05 - height - (patches - 0.5) * 0.5 + (N.y < -0.3 ? 0.3 : 0.0) - max(N.y, 0.0) * 0.15;
    float mud = smoothstep(0.0, 0.18, reach);
    // Splashes above the line.
    float splash = step(0.82 - dirt * 0.35, Noise(surface * 19.0)) * smoothstep(-0.45, 0.0, reach) * step(0.01, dirt);
    float dirtMask = clamp(max(mud, splash * 0.8), 0.0, 1.0) * smoothstep(0.0, 0.05, dirt);
    vec3 dirtTex = texture(_DirtTex, v_uv * 2.0).rgb;
    vec3 mudColor = (_DirtColor.a > 0.0 ? _DirtColor.rgb : vec3(0.33, 0.25, 0.16)) * dirtTex;
    // Fresh mud near the ground is darker and wetter than the dried crust higher up.
    mudColor *= mix(0.75, 1.1, clamp(height * 2.0 + patches * 0.3, 0.0, 1.0));

    float wear = clamp(RDT.x * 8.0, 0.0, 1.0);
    // Faded, chalky paint first, then scratches through to the metal: fine streaks along the surface,
    // more of them low down where stones and stubble hit.
    vec3 paint = mix(base.rgb, mix(base.rgb, vec3(dot(base.rgb, vec3(0.3, 0.59, 0.11))), 0.5) * 0.85 + 0.06, wear * 0.8);
    float streak = Noise(vec2(surface.x * 60.0 + surface.y * 9.0, surface.y * 2.5));
    float scratches = step(1.0 - wear * (0.22 - height * 0.1), streak) * step(0.001, wear);
    vec3 albedo = mix(paint, vec3(0.62, 0.62, 0.6), scratches);
    albedo = mix(albedo, mudColor, dirtMask);
    float gloss = _Glossiness * (1.0 - wear * 0.85) * (1.0 - dirtMask) + scratches * 0.4;
    vec3 c = Lighting(albedo, v_normal, v_worldPos, v_shadowCoord, gloss) + _Emission.rgb;
    fragColor = vec4(ApplyFog(c, v_worldPos), base.a);
}
