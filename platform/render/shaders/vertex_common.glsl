// Shared vertex inputs: attribute locations match the backend's vertex layout.
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec2 a_uv2;
layout(location = 4) in vec4 a_color;
#ifdef INSTANCED
// A compact record per instance (32 bytes): position, rotation quaternion (x, y, z, w; sent as
// normalised 16-bit values, so renormalised here) and scale. The transform is rebuilt per vertex.
layout(location = 5) in vec3 a_instancePosition;
layout(location = 6) in vec4 a_instanceRotation;
layout(location = 7) in vec3 a_instanceScale;
mat3 InstanceRotation() {
    vec4 q = a_instanceRotation;
    float len = length(q);
    q = len > 1e-6 ? q / len : vec4(0.0, 0.0, 0.0, 1.0);
    float x2 = q.x * 2.0, y2 = q.y * 2.0, z2 = q.z * 2.0;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    // Columns, as the engine's own rotation matrix lays them out.
    return mat3(1.0 - (yy + zz), xy + wz, xz - wy,
                xy - wz, 1.0 - (xx + zz), yz + wx,
                xz + wy, yz - wx, 1.0 - (xx + yy));
}
mat4 InstanceModel() {
    mat3 r = InstanceRotation();
    vec3 s = a_instanceScale;
    return mat4(vec4(r[0] * s.x, 0.0), vec4(r[1] * s.y, 0.0), vec4(r[2] * s.z, 0.0), vec4(a_instancePosition, 1.0));
}
// Normals go through the inverse transpose: rotation times the inverse scale (a zero scale, a plant
// not yet grown, keeps its normals unscaled; it is not seen anyway).
mat3 InstanceNormalMatrix() {
    mat3 r = InstanceRotation();
    vec3 s = a_instanceScale;
    vec3 inv = vec3(abs(s.x) > 1e-6 ? 1.0 / s.x : 1.0, abs(s.y) > 1e-6 ? 1.0 / s.y : 1.0,
                    abs(s.z) > 1e-6 ? 1.0 / s.z : 1.0);
    return mat3(r[0] * inv.x, r[1] * inv.y, r[2] * inv.z);
}
#define MODEL_MATRIX InstanceModel()
#define NORMAL_MATRIX InstanceNormalMatrix()
#else
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
#define MODEL_MATRIX u_model
#define NORMAL_MATRIX u_normalMatrix
#endif
uniform mat4 u_viewProj;
uniform mat4 u_shadowMatrix;
