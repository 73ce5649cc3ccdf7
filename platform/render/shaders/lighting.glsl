// Shared lighting: the sun (with its hard shadow map), ambient sky light, up to four lamps, and fog.
uniform vec3 u_cameraPos;
uniform vec3 u_sunDir;      // towards the sun
uniform vec3 u_sunColor;
uniform vec3 u_ambient;
uniform vec4 u_fogColor;    // w: fog on
uniform vec4 u_fogParams;   // mode, density, start, end
uniform float u_shadowOn;
uniform float u_qualityTier;  // 0 the first (low) tier, 1 the second, 2 the third
uniform mediump sampler2DShadow u_shadowMap;
uniform int u_lampCount;
uniform vec4 u_lampPos[4];
uniform vec4 u_lampColor[4];
uniform vec4 u_lampDir[4];
uniform vec4 u_lampParams[4];  // range, cos of half cone, type (1 point, 2 spot)

// ndl biases the depth test more on surfaces that face the sun at a grazing angle (shadow acne).
float SunShadow(vec4 shadowCoord, float ndl) {
    if (u_shadowOn < 0.5) return 1.0;
    vec3 p = shadowCoord.xyz / shadowCoord.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    p.z -= 0.0004 + 0.0012 * (1.0 - ndl);
    return texture(u_shadowMap, p);
}

vec3 Lighting(vec3 albedo, vec3 n, vec3 worldPos, vec4 shadowCoord, float specular) {
    vec3 N = normalize(n);
    vec3 V = normalize(u_cameraPos - worldPos);
    float ndl = max(dot(N, u_sunDir), 0.0);
    float shadow = ndl > 0.0 ? SunShadow(shadowCoord, ndl) : 1.0;
    vec3 H = normalize(u_sunDir + V);
    // The first tier leaves out the highlights: a phone of that class is short of fragment time.
    float spec = u_qualityTier < 0.5 ? 0.0 : specular * pow(max(dot(N, H), 0.0), 32.0) * ndl;
    vec3 light = u_ambient + u_sunColor * ndl * shadow;
    vec3 extra = u_sunColor * spec * shadow;
    for (int i = 0; i < 4; ++i) {
        if (i >= u_lampCount) break;
        vec3 toL = u_lampPos[i].xyz - worldPos;
        float d = length(toL);
        vec3 L = toL / max(d, 1e-4);
        float range = u_lampParams[i].x;
        float att = clamp(1.0 - d / range, 0.0, 1.0);
        att *= att;
        if (u_lampParams[i].z > 1.5) {
            float c = dot(-L, normalize(u_lampDir[i].xyz));
            att *= smoothstep(u_lampParams[i].y, mix(u_lampParams[i].y, 1.0, 0.2), c);
        }
        light += u_lampColor[i].rgb * max(dot(N, L), 0.0) * att;
    }
    return albedo * light + extra;
}

vec3 ApplyFog(vec3 color, vec3 worldPos) {
    if (u_fogColor.w < 0.5) return color;
    float d = length(u_cameraPos - worldPos);
    float f;
    if (u_fogParams.x < 0.5) f = clamp((u_fogParams.w - d) / max(u_fogParams.w - u_fogParams.z, 1e-3), 0.0, 1.0);
    else if (u_fogParams.x < 1.5) f = exp(-u_fogParams.y * d);
    else f = exp(-(u_fogParams.y * d) * (u_fogParams.y * d));
    return mix(u_fogColor.rgb, color, f);
}
