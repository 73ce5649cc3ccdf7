/*
 * Keeps the fixed table of shaders that can be looked up by name, and turns a shader's source file
 * into one text with its includes filled in. The table is built on first use by Find or All, and
 * both hand out pointers into it. ExpandShaderSource works apart from the table: it takes a file
 * name, such as a Shader's vertexFile(), and gets the text from ShaderSource. No GL call is made
 * here.
 */
#include "platform/render/Shader.h"

#include "platform/core/Log.h"

#include <memory>
#include <mutex>
#include <set>

namespace engine {

namespace {
// Each shader has its own heap allocation and the list isn't changed once built, so pointers from
// Find and All stay valid until static destruction.
std::vector<std::unique_ptr<Shader>>& Registry() {
    static std::vector<std::unique_ptr<Shader>> shaders = [] {
        std::vector<std::unique_ptr<Shader>> s;
        s.push_back(std::make_unique<Shader>("Standard", "standard.vert", "standard.frag"));
        s.push_back(std::make_unique<Shader>("Standard/VertexColorGloss", "standard.vert", "merged.frag"));
        s.push_back(std::make_unique<Shader>("Custom/VehicleShader", "standard.vert", "vehicle.frag"));
        s.push_back(std::make_unique<Shader>("Custom/CrawlerShader", "standard.vert", "crawler.frag"));
        s.push_back(std::make_unique<Shader>("Custom/InstancedCrop", "crop.vert", "crop.frag"));
        s.push_back(std::make_unique<Shader>("Custom/Terrain", "terrain.vert", "terrain.frag"));
        s.push_back(std::make_unique<Shader>("Skybox/Blended", "sky.vert", "sky.frag", 1000, true));
        s.push_back(std::make_unique<Shader>("Particles/Standard", "particle.vert", "particle.frag", 3000));
        s.push_back(std::make_unique<Shader>("Unlit/Color", "standard.vert", "unlit.frag"));
        s.push_back(std::make_unique<Shader>("Hidden/Shadow", "shadow.vert", "shadow.frag"));
        s.push_back(std::make_unique<Shader>("Hidden/Overlay", "overlay.vert", "overlay.frag", 4000));
        return s;
    }();
    return shaders;
}
} // namespace

const Shader* Shader::Find(std::string_view name) {
    for (const auto& s : Registry())
        if (s->name() == name) return s.get();
    static std::set<std::string, std::less<>> reported;
    // insert reports true only for a new name, so a lookup repeated every frame logs once.
    if (reported.insert(std::string(name)).second) Log::Error(Str("Shader not found: ", name));
    return nullptr;
}

const std::vector<const Shader*>& Shader::All() {
    static std::vector<const Shader*> all = [] {
        std::vector<const Shader*> v;
        for (const auto& s : Registry())
            v.push_back(s.get());
        return v;
    }();
    return all;
}

std::string ExpandShaderSource(std::string_view fileName, std::string* error) {
    const char* src = ShaderSource(fileName);
    if (!src) {
        if (error) *error = Str("no shader source '", fileName, "'");
        return {};
    }
    std::string out;
    std::string_view rest(src);
    while (!rest.empty()) {
        const size_t eol = rest.find('\n');
        std::string_view line = rest.substr(0, eol);
        rest = eol == std::string_view::npos ? std::string_view{} : rest.substr(eol + 1);
        // Matches only at the start of a line; an indented include is copied through as ordinary
        // text.
        if (line.rfind("#include \"", 0) == 0) {
            const size_t q = line.find('"', 10);
            // The name starts at index 10, after the opening quote: with "a.glsl" the closing
            // quote is at 16, giving 6 characters. Without a closing quote the rest of the line is
            // taken.
            const std::string inc(line.substr(10, q == std::string_view::npos ? line.size() - 10 : q - 10));
            const char* incSrc = ShaderSource(inc);
            if (!incSrc) {
                if (error) *error = Str(fileName, ": missing include '", inc, "'");
                return {};
            }
            // Included text goes in unscanned, so includes expand one level deep.
            out += incSrc;
            // Keeps the next line from running onto the include's last one.
            if (!out.empty() && out.back() != '\n') out += '\n';
        } else {
            out.append(line);
            out += '\n';
        }
    }
    return out;
}

} // namespace engine
