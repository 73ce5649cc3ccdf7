/*
 * Turns a shader and its instanced flag into a linked GL program and feeds material values to it.
 * On first use Get expands, compiles and links the sources, then walks the active uniforms once
 * and sorts them into fixed texture units, frame slots and a material list. BindMaterial works
 * from that list, with property lookups cached under the program's key. Its caller must already
 * have put the same program in use, because glUniform calls write to the current one.
 */
#include "platform/render/gl/GLPrograms.h"

#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"

#include <cstring>
#include <string>

namespace engine {

namespace {

// Returns 0 on failure, with the label and the compiler's log in err and the shader object already
// deleted, so a caller frees only a non-zero result. A log over 2047 characters is cut to fit.
GLuint Compile(GLenum stage, const std::string& src, const std::string& label, std::string* err) {
    GLuint s = glCreateShader(stage);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        *err = Str(label, ": ", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// GLSL wants #version ahead of everything but comments and blank space, so the define goes in
// after the first line: #version 300 es, then #define INSTANCED 1, then the rest.
std::string WithDefines(const std::string& src, bool instanced) {
    if (!instanced) return src;
    const size_t eol = src.find('\n');
    return src.substr(0, eol + 1) + "#define INSTANCED 1\n" + src.substr(eol + 1);
}

// Null means the name has no slot. The linear search runs at link time, not per draw; a new frame
// uniform needs both a field in GLFrameUniforms and a row here.
GLint* FrameSlot(GLFrameUniforms& u, const std::string& n) {
    static const std::pair<const char*, GLint GLFrameUniforms::*> kSlots[] = {
        {"u_viewProj", &GLFrameUniforms::viewProj},
        {"u_view", &GLFrameUniforms::view},
        {"u_cameraPos", &GLFrameUniforms::cameraPos},
        {"u_sunDir", &GLFrameUniforms::sunDir},
        {"u_sunColor", &GLFrameUniforms::sunColor},
        {"u_ambient", &GLFrameUniforms::ambient},
        {"u_fogColor", &GLFrameUniforms::fogColor},
        {"u_fogParams", &GLFrameUniforms::fogParams},
        {"u_time", &GLFrameUniforms::time},
        {"u_reflectionIntensity", &GLFrameUniforms::reflectionIntensity},
        {"u_camRight", &GLFrameUniforms::camRight},
        {"u_camUp", &GLFrameUniforms::camUp},
        {"u_lampCount", &GLFrameUniforms::lampCount},
        {"u_lampPos", &GLFrameUniforms::lampPos},
        {"u_lampColor", &GLFrameUniforms::lampColor},
        {"u_lampDir", &GLFrameUniforms::lampDir},
        {"u_lampParams", &GLFrameUniforms::lampParams},
        {"u_shadowOn", &GLFrameUniforms::shadowOn},
        {"u_shadowMatrix", &GLFrameUniforms::shadowMatrix},
        {"u_reflection", &GLFrameUniforms::reflection},
        {"u_model", &GLFrameUniforms::model},
        {"u_normalMatrix", &GLFrameUniforms::normalMatrix},
        {"u_invViewProj", &GLFrameUniforms::invViewProj},
        {"u_screen", &GLFrameUniforms::screen},
        {"u_useTexture", &GLFrameUniforms::useTexture},
        {"u_qualityTier", &GLFrameUniforms::qualityTier},
    };
    for (const auto& [name, member] : kSlots)
        if (n == name) return &(u.*member);
    return nullptr;
}

bool MaterialKind(GLenum type, MaterialUniform::Kind& kind) {
    switch (type) {
    case GL_FLOAT:
        kind = MaterialUniform::Kind::Float;
        return true;
    case GL_FLOAT_VEC2:
        kind = MaterialUniform::Kind::Vec2;
        return true;
    case GL_FLOAT_VEC3:
        kind = MaterialUniform::Kind::Vec3;
        return true;
    case GL_FLOAT_VEC4:
        kind = MaterialUniform::Kind::Vec4;
        return true;
    case GL_SAMPLER_2D:
        kind = MaterialUniform::Kind::Texture;
        return true;
    default:
        return false;
    }
}

void SetValue(const MaterialUniform& u, const Vector4& v) {
    switch (u.kind) {
    case MaterialUniform::Kind::Float:
        glUniform1f(u.location, v.x);
        break;
    case MaterialUniform::Kind::Vec2:
        glUniform2f(u.location, v.x, v.y);
        break;
    case MaterialUniform::Kind::Vec3:
        glUniform3f(u.location, v.x, v.y, v.z);
        break;
    case MaterialUniform::Kind::Vec4:
        glUniform4f(u.location, v.x, v.y, v.z, v.w);
        break;
    default:
        break;
    }
}

} // namespace

GLProgram* GLPrograms::Get(const Shader* s, bool instanced) {
    const auto key = std::make_pair(s, instanced);
    auto it = programs_.find(key);
    // A failed program stays in the map with id 0, so later calls return null here without
    // compiling or logging again.
    if (it != programs_.end()) return it->second.id ? &it->second : nullptr;
    // Map entries do not move when others are added, so the pointer handed out stays good until
    // FreeAll.
    GLProgram& p = programs_[key];
    p.key = ++nextKey_;
    std::string err;
    const std::string vs = WithDefines(ExpandShaderSource(s->vertexFile(), &err), instanced);
    const std::string fs = ExpandShaderSource(s->fragmentFile(), &err);
    GLuint v = err.empty() ? Compile(GL_VERTEX_SHADER, vs, s->vertexFile(), &err) : 0;
    GLuint f = v ? Compile(GL_FRAGMENT_SHADER, fs, s->fragmentFile(), &err) : 0;
    if (v && f) {
        p.id = glCreateProgram();
        glAttachShader(p.id, v);
        glAttachShader(p.id, f);
        glLinkProgram(p.id);
        GLint ok = 0;
        glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048];
            glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
            err = Str(s->name(), " link: ", log);
            glDeleteProgram(p.id);
            p.id = 0;
        }
    }
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    if (!p.id) {
        Log::Error(Str("Shader '", s->name(), "' failed: ", err));
        return nullptr;
    }
    GLint count = 0;
    glGetProgramiv(p.id, GL_ACTIVE_UNIFORMS, &count);
    // glUniform1i writes to the program in use, so this must come before the sampler units are set
    // below.
    glUseProgram(p.id);
    int textureUnits = 0;
    for (GLint i = 0; i < count; ++i) {
        char name[128];
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(p.id, i, sizeof name, nullptr, &size, &type, name);
        std::string n(name);
        // An array is reported as u_lampPos[0]; the slot table knows it as u_lampPos, while the
        // location is asked for by the full name.
        if (const size_t b = n.find('['); b != std::string::npos) n = n.substr(0, b);
        const GLint location = glGetUniformLocation(p.id, name);
        if (type == GL_SAMPLER_2D_SHADOW) {
            glUniform1i(location, kShadowUnit);
            continue;
        }
        // The u_ prefix is reserved: a name without a slot is dropped here and never becomes a
        // material uniform.
        if (n.rfind("u_", 0) == 0) {
            if (GLint* slot = FrameSlot(p.u, n)) *slot = location;
            if (n == "u_reflection") glUniform1i(location, kReflectionUnit);
            continue;
        }
        MaterialUniform mu;
        if (!MaterialKind(type, mu.kind)) continue;
        mu.name = n;
        mu.location = location;
        mu.fallback = MaterialUniform::DefaultFor(n);
        if (mu.kind == MaterialUniform::Kind::Texture) {
            // Units count up from 0 in the order the uniforms are listed; thirteen textures would
            // fill 0 to 12, just below kReflectionUnit.
            mu.unit = textureUnits++;
            glUniform1i(location, mu.unit);
        }
        p.material.push_back(std::move(mu));
    }
    return &p;
}

void GLPrograms::BindMaterial(const GLProgram& p, const Material* m, GLTextureBinder& textures) {
    // Programs are shared between materials, so every material uniform is set each time.
    if (!m) {
        for (const MaterialUniform& u : p.material) {
            if (u.kind == MaterialUniform::Kind::Texture)
                textures.BindTexture(u.unit, nullptr);
            else
                SetValue(u, u.fallback);
        }
        return;
    }
    for (const MaterialBindingCache::Binding& b : cache_.Resolve(p.key, p.material, *m)) {
        // b.uniform is an index into p.material, so that list must keep its link-time order as
        // long as bindings are cached under p.key.
        const MaterialUniform& u = p.material[static_cast<size_t>(b.uniform)];
        if (u.kind == MaterialUniform::Kind::Texture) {
            textures.BindTexture(u.unit, MaterialBindingCache::TextureOf(*m, b));
            continue;
        }
        SetValue(u, MaterialBindingCache::Value(*m, b, u));
    }
}

// Pointers from Get dangle after this. A second call, such as the destructor's after the
// renderer's, finds an empty map and deletes nothing. nextKey_ runs on, so a program built later
// does not reuse an old key.
void GLPrograms::FreeAll() {
    for (auto& [key, prog] : programs_)
        if (prog.id) glDeleteProgram(prog.id);
    programs_.clear();
    cache_.Clear();
}

} // namespace engine
