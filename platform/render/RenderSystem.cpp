#include "platform/render/RenderSystem.h"

#include "platform/core/FileSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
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
    uint64_t frames = 0;
    size_t overlayDrawn = 0;
    // Kept from frame to frame so their storage is reused: a frame allocates nothing once warm.
    FrameData frame;
    std::vector<Camera*> cameras;
    std::vector<Light*> lamps;
    std::vector<DrawItem> scratch;
    std::vector<Camera*> cameraSortBuffer;
    std::vector<Light*> lampSortBuffer;
    std::vector<DrawItem> drawSortBuffer;
    std::shared_ptr<Material> particleMaterial;
    int appliedVsync = -1;

    void OnWindowResized(int w, int h) override { owner->OnWindowResized(w, h); }
    void OnWindowDestroyed() override {
        // The context goes with the window: free the GL objects now, and draw nowhere from here on.
        backend = std::make_unique<NullBackend>(width, height);
        window = nullptr;
    }
};

namespace {
RenderSystem* gCurrent = nullptr;   // the newest render system, for Screen
// Its window's size when it started: what the game records as the native screen size and scales its
// resolution requests from.
int gLaunchWidth = 0, gLaunchHeight = 0;

// A stable sort that keeps its buffer from frame to frame: std::stable_sort takes a temporary buffer
// from the heap on every call, and the frame sorts its draw lists every frame. Runs of 16 by insertion,
// then merges between the list and the buffer (std::merge takes from the first run on ties).
template <class T, class Less> void StableSort(std::vector<T>& v, std::vector<T>& buffer, Less less) {
    const size_t n = v.size();
    constexpr size_t kRun = 16;
    for (size_t begin = 0; begin < n; begin += kRun) {
        const size_t end = std::min(begin + kRun, n);
        for (size_t i = begin + 1; i < end; ++i)
            for (size_t j = i; j > begin && less(v[j], v[j - 1]); --j)
                std::swap(v[j], v[j - 1]);
    }
    if (n <= kRun) return;
    buffer.resize(n);
    std::vector<T>* from = &v;
    std::vector<T>* to = &buffer;
    for (size_t width = kRun; width < n; width *= 2) {
        for (size_t begin = 0; begin < n; begin += 2 * width) {
            const size_t mid = std::min(begin + width, n), end = std::min(begin + 2 * width, n);
            std::merge(from->begin() + begin, from->begin() + mid, from->begin() + mid, from->begin() + end,
                       to->begin() + begin, less);
        }
        std::swap(from, to);
    }
    if (from != &v) v.swap(buffer);
}

// The 3D picture's size over the window's, as QualitySettings::renderScale asks within what is allowed.
float ClampRenderScale(float s) { return std::clamp(s, 0.25f, 1.0f); }
int Scaled(int windowSize) {
    return std::max(1, static_cast<int>(std::lround(windowSize * ClampRenderScale(QualitySettings::renderScale))));
}
}  // namespace

RenderSystem::RenderSystem() : impl_(std::make_unique<Impl>()) { impl_->owner = this; }
RenderSystem::~RenderSystem() {
    if (gCurrent == this) gCurrent = nullptr;
    if (impl_->window) impl_->window->RemoveListener(impl_.get());
    impl_->backend.reset();   // while the window and its context are still there
}

int Screen::windowWidth() { return gCurrent ? gCurrent->width() : Overlay2D::Get().screenWidth(); }
int Screen::windowHeight() { return gCurrent ? gCurrent->height() : Overlay2D::Get().screenHeight(); }
int Screen::width() { return gCurrent ? gCurrent->renderWidth() : windowWidth(); }
int Screen::height() { return gCurrent ? gCurrent->renderHeight() : windowHeight(); }
void Screen::SetResolution(int w, int h, bool) {
    // A request is a fraction of the size the screen had at launch (a phone's never changes). The
    // desktop window may have been resized since; the fraction applies to whatever size it has now.
    const int baseW = gCurrent ? gLaunchWidth : windowWidth();
    const int baseH = gCurrent ? gLaunchHeight : windowHeight();
    const float sx = static_cast<float>(w) / std::max(baseW, 1);
    const float sy = static_cast<float>(h) / std::max(baseH, 1);
    QualitySettings::renderScale = ClampRenderScale(std::min(sx, sy));
}

bool Screen::fullScreen() { return gCurrent && gCurrent->fullscreen(); }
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
    gCurrent = rs.get();
    gLaunchWidth = im.width;
    gLaunchHeight = im.height;
    return rs;
}

RenderSystem* RenderSystem::Current() {
    return gCurrent;
}

bool RenderSystem::headless() const { return impl_->backend->isNull(); }
bool RenderSystem::fullscreen() const {
    // The window's own state where there is one: it may have been switched without us.
    return impl_->window ? impl_->window->fullscreen() : impl_->options.fullscreen;
}
int RenderSystem::width() const { return impl_->width; }
int RenderSystem::height() const { return impl_->height; }
int RenderSystem::renderWidth() const { return Scaled(impl_->width); }
int RenderSystem::renderHeight() const { return Scaled(impl_->height); }
const FrameStats& RenderSystem::lastFrameStats() const { return impl_->stats; }
uint64_t RenderSystem::framesRendered() const { return impl_->frames; }
RenderBackend& RenderSystem::backend() { return *impl_->backend; }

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

bool LayerVisible(uint32_t mask, const Component* c) { return (mask >> c->gameObject()->layer()) & 1u; }

float DistSq(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude(); }

void PushRenderer(MeshRenderer* r, const CameraView& view, std::vector<DrawItem>& opaque,
                  std::vector<DrawItem>& transparent, bool shadowPass) {
    const MeshFilter* f = r->GetComponent<MeshFilter>();
    if (!f || !f->mesh || f->mesh->vertexCount() == 0) return;
    if (shadowPass && !r->castShadows) return;
    // worldBounds() from the filter and matrix already at hand (it would look the filter up again).
    const Matrix4x4 model = r->transform()->localToWorldMatrix();
    const Bounds b = f->mesh->bounds().Transformed(model);
    if (!view.frustum.Intersects(b)) return;
    const auto& mats = r->sharedMaterials();
    if (mats.empty()) return;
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
                   std::vector<DrawItem>& transparent, bool shadowPass) {
    if (!r->mesh || !r->material || !r->material->shader() || r->count() == 0) return;
    if (shadowPass && !r->castShadows) return;
    const Bounds bounds = r->worldBounds();
    if (!view.frustum.Intersects(bounds)) return;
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

Light* FindSun() {
    if (RenderSettings::sun && RenderSettings::sun->isActiveAndEnabled()) return RenderSettings::sun;
    Light* best = nullptr;
    for (Light* l : Light::allLights())
        if (l->type == LightType::Directional && (!best || l->intensity > best->intensity)) best = l;
    return best;
}

}  // namespace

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
        fr.sun.direction = sun->transform()->forward();   // the way the light travels
        fr.sun.color = sun->color * sun->intensity;
    }

    std::vector<Camera*>& cams = im.cameras;
    cams.assign(Camera::allCameras().begin(), Camera::allCameras().end());
    StableSort(cams, im.cameraSortBuffer, [](Camera* a, Camera* b) { return a->depth < b->depth; });

    // Lamps nearest the first camera, at most kMaxLamps.
    {
        const Vector3 ref = cams.empty() ? Vector3::zero() : cams.front()->transform()->position();
        std::vector<Light*>& lamps = im.lamps;
        lamps.clear();
        for (Light* l : Light::allLights())
            if (l->type != LightType::Directional && l->intensity > 0) lamps.push_back(l);
        StableSort(lamps, im.lampSortBuffer, [&](Light* a, Light* b) {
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
                           QualitySettings::shadows != ShadowQuality::Disable && QualitySettings::shadowDistance > 0;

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
        pass.clearColor = cam->clearFlags == CameraClearFlags::Skybox || cam->clearFlags == CameraClearFlags::SolidColor;
        pass.clearDepth = cam->clearFlags != CameraClearFlags::Nothing;
        pass.background = cam->backgroundColor;
        if (cam->clearFlags == CameraClearFlags::Skybox && RenderSettings::skybox && RenderSettings::skybox->shader())
            pass.sky = RenderSettings::skybox.get();

        for (MeshRenderer* r : MeshRenderer::all())
            if (r->visible && LayerVisible(cam->cullingMask, r)) PushRenderer(r, pass.camera, pass.opaque, pass.transparent, false);
        for (InstancedRenderer* r : InstancedRenderer::all())
            if (LayerVisible(cam->cullingMask, r)) PushInstancer(r, pass.camera, pass.opaque, pass.transparent, false);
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
        // Opaque grouped by shader then material to save state changes; blended back to front.
        StableSort(pass.opaque, im.drawSortBuffer, [](const DrawItem& a, const DrawItem& b) {
            if (a.material->renderQueue != b.material->renderQueue)
                return a.material->renderQueue < b.material->renderQueue;
            if (a.material->shader() != b.material->shader())
                return a.material->shader() < b.material->shader();
            return a.material < b.material;
        });
        StableSort(pass.transparent, im.drawSortBuffer,
                   [](const DrawItem& a, const DrawItem& b) { return a.sortDistance > b.sortDistance; });

        if (shadowsOn) {
            // One orthographic map around the part of the view within the shadow distance.
            const float dist = std::min(QualitySettings::shadowDistance, cam->farClipPlane);
            const float radius = dist * 0.5f * 1.2f;
            const Vector3 centre = ct->position() + ct->forward() * (dist * 0.5f);
            Vector3 dir = fr.sun.direction.normalized();
            if (dir.sqrMagnitude() < 0.5f) dir = Vector3::down();
            const float back = radius + 60.0f;   // catch casters between the sun and the view
            // Snap the centre to shadow texels so edges do not crawl as the camera moves.
            const Quaternion lrot = Quaternion::LookRotation(dir, std::fabs(dir.y) > 0.99f ? Vector3::forward() : Vector3::up());
            Matrix4x4 lightView = Matrix4x4::TRS(centre - dir * back, lrot, Vector3::one()).inverse();
            const float texel = 2 * radius / QualitySettings::shadowMapResolution();
            Vector3 origin = lightView.MultiplyPoint3x4(Vector3::zero());
            lightView.m[12] = std::floor(origin.x / texel) * texel;
            lightView.m[13] = std::floor(origin.y / texel) * texel;
            const Matrix4x4 lightProj = Matrix4x4::Ortho(-radius, radius, -radius, radius, 0.1f, back + radius);
            CameraView sv = MakeView(lightView, lightProj, centre - dir * back, back + radius, cam->cullingMask);
            pass.shadows = true;
            pass.shadowMatrix = sv.viewProjection;
            std::vector<DrawItem>& unused = im.scratch;
            unused.clear();
            for (MeshRenderer* r : MeshRenderer::all())
                if (r->visible && LayerVisible(cam->cullingMask, r)) PushRenderer(r, sv, pass.shadowCasters, unused, true);
            for (InstancedRenderer* r : InstancedRenderer::all())
                if (LayerVisible(cam->cullingMask, r)) PushInstancer(r, sv, pass.shadowCasters, unused, true);
            for (Renderable* r : Renderable::all())
                if (r->renderEnabled) r->CollectShadowCasters(sv, pass.shadowCasters);
        }
    }

    im.stats = FrameStats{};
    const auto tc = std::chrono::steady_clock::now();
    im.backend->RenderFrame(fr, im.stats);
    const auto t1 = std::chrono::steady_clock::now();
    im.backend->Present();
    ++im.frames;
    im.stats.submitMilliseconds = std::chrono::duration<double, std::milli>(t1 - t0).count();
    im.stats.collectMilliseconds = std::chrono::duration<double, std::milli>(tc - t0).count();
    im.stats.presentMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t1).count();
}

void RenderSystem::FrameEnd(World&) {
    // Quads drawn this frame are done; any submitted after the draw (a system that renders after this
    // one) stay for the next frame rather than being lost.
    auto& o = Overlay2D::Get();
    if (impl_->overlayDrawn > 0) {
        std::vector<Quad2D> rest(o.quads().begin() + std::min(impl_->overlayDrawn, o.quads().size()), o.quads().end());
        o.Clear();
        for (const Quad2D& q : rest) o.Submit(q);
        impl_->overlayDrawn = 0;
    }
}

}  // namespace engine
