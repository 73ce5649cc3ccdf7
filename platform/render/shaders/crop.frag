#version 300 es
// Crop leaves: texture (with alpha cut-out) times colour, lit from both sides.
precision highp float;
#include "lighting.glsl"
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_shadowCoord;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Cutoff;
out vec4 fragColor;
void main() {
    vec4 base = texture(_MainTex, v_uv) * _Color * v_color;
    if (base.a < _Cutoff) discard;
    // The crop meshes lean every normal towards the sky so a leaf is lit from either side; seen from
    // behind, a leaf turns its normal round the vertical, keeping that lean (a plain flip would point
    // it into the ground and draw every far side of a leaf in shade).
    vec3 n = gl_FrontFacing ? v_normal : vec3(-v_normal.x, v_normal.y, -v_normal.z);
    // Darker towards the ground, as leaves shade each other.
    vec3 albedo = base.rgb * mix(0.6, 1.0, clamp(v_uv.y, 0.0, 1.0));
    vec3 c = Lighting(albedo, n, v_worldPos, v_shadowCoord, 0.0);
    fragColor = vec4(ApplyFog(c, v_worldPos), 1.0);
}
