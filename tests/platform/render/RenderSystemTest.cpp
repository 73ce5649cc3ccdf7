#include "RenderFixture.h"

#include "platform/render/ParticleSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture2D.h"

#include <cstdio>
#include <fstream>
#include <iterator>

using namespace engine;

namespace {
std::shared_ptr<Material> Lit() {
    return Material::Create("Standard");
}
} // namespace

TEST_F(RenderFixture, ChangedBlockUploadSendsOnlyThatBlock) {
    auto tex = std::make_shared<Texture2D>(256, 128);
    auto mat = Lit();
    mat->SetMainTexture(tex);
    AddBox({0, 0, 5}, mat);

    Step(); // first use: the whole image
    ASSERT_EQ(rs->backend().lastUploads().size(), 1u);
    EXPECT_EQ(rs->backend().lastUploads()[0].bytes, 256u * 128u * 4u);
    EXPECT_TRUE(rs->backend().lastUploads()[0].full);

    Step(); // nothing changed: nothing sent
    EXPECT_TRUE(rs->backend().lastUploads().empty());
    EXPECT_EQ(stats().textureBytesUploaded, 0u);

    std::vector<Color> block(9 * 5, Color::red());
    tex->SetPixels(40, 20, 9, 5, block.data());
    tex->ApplyBlock(40, 20, 9, 5);
    Step();
    ASSERT_EQ(rs->backend().lastUploads().size(), 1u);
    const UploadRecord& u = rs->backend().lastUploads()[0];
    EXPECT_FALSE(u.full);
    EXPECT_FALSE(u.mipmaps);
    EXPECT_EQ(u.x, 40);
    EXPECT_EQ(u.y, 20);
    EXPECT_EQ(u.w, 9);
    EXPECT_EQ(u.h, 5);
    EXPECT_EQ(u.bytes, 9u * 5u * 4u);
    EXPECT_EQ(stats().textureBytesUploaded, 9u * 5u * 4u);
}

// Two implements painting at opposite corners of the field texture in one frame: two small uploads.
TEST_F(RenderFixture, BlocksAtOppositeCornersUploadTwoSmallBlocks) {
    auto tex = std::make_shared<Texture2D>(1024, 1024, TextureFormat::RGBA8, false);
    auto mat = Lit();
    mat->SetMainTexture(tex);
    AddBox({0, 0, 5}, mat);
    Step();
    tex->ApplyBlock(2, 3, 12, 9);
    tex->ApplyBlock(1010, 1012, 10, 11);
    Step();
    ASSERT_EQ(rs->backend().lastUploads().size(), 2u);
    EXPECT_EQ(stats().textureBytesUploaded, (12u * 9u + 10u * 11u) * 4u);
    for (const UploadRecord& u : rs->backend().lastUploads())
        EXPECT_FALSE(u.full);
}

// A texture out of view while it is painted many times: when it comes back, what is sent covers
// every painted block (possibly more), and far less than the whole image.
TEST_F(RenderFixture, ABackendThatMissedVersionsSendsEveryBlockSinceIts) {
    auto tex = std::make_shared<Texture2D>(512, 512, TextureFormat::RGBA8, false);
    auto mat = Lit();
    mat->SetMainTexture(tex);
    MeshRenderer* box = AddBox({0, 0, 5}, mat);
    Step();
    box->gameObject()->SetPosition({0, 0, -5}); // behind the camera
    std::vector<TextureRect> painted;
    // Two implements driving along, one near each corner, and a few scattered dabs.
    for (int i = 0; i < 30; ++i) {
        const TextureRect blocks[] = {
            {10 + i * 3, 20, 6, 4}, {480 - i * 2, 490 - i, 5, 5}, {(i * 97) % 500, (i * 61) % 500, 2, 2}};
        for (const TextureRect& r : blocks) {
            if (i % 5 != 0 && r.w == 2) continue;
            std::vector<Color> block(size_t(r.w) * r.h, Color::red());
            tex->SetPixels(r.x, r.y, r.w, r.h, block.data());
            tex->ApplyBlock(r.x, r.y, r.w, r.h);
            painted.push_back(r);
        }
        Step();
        EXPECT_TRUE(rs->backend().lastUploads().empty());
    }
    box->gameObject()->SetPosition({0, 0, 5});
    Step();
    const auto& ups = rs->backend().lastUploads();
    ASSERT_FALSE(ups.empty());
    EXPECT_LT(stats().textureBytesUploaded, 512u * 512u * 4u / 4u);
    for (const TextureRect& r : painted)
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                bool sent = false;
                for (const UploadRecord& u : ups)
                    sent = sent || (x >= u.x && x < u.x + u.w && y >= u.y && y < u.y + u.h);
                ASSERT_TRUE(sent) << "texel " << x << ", " << y;
            }
}

TEST_F(RenderFixture, FloatTextureBlockUploadCountsSixteenBytesATexel) {
    auto tex = std::make_shared<Texture2D>(64, 64, TextureFormat::RGBAFloat, false);
    auto mat = Lit();
    mat->SetTexture("_RotationMask", tex);
    AddBox({0, 0, 5}, mat);
    Step();
    tex->ApplyBlock(0, 0, 3, 2);
    Step();
    ASSERT_EQ(rs->backend().lastUploads().size(), 1u);
    EXPECT_EQ(rs->backend().lastUploads()[0].bytes, 3u * 2u * 16u);
}

TEST_F(RenderFixture, TexturesOfUnseenObjectsAreNotUploaded) {
    auto tex = std::make_shared<Texture2D>(16, 16);
    auto mat = Lit();
    mat->SetMainTexture(tex);
    AddBox({0, 0, -5}, mat); // behind the camera
    Step();
    EXPECT_TRUE(rs->backend().lastUploads().empty());
    EXPECT_TRUE(tex->pendingUpload().pending); // still due when it comes into view
}

// Draw calls must not grow with the number of instances: a field of crops is one call per chunk.
class InstancedDrawCalls : public RenderFixture, public ::testing::WithParamInterface<int> {};

TEST_P(InstancedDrawCalls, OneCallWhateverTheCount) {
    const int n = GetParam();
    GameObject* o = GameObject::Create("crops");
    auto* inst = o->AddComponent<InstancedRenderer>();
    inst->mesh = Meshes::CrossQuads(0.5f, 1.0f);
    inst->material = Material::Create("Custom/InstancedCrop");
    std::vector<Matrix4x4> m;
    m.reserve(n);
    for (int i = 0; i < n; ++i)
        m.push_back(Matrix4x4::Translate({(((i + 200) % 400) - 200) * 0.5f, 0, 10.0f + (i / 400) * 0.5f}));
    inst->SetAll(std::move(m));
    Step();
    EXPECT_EQ(stats().drawCalls, 1);
    EXPECT_EQ(stats().instances, n);
    EXPECT_EQ(stats().triangles, int64_t(n) * 4);
}

INSTANTIATE_TEST_SUITE_P(Counts, InstancedDrawCalls, ::testing::Values(1, 1000, 200000));

TEST_F(RenderFixture, InstancesRemovedBySwapKeepTheRest) {
    auto* inst = GameObject::Create("crops")->AddComponent<InstancedRenderer>();
    for (int i = 0; i < 4; ++i)
        inst->Add(Matrix4x4::Translate({float(i), 0, 0}));
    inst->RemoveAtSwapBack(1);
    ASSERT_EQ(inst->count(), 3);
    EXPECT_FLOAT_EQ(inst->instances()[1].GetPosition().x, 3.0f);
    inst->RemoveAtSwapBack(7); // out of range: ignored
    EXPECT_EQ(inst->count(), 3);
}

struct VisibilityCase {
    const char* what;
    Vector3 position;
    bool drawn;
};
void PrintTo(const VisibilityCase& c, std::ostream* os) {
    *os << c.what;
}
class Visibility : public RenderFixture, public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(Visibility, CulledByTheViewAndTheFarClip) {
    AddBox(GetParam().position, Lit());
    Step();
    EXPECT_EQ(stats().drawCalls, GetParam().drawn ? 1 : 0) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Cases, Visibility,
                         ::testing::Values(VisibilityCase{"in front", {0, 0, 10}, true},
                                           VisibilityCase{"behind", {0, 0, -10}, false},
                                           VisibilityCase{"far to the side", {80, 0, 10}, false},
                                           VisibilityCase{"just inside the far clip", {0, 0, 99}, true},
                                           VisibilityCase{"beyond the far clip", {0, 0, 102}, false},
                                           VisibilityCase{"straddling the near plane", {0, 0, 0.2f}, true}));

TEST_F(RenderFixture, OnlyEnabledCamerasOnActiveObjectsRender) {
    AddBox({0, 0, 10}, Lit());
    Camera* second = GameObject::Create("cam2")->AddComponent<Camera>();
    second->depth = 1;
    Step();
    EXPECT_EQ(stats().drawCalls, 2);
    second->SetEnabled(false);
    Step();
    EXPECT_EQ(stats().drawCalls, 1);
    camera->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(stats().drawCalls, 0);
}

TEST_F(RenderFixture, MainCameraPrefersTheTag) {
    Camera* low = GameObject::Create("low")->AddComponent<Camera>();
    low->depth = -5;
    EXPECT_EQ(Camera::main(), low);
    GameObject* tagged = GameObject::Create("tagged");
    tagged->SetTag("MainCamera");
    Camera* t = tagged->AddComponent<Camera>();
    t->depth = 3;
    EXPECT_EQ(Camera::main(), t);
}

TEST_F(RenderFixture, SunShadowsFollowTheQualitySettings) {
    AddBox({0, 0, 10}, Lit());
    GameObject* s = GameObject::Create("sun");
    s->SetRotation(Quaternion::Euler(50, 0, 0));
    Light* sun = s->AddComponent<Light>();
    sun->shadows = LightShadows::Hard;
    Step();
    EXPECT_EQ(stats().shadowDrawCalls, 1);
    QualitySettings::shadows = ShadowQuality::Disable;
    Step();
    EXPECT_EQ(stats().shadowDrawCalls, 0);
    QualitySettings::shadows = ShadowQuality::HardOnly;
    sun->shadows = LightShadows::None;
    Step();
    EXPECT_EQ(stats().shadowDrawCalls, 0);
}

TEST_F(RenderFixture, TheShadowDistanceBoundsWhatCastsIntoTheShadowMap) {
    AddBox({0, 0, 10}, Lit());
    AddBox({0, 0, 60}, Lit()); // in view (far clip 100) but past a short shadow distance
    GameObject* s = GameObject::Create("sun");
    s->SetRotation(Quaternion::Euler(50, 0, 0));
    s->AddComponent<Light>()->shadows = LightShadows::Hard;
    struct Case {
        float distance;
        int casters;
    };
    for (Case c : {Case{15, 1}, Case{80, 2}, Case{0, 0}}) {
        QualitySettings::shadowDistance = c.distance;
        Step();
        EXPECT_EQ(stats().drawCalls - stats().shadowDrawCalls, 2)
            << "both boxes are seen whatever the shadows reach";
        EXPECT_EQ(stats().shadowDrawCalls, c.casters) << "shadow distance " << c.distance;
    }
}

TEST_F(RenderFixture, RenderScaleSetsTheSceneResolution) {
    QualitySettings::renderScale = 0.5f;
    EXPECT_EQ(rs->renderWidth(), 160);
    EXPECT_EQ(rs->renderHeight(), 100);
    QualitySettings::renderScale = 0.01f; // clamped to a quarter
    EXPECT_EQ(rs->renderWidth(), 80);
    EXPECT_EQ(rs->width(), 320);
}

TEST_F(RenderFixture, OverlayIsDrawnBottomLeftUpAndClearedAfterTheFrame) {
    Overlay2D& o = Overlay2D::Get();
    EXPECT_EQ(o.screenWidth(), 320);
    camera->backgroundColor = Color::black();
    Quad2D q;
    q.x = 10;
    q.y = 20;
    q.w = 30;
    q.h = 5;
    q.color = Color::FromRGBA8(0, 255, 0, 255);
    o.Submit(q);
    Step();
    EXPECT_TRUE(o.quads().empty());
    const std::string path = ::testing::TempDir() + "overlay_shot.png";
    ASSERT_TRUE(rs->SaveScreenshot(path));
    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> png((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    Texture2D shot(1, 1);
    ASSERT_TRUE(shot.LoadImage(png));
    EXPECT_EQ(shot.GetPixel(10, 20), Color::FromRGBA8(0, 255, 0, 255)); // bottom-left corner of the quad
    EXPECT_EQ(shot.GetPixel(39, 24), Color::FromRGBA8(0, 255, 0, 255));
    EXPECT_EQ(shot.GetPixel(40, 24), Color::black());
    EXPECT_EQ(shot.GetPixel(10, 25), Color::black());
    std::remove(path.c_str());
}

// Drawing on demand: frames run without drawing, and a picture taken between frames shows the last
// frame's world and overlay once, not an empty overlay or the overlays of every frame since.
TEST_F(RenderFixture, OnDemandFramesDrawNothingUntilAskedThenTheLastFrameOnce) {
    rs->drawOnDemand = true;
    camera->backgroundColor = Color::black();
    Overlay2D& o = Overlay2D::Get();
    Quad2D q;
    q.x = 10;
    q.y = 20;
    q.w = 30;
    q.h = 5;
    q.color = Color::FromRGBA8(0, 255, 0, 128); // half covered: drawn twice it would show brighter
    for (int i = 0; i < 3; ++i) {
        o.Submit(q);
        Step();
        EXPECT_TRUE(o.quads().empty()) << "each frame's overlay is cleared as if drawn";
    }
    EXPECT_EQ(rs->framesRendered(), 0u);
    EXPECT_FALSE(rs->SaveScreenshot(::testing::TempDir() + "not_drawn.png"));

    rs->DrawNow(*world);
    EXPECT_EQ(rs->framesRendered(), 1u);
    const std::string path = ::testing::TempDir() + "on_demand_shot.png";
    ASSERT_TRUE(rs->SaveScreenshot(path));
    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> png((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    Texture2D shot(1, 1);
    ASSERT_TRUE(shot.LoadImage(png));
    const Color once = shot.GetPixel(20, 22);
    EXPECT_NEAR(once.g, 128.0f / 255.0f, 2.0f / 255.0f) << "the last frame's quad, blended once";
    EXPECT_EQ(shot.GetPixel(45, 22), Color::black());
    std::remove(path.c_str());
}

TEST_F(RenderFixture, ScreenshotBeforeAnyFrameFails) {
    EXPECT_FALSE(rs->SaveScreenshot(::testing::TempDir() + "never.png"));
}

TEST_F(RenderFixture, ResizeUpdatesTheOverlaySize) {
    rs->OnWindowResized(800, 600);
    EXPECT_EQ(rs->width(), 800);
    EXPECT_EQ(Overlay2D::Get().screenHeight(), 600);
}

TEST_F(RenderFixture, ParticlesEmitWithTheStartColourAndDie) {
    GameObject* o = GameObject::Create("exhaust");
    auto* p = o->AddComponent<ParticleSystem>();
    p->emissionRate = 10;
    p->startLifetime = 0.5f;
    p->startColor = Color(0.2f, 0.3f, 0.4f, 1);
    o->SetPosition({0, 0, 5});
    Step(30); // half a second at 10 a second
    EXPECT_GE(p->particleCount(), 4);
    EXPECT_LE(p->particleCount(), 6);
    EXPECT_FLOAT_EQ(p->particles()[0].color.g, 0.3f);
    EXPECT_EQ(stats().drawCalls, 1); // all particles in one call
    p->Stop();
    Step(40);
    EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(RenderFixture, ScreenResolutionBecomesTheRenderScale) {
    // A graphics profile of half the native size renders the scene at half size in the same window.
    Screen::SetResolution(160, 100, false);
    EXPECT_FLOAT_EQ(QualitySettings::renderScale, 0.5f);
    EXPECT_EQ(Screen::width(), 160);
    EXPECT_EQ(Screen::windowWidth(), 320);
    Screen::SetResolution(1000, 1000, false); // never above the window
    EXPECT_EQ(Screen::height(), 200);
    // The launch size recorded by the game stays the measure after the player resizes the window: half
    // of it is half of any window.
    rs->OnWindowResized(1280, 800);
    Screen::SetResolution(160, 100, false);
    EXPECT_FLOAT_EQ(QualitySettings::renderScale, 0.5f);
    EXPECT_EQ(Screen::width(), 640);
    rs->OnWindowResized(320, 200);
    // A profile asks for a full-screen resolution; the window stays as the player left it.
    Screen::SetResolution(160, 100, true);
    EXPECT_FALSE(Screen::fullScreen());
    EXPECT_EQ(Screen::windowWidth(), 320);
}

// Shadow casting is the draw item's own flag, whatever its shader: a renderable (the terrain) decides
// per item, and an item that says no is not drawn into the shadow map.
TEST_F(RenderFixture, ShadowCastingFollowsEachDrawItemsFlag) {
    struct Casters : Renderable {
        std::shared_ptr<Mesh> mesh = Meshes::Box({1, 1, 1});
        std::shared_ptr<Material> ground = Material::Create("Custom/Terrain");
        std::shared_ptr<Material> lit = Material::Create("Standard");
        bool groundCasts = false;
        void CollectDrawItems(const CameraView&, std::vector<DrawItem>&) override {}
        void CollectShadowCasters(const CameraView&, std::vector<DrawItem>& out) override {
            DrawItem d;
            d.mesh = mesh.get();
            d.model = Matrix4x4::Translate({0, 0, 10});
            d.material = ground.get();
            d.castShadows = groundCasts;
            out.push_back(d);
            d.material = lit.get();
            d.castShadows = false; // listed, but says no
            out.push_back(d);
        }
    } casters;
    casters.renderEnabled = true;
    GameObject* s = GameObject::Create("sun");
    s->SetRotation(Quaternion::Euler(50, 0, 0));
    s->AddComponent<Light>()->shadows = LightShadows::Hard;
    MeshRenderer* box = AddBox({0, 0, 10}, Lit());
    box->castShadows = false;
    Step();
    EXPECT_EQ(stats().shadowDrawCalls, 0);
    casters.groundCasts = true; // a terrain-shaded item that casts is drawn like any other
    box->castShadows = true;
    Step();
    EXPECT_EQ(stats().shadowDrawCalls, 2);
    casters.renderEnabled = false;
}

// Two backends (two render systems) each send a texture whole on first sight and then only what
// changed since they last sent it: neither hides a change from the other.
TEST_F(RenderFixture, EachBackendSendsWhatItHasNotSeen) {
    RenderOptions o;
    o.headless = true;
    o.width = 64;
    o.height = 64;
    auto other = RenderSystem::Create(o);
    ASSERT_NE(other, nullptr);
    auto tex = std::make_shared<Texture2D>(32, 32);
    auto mat = Lit();
    mat->SetMainTexture(tex);
    AddBox({0, 0, 5}, mat);
    Step(); // only the fixture's render system draws
    ASSERT_EQ(rs->backend().lastUploads().size(), 1u);
    tex->ApplyBlock(1, 2, 3, 4);
    world->AddSystem(other.get());
    Step(); // the fixture's: the block; the newcomer's: everything
    ASSERT_EQ(rs->backend().lastUploads().size(), 1u);
    EXPECT_FALSE(rs->backend().lastUploads()[0].full);
    EXPECT_EQ(rs->backend().lastUploads()[0].w * rs->backend().lastUploads()[0].h, 12);
    ASSERT_EQ(other->backend().lastUploads().size(), 1u);
    EXPECT_TRUE(other->backend().lastUploads()[0].full);
    tex->ApplyBlock(5, 5, 2, 2);
    Step();
    for (RenderSystem* r : {rs.get(), other.get()}) {
        ASSERT_EQ(r->backend().lastUploads().size(), 1u);
        EXPECT_EQ(r->backend().lastUploads()[0].x, 5);
        EXPECT_EQ(r->backend().lastUploads()[0].w * r->backend().lastUploads()[0].h, 4);
    }
    world->RemoveSystem(other.get());
}

// Every GPU-mirrored resource tells the backends when it dies, so they can free what they keep for it.
TEST(ResourceIds, DyingResourcesAreAnnouncedByTheirIds) {
    struct Heard : ResourceReleaseListener {
        std::vector<ResourceId> ids;
        void OnResourceReleased(ResourceId id) override { ids.push_back(id); }
    } heard;
    ResourceIds::AddListener(&heard);
    std::vector<ResourceId> expected;
    {
        Mesh mesh;
        Mesh copy(mesh);
        Texture2D tex(2, 2);
        Material mat;
        EXPECT_NE(copy.id(), mesh.id());
        expected = {mat.id(), tex.id(), copy.id(), mesh.id()}; // destroyed in reverse order
    }
    ResourceIds::RemoveListener(&heard);
    EXPECT_EQ(heard.ids, expected);
}
