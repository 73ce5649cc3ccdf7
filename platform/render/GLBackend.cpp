// The real backend: an SDL2 window with an OpenGL ES 3.0 context (functions through libepoxy).
// The 3D scene renders into an offscreen target at the resolution scale, is scaled into a window-sized
// target where the 2D overlay is drawn, and that target is copied to the window. Screenshots read the
// window-sized target, which stays valid after the buffers are swapped.
#include "platform/render/GLBackend.h"

#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Overlay2D.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>

namespace engine {

namespace {

// GPU objects can outlive their context (a texture held by a static setting until exit, or a mesh
// kept across two windows in tests); once that context is gone their names mean nothing. Each object
// remembers the context it was made in: it is deleted only there, and re-made when used in another.
bool gContextAlive = false;
// Moves on with each context that Init makes. It starts at 0 and the first context is number 1, so
// a handle built before there was a context matches none.
uint32_t gContextGeneration = 0;
bool Current(uint32_t generation) { return gContextAlive && generation == gContextGeneration; }

// The texture object kept on a Texture2D. storage is the image's storage version at the last full
// upload; SendTexture compares it to decide whether the existing allocation can still take a
// partial update.
struct GpuTexture : Texture2D::GpuHandle {
    GLuint id = 0;
    uint32_t storage = 0;
    uint32_t generation = gContextGeneration;
    ~GpuTexture() override { if (id && Current(generation)) glDeleteTextures(1, &id); }
};

// The buffers kept on a Mesh. version is the mesh version last sent, so Upload skips a mesh that
// has not changed since.
struct GpuMesh : Mesh::GpuHandle {
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint32_t version = 0;
    std::vector<std::pair<uint32_t, uint32_t>> ranges;   // (first index, count) per submesh
    uint32_t generation = gContextGeneration;
    ~GpuMesh() override {
        // Names are small integers that a later context hands out again, so deleting a stale one
        // could destroy an unrelated object there.
        if (!Current(generation)) return;
        if (ibo) glDeleteBuffers(1, &ibo);
        if (vbo) glDeleteBuffers(1, &vbo);
        if (vao) glDeleteVertexArrays(1, &vao);
    }
};

// The matrix buffer kept on an InstancedRenderer. capacity is the size of its allocation in bytes,
// which grows when needed and does not shrink.
struct GpuInstances : InstancedRenderer::GpuHandle {
    GLuint vbo = 0;
    uint32_t version = 0;
    size_t capacity = 0;
    uint32_t generation = gContextGeneration;
    ~GpuInstances() override { if (vbo && Current(generation)) glDeleteBuffers(1, &vbo); }
};

// unit is the texture unit a sampler reads from, or -1 for a uniform that was given none.
struct Uniform { GLint location; GLenum type; int unit; };

// A linked program with its uniforms by name, array suffix removed. An id of 0 marks a build that
// failed; the entry stays in the cache so the build is not tried again for every draw.
struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, Uniform> uniforms;
    int textureUnits = 0;
    GLint Loc(const char* n) const {
        auto it = uniforms.find(n);
        // GL ignores a uniform call with location -1, so callers may set a uniform without knowing
        // whether this shader uses it.
        return it == uniforms.end() ? -1 : it->second.location;
    }
};

// Position, normal, uv, uv2 and colour: 14 floats or 56 bytes. The sizes table and the vertex
// array in Upload must keep the same order and total.
constexpr int kFloatsPerVertex = 3 + 3 + 2 + 2 + 4;
// Fixed units above those that GetProgram numbers from 0 for material textures, which leaves units
// 0 to 12 for materials. More samplers than that in one shader would run into the reflection unit.
constexpr int kShadowUnit = 14;
constexpr int kReflectionUnit = 13;

// Returns the shader's name, or 0 with the label and the driver's log in *err; a failed shader
// object is deleted here, so the caller has nothing to release.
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

std::string WithDefines(const std::string& src, bool instanced) {
    if (!instanced) return src;
    // GLSL ES wants #version on the first line, so the define goes in right after that line and
    // not in front of it.
    const size_t eol = src.find('\n');
    return src.substr(0, eol + 1) + "#define INSTANCED 1\n" + src.substr(eol + 1);
}

// Owns the window, the context and the render targets. GPU copies of meshes, textures and instance
// matrices live on those objects instead, and are made or refreshed when a draw first needs them.
// All GL calls assume that the context made in Init is current on the calling thread.
class GLBackend final : public WindowBackend {
public:
    // Also clears up after an Init that stopped halfway, so each object is tested before it is
    // released. GL objects go while the context still exists, and the context goes before its
    // window.
    ~GLBackend() override {
        if (context_) {
            for (auto& [key, prog] : programs_)
                if (prog.id) glDeleteProgram(prog.id);
            programs_.clear();
            for (GLuint* t : {&sceneColor_, &sceneDepth_, &finalColor_, &shadowDepth_, &white_})
                if (*t) glDeleteTextures(1, t);
            for (GLuint* f : {&sceneFbo_, &finalFbo_, &shadowFbo_})
                if (*f) glDeleteFramebuffers(1, f);
            if (quadVao_) glDeleteVertexArrays(1, &quadVao_);
            if (quadVbo_) glDeleteBuffers(1, &quadVbo_);
            // From here on, handles on meshes and textures that outlive this backend make no GL
            // calls when they are destroyed.
            gContextAlive = false;
            SDL_GL_DeleteContext(context_);
        }
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (SDL_WasInit(0) == 0) SDL_Quit();   // last subsystem gone: release SDL's own state too
    }

    // Returns false with the reason in *error at the first step that fails and leaves what was
    // already made to the destructor. The attributes must be set before the window is created,
    // because SDL picks the window's pixel format from them.
    bool Init(const RenderOptions& o, std::string* error) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            *error = Str("SDL video: ", SDL_GetError());
            return false;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
        if (!window_) {
            *error = Str("SDL window: ", SDL_GetError());
            return false;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            *error = Str("OpenGL ES 3.0 context: ", SDL_GetError());
            return false;
        }
        SDL_GL_MakeCurrent(window_, context_);
        // Both are set only once the new context is current. Handles made from now on carry this
        // generation, and those from an earlier window no longer pass Current, so they are built
        // again on use.
        ++gContextGeneration;
        gContextAlive = true;
        // epoxy reports the version as major times ten plus minor, so 30 means 3.0. The desktop
        // test is separate because a desktop context could pass the number test alone.
        if (epoxy_gl_version() < 30 || epoxy_is_desktop_gl()) {
            *error = Str("OpenGL ES 3.0 needed, got ", reinterpret_cast<const char*>(glGetString(GL_VERSION)));
            return false;
        }
        SetVsync(o.vsync);
        Log::Info(Str("GL: ", reinterpret_cast<const char*>(glGetString(GL_VERSION)), " on ",
                      reinterpret_cast<const char*>(glGetString(GL_RENDERER))));
        // A 1x1 white texture stands in for textures a material does not set.
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        const uint8_t px[4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // Shared by the sky and the overlay: the sky draws from it with its attributes switched
        // off, and the overlay refills the buffer for each batch.
        glGenVertexArrays(1, &quadVao_);
        glGenBuffers(1, &quadVbo_);
        return true;
    }

    bool isNull() const override { return false; }
    void SetFullscreen(bool on) override { SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }
    void SetVsync(bool on) override { SDL_GL_SetSwapInterval(on ? 1 : 0); }
    void DrawableSize(int& w, int& h) override { SDL_GL_GetDrawableSize(window_, &w, &h); }
    void Present() override {
        // The copy is one to one at the size of the last rendered frame. It leaves finalFbo_
        // unchanged, while the window's own back buffer is undefined after the swap.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, finalFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, finalW_, finalH_, 0, 0, finalW_, finalH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        SDL_GL_SwapWindow(window_);
    }

    bool ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) override {
        // Before the first RenderFrame there is no target to read; the outputs are then left
        // untouched.
        if (!finalFbo_) return false;
        w = finalW_;
        h = finalH_;
        // The cast comes first so that the product is computed in size_t and not in int. A 1280 x
        // 720 picture takes 3,686,400 bytes.
        rgba.resize(static_cast<size_t>(w) * h * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, finalFbo_);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());   // GL rows are bottom first too
        return glGetError() == GL_NO_ERROR;
    }

    // Draws a whole frame into the window-sized target without showing it; Present does that.
    // stats_ and frame_ borrow the caller's objects and must be set before any drawing, since
    // uploads count into the first and SetFrameUniforms reads the second.
    void RenderFrame(const FrameData& fr, FrameStats& stats) override {
        BeginUploads();
        stats_ = &stats;
        frame_ = &fr;
        EnsureTargets(fr);
        glFrontFace(GL_CW);   // clockwise front faces in this left-handed world
        for (const ViewPass& v : fr.views) RenderView(fr, v);
        // Without a view nothing clears the scene target, and the blit below would show the
        // previous frame's picture again.
        if (fr.views.empty()) {
            glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
            glViewport(0, 0, sceneW_, sceneH_);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        // Scale the 3D picture into the window-sized target, then the overlay on top.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, finalFbo_);
        // Only colour is copied, which is what allows linear filtering here: GL rejects a linear
        // blit that includes depth.
        glBlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, finalW_, finalH_, GL_COLOR_BUFFER_BIT,
                          sceneW_ == finalW_ ? GL_NEAREST : GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, finalFbo_);
        glViewport(0, 0, finalW_, finalH_);
        if (fr.overlay) DrawOverlay(*fr.overlay);
    }

protected:
    // Brings the GPU copy up to date with the pixels in memory, either as a whole image or as the
    // changed rectangle in r. It binds the texture on whichever unit is active, so BindTexture
    // selects the unit before an upload can happen.
    void SendTexture(Texture2D& t, const UploadRecord& r) override {
        auto* g = static_cast<GpuTexture*>(t.gpu.get());
        // A handle from an earlier context is dropped, its destructor making no GL call, and the
        // code below builds a new one.
        if (g && !Current(g->generation)) t.gpu.reset(), g = nullptr;
        if (!g) {
            t.gpu = std::make_unique<GpuTexture>();
            g = static_cast<GpuTexture*>(t.gpu.get());
            glGenTextures(1, &g->id);
        }
        glBindTexture(GL_TEXTURE_2D, g->id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const bool isFloat = t.format() == TextureFormat::RGBAFloat;
        const GLenum type = isFloat ? GL_FLOAT : GL_UNSIGNED_BYTE;
        const void* base = isFloat ? static_cast<const void*>(t.dataFloat()) : static_cast<const void*>(t.data32());
        // Float images get no mip levels: generating them needs a format that can be rendered to,
        // which RGBA16F is not in plain ES 3.0.
        const bool wantMips = t.mipmaps() && !isFloat;
        // A changed storage version means the existing allocation no longer fits the image, so a
        // partial update is not possible even when r asks for one.
        if (g->storage != t.storageVersion() || r.full) {
            // RGBA16F keeps the rotation mask's degrees and, unlike 32-bit float, can be filtered in ES 3.0.
            const GLint internal = isFloat ? GL_RGBA16F : GL_RGBA8;
            glTexImage2D(GL_TEXTURE_2D, 0, internal, t.width(), t.height(), 0, GL_RGBA, type, base);
            g->storage = t.storageVersion();
            if (wantMips) glGenerateMipmap(GL_TEXTURE_2D);
        } else {
            // base points at the whole image, so GL is told how long a row is and where the
            // rectangle begins. In an image 1024 wide, a rectangle at x 100, y 50 is read from
            // pixel 50 x 1024 + 100 = 51300 onwards.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, t.width());
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, r.x);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, r.y);
            glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.w, r.h, GL_RGBA, type, base);
            // Unpack settings belong to the context, not the texture. Left as they are, they would
            // shift the source of the next upload.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        }
        const bool point = t.filterMode == FilterMode::Point;
        const bool tri = t.filterMode == FilterMode::Trilinear && wantMips;
        // Trilinear falls back to plain linear when there are no mip levels, because a texture
        // with a mipmap filter but no levels is incomplete and samples as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        point ? GL_NEAREST : (wantMips ? (tri ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST) : GL_LINEAR));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
        const GLint wrap = t.wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }

private:
    // Creates the targets on the first frame and makes them again when a size changes.
    // glTexStorage2D fixes a texture's size for good, so a resize needs a new texture, while the
    // framebuffer object is kept and gets the new one attached.
    void EnsureTargets(const FrameData& fr) {
        auto makeColor = [](GLuint& tex, int w, int h) {
            if (tex) glDeleteTextures(1, &tex);
            glGenTextures(1, &tex);
            glBindTexture(GL_TEXTURE_2D, tex);
            glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, w, h);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        };
        if (sceneW_ != fr.renderWidth || sceneH_ != fr.renderHeight || !sceneFbo_) {
            sceneW_ = fr.renderWidth;
            sceneH_ = fr.renderHeight;
            makeColor(sceneColor_, sceneW_, sceneH_);
            // No filter is set for this texture, as it is only attached for depth testing and not
            // sampled by the passes here.
            if (sceneDepth_) glDeleteTextures(1, &sceneDepth_);
            glGenTextures(1, &sceneDepth_);
            glBindTexture(GL_TEXTURE_2D, sceneDepth_);
            glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT24, sceneW_, sceneH_);
            if (!sceneFbo_) glGenFramebuffers(1, &sceneFbo_);
            glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, sceneDepth_, 0);
        }
        // This target has no depth attachment: it receives a colour blit and then the overlay,
        // which draws with the depth test off.
        if (finalW_ != fr.windowWidth || finalH_ != fr.windowHeight || !finalFbo_) {
            finalW_ = fr.windowWidth;
            finalH_ = fr.windowHeight;
            makeColor(finalColor_, finalW_, finalH_);
            if (!finalFbo_) glGenFramebuffers(1, &finalFbo_);
            glBindFramebuffer(GL_FRAMEBUFFER, finalFbo_);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, finalColor_, 0);
        }
        // shadowRes_ starts at 0, so the first frame allocates the map. Afterwards a changed
        // quality setting takes effect at the next frame.
        const int sres = QualitySettings::shadowMapResolution();
        if (shadowRes_ != sres) {
            shadowRes_ = sres;
            if (shadowDepth_) glDeleteTextures(1, &shadowDepth_);
            glGenTextures(1, &shadowDepth_);
            glBindTexture(GL_TEXTURE_2D, shadowDepth_);
            glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT24, sres, sres);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            // With a compare mode set, a shadow sampler returns the result of the depth test
            // instead of the depth. ES 3.0 also needs it for the linear filter above: without it a
            // 24-bit depth texture with that filter is incomplete.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
            if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
            glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowDepth_, 0);
            // There is no colour attachment, so colour output is switched off. The setting is
            // stored in this framebuffer and does not affect the others.
            const GLenum none = GL_NONE;
            glDrawBuffers(1, &none);
        }
    }

    // Finds or builds the program for a shader, with separate entries for the plain and the
    // instanced variant. Null means the build failed, which is logged only the first time. The
    // returned pointer stays good as long as the map does, because std::map does not move its
    // entries; current_ relies on that.
    Program* GetProgram(const Shader* s, bool instanced) {
        const auto key = std::make_pair(s, instanced);
        auto it = programs_.find(key);
        if (it != programs_.end()) return it->second.id ? &it->second : nullptr;
        Program& p = programs_[key];
        std::string err;
        const std::string vs = WithDefines(ExpandShaderSource(s->vertexFile(), &err), instanced);
        const std::string fs = ExpandShaderSource(s->fragmentFile(), &err);
        // Each stage runs only if the one before it succeeded, so err holds the first failure and
        // a stage that was not compiled stays 0.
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
        // An attached shader is only marked for deletion here and goes away with its program, so
        // the linked program keeps working.
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        if (!p.id) {
            Log::Error(Str("Shader '", s->name(), "' failed: ", err));
            return nullptr;
        }
        GLint count = 0;
        glGetProgramiv(p.id, GL_ACTIVE_UNIFORMS, &count);
        // glUniform1i below acts on the program in use, so the new one must be bound first. Draw
        // still binds and sets it up afterwards, because a program built just now cannot be the
        // one in current_.
        glUseProgram(p.id);
        for (GLint i = 0; i < count; ++i) {
            char name[128];
            GLint size = 0;
            GLenum type = 0;
            glGetActiveUniform(p.id, i, sizeof name, nullptr, &size, &type, name);
            std::string n(name);
            // GL reports an array as "u_lampPos[0]"; cutting the suffix lets Loc find it as
            // "u_lampPos".
            if (const size_t b = n.find('['); b != std::string::npos) n = n.substr(0, b);
            Uniform u{glGetUniformLocation(p.id, name), type, -1};
            // Plain samplers are numbered as GL lists them, so two material textures plus
            // u_reflection get units 0, 1 and 13. DrawOverlay binds its texture on unit 0, the
            // first number given out here.
            if (type == GL_SAMPLER_2D) {
                if (n == "u_reflection") u.unit = kReflectionUnit;
                else u.unit = p.textureUnits++;
                glUniform1i(u.location, u.unit);
            } else if (type == GL_SAMPLER_2D_SHADOW) {
                u.unit = kShadowUnit;
                glUniform1i(u.location, u.unit);
            }
            p.uniforms[n] = u;
        }
        return &p;
    }

    // Returns the mesh's buffers, sending the data again only if the mesh version has moved on.
    // The const_cast is for the handle, which is cached on the mesh itself. It needs stats_, so it
    // may run only within RenderFrame.
    GpuMesh* Upload(const Mesh& cm) {
        Mesh& m = const_cast<Mesh&>(cm);
        auto* g = static_cast<GpuMesh*>(m.gpu.get());
        if (g && !Current(g->generation)) m.gpu.reset(), g = nullptr;
        if (g && g->version == m.version()) return g;
        if (!g) {
            m.gpu = std::make_unique<GpuMesh>();
            g = static_cast<GpuMesh*>(m.gpu.get());
            glGenVertexArrays(1, &g->vao);
            glGenBuffers(1, &g->vbo);
            glGenBuffers(1, &g->ibo);
        }
        // Streams that are missing or shorter than the positions are filled in: normal up, uv
        // zero, colour white. That way every mesh has the same layout, and shaders need no
        // variants for absent data.
        const size_t n = m.vertices().size();
        std::vector<float> data(n * kFloatsPerVertex);
        for (size_t i = 0; i < n; ++i) {
            float* d = &data[i * kFloatsPerVertex];
            const Vector3 p = m.vertices()[i];
            const Vector3 nn = i < m.normals().size() ? m.normals()[i] : Vector3::up();
            const Vector2 uv = i < m.uv().size() ? m.uv()[i] : Vector2{0, 0};
            const Vector2 uv2 = i < m.uv2().size() ? m.uv2()[i] : Vector2{0, 0};
            const Color c = i < m.colors().size() ? m.colors()[i] : Color::white();
            const float v[kFloatsPerVertex] = {p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y, uv2.x, uv2.y, c.r, c.g, c.b, c.a};
            std::memcpy(d, v, sizeof v);
        }
        std::vector<uint32_t> idx;
        g->ranges.clear();
        // All submeshes share one index buffer, and ranges records where each begins. Submeshes of
        // 300 and 120 indices become (0, 300) and (300, 120).
        for (int s = 0; s < m.subMeshCount(); ++s) {
            const auto& t = m.GetTriangles(s);
            g->ranges.emplace_back(static_cast<uint32_t>(idx.size()), static_cast<uint32_t>(t.size()));
            idx.insert(idx.end(), t.begin(), t.end());
        }
        // The vertex array must be bound first: it records the index buffer and the attribute
        // pointers set below, so that Draw only has to bind this one object.
        glBindVertexArray(g->vao);
        glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
        glBufferData(GL_ARRAY_BUFFER, data.size() * sizeof(float), data.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, idx.size() * 4, idx.data(), GL_STATIC_DRAW);
        const GLsizei stride = kFloatsPerVertex * sizeof(float);
        const int sizes[5] = {3, 3, 2, 2, 4};
        size_t off = 0;
        // Locations 0 to 4 begin at floats 0, 3, 6, 8 and 10, which is bytes 0, 12, 24, 32 and 40
        // of the 56-byte vertex.
        for (int a = 0; a < 5; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(off * sizeof(float)));
            off += sizes[a];
        }
        // Unbound so that a later index buffer binding does not replace the one recorded in this
        // mesh.
        glBindVertexArray(0);
        g->version = m.version();
        stats_->meshUploads++;
        return g;
    }

    // Adds the instance matrices to the vertex array that is bound at the time, so the mesh's
    // array must be bound before the call and UnbindInstances must follow the draw.
    void BindInstances(const InstancedRenderer& cr) {
        auto& r = const_cast<InstancedRenderer&>(cr);
        auto* g = static_cast<GpuInstances*>(r.gpu.get());
        if (g && !Current(g->generation)) r.gpu.reset(), g = nullptr;
        if (!g) {
            r.gpu = std::make_unique<GpuInstances>();
            g = static_cast<GpuInstances*>(r.gpu.get());
            glGenBuffers(1, &g->vbo);
        }
        glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
        if (g->version != r.version()) {
            const size_t bytes = r.instances().size() * sizeof(Matrix4x4);
            // The buffer is reallocated only when it is too small. With 64-byte matrices, 100
            // instances allocate 6400 bytes; 80 later ones overwrite the first 5120 in place, and
            // 120 bring a new allocation of 7680.
            if (bytes > g->capacity) {
                glBufferData(GL_ARRAY_BUFFER, bytes, r.instances().data(), GL_DYNAMIC_DRAW);
                g->capacity = bytes;
            } else {
                glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, r.instances().data());
            }
            g->version = r.version();
        }
        // A matrix attribute takes four vec4 locations, here 5 to 8, right after the mesh's own 0
        // to 4. The divisor of 1 makes them advance once per instance instead of once per vertex.
        for (int c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(5 + c);
            glVertexAttribPointer(5 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4x4), reinterpret_cast<void*>(c * 16));
            glVertexAttribDivisor(5 + c, 1);
        }
    }

    // Takes the instance attributes out of the mesh's vertex array again. Otherwise a later plain
    // draw of the same mesh would still have the matrix buffer attached to locations 5 to 8.
    void UnbindInstances() {
        for (int c = 0; c < 4; ++c) {
            glVertexAttribDivisor(5 + c, 0);
            glDisableVertexAttribArray(5 + c);
        }
    }

    // Puts a texture on a unit, sending any waiting pixels first; null gives the white texture.
    // The unit is made active before the upload because SendTexture binds on the active unit, and
    // the bind at the end sets the final state.
    void BindTexture(int unit, const Texture2D* t) {
        glActiveTexture(GL_TEXTURE0 + unit);
        if (t) {
            auto& tex = const_cast<Texture2D&>(*t);
            const auto* had = static_cast<const GpuTexture*>(tex.gpu.get());
            // Never sent to this context (or made in an earlier one): the whole image goes now.
            if ((!had || !Current(had->generation)) && !tex.pendingUpload().pending) tex.Apply(false);
            PrepareTexture(tex, *stats_);
            auto* g = static_cast<const GpuTexture*>(t->gpu.get());
            // If there is still no GPU object after the upload step, white is used here too.
            glBindTexture(GL_TEXTURE_2D, g ? g->id : white_);
        } else {
            glBindTexture(GL_TEXTURE_2D, white_);
        }
    }

    void SetMaterial(Program& p, const Material* m) {
        // Programs are shared between materials, so every material uniform is set each time: the
        // material's value, or the default ("_Color" white, everything else zero).
        for (auto& [name, u] : p.uniforms) {
            // Names starting with "u_" belong to the frame or the object and are set by
            // SetFrameUniforms, Draw and the special passes. Resetting them here would wipe those
            // values.
            if (name.rfind("u_", 0) == 0) continue;
            if (u.type == GL_SAMPLER_2D) {
                BindTexture(u.unit, m ? m->GetTexture(name) : nullptr);
                continue;
            }
            const Material::Property* prop = nullptr;
            if (m)
                for (const auto& q : m->properties())
                    if (q.name == name) { prop = &q; break; }
            Vector4 v = name == "_Color" ? Vector4{1, 1, 1, 1} : Vector4{0, 0, 0, 0};
            // A float property fills x only, so a vec4 uniform fed from a float of 0.5 receives
            // (0.5, 0, 0, 0).
            if (prop) v = prop->type == Material::PropertyType::Float ? Vector4{prop->f, 0, 0, 0} : prop->v;
            switch (u.type) {
                case GL_FLOAT: glUniform1f(u.location, v.x); break;
                case GL_FLOAT_VEC2: glUniform2f(u.location, v.x, v.y); break;
                case GL_FLOAT_VEC3: glUniform3f(u.location, v.x, v.y, v.z); break;
                case GL_FLOAT_VEC4: glUniform4f(u.location, v.x, v.y, v.z, v.w); break;
                default: break;
            }
        }
    }

    // Sets what stays the same for a program during one view: camera, sun, fog, lamps and shadow
    // data. The program must already be in use, as glUniform calls act on the current one.
    void SetFrameUniforms(Program& p, const ViewPass& v) {
        const FrameData& fr = *frame_;
        auto loc = [&](const char* n) { return p.Loc(n); };
        glUniformMatrix4fv(loc("u_viewProj"), 1, GL_FALSE, v.camera.viewProjection.m);
        glUniformMatrix4fv(loc("u_view"), 1, GL_FALSE, v.camera.view.m);
        glUniform3f(loc("u_cameraPos"), v.camera.position.x, v.camera.position.y, v.camera.position.z);
        // The sun's direction is the way its light travels, so it is negated to point towards the
        // sun. Without a sun the colour is black, and the direction is merely kept a valid unit
        // vector.
        const Vector3 toSun = fr.haveSun ? -fr.sun.direction.normalized() : Vector3{0, 1, 0};
        const Color sc = fr.haveSun ? fr.sun.color : Color::black();
        glUniform3f(loc("u_sunDir"), toSun.x, toSun.y, toSun.z);
        glUniform3f(loc("u_sunColor"), sc.r, sc.g, sc.b);
        glUniform3f(loc("u_ambient"), fr.ambient.r, fr.ambient.g, fr.ambient.b);
        // The fourth component is the fog switch, not an opacity.
        glUniform4f(loc("u_fogColor"), fr.fogColor.r, fr.fogColor.g, fr.fogColor.b, fr.fog ? 1.0f : 0.0f);
        glUniform4f(loc("u_fogParams"), fr.fogParams.x, fr.fogParams.y, fr.fogParams.z, fr.fogParams.w);
        glUniform1f(loc("u_time"), fr.time);
        glUniform1f(loc("u_reflectionIntensity"), fr.reflection ? fr.reflectionIntensity : 0.0f);
        // Camera axes in world space for billboards: rows of the view matrix.
        glUniform3f(loc("u_camRight"), v.camera.view.at(0, 0), v.camera.view.at(0, 1), v.camera.view.at(0, 2));
        glUniform3f(loc("u_camUp"), v.camera.view.at(1, 0), v.camera.view.at(1, 1), v.camera.view.at(1, 2));
        // Room for four lamps of four floats each, which is the most fr.lamps may hold. Lamp 2
        // starts at float 8. Unused entries stay zero, and u_lampCount carries the number in use.
        float pos[16] = {}, col[16] = {}, dir[16] = {}, par[16] = {};
        const int n = static_cast<int>(fr.lamps.size());
        for (int i = 0; i < n; ++i) {
            const LightData& l = fr.lamps[i];
            const float pp[4] = {l.position.x, l.position.y, l.position.z, 1};
            const float cc[4] = {l.color.r, l.color.g, l.color.b, 1};
            const float dd[4] = {l.direction.x, l.direction.y, l.direction.z, 0};
            const float qq[4] = {l.range, l.spotCos, float(l.type), 0};
            std::memcpy(pos + 4 * i, pp, 16); std::memcpy(col + 4 * i, cc, 16);
            std::memcpy(dir + 4 * i, dd, 16); std::memcpy(par + 4 * i, qq, 16);
        }
        glUniform1i(loc("u_lampCount"), n);
        if (loc("u_lampPos") >= 0) {
            glUniform4fv(loc("u_lampPos"), 4, pos);
            glUniform4fv(loc("u_lampColor"), 4, col);
            glUniform4fv(loc("u_lampDir"), 4, dir);
            glUniform4fv(loc("u_lampParams"), 4, par);
        }
        glUniform1f(loc("u_shadowOn"), v.shadows ? 1.0f : 0.0f);
        glUniformMatrix4fv(loc("u_shadowMatrix"), 1, GL_FALSE, v.shadowMatrix.m);
        glActiveTexture(GL_TEXTURE0 + kShadowUnit);
        glBindTexture(GL_TEXTURE_2D, shadowDepth_);
        if (p.Loc("u_reflection") >= 0) BindTexture(kReflectionUnit, fr.reflection);
    }

    // Draws one submesh, skipping state that the previous draw already set. An override shader,
    // used for the shadow map, replaces the material's shader and leaves the material's uniforms
    // alone.
    void Draw(const DrawItem& d, const ViewPass& v, const Shader* overrideShader) {
        const Shader* s = overrideShader ? overrideShader : d.material->shader();
        Program* p = GetProgram(s, d.instances != nullptr);
        if (!p) return;
        // A change of program sends the frame uniforms again and forgets the material, because
        // uniform values are stored per program. Resetting current_ to null is how a new view
        // forces this for a program that was used before.
        if (p != current_) {
            glUseProgram(p->id);
            current_ = p;
            SetFrameUniforms(*p, v);
            currentMaterial_ = nullptr;
        }
        if (!overrideShader && d.material != currentMaterial_) {
            SetMaterial(*p, d.material);
            currentMaterial_ = d.material;
        }
        // Culling is set for every draw, since the sky, the overlay and earlier draws leave it in
        // different states.
        if (d.material->doubleSided || d.billboard || overrideShader) glDisable(GL_CULL_FACE);
        else glEnable(GL_CULL_FACE);
        GpuMesh* g = Upload(*d.mesh);
        // An item may name a submesh the mesh does not have, or an empty one; neither is drawn or
        // counted.
        if (d.submesh >= static_cast<int>(g->ranges.size())) return;
        const auto [first, count] = g->ranges[d.submesh];
        if (count == 0) return;
        glBindVertexArray(g->vao);
        // GL takes the start as a byte offset into the index buffer, at 4 bytes per index: first
        // index 300 is byte 1200.
        const void* offset = reinterpret_cast<void*>(static_cast<uintptr_t>(first) * 4);
        if (d.instances) {
            BindInstances(*d.instances);
            glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, offset, d.instances->count());
            UnbindInstances();
            stats_->instances += d.instances->count();
            // 36 indices drawn 50 times count as 12 x 50 = 600 triangles; the product is computed
            // in 64 bits so that large instance counts do not overflow.
            stats_->triangles += static_cast<int64_t>(count / 3) * d.instances->count();
        } else {
            if (p->Loc("u_model") >= 0) {
                glUniformMatrix4fv(p->Loc("u_model"), 1, GL_FALSE, d.model.m);
                // The inverse transpose keeps normals perpendicular to the surface under uneven
                // scale: a model stretched by 2 along x scales the normal's x by 0.5. The nine
                // values are the upper 3x3 of the column-major matrix, so every fourth entry is
                // left out.
                const Matrix4x4 nm = d.model.inverse().transpose();
                const float n3[9] = {nm.m[0], nm.m[1], nm.m[2], nm.m[4], nm.m[5], nm.m[6], nm.m[8], nm.m[9], nm.m[10]};
                glUniformMatrix3fv(p->Loc("u_normalMatrix"), 1, GL_FALSE, n3);
            }
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, offset);
            stats_->triangles += count / 3;
        }
        stats_->drawCalls++;
    }

    // Draws one camera's view in a fixed order: shadow map, clear, opaque items, sky, transparent
    // items. The shadow map is shared by all views, so each view that uses it must fill it just
    // before its own scene pass.
    void RenderView(const FrameData& fr, const ViewPass& v) {
        (void)fr;
        if (v.shadows) {
            glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
            glViewport(0, 0, shadowRes_, shadowRes_);
            // glClear obeys the depth mask, so writing must be on or the old depths would stay.
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LESS);
            // Pushes the stored depths slightly away from the light, so that a lit surface does
            // not shadow itself through rounding.
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(1.0f, 1.0f);
            ViewPass sv;
            sv.camera.viewProjection = v.shadowMatrix;
            sv.camera.view = Matrix4x4::identity();
            current_ = nullptr;
            // The shadow map must not be bound for sampling while it is being drawn.
            glActiveTexture(GL_TEXTURE0 + kShadowUnit);
            glBindTexture(GL_TEXTURE_2D, 0);
            const Shader* shadowShader = Shader::Find("Hidden/Shadow");
            for (const DrawItem& d : v.shadowCasters) {
                if (d.material->shader() && d.material->shader()->name() == "Custom/Terrain") continue;
                // Draw can return without drawing, so the difference is taken instead of adding
                // one per item. Shadow draws are therefore included in drawCalls as well.
                const int before = stats_->drawCalls;
                Draw(d, sv, shadowShader);
                stats_->shadowDrawCalls += stats_->drawCalls - before;
            }
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        glViewport(v.x, v.y, v.width, v.height);
        // glClear ignores the viewport but respects the scissor box. Without it, a camera that
        // covers part of the screen would wipe the pictures of the others.
        glEnable(GL_SCISSOR_TEST);
        glScissor(v.x, v.y, v.width, v.height);
        glDepthMask(GL_TRUE);
        GLbitfield clear = 0;
        if (v.clearColor) {
            glClearColor(v.background.r, v.background.g, v.background.b, 1);
            clear |= GL_COLOR_BUFFER_BIT;
        }
        if (v.clearDepth) clear |= GL_DEPTH_BUFFER_BIT;
        if (clear) glClear(clear);
        glDisable(GL_SCISSOR_TEST);
        // The same program may last have been used with the light's matrix or another camera's, so
        // the first draw of this view must send the frame uniforms again.
        current_ = nullptr;
        glEnable(GL_DEPTH_TEST);
        // Less-or-equal lets the sky, drawn at the far plane, pass where depth still has the
        // cleared value of 1. Coming after the opaque items, it shades only the pixels they left
        // free.
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        for (const DrawItem& d : v.opaque) Draw(d, v, nullptr);
        if (v.sky) DrawSky(v);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent items are still hidden by opaque ones but write no depth, so they do not cut
        // each other out. They blend in the order of the list, which is kept as it comes.
        glDepthMask(GL_FALSE);
        for (const DrawItem& d : v.transparent) Draw(d, v, nullptr);
        // Writing must be on again, or the next depth clear would have no effect.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    void DrawSky(const ViewPass& v) {
        // A full-screen triangle at the far plane; the shader turns each pixel into a view direction.
        Program* p = GetProgram(v.sky->shader(), false);
        if (!p) return;
        glUseProgram(p->id);
        current_ = p;
        SetFrameUniforms(*p, v);
        SetMaterial(*p, v.sky);
        currentMaterial_ = v.sky;
        Matrix4x4 rot = v.camera.view;
        // Entries 12 to 14 are the translation column. With them zeroed only the camera's rotation
        // counts, so the sky does not shift as the camera moves.
        rot.m[12] = rot.m[13] = rot.m[14] = 0;
        const Matrix4x4 inv = (v.camera.projection * rot).inverse();
        glUniformMatrix4fv(p->Loc("u_invViewProj"), 1, GL_FALSE, inv.m);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glBindVertexArray(quadVao_);
        // DrawOverlay shares this vertex array and leaves these attributes on. The triangle is
        // drawn without vertex data, so they are switched off.
        glDisableVertexAttribArray(0);
        glDisableVertexAttribArray(1);
        glDisableVertexAttribArray(2);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
        stats_->drawCalls++;
        // Cleared so that the next Draw binds its program and sends its uniforms afresh.
        current_ = nullptr;
    }

    // Draws the 2D quads over the finished picture in list order, later ones on top. It goes round
    // Draw and its cached state, so current_ is cleared.
    void DrawOverlay(const std::vector<Quad2D>& quads) {
        if (quads.empty()) return;
        Program* p = GetProgram(Shader::Find("Hidden/Overlay"), false);
        if (!p) return;
        glUseProgram(p->id);
        current_ = nullptr;
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // Alpha is blended with factor one to keep the target opaque. A half-transparent quad over
        // alpha 1 gives 0.5 + 1 x 0.5 = 1; the colour factors would give 0.25 + 0.5 = 0.75, which
        // a screenshot would then carry.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUniform2f(p->Loc("u_screen"), static_cast<float>(finalW_), static_cast<float>(finalH_));
        glBindVertexArray(quadVao_);
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
        // Batch consecutive quads that share a texture into one draw (pos2 uv2 colour4 per vertex).
        std::vector<float> verts;
        // Six vertices of eight floats per quad, enough for all quads in a single batch, so the
        // loop does not reallocate.
        verts.reserve(quads.size() * 6 * 8);
        size_t i = 0;
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        while (i < quads.size()) {
            const Texture2D* tex = quads[i].texture;
            verts.clear();
            size_t j = i;
            // Only neighbours are joined, because reordering would change what covers what.
            // Textures A, A, B, A take three draws, not two.
            for (; j < quads.size() && quads[j].texture == tex; ++j) {
                const Quad2D& q = quads[j];
                const float cx = q.x + q.w * 0.5f, cy = q.y + q.h * 0.5f;
                const float a = q.rotationDeg * Mathf::Deg2Rad, ca = std::cos(a), sa = std::sin(a);
                const float corners[4][4] = {{-0.5f, -0.5f, q.u0, q.v0}, {0.5f, -0.5f, q.u1, q.v0},
                                             {0.5f, 0.5f, q.u1, q.v1}, {-0.5f, 0.5f, q.u0, q.v1}};
                const int order[6] = {0, 1, 2, 0, 2, 3};
                for (int k : order) {
                    // Corners are scaled and then turned about the quad's centre. For a 100 x 20
                    // quad turned by 90 degrees, the corner at (50, 10) moves to (-10, 50).
                    const float lx = corners[k][0] * q.w, ly = corners[k][1] * q.h;
                    const float v[8] = {cx + lx * ca - ly * sa, cy + lx * sa + ly * ca, corners[k][2], corners[k][3],
                                        q.color.r, q.color.g, q.color.b, q.color.a};
                    verts.insert(verts.end(), v, v + 8);
                }
            }
            BindTexture(0, tex);
            glUniform1f(p->Loc("u_useTexture"), tex ? 1.0f : 0.0f);
            // Giving the buffer new contents as a whole lets the driver use fresh memory while an
            // earlier batch is still being drawn from the old.
            glBufferData(GL_ARRAY_BUFFER, verts.size() * sizeof(float), verts.data(), GL_STREAM_DRAW);
            // A vertex is 32 bytes: position at 0, uv at 8, colour at 16. This layout replaces no
            // mesh's, as meshes have vertex arrays of their own.
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(0));
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(8));
            glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(16));
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size() / 8));
            stats_->drawCalls++;
            i = j;
        }
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    // The key holds the shader's address, so a Shader must outlive this backend or its address
    // could come to stand for another one.
    std::map<std::pair<const Shader*, bool>, Program> programs_;
    // What the last Draw left bound. Code that calls glUseProgram outside Draw must clear or
    // update current_, or the next Draw would skip a bind it needs.
    Program* current_ = nullptr;
    const Material* currentMaterial_ = nullptr;
    FrameStats* stats_ = nullptr;
    const FrameData* frame_ = nullptr;
    // GL names, with 0 for not made yet; EnsureTargets and the destructor rely on that.
    GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    GLuint finalFbo_ = 0, finalColor_ = 0;
    GLuint shadowFbo_ = 0, shadowDepth_ = 0;
    GLuint white_ = 0, quadVao_ = 0, quadVbo_ = 0;
    int sceneW_ = 0, sceneH_ = 0, finalW_ = 0, finalH_ = 0, shadowRes_ = 0;
};

}  // namespace

// On failure the half-built backend is destroyed on return, which releases whatever Init had made,
// and the caller gets null with the reason in *error. error must not be null.
std::unique_ptr<WindowBackend> CreateGLBackend(const RenderOptions& o, std::string* error) {
    auto b = std::make_unique<GLBackend>();
    if (!b->Init(o, error)) return nullptr;
    return b;
}

}  // namespace engine
