#version 300 es
// Terrain ground. Layer 0 is grass and layer 1 soil ("_Control0" r and g; other layers add gravel).
// Over them the field-state texture "_detailMap1": where its alpha marks field ground the texel's
// colour says how the ground was worked: red ploughed (deep furrows), green cultivated (fine ridges),
// blue sown (cultivated with seed rows), black planted rows; any other colour is unworked field soil
// (author it as a grey such as (0.4, 0.4, 0.4), so no channel reads as worked ground).
// Furrows and rows run along the working direction stored in degrees in "_RotationMask".r.
precision highp float;
#include "lighting.glsl"
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec2 v_metres;
in vec4 v_shadowCoord;
uniform sampler2D _Control0;
uniform sampler2D _Control1;
uniform sampler2D _Control2;
uniform sampler2D _detailMap1;
uniform sampler2D _RotationMask;
uniform sampler2D _Splat0;   // grass
uniform sampler2D _Splat1;   // soil
uniform vec4 _GrassColor;
uniform vec4 _SoilColor;
uniform float _FurrowSpacing; // metres between furrows (default 0.6)
out vec4 fragColor;

float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1, 0)), u.x), mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), u.x), u.y);
}
float Fbm(vec2 p) { return Noise(p) * 0.5 + Noise(p * 2.1) * 0.3 + Noise(p * 4.3) * 0.2; }

// Distance across the working direction, in metres: yaw 0 drives along +Z, 90 along +X.
float Across(vec2 metres, float yawDeg) {
    float a = radians(yawDeg);
    vec2 side = vec2(cos(a), -sin(a));
    return dot(metres, side);
}

// A 0 ... 1 wave across the working direction with the given period (metres). Where one pixel spans
// close to a period the stripes would alias into arcs, so they fade to their mean with distance.
float Stripes(float across, float period) {
    float x = across / period;
    float w = fwidth(x);
    float wave = 0.5 + 0.5 * sin(x * 6.2831853);
    return mix(wave, 0.5, clamp(w * 1.5 - 0.25, 0.0, 1.0));
}

void main() {
    vec4 c0 = texture(_Control0, v_uv);
    vec4 c1 = texture(_Control1, v_uv);
    vec4 c2 = texture(_Control2, v_uv);
    float n = Fbm(v_metres * 0.35);
    vec3 grass = (_GrassColor.a > 0.0 ? _GrassColor.rgb : vec3(0.27, 0.45, 0.16)) * (0.8 + 0.4 * n);
    grass *= texture(_Splat0, v_metres * 0.25).rgb;
    vec3 soil = (_SoilColor.a > 0.0 ? _SoilColor.rgb : vec3(0.42, 0.31, 0.2)) * (0.85 + 0.3 * Fbm(v_metres * 1.3));
    soil *= texture(_Splat1, v_metres * 0.25).rgb;
    vec3 gravel = vec3(0.5, 0.48, 0.44) * (0.8 + 0.4 * Noise(v_metres * 3.0));
    float wg = c0.r, ws = c0.g;
    float wo = c0.b + c0.a + dot(c1, vec4(1.0)) + dot(c2, vec4(1.0));
    float total = max(wg + ws + wo, 1e-3);
    vec3 albedo = (grass * wg + soil * ws + gravel * wo) / total;
    float bump = 0.0;

    vec4 field = texture(_detailMap1, v_uv);
    if (field.a > 0.5) {
        float yaw = texture(_RotationMask, v_uv).r;
        float spacing = _FurrowSpacing > 0.0 ? _FurrowSpacing : 0.6;
        float across = Across(v_metres, yaw);
        vec3 worked = soil;
        if (field.r > 0.5 && field.g < 0.5 && field.b < 0.5) {
            // Ploughed: dark turned soil, deep furrows.
            float f = Stripes(across, spacing);
            worked = soil * vec3(0.62, 0.58, 0.55) * (0.55 + 0.6 * f);
            bump = (f - 0.5) * 0.6;
        } else if (field.g > 0.5 && field.r < 0.5 && field.b < 0.5) {
            // Cultivated: loose, lighter soil with fine ridges.
            float f = Stripes(across, spacing * 0.5);
            worked = soil * (0.85 + 0.2 * f) * (0.9 + 0.2 * Noise(v_metres * 6.0));
            bump = (f - 0.5) * 0.25;
        } else if (field.b > 0.5 && field.r < 0.5 && field.g < 0.5) {
            // Sown: fine soil with narrow drill lines.
            float line = smoothstep(0.85, 1.0, Stripes(across, spacing * 0.25));
            worked = soil * 0.9 * (1.0 - 0.3 * line);
        } else if (max(field.r, max(field.g, field.b)) < 0.25) {
            // Planted rows: ridges with a greener tint where the rows are.
            float f = Stripes(across, spacing * 1.25);
            worked = mix(soil * 0.7, soil * vec3(0.85, 1.0, 0.75), f);
            bump = (f - 0.5) * 0.4;
        } else {
            // Unworked field: stubble on firm soil.
            worked = mix(soil, vec3(0.62, 0.56, 0.36), 0.35 + 0.3 * Noise(v_metres * 2.0));
        }
        albedo = worked;
    }
    vec3 normal = normalize(v_normal);
    vec3 c = Lighting(albedo * (1.0 + bump * 0.5), normal, v_worldPos, v_shadowCoord, 0.0);
    fragColor = vec4(ApplyFog(c, v_worldPos), 1.0);
}
