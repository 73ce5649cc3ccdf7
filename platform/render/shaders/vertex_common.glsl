// Shared vertex inputs: attribute locations match the backend's vertex layout.
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec2 a_uv2;
layout(location = 4) in vec4 a_color;
#ifdef INSTANCED
layout(location = 5) in mat4 a_instanceModel;
#define MODEL_MATRIX a_instanceModel
#define NORMAL_MATRIX mat3(a_instanceModel)
#else
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
#define MODEL_MATRIX u_model
#define NORMAL_MATRIX u_normalMatrix
#endif
uniform mat4 u_viewProj;
uniform mat4 u_shadowMatrix;
