#version 300 es
// Blended sky: two equirectangular sky textures "_Tex" and "_Tex2" mixed by "_Blend" (0 shows "_Tex",
// 1 "_Tex2"), times "_Tint" (white when unset), with a sun disc. With "_GradientSky" above 0.5 the
// picture is also shaded from "_HorizonColor" at the horizon to "_ZenithColor" overhead, which gives a
// sky without textures.
precision highp float;
in vec3 v_dir;
uniform sampler2D _Tex;
uniform sampler2D _Tex2;
uniform float _Blend;
uniform vec4 _Tint;
uniform float _GradientSky;
uniform vec4 _HorizonColor;
uniform vec4 _ZenithColor;
uniform float _Exposure;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform vec4 u_fogColor;
out vec4 fragColor;
void main() {
    vec3 d = normalize(v_dir);
    vec2 uv = vec2(atan(d.x, d.z) / 6.2831853 + 0.5, asin(clamp(d.y, -1.0, 1.0)) / 3.14159265 + 0.5);
    vec3 sky = mix(texture(_Tex, uv).rgb, texture(_Tex2, uv).rgb, clamp(_Blend, 0.0, 1.0));
    sky *= _Tint.a > 0.0 ? _Tint.rgb : vec3(1.0);
    float h = clamp(d.y, 0.0, 1.0);
    if (_GradientSky > 0.5) {
        vec3 horizon = _HorizonColor.rgb;
        vec3 zenith = _ZenithColor.rgb;
        vec3 g = d.y >= 0.0 ? mix(horizon, zenith, pow(h, 0.6)) : mix(horizon, horizon * 0.6, clamp(-d.y * 4.0, 0.0, 1.0));
        sky *= g;
    }
    float sun = pow(max(dot(d, normalize(u_sunDir)), 0.0), 800.0);
    sky += u_sunColor * sun * 2.0;
    if (u_fogColor.w > 0.5) sky = mix(u_fogColor.rgb, sky, clamp(h * 4.0, 0.0, 1.0));
    fragColor = vec4(sky * (_Exposure > 0.0 ? _Exposure : 1.0), 1.0);
}
