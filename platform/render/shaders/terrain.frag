#version 300 es
// Terrain ground. Layer 0 is grass and layer 1 soil ("_Control0" r and g; other layers add gravel).
// Over them the field-state texture "_detailMap1": where its alpha marks field ground the texel's
// colour says how the ground was worked: red ploughed (dark soil in deep furrows), green cultivated
// (fine tilth), blue sown (tilth with faint drill rows), black planted rows (ridged rows); an even grey
// such as (0.4, 0.4, 0.4) is unworked field soil. Filtered texels between two states blend their looks.
// Furrows and rows run along the working direction stored in degrees in "_RotationMask".r (point
// sampled: a blend of two headings is no heading).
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

// The direction across the work, in the terrain's (x, z) metres: yaw 0 drives along +Z, 90 along +X.
vec2 Side(float yawDeg) {
    float a = radians(yawDeg);
    return vec2(cos(a), -sin(a));
}

// How far a stripe pattern of the given period (metres) survives at this pixel: 1 close up, 0 where one
// pixel spans close to a period and the stripes would alias into arcs.
float StripeDetail(float across, float period) {
    return 1.0 - clamp(fwidth(across / period) * 1.5 - 0.25, 0.0, 1.0);
}

// A ridge profile across the work: 0 in the furrow, 1 on the crest, with `sharp` narrowing the crests.
float Ridge(float across, float period, float sharp) {
    float wave = 0.5 + 0.5 * sin(across / period * 6.2831853);
    return pow(wave, sharp);
}
// Its slope (crest height per metre across), for tilting the normal.
float RidgeSlope(float across, float period) {
    return cos(across / period * 6.2831853) * 3.14159265 / period;
}

struct Ground {
    vec3 albedo;
    float tilt; // normal tilt across the work direction
};

// The looks of worked ground. Each is a complete ground, so texels between two states blend smoothly.
Ground Ploughed(vec3 soil, float across, float spacing) {
    // Dark, freshly turned soil in furrows and clods, deep enough to catch the light on one flank.
    float detail = StripeDetail(across, spacing);
    float f = mix(0.5, Ridge(across, spacing, 1.6), detail);
    float clods = Noise(v_metres * 7.0 + vec2(across * 3.0, 0.0));
    vec3 turned = soil * vec3(0.58, 0.52, 0.48);
    Ground g;
    g.albedo = turned * (0.5 + 0.65 * f) * (0.85 + 0.3 * clods);
    g.tilt = RidgeSlope(across, spacing) * 0.09 * detail;
    return g;
}
Ground Cultivated(vec3 soil, float across, float spacing) {
    // Loose, crumbly and lighter than ploughed ground; the tines leave shallow, close ridges.
    float period = spacing * 0.4;
    float detail = StripeDetail(across, period);
    float f = mix(0.5, Ridge(across, period, 1.0), detail);
    float crumb = Noise(v_metres * 11.0);
    Ground g;
    g.albedo = soil * vec3(0.8, 0.74, 0.68) * (0.88 + 0.16 * f) * (0.88 + 0.24 * crumb);
    g.tilt = RidgeSlope(across, period) * 0.025 * detail;
    return g;
}
Ground Sown(vec3 soil, float across, float spacing) {
    // Fine tilth with faint drill rows, pressed a little darker where the coulters ran.
    Ground g = Cultivated(soil, across, spacing);
    float period = spacing * 0.25;
    float rows = smoothstep(0.8, 1.0, Ridge(across, period, 1.0)) * StripeDetail(across, period);
    g.albedo *= 1.0 - 0.22 * rows;
    g.tilt *= 0.5;
    return g;
}
Ground PlantedRows(vec3 soil, float across, float spacing) {
    // Ridged rows a planter leaves, light crests over dark furrows between them.
    float period = spacing * 1.25;
    float detail = StripeDetail(across, period);
    float f = mix(0.5, Ridge(across, period, 0.7), detail);
    Ground g;
    g.albedo = soil * vec3(0.72, 0.66, 0.6) * (0.62 + 0.5 * f) * (0.9 + 0.2 * Noise(v_metres * 6.0));
    g.tilt = RidgeSlope(across, period) * 0.06 * detail;
    return g;
}
Ground Unworked(vec3 soil) {
    // Firm soil with the last crop's stubble on it.
    Ground g;
    g.albedo = mix(soil, vec3(0.62, 0.56, 0.36), 0.35 + 0.3 * Noise(v_metres * 2.0));
    g.tilt = 0.0;
    return g;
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
    vec3 normal = normalize(v_normal);

    vec4 field = texture(_detailMap1, v_uv);
    // Field ground where the mask's alpha passes a half, blended over a few centimetres at its edge.
    float onField = smoothstep(0.45, 0.55, field.a);
    if (onField > 0.0) {
        float yaw = texture(_RotationMask, v_uv).r;
        float spacing = _FurrowSpacing > 0.0 ? _FurrowSpacing : 0.6;
        vec2 side = Side(yaw);
        float across = dot(v_metres, side);
        // How much of each state the (filtered) texel shows: one channel standing out above the
        // others is that layer, no channel at all planted rows, an even grey unworked ground.
        vec3 f = field.rgb;
        float wPlough = clamp(f.r - max(f.g, f.b), 0.0, 1.0);
        float wCultivated = clamp(f.g - max(f.r, f.b), 0.0, 1.0);
        float wSown = clamp(f.b - max(f.r, f.g), 0.0, 1.0);
        float wPlanted = clamp(1.0 - max(f.r, max(f.g, f.b)) / 0.4, 0.0, 1.0);
        float wUnworked = clamp(1.0 - wPlough - wCultivated - wSown - wPlanted, 0.0, 1.0);
        float sum = max(wPlough + wCultivated + wSown + wPlanted + wUnworked, 1e-3);
        Ground g = Unworked(soil);
        vec3 worked = g.albedo * wUnworked;
        float tilt = 0.0;
        if (wPlough > 0.0) { g = Ploughed(soil, across, spacing); worked += g.albedo * wPlough; tilt += g.tilt * wPlough; }
        if (wCultivated > 0.0) { g = Cultivated(soil, across, spacing); worked += g.albedo * wCultivated; tilt += g.tilt * wCultivated; }
        if (wSown > 0.0) { g = Sown(soil, across, spacing); worked += g.albedo * wSown; tilt += g.tilt * wSown; }
        if (wPlanted > 0.0) { g = PlantedRows(soil, across, spacing); worked += g.albedo * wPlanted; tilt += g.tilt * wPlanted; }
        worked /= sum;
        tilt /= sum;
        albedo = mix(albedo, worked, onField);
        // The ridges lean the surface across the work direction: furrow flanks facing the sun light up.
        normal = normalize(normal - vec3(side.x, 0.0, side.y) * tilt * onField);
    }
    vec3 c = Lighting(albedo, normal, v_worldPos, v_shadowCoord, 0.0);
    fragColor = vec4(ApplyFog(c, v_worldPos), 1.0);
}
