#include "platform/render/RenderSystem.h"

#include "platform/core/FileSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/Culling.h"
#include "platform/render/GLBackend.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullBackend.h"
#include "platform/render/Overlay2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture2D.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine {

// The frame's work on its draw lists, in scratch that keeps its storage. Batch: draws of one mesh that
// look alike, each with a transform of its own (the tyres of every machine, and in the shadow pass every
// copy of a part whatever its material), go as one instanced draw from the render system's own instance
// lists, refilled each frame. StableSort: the lists' sorts.
struct DrawLists {
    std::vector<std::unique_ptr<InstancedRenderer>> lists;
    size_t used = 0;
    std::vector<uint32_t> order;
    std::vector<InstanceRecord> records;
    std::vector<DrawItem> kept;
    void BeginFrame() { used = 0; }
    void Batch(std::vector<DrawItem>& items);
    // std::stable_sort takes a buffer from the heap on every call; this sorts through the scratch
    // lists above, which keep their storage, with the items' own order breaking ties.
    template <class Less> void StableSort(std::vector<DrawItem>& items, Less less) {
        order.resize(items.size());
        for (uint32_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
            if (less(items[a], items[b])) return true;
            if (less(items[b], items[a])) return false;
            return a < b;
        });
        kept.clear();
        for (uint32_t i : order)
            kept.push_back(items[i]);
        items.swap(kept);
    }
};

// A stable insertion sort for the few cameras and lamps of a frame (no heap, unlike std::stable_sort).
template <class T, class Less> void SortFew(std::vector<T>& v, Less less) {
    for (size_t i = 1; i < v.size(); ++i)
        for (size_t j = i; j > 0 && less(v[j], v[j - 1]); --j)
            std::swap(v[j], v[j - 1]);
}

struct RenderSystem::Impl : WindowListener {
    RenderSystem* owner = nullptr;
    // Drawing on demand: the last finished frame's overlay, kept after the frame cleared its own.
    std::vector<Quad2D> lastOverlay;
    RenderOptions options;
    // Declared before the backend, so an owned window outlives the GL objects made in its context.
    std::unique_ptr<Window> ownedWindow;
    Window* window = nullptr;
    std::unique_ptr<RenderBackend> backend;
    int width = 0, height = 0;
    FrameStats stats;
    RenderStats renderStats;
    uint64_t frames = 0;
    size_t overlayDrawn = 0;
    // Kept from frame to frame so their storage is reused: a frame allocates nothing once warm.
    FrameData frame;
    std::vector<Camera*> cameras;
    std::vector<Light*> lamps;
    std::vector<DrawItem> scratch;
    std::vector<Bounds> occluders; // this frame's occluder boxes in world space
    DrawLists drawLists;
    std::shared_ptr<Material> particleMaterial;
    std::shared_ptr<Material> shadowMaterial; // what every shadow caster is drawn with
    // The vsync state last given to the window, 0 or 1; -1 means none has been given.
    int appliedVsync = -1;

    void OnWindowResized(int w, int h) override { owner->OnWindowResized(w, h); }
    void OnWindowDestroyed() override {
        // The context goes with the window: free the GL objects now, and draw nowhere from here on.
        backend = std::make_unique<NullBackend>(width, height);
        // With this null, the destructor skips RemoveListener and SetFullscreen merely notes the
        // option.
        window = nullptr;
    }
};

namespace {
RenderSystem* gCurrent = nullptr; // the newest render system, for Screen
// Its window's size when it started: what the game records as the native screen size and scales its
// resolution requests from.
int gLaunchWidth = 0, gLaunchHeight = 0;

// The 3D picture's size over the window's, as QualitySettings::renderScale asks within what is allowed.
float ClampRenderScale(float s) {
    return std::clamp(s, 0.25f, 1.0f);
}
int Scaled(int windowSize) {
    return std::max(
        1, static_cast<int>(std::lround(windowSize * ClampRenderScale(QualitySettings::renderScale))));
}
} // namespace

RenderSystem::RenderSystem() : impl_(std::make_unique<Impl>()) {
    impl_->owner = this;
}
RenderSystem::~RenderSystem() {
    if (gCurrent == this) gCurrent = nullptr;
    if (impl_->window) impl_->window->RemoveListener(impl_.get());
    impl_->backend.reset(); // while the window and its context are still there
}

int Screen::windowWidth() {
    return gCurrent ? gCurrent->width() : Overlay2D::Get().screenWidth();
}
int Screen::windowHeight() {
    return gCurrent ? gCurrent->height() : Overlay2D::Get().screenHeight();
}
int Screen::width() {
    return gCurrent ? gCurrent->renderWidth() : windowWidth();
}
int Screen::height() {
    return gCurrent ? gCurrent->renderHeight() : windowHeight();
}
void Screen::SetResolution(int w, int h, bool) {
    // A request is a fraction of the size the screen had at launch (a phone's never changes). The
    // desktop window may have been resized since; the fraction applies to whatever size it has now.
    const int baseW = gCurrent ? gLaunchWidth : windowWidth();
    const int baseH = gCurrent ? gLaunchHeight : windowHeight();
    const float sx = static_cast<float>(w) / std::max(baseW, 1);
    const float sy = static_cast<float>(h) / std::max(baseH, 1);
    QualitySettings::renderScale = ClampRenderScale(std::min(sx, sy));
}

bool Screen::fullScreen() {
    return gCurrent && gCurrent->fullscreen();
}
void Screen::SetFullScreen(bool on) {
    if (gCurrent && on != gCurrent->fullscreen()) gCurrent->SetFullscreen(on);
}

std::unique_ptr<RenderSystem> RenderSystem::Create(const RenderOptions& o, Window* window) {
    std::unique_ptr<RenderSystem> rs(new RenderSystem());
    Impl& im = *rs->impl_;
    im.options = o;
    if (!window) {
        WindowOptions wo;
        wo.width = o.width;
        wo.height = o.height;
        wo.fullscreen = o.fullscreen;
        wo.vsync = o.vsync;
        wo.title = o.title;
        std::string error;
        im.ownedWindow = o.headless ? Window::CreateNull(wo) : Window::CreateSdl(wo, &error);
        if (!im.ownedWindow) {
            Log::Error(Str("Could not create the window: ", error));
            return nullptr;
        }
        window = im.ownedWindow.get();
    }
    im.window = window;
    im.options.fullscreen = window->fullscreen();
    im.width = window->width();
    im.height = window->height();
    if (window->isNull()) {
        im.backend = std::make_unique<NullBackend>(im.width, im.height);
    } else {
        std::string error;
        im.backend = CreateGLBackend(*window, &error);
        if (!im.backend) {
            Log::Error(Str("Could not start the renderer: ", error));
            return nullptr;
        }
        // The option seeds the setting; later changes of the setting switch vsync.
        QualitySettings::vSyncCount = o.vsync ? 1 : 0;
        im.appliedVsync = QualitySettings::vSyncCount;
        window->SetVsync(o.vsync);
    }
    window->AddListener(&im);
    Overlay2D::Get().SetScreenSize(im.width, im.height);
    im.particleMaterial = Material::Create("Particles/Standard");
    im.shadowMaterial = Material::Create("Hidden/Shadow");
    gCurrent = rs.get();
    gLaunchWidth = im.width;
    gLaunchHeight = im.height;
    return rs;
}

RenderSystem* RenderSystem::Current() {
    return gCurrent;
}

bool RenderSystem::headless() const {
    return impl_->backend->isNull();
}
bool RenderSystem::fullscreen() const {
    // The window's own state where there is one: it may have been switched without us.
    return impl_->window ? impl_->window->fullscreen() : impl_->options.fullscreen;
}
int RenderSystem::width() const {
    return impl_->width;
}
int RenderSystem::height() const {
    return impl_->height;
}
int RenderSystem::renderWidth() const {
    return Scaled(impl_->width);
}
int RenderSystem::renderHeight() const {
    return Scaled(impl_->height);
}
const FrameStats& RenderSystem::lastFrameStats() const {
    return impl_->stats;
}
const RenderStats& RenderSystem::stats() const {
    return impl_->renderStats;
}
uint64_t RenderSystem::framesRendered() const {
    return impl_->frames;
}
RenderBackend& RenderSystem::backend() {
    return *impl_->backend;
}

// The size is held to at least 1 x 1, and the backend and the overlay receive the same held
// values, so the three agree.
void RenderSystem::OnWindowResized(int w, int h) {
    impl_->width = std::max(w, 1);
    impl_->height = std::max(h, 1);
    impl_->backend->OnResize(impl_->width, impl_->height);
    Overlay2D::Get().SetScreenSize(impl_->width, impl_->height);
}

void RenderSystem::SetFullscreen(bool on) {
    impl_->options.fullscreen = on;
    // The window reports its new size to us (OnWindowResized) if it has one.
    if (impl_->window) impl_->window->SetFullscreen(on);
}

// Reads the last frame back, wraps it in a temporary texture without mipmaps and writes that as
// PNG. Returns false, with a log entry, before the first frame, when the backend cannot read
// pixels, or when encoding or writing fails.
bool RenderSystem::SaveScreenshot(const std::string& path) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (impl_->frames == 0 || !impl_->backend->ReadPixels(rgba, w, h)) {
        Log::Error(Str("Screenshot failed: no rendered frame for ", path));
        return false;
    }
    Texture2D tex(w, h, TextureFormat::RGBA8, false);
    tex.SetPixels32(rgba.data());
    const std::vector<uint8_t> png = tex.EncodeToPNG();
    if (png.empty() || !FileSystem::WriteBytes(path, png)) {
        Log::Error(Str("Screenshot failed: cannot write ", path));
        return false;
    }
    return true;
}

namespace {

bool LayerVisible(uint32_t mask, const Component* c) {
    return (mask >> c->gameObject()->layer()) & 1u;
}

float DistSq(Vector3 a, Vector3 b) {
    return (a - b).sqrMagnitude();
}

// What one pass needs to decide what it leaves out: the occluders (the camera's pass), or the camera
// the shadow map is drawn for and its shadow distance (the sun's pass).
struct PassCulling {
    const std::vector<Bounds>* occluders = nullptr;
    bool shadowPass = false;
    Vector3 eye;
    float shadowDistance = 0;
    const Frustum* viewFrustum = nullptr; // the camera's, for the shadow pass
    Vector3 lightDir;
};

bool Culled(const PassCulling& c, const Bounds& b) {
    if (c.shadowPass)
        return !Culling::CastsShadow(c.eye, b, c.shadowDistance) ||
               !Culling::ShadowInView(*c.viewFrustum, b, c.lightDir,
                                      Culling::ShadowReach(b, c.lightDir, c.shadowDistance));
    return c.occluders && !c.occluders->empty() && Culling::HiddenBehindAny(*c.occluders, c.eye, b);
}

void PushRenderer(MeshRenderer* r, const CameraView& view, std::vector<DrawItem>& opaque,
                  std::vector<DrawItem>& transparent, const PassCulling& culling) {
    const bool shadowPass = culling.shadowPass;
    const MeshFilter* f = r->GetComponent<MeshFilter>();
    if (!f || !f->mesh || f->mesh->vertexCount() == 0) return;
    if (shadowPass ? !r->castShadows : r->shadowsOnly) return;
    // worldBounds() from the filter and matrix already at hand (it would look the filter up again).
    const Matrix4x4 model = r->transform()->localToWorldMatrix();
    const Bounds b = f->mesh->bounds().Transformed(model);
    if (!view.frustum.Intersects(b) || Culled(culling, b)) return;
    const auto& mats = r->sharedMaterials();
    if (mats.empty()) return;
    if (shadowPass && f->mesh->subMeshCount() > 1) {
        // No materials in the shadow pass: all of an opaque mesh in one draw.
        bool opaqueOnly = true;
        for (int s = 0; s < f->mesh->subMeshCount(); ++s) {
            const Material* m = mats[std::min<size_t>(s, mats.size() - 1)].get();
            opaqueOnly = opaqueOnly && m && m->shader() && !m->transparent();
        }
        if (opaqueOnly) {
            DrawItem d;
            d.mesh = f->mesh.get();
            d.allSubmeshes = true;
            d.material = mats[0].get();
            d.model = model;
            d.castShadows = true;
            opaque.push_back(d);
            return;
        }
    }
    for (int s = 0; s < f->mesh->subMeshCount(); ++s) {
        const Material* m = mats[std::min<size_t>(s, mats.size() - 1)].get();
        if (!m || !m->shader() || f->mesh->GetTriangles(s).empty()) continue;
        DrawItem d;
        d.mesh = f->mesh.get();
        d.submesh = s;
        d.material = m;
        d.model = model;
        d.castShadows = r->castShadows;
        if (!shadowPass && m->transparent()) {
            d.sortDistance = DistSq(b.center, view.position);
            transparent.push_back(d);
        } else if (!shadowPass || !m->transparent()) {
            opaque.push_back(d);
        }
    }
}

void PushInstancer(InstancedRenderer* r, const CameraView& view, std::vector<DrawItem>& opaque,
                   std::vector<DrawItem>& transparent, const PassCulling& culling) {
    const bool shadowPass = culling.shadowPass;
    if (!r->mesh || !r->material || !r->material->shader() || r->count() == 0) return;
    if (shadowPass && !r->castShadows) return;
    const Bounds bounds = r->worldBounds();
    if (!view.frustum.Intersects(bounds) || Culled(culling, bounds)) return;
    // The shadow pass looks from the sun: distance levels follow the player's view only.
    const Mesh* mesh = shadowPass ? r->mesh.get() : r->MeshAtSqrDistance(bounds.SqrDistance(view.position));
    if (!mesh) return;
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
        if (mesh->GetTriangles(s).empty()) continue;
        DrawItem d;
        d.mesh = mesh;
        d.submesh = s;
        d.material = r->material.get();
        d.instances = r;
        d.castShadows = r->castShadows;
        (r->material->transparent() && !shadowPass ? transparent : opaque).push_back(d);
    }
}

// The product applies the view first and the projection second. Planes taken from it lie in world
// space, which is why the helpers can test world bounds directly.
CameraView MakeView(const Matrix4x4& view, const Matrix4x4& proj, Vector3 pos, float farClip, uint32_t mask) {
    CameraView v;
    v.view = view;
    v.projection = proj;
    v.viewProjection = proj * view;
    v.position = pos;
    v.frustum = Frustum::FromMatrix(v.viewProjection);
    v.farClip = farClip;
    v.cullingMask = mask;
    return v;
}

// The sun named in the settings wins while it is active; otherwise the brightest directional light
// does, the first listed on a tie. Null means there is none, and callers have to allow for that.
Light* FindSun() {
    if (RenderSettings::sun && RenderSettings::sun->isActiveAndEnabled()) return RenderSettings::sun;
    Light* best = nullptr;
    for (Light* l : Light::allLights())
        if (l->type == LightType::Directional && (!best || l->intensity > best->intensity)) best = l;
    return best;
}

// An instance record holds translation, rotation and scale: a transform with shear cannot be one.
bool RecordFits(const Matrix4x4& m) {
    const Vector3 c0{m.at(0, 0), m.at(1, 0), m.at(2, 0)}, c1{m.at(0, 1), m.at(1, 1), m.at(2, 1)},
        c2{m.at(0, 2), m.at(1, 2), m.at(2, 2)};
    const float s = std::max({c0.sqrMagnitude(), c1.sqrMagnitude(), c2.sqrMagnitude()});
    const float eps = 1e-5f * s;
    return s > 0 && std::fabs(Vector3::Dot(c0, c1)) <= eps && std::fabs(Vector3::Dot(c0, c2)) <= eps &&
           std::fabs(Vector3::Dot(c1, c2)) <= eps && m.at(3, 0) == 0 && m.at(3, 1) == 0 && m.at(3, 2) == 0 &&
           m.at(3, 3) == 1;
}

bool Batchable(const DrawItem& d) {
    return !d.instances && !d.billboard && d.mesh && RecordFits(d.model);
}

// Two materials that draw the same: a renderer's own copy of its template's material, say, that
// nothing has changed yet, or the same dirt on every wheel of one machine.
bool SameLook(const Material* a, const Material* b) {
    if (a == b) return true;
    if (!a || !b || a->shader() != b->shader() || a->renderQueue != b->renderQueue ||
        a->doubleSided != b->doubleSided)
        return false;
    const auto& pa = a->properties();
    const auto& pb = b->properties();
    if (pa.size() != pb.size()) return false;
    for (size_t i = 0; i < pa.size(); ++i)
        if (pa[i].name != pb[i].name || pa[i].type != pb[i].type || pa[i].f != pb[i].f ||
            !(pa[i].v == pb[i].v) || pa[i].texture != pb[i].texture)
            return false;
    return true;
}

bool SameMesh(const DrawItem& a, const DrawItem& b) {
    return a.mesh == b.mesh && a.submesh == b.submesh && a.allSubmeshes == b.allSubmeshes &&
           a.castShadows == b.castShadows && a.material->shader() == b.material->shader();
}

bool DrawBefore(const DrawItem& a, const DrawItem& b) {
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.submesh != b.submesh) return a.submesh < b.submesh;
    if (a.allSubmeshes != b.allSubmeshes) return a.allSubmeshes < b.allSubmeshes;
    if (a.castShadows != b.castShadows) return a.castShadows < b.castShadows;
    return a.material->shader() < b.material->shader();
}

void CountDraw(const DrawItem& d, RenderStats& s) {
    s.drawCalls++;
    s.triangles += TrianglesOf(d);
    if (d.instances) s.instances += CopiesOf(d);
}

// The frame's scene passes as a backend draws them (the overlay aside).
void CountScene(const FrameData& fr, RenderStats& s) {
    s = RenderStats{};
    for (const ViewPass& v : fr.views) {
        if (v.sky) s.drawCalls++;
        for (const DrawItem& d : v.opaque)
            CountDraw(d, s);
        for (const DrawItem& d : v.transparent)
            CountDraw(d, s);
        if (!v.shadows) continue;
        for (const DrawItem& d : v.shadowCasters) {
            if (!d.castShadows) continue;
            CountDraw(d, s);
            s.shadowDrawCalls++;
        }
    }
}

} // namespace

void DrawLists::Batch(std::vector<DrawItem>& items) {
    if (!CullingSettings::batchIdentical) return;
    // The batchable items in groups of the same draw, each group in the items' own order.
    order.clear();
    for (uint32_t i = 0; i < items.size(); ++i)
        if (Batchable(items[i])) order.push_back(i);
    // Not stable_sort: it takes a buffer from the heap on every call. The index keeps the items' order.
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        if (DrawBefore(items[a], items[b])) return true;
        if (DrawBefore(items[b], items[a])) return false;
        return a < b;
    });
    bool any = false;
    for (size_t g = 0; g < order.size();) {
        size_t e = g + 1;
        while (e < order.size() && SameMesh(items[order[g]], items[order[e]]))
            ++e;
        // Within a run of one mesh, the items of each look in turn (a run is a handful of copies).
        for (size_t i = g; i < e; ++i) {
            DrawItem& first = items[order[i]];
            if (!first.mesh || first.instances) continue;
            records.clear();
            records.push_back(InstanceRecord::From(first.model));
            for (size_t k = i + 1; k < e; ++k) {
                DrawItem& other = items[order[k]];
                if (other.mesh && !other.instances && SameLook(first.material, other.material)) {
                    records.push_back(InstanceRecord::From(other.model));
                    other.mesh = nullptr; // drawn by the first, dropped below
                }
            }
            if (records.size() < 2) continue;
            if (used == lists.size()) lists.push_back(std::make_unique<InstancedRenderer>());
            InstancedRenderer& list = *lists[used++];
            list.Assign(records.data(), static_cast<int>(records.size()));
            first.instances = &list;
            any = true;
        }
        g = e;
    }
    if (!any) return;
    kept.clear();
    for (const DrawItem& d : items)
        if (d.mesh) kept.push_back(d);
    items.swap(kept);
}

void RenderSystem::Render(World& world) {
    if (!drawOnDemand) {
        DrawNow(world);
        return;
    }
    // Not drawn, but the frame's overlay is complete now: keep it for a DrawNow before the next frame
    // ends, and let FrameEnd clear it as if drawn.
    const auto& quads = Overlay2D::Get().quads();
    impl_->lastOverlay.assign(quads.begin(), quads.end());
    impl_->overlayDrawn = quads.size();
}

void RenderSystem::DrawNow(World& world) {
    const auto t0 = std::chrono::steady_clock::now();
    Impl& im = *impl_;
    FrameData& fr = im.frame;
    fr.lamps.clear();
    if (im.window && !im.backend->isNull() && im.appliedVsync != (QualitySettings::vSyncCount > 0 ? 1 : 0)) {
        im.appliedVsync = QualitySettings::vSyncCount > 0 ? 1 : 0;
        im.window->SetVsync(im.appliedVsync == 1);
    }
    fr.windowWidth = im.width;
    fr.windowHeight = im.height;
    fr.renderWidth = renderWidth();
    fr.renderHeight = renderHeight();
    fr.time = static_cast<float>(world.time());
    fr.qualityTier = std::clamp(QualitySettings::qualityTier, 0, 2);
    fr.ambient = RenderSettings::ambientSkyColor * RenderSettings::ambientIntensity;
    fr.fog = RenderSettings::fog;
    fr.fogColor = RenderSettings::fogColor;
    fr.fogParams = {static_cast<float>(RenderSettings::fogMode), RenderSettings::fogDensity,
                    RenderSettings::fogStartDistance, RenderSettings::fogEndDistance};
    fr.reflection = RenderSettings::customReflection.get();
    fr.reflectionIntensity = RenderSettings::reflectionIntensity;
    if (drawOnDemand) {
        fr.overlay = &im.lastOverlay;
    } else {
        const auto& quads = Overlay2D::Get().quads();
        fr.overlay = &quads;
        im.overlayDrawn = quads.size();
    }

    Light* sun = FindSun();
    fr.haveSun = sun != nullptr;
    if (sun) {
        fr.sun.type = 0;
        fr.sun.direction = sun->transform()->forward(); // the way the light travels
        fr.sun.color = sun->color * sun->intensity;
    }

    std::vector<Camera*>& cams = im.cameras;
    cams.assign(Camera::allCameras().begin(), Camera::allCameras().end());
    SortFew(cams, [](Camera* a, Camera* b) { return a->depth < b->depth; });

    // Lamps nearest the first camera, at most kMaxLamps.
    {
        const Vector3 ref = cams.empty() ? Vector3::zero() : cams.front()->transform()->position();
        std::vector<Light*>& lamps = im.lamps;
        lamps.clear();
        for (Light* l : Light::allLights())
            if (l->type != LightType::Directional && l->intensity > 0) lamps.push_back(l);
        SortFew(lamps, [&](Light* a, Light* b) {
            return DistSq(a->transform()->position(), ref) < DistSq(b->transform()->position(), ref);
        });
        for (size_t i = 0; i < lamps.size() && i < FrameData::kMaxLamps; ++i) {
            Light* l = lamps[i];
            LightData d;
            d.type = l->type == LightType::Point ? 1 : 2;
            d.position = l->transform()->position();
            d.direction = l->transform()->forward();
            d.color = l->color * l->intensity;
            d.range = l->range;
            d.spotCos = std::cos(l->spotAngle * 0.5f * Mathf::Deg2Rad);
            fr.lamps.push_back(d);
        }
    }

    const bool shadowsOn = sun && sun->shadows != LightShadows::None &&
                           QualitySettings::shadows != ShadowQuality::Disable &&
                           QualitySettings::shadowDistance > 0;

    im.drawLists.BeginFrame();
    im.occluders.clear();
    if (CullingSettings::occlusion)
        for (const Occluder* o : Occluder::all()) {
            Bounds b;
            if (o->WorldBox(b)) im.occluders.push_back(b);
        }

    fr.views.resize(cams.size());
    for (size_t ci = 0; ci < cams.size(); ++ci) {
        Camera* cam = cams[ci];
        ViewPass& pass = fr.views[ci];
        pass.opaque.clear();
        pass.transparent.clear();
        pass.shadowCasters.clear();
        pass.sky = nullptr;
        pass.shadows = false;
        const Transform* ct = cam->transform();
        pass.camera = MakeView(cam->worldToCameraMatrix(), cam->projectionMatrix(), ct->position(),
                               cam->farClipPlane, cam->cullingMask);
        pass.x = static_cast<int>(cam->rect.x * fr.renderWidth);
        pass.y = static_cast<int>(cam->rect.y * fr.renderHeight);
        pass.width = std::max(1, static_cast<int>(cam->rect.width * fr.renderWidth));
        pass.height = std::max(1, static_cast<int>(cam->rect.height * fr.renderHeight));
        pass.clearColor =
            cam->clearFlags == CameraClearFlags::Skybox || cam->clearFlags == CameraClearFlags::SolidColor;
        pass.clearDepth = cam->clearFlags != CameraClearFlags::Nothing;
        pass.background = cam->backgroundColor;
        if (cam->clearFlags == CameraClearFlags::Skybox && RenderSettings::skybox &&
            RenderSettings::skybox->shader())
            pass.sky = RenderSettings::skybox.get();

        PassCulling viewCulling;
        viewCulling.occluders = CullingSettings::occlusion ? &im.occluders : nullptr;
        viewCulling.eye = pass.camera.position;
        for (MeshRenderer* r : MeshRenderer::all())
            if (r->visible && LayerVisible(cam->cullingMask, r))
                PushRenderer(r, pass.camera, pass.opaque, pass.transparent, viewCulling);
        for (InstancedRenderer* r : InstancedRenderer::all())
            if (LayerVisible(cam->cullingMask, r))
                PushInstancer(r, pass.camera, pass.opaque, pass.transparent, viewCulling);
        for (Renderable* r : Renderable::all())
            if (r->renderEnabled) r->CollectDrawItems(pass.camera, pass.opaque);
        for (ParticleSystem* p : ParticleSystem::all()) {
            if (p->particleCount() == 0 || !LayerVisible(cam->cullingMask, p)) continue;
            DrawItem d;
            d.mesh = p->mesh();
            d.material = p->material ? p->material.get() : im.particleMaterial.get();
            d.billboard = true;
            d.castShadows = false;
            d.sortDistance = DistSq(p->transform()->position(), pass.camera.position);
            if (d.material && d.material->shader()) pass.transparent.push_back(d);
        }
        im.drawLists.Batch(pass.opaque);
        // Opaque grouped by shader then material to save state changes; blended back to front.
        im.drawLists.StableSort(pass.opaque, [](const DrawItem& a, const DrawItem& b) {
            if (a.material->renderQueue != b.material->renderQueue)
                return a.material->renderQueue < b.material->renderQueue;
            if (a.material->shader() != b.material->shader())
                return a.material->shader() < b.material->shader();
            return a.material < b.material;
        });
        im.drawLists.StableSort(pass.transparent, [](const DrawItem& a, const DrawItem& b) {
            return a.sortDistance > b.sortDistance;
        });

        if (shadowsOn) {
            // One orthographic map around the part of the view within the shadow distance.
            const float dist = std::min(QualitySettings::shadowDistance, cam->farClipPlane);
            const float radius = dist * 0.5f * 1.2f;
            const Vector3 centre = ct->position() + ct->forward() * (dist * 0.5f);
            Vector3 dir = fr.sun.direction.normalized();
            if (dir.sqrMagnitude() < 0.5f) dir = Vector3::down();
            const float back = radius + 60.0f; // catch casters between the sun and the view
            // Snap the centre to shadow texels so edges do not crawl as the camera moves.
            const Quaternion lrot =
                Quaternion::LookRotation(dir, std::fabs(dir.y) > 0.99f ? Vector3::forward() : Vector3::up());
            Matrix4x4 lightView = Matrix4x4::TRS(centre - dir * back, lrot, Vector3::one()).inverse();
            const float texel = 2 * radius / QualitySettings::shadowMapResolution();
            Vector3 origin = lightView.MultiplyPoint3x4(Vector3::zero());
            lightView.m[12] = std::floor(origin.x / texel) * texel;
            lightView.m[13] = std::floor(origin.y / texel) * texel;
            const Matrix4x4 lightProj =
                Matrix4x4::Ortho(-radius, radius, -radius, radius, 0.1f, back + radius);
            CameraView sv =
                MakeView(lightView, lightProj, centre - dir * back, back + radius, cam->cullingMask);
            pass.shadows = true;
            pass.shadowMatrix = sv.viewProjection;
            std::vector<DrawItem>& unused = im.scratch;
            unused.clear();
            // Casters the camera is too far from to see their shadows stay out: past the shadow
            // distance, and small ones sooner.
            PassCulling shadowCulling;
            shadowCulling.shadowPass = true;
            shadowCulling.eye = ct->position();
            shadowCulling.shadowDistance = dist;
            shadowCulling.viewFrustum = &pass.camera.frustum;
            shadowCulling.lightDir = dir;
            for (MeshRenderer* r : MeshRenderer::all())
                if (r->visible && LayerVisible(cam->cullingMask, r))
                    PushRenderer(r, sv, pass.shadowCasters, unused, shadowCulling);
            for (InstancedRenderer* r : InstancedRenderer::all())
                if (LayerVisible(cam->cullingMask, r))
                    PushInstancer(r, sv, pass.shadowCasters, unused, shadowCulling);
            for (Renderable* r : Renderable::all())
                if (r->renderEnabled) r->CollectShadowCasters(sv, pass.shadowCasters);
            // One material for every caster in this pass: copies of a mesh draw together whatever theirs.
            for (DrawItem& d : pass.shadowCasters)
                if (!d.instances) d.material = im.shadowMaterial.get();
            im.drawLists.Batch(pass.shadowCasters);
        }
    }

    CountScene(fr, im.renderStats);
    im.stats = FrameStats{};
    const auto tc = std::chrono::steady_clock::now();
    im.backend->RenderFrame(fr, im.stats);
    const auto t1 = std::chrono::steady_clock::now();
    im.backend->Present();
    ++im.frames;
    im.stats.submitMilliseconds = std::chrono::duration<double, std::milli>(t1 - t0).count();
    im.stats.collectMilliseconds = std::chrono::duration<double, std::milli>(tc - t0).count();
    im.stats.presentMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t1).count();
}

void RenderSystem::FrameEnd(World&) {
    // Quads drawn this frame are done; any submitted after the draw (a system that renders after this
    // one) stay for the next frame rather than being lost.
    auto& o = Overlay2D::Get();
    if (impl_->overlayDrawn > 0) {
        std::vector<Quad2D> rest(o.quads().begin() + std::min(impl_->overlayDrawn, o.quads().size()),
                                 o.quads().end());
        o.Clear();
        for (const Quad2D& q : rest)
            o.Submit(q);
        impl_->overlayDrawn = 0;
    }
}

} // namespace engine
