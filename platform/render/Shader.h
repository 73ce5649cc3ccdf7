#pragma once
// Shaders are found by name. Each names a GLSL ES 3.00 vertex and fragment source (embedded in the
// binary from platform/render/shaders) plus a few fixed-function traits. The backend compiles on first
// use; the null backend never does, so Find works headless.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Shader {
public:
    // Null (with one logged error per name) when no shader of that name exists.
    static const Shader* Find(std::string_view name);
    static const std::vector<const Shader*>& All();

    const std::string& name() const { return name_; }
    const std::string& vertexFile() const { return vertexFile_; }
    const std::string& fragmentFile() const { return fragmentFile_; }
    int defaultRenderQueue() const { return renderQueue_; }   // 2000 opaque, 3000 and up blended
    bool isSky() const { return sky_; }

    Shader(std::string name, std::string vert, std::string frag, int renderQueue = 2000, bool sky = false)
        : name_(std::move(name)), vertexFile_(std::move(vert)), fragmentFile_(std::move(frag)),
          renderQueue_(renderQueue), sky_(sky) {}

private:
    std::string name_, vertexFile_, fragmentFile_;
    int renderQueue_;
    bool sky_;
};

// The shader sources, by file name ("standard.frag"); null when unknown. Includes ("#include \"x\"")
// are resolved by ExpandShaderSource.
const char* ShaderSource(std::string_view fileName);
std::string ExpandShaderSource(std::string_view fileName, std::string* error = nullptr);
std::vector<std::string> ShaderFileNames();

}  // namespace engine
