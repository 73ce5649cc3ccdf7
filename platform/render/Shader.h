#pragma once
// Shaders are found by name. Each names a GLSL ES 3.00 vertex and fragment source (embedded in the
// binary from platform/render/shaders) plus a few fixed-function traits. The backend compiles on first
// use; the null backend never does, so Find works headless.
//
// The shaders and the material properties they read (unset colours read as white for "_Color" and as
// "use the built-in look" where noted; unset textures read as white; other unset values as zero):
//   "Standard"              _MainTex, _Color, _Emission (rgb added), _Glossiness (0 ... 1),
//                           offsetUV (xy texture offset, z scroll of a turning part in degrees)
//   "Custom/VehicleShader"  _MainTex, _Color, _Emission, _Glossiness, RDT = (wear, dirt, 0, 0),
//                           _DirtTex, _DirtColor (a = 0: built-in brown), _DirtBase (x: world height of
//                           the vehicle's ground, y: height mud reaches when fully dirty; y = 0: uv2.y)
//   "Custom/CrawlerShader"  _MainTex, _Color, scrollPosition (x: scroll in track lengths along v), RDT,
//                           _DirtBase
//   "Custom/InstancedCrop"  _MainTex, _Color, _Cutoff (alpha cut-out), _Sway (metres at the top)
//   "Custom/Terrain"        _Control0 ... _Control3 (set by the terrain), _detailMap1 (field state),
//                           _RotationMask (r: working direction in degrees; a float texture,
//                           one channel or four),
//                           _Splat0 (grass), _Splat1 (soil), _GrassColor, _SoilColor, _FurrowSpacing
//   "Skybox/Blended"        _Tex, _Tex2 (equirectangular), _Blend (0 shows _Tex, 1 _Tex2), _Tint, _Exposure,
//                           _GradientSky (1: shade from _HorizonColor to _ZenithColor)
//   "Particles/Standard"    _MainTex, _TintColor (vertex colours carry the particle colour)
//   "Unlit/Color"           _MainTex, _Color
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
    int defaultRenderQueue() const { return renderQueue_; } // 2000 opaque, 3000 and up blended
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

} // namespace engine
