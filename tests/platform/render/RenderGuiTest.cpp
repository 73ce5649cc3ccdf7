// Opens a real window (under Xvfb in CI), renders the demo scene for 60 frames and checks the
// screenshot is a real picture: decodable, the window's size, and far from a single colour.
#include "content/demo/render/RenderDemo.h"
#include "platform/core/Driver.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Overlay2D.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIFactory.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <utility>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <set>

using namespace engine;

namespace {
bool NoDisplay() {
    return std::getenv("FARM_GUI_SKIP") || !std::getenv("DISPLAY");
}

constexpr float kFrame = 1.0f / 60.0f;

// A real window of w x h pixels (no vsync) in a fresh world. At the end the render system leaves the
// world and the render settings go back to their defaults, also when an assertion stopped the test.
struct GuiWindow {
    World world;
    std::unique_ptr<RenderSystem> rs;
    SystemRegistration rsJoined;
    GuiWindow(int w, int h) {
        RenderOptions o;
        o.width = w;
        o.height = h;
        o.vsync = false;
        rs = RenderSystem::Create(o);
        if (rs) rsJoined = SystemRegistration(world, *rs);
    }
    ~GuiWindow() { RenderSettings::Reset(); }
};

// What the window shows, read back as RGBA rows.
struct Pixels {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * w + x) * 4]; }
    const uint8_t* centre() const { return at(w / 2, h / 2); }
};

// Skipped without a display; each test opens its window with Open and asserts it opened.
template <class Base> class GuiTest : public Base {
protected:
    void SetUp() override {
        if (NoDisplay()) GTEST_SKIP() << "no display: xvfb-run is not available";
    }
    // False when the window or the OpenGL ES 3 context could not be made.
    bool Open(int w, int h) {
        window_.emplace(w, h);
        return window_->rs != nullptr;
    }
    World& world() { return window_->world; }
    RenderSystem& rs() { return *window_->rs; }
    // A camera that clears to black, so only what a test draws lights a pixel.
    Camera* BlackCamera() {
        Camera* cam = GameObject::Create("cam")->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color::black();
        return cam;
    }
    bool Read(Pixels& out) { return rs().backend().ReadPixels(out.rgba, out.w, out.h); }
    // One frame, then the pixel at the centre of the window (red, green, blue).
    std::array<int, 3> FrameCentre() {
        world().Tick(kFrame);
        Pixels px;
        EXPECT_TRUE(Read(px));
        if (px.rgba.empty()) return {-1, -1, -1};
        const uint8_t* c = px.centre();
        return {c[0], c[1], c[2]};
    }

private:
    std::optional<GuiWindow> window_;
};
using RenderGui = GuiTest<::testing::Test>;
} // namespace

TEST_F(RenderGui, DemoSceneScreenshotShowsAPicture) {
    ASSERT_TRUE(Open(640, 360)) << "the window or the OpenGL ES 3 context could not be made";
    ASSERT_FALSE(rs().headless());
    demo::BuildRenderDemo();
    ManualDriver driver(world(), kFrame);
    driver.Step(60);

    const FrameStats& stats = rs().lastFrameStats();
    EXPECT_GT(stats.drawCalls, 5);
    EXPECT_GT(stats.instances, 100); // the instanced plants
    EXPECT_GT(stats.shadowDrawCalls, 0);

    const char* out = std::getenv("FARM_GUI_SCREENSHOT");
    const std::string path = out ? out : "render_demo.png";
    ASSERT_TRUE(rs().SaveScreenshot(path));

    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    Texture2D shot(1, 1);
    ASSERT_TRUE(shot.LoadImage(bytes));
    EXPECT_EQ(shot.width(), rs().width());
    EXPECT_EQ(shot.height(), rs().height());

    // Count coarse colours: a blank or flat frame has one or two; the demo has sky, grass, soil, paint.
    std::set<uint32_t> colours;
    const uint8_t* p = shot.data32();
    for (int i = 0; i < shot.width() * shot.height(); ++i)
        colours.insert((p[i * 4] >> 4) << 8 | (p[i * 4 + 1] >> 4) << 4 | (p[i * 4 + 2] >> 4));
    EXPECT_GT(colours.size(), 20u) << "the screenshot is blank or nearly a single colour";
}

// The changed-block upload on a real GPU: a texture drawn 1:1 on the overlay is painted in one block;
// the next frame sends only that block and the picture shows it there and nowhere else.
struct PaintCase {
    TextureFormat format;
    Color paint;
    uint8_t expect;
};
void PrintTo(const PaintCase& c, std::ostream* os) {
    *os << (c.format == TextureFormat::RGBA8    ? "rgba8"
            : c.format == TextureFormat::RFloat ? "red float"
                                                : "float");
}
class RenderGuiBlock : public GuiTest<::testing::TestWithParam<PaintCase>> {};

TEST_P(RenderGuiBlock, PaintedBlockReachesTheScreen) {
    ASSERT_TRUE(Open(128, 96));
    BlackCamera();

    const PaintCase p = GetParam();
    Texture2D tex(64, 64, p.format, false);
    tex.filterMode = FilterMode::Point;
    std::vector<Color> black(64 * 64, Color::black());
    tex.SetPixels(0, 0, 64, 64, black.data());
    tex.Apply(false);
    auto frame = [&] {
        Quad2D q;
        q.x = 10;
        q.y = 20;
        q.w = 64;
        q.h = 64;
        q.texture = &tex;
        Overlay2D::Get().Submit(q);
        world().Tick(kFrame);
    };
    frame();
    std::vector<Color> block(5 * 3, p.paint);
    tex.SetPixels(7, 9, 5, 3, block.data());
    tex.ApplyBlock(7, 9, 5, 3);
    frame();
    ASSERT_EQ(rs().backend().lastUploads().size(), 1u);
    EXPECT_EQ(rs().backend().lastUploads()[0].w * rs().backend().lastUploads()[0].h, 15);

    Pixels px;
    ASSERT_TRUE(Read(px));
    auto red = [&](int x, int y) { return px.at(x, y)[0]; };
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool inside = x >= 7 && x < 12 && y >= 9 && y < 12;
            EXPECT_NEAR(red(10 + x, 20 + y), inside ? p.expect : 0, 1) << "texel " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, RenderGuiBlock,
    ::testing::Values(PaintCase{TextureFormat::RGBA8, Color(1, 1, 1, 1), 255},
                      PaintCase{TextureFormat::RGBAFloat, Color(0.5f, 0.5f, 0.5f, 1), 128},
                      PaintCase{TextureFormat::RFloat, Color(0.5f, 0.5f, 0.5f, 1), 128}));

// The day-night cycle blends the sky's two textures with "_Blend".
struct SkyCase {
    float blend;
    uint8_t red, blue;
};
void PrintTo(const SkyCase& c, std::ostream* os) {
    *os << "blend " << c.blend;
}
class RenderGuiSky : public GuiTest<::testing::TestWithParam<SkyCase>> {};

TEST_P(RenderGuiSky, BlendMixesTheTwoSkyTextures) {
    ASSERT_TRUE(Open(64, 48));
    GameObject::Create("cam")->AddComponent<Camera>(); // clears with the sky
    auto solid = [](Color c) {
        auto t = std::make_shared<Texture2D>(2, 2, TextureFormat::RGBA8, false);
        std::vector<Color> px(4, c);
        t->SetPixels(0, 0, 2, 2, px.data());
        t->Apply(false);
        return t;
    };
    auto sky = Material::Create("Skybox/Blended");
    sky->SetTexture("_Tex", solid(Color::red()));
    sky->SetTexture("_Tex2", solid(Color::blue()));
    sky->SetFloat("_Blend", GetParam().blend);
    RenderSettings::skybox = sky;
    const auto c = FrameCentre();
    EXPECT_NEAR(c[0], GetParam().red, 2);
    EXPECT_NEAR(c[1], 0, 2);
    EXPECT_NEAR(c[2], GetParam().blue, 2);
}

INSTANTIATE_TEST_SUITE_P(Blends, RenderGuiSky,
                         ::testing::Values(SkyCase{0.0f, 255, 0}, SkyCase{0.5f, 128, 128},
                                           SkyCase{1.0f, 0, 255}, SkyCase{3.0f, 0, 255}));

// Two renderers of one template on the GPU: the one whose own material glows (brake lamps set
// "_Emission") shows it, and the other, drawn with the same program right after, does not.
TEST_F(RenderGui, MaterialInstancesDrawIndependently) {
    ASSERT_TRUE(Open(80, 40));
    RenderSettings::ambientSkyColor = Color::black();
    BlackCamera();

    for (const char* shader : {"Standard", "Custom/VehicleShader"}) {
        auto templ = Material::Create(shader);
        templ->SetColor(Color::black());
        std::vector<MeshRenderer*> boxes;
        for (float x : {-1.5f, 1.5f}) {
            GameObject* b = GameObject::Create("box");
            b->SetPosition({x, 0, 4});
            b->AddComponent<MeshFilter>()->SetMesh(Meshes::Box({2.5f, 2.5f, 1}));
            boxes.push_back(b->AddComponent<MeshRenderer>());
            boxes.back()->SetSharedMaterial(templ);
        }
        boxes[0]->material()->SetColor("_Emission", Color(200, 0, 0, 1));
        boxes[0]->material()->renderQueue = 1990; // drawn first, so a value left behind would show next
        world().Tick(kFrame);
        Pixels px;
        ASSERT_TRUE(Read(px));
        const uint8_t* left = px.at(px.w / 4, px.h / 2);
        const uint8_t* right = px.at(3 * px.w / 4, px.h / 2);
        EXPECT_EQ(left[0], 255) << shader;
        EXPECT_LE(right[0], 2) << shader;
        for (MeshRenderer* r : boxes)
            DestroyImmediate(r->gameObject());
    }
}

// The map from uniforms to properties is made once per material; values set afterwards, and a
// property the material gains later, must still reach the GPU on the next frame.
TEST_F(RenderGui, MaterialChangesAfterTheFirstDrawReachTheScreen) {
    ASSERT_TRUE(Open(40, 40));
    RenderSettings::ambientSkyColor = Color::black();
    BlackCamera();
    auto mat = Material::Create("Standard");
    mat->SetColor(Color::black());
    GameObject* b = GameObject::Create("box");
    b->SetPosition({0, 0, 4});
    b->AddComponent<MeshFilter>()->SetMesh(Meshes::Box({4, 4, 1}));
    b->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
    EXPECT_LE(FrameCentre()[1], 2);
    mat->SetColor("_Emission", Color(0, 200, 0, 1)); // a new property: the map is made again
    EXPECT_EQ(FrameCentre()[1], 255);
    mat->SetColor("_Emission", Color(0, 0, 200, 1)); // a new value only
    const auto c = FrameCentre();
    EXPECT_LE(c[1], 2);
    EXPECT_EQ(c[2], 255);
}

// A mesh whose vertices move (same count) is rewritten in place on the GPU; one that grows is sent
// anew. Either way the next frame shows the new shape.
TEST_F(RenderGui, MeshChangesReachTheScreen) {
    ASSERT_TRUE(Open(40, 40));
    BlackCamera();
    auto mat = Material::Create("Unlit/Color");
    mat->SetColor(Color::white());
    auto mesh = Meshes::Box({1, 1, 1});
    GameObject* b = GameObject::Create("box");
    b->SetPosition({0, 0, 4});
    b->AddComponent<MeshFilter>()->SetMesh(mesh);
    b->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
    auto centreLit = [&] { return FrameCentre()[0] > 128; };
    EXPECT_TRUE(centreLit());
    std::vector<Vector3> moved = mesh->vertices();
    for (Vector3& v : moved)
        v.x += 1.2f; // off the centre but still in view, same vertex count
    mesh->SetVertices(moved);
    EXPECT_FALSE(centreLit());
    moved.push_back(Vector3::zero()); // one more vertex: new buffers; moved back into view
    for (Vector3& v : moved)
        v.x -= 1.2f;
    mesh->SetVertices(moved);
    EXPECT_TRUE(centreLit());
}

// A live resize of a real window, as a player dragging its edges or pressing F11 makes one: the
// renderer follows the drawable, the 3D target is remade at the render scale of the new size, the
// screen canvas lays out against the new size, and leaving full screen gives the windowed size back
// (also on a bare X server, where no window manager would do it).
TEST(RenderGuiResize, TheRendererAndTheCanvasFollowTheWindowAndFullScreenComesBack) {
    if (NoDisplay()) GTEST_SKIP() << "no display: xvfb-run is not available";
    WindowOptions wo;
    wo.width = 640;
    wo.height = 360;
    wo.vsync = false;
    std::string error;
    std::unique_ptr<Window> window = Window::CreateSdl(wo, &error);
    ASSERT_NE(window, nullptr) << error;
    World world;
    std::unique_ptr<RenderSystem> rs = RenderSystem::Create(RenderOptions{}, window.get());
    ASSERT_NE(rs, nullptr);
    SystemRegistration joined(world, *rs);
    QualitySettings::renderScale = 0.5f;
    Camera* cam = GameObject::Create("cam")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    Canvas* canvas = UIFactory::CreateCanvas("Canvas");

    // Pumps until the window reports the size (a real window answers asynchronously), then draws.
    auto settle = [&](int w, int h) {
        for (int i = 0; i < 500 && (rs->width() != w || rs->height() != h); ++i) {
            window->PumpEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        world.Tick(kFrame);
    };
    auto shotSize = [&]() {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(rs->backend().ReadPixels(rgba, w, h));
        return std::pair(w, h);
    };
    settle(640, 360);
    EXPECT_EQ(rs->renderWidth(), 320);

    window->RequestSize(1000, 500);
    settle(1000, 500);
    EXPECT_EQ(rs->width(), 1000);
    EXPECT_EQ(rs->renderWidth(), 500);
    EXPECT_EQ(rs->renderHeight(), 250);
    EXPECT_EQ(Screen::windowWidth(), 1000);
    EXPECT_EQ(canvas->screenSize(), Vector2(1000, 500));
    EXPECT_NEAR(canvas->size().x * canvas->scaleFactor(), 1000.0f, 0.01f);
    EXPECT_EQ(shotSize(), std::pair(1000, 500)) << "the window-sized target is remade too";

    // Full screen is the X server's screen, whatever size that is (parallel runs may share one
    // server): larger than the window, with the 3D target at half of it.
    Screen::SetFullScreen(true);
    for (int i = 0; i < 500 && rs->width() == 1000; ++i) {
        window->PumpEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    world.Tick(kFrame);
    EXPECT_TRUE(Screen::fullScreen());
    EXPECT_GE(rs->width(), 1024);
    EXPECT_EQ(rs->renderWidth(), (rs->width() + 1) / 2);
    EXPECT_EQ(shotSize(), std::pair(rs->width(), rs->height()));
    Screen::SetFullScreen(false);
    settle(1000, 500);
    EXPECT_FALSE(Screen::fullScreen());
    EXPECT_EQ(rs->width(), 1000) << "leaving full screen brings the windowed size back";
    EXPECT_EQ(rs->height(), 500);

    Destroy(canvas->gameObject());
    Destroy(cam->gameObject());
    world.Tick(kFrame);
    QualitySettings::Reset();
}

// Instanced copies are rebuilt in the vertex shader from 32-byte records (position, a 16-bit
// quaternion, scale): they must land on the same pixels, lit the same, as the same mesh drawn with
// its object's matrix. A lopsided mesh under a low sun shows any wrong axis, turn or normal.
TEST_F(RenderGui, InstancedCopiesMatchTheSameMeshDrawnOneByOne) {
    ASSERT_TRUE(Open(160, 120));
    RenderSettings::ambientSkyColor = Color(0.1f, 0.1f, 0.1f, 1);
    BlackCamera();
    GameObject* sun = GameObject::Create("sun");
    sun->SetRotation(Quaternion::Euler(35, 60, 0));
    sun->AddComponent<Light>();
    auto mesh = std::make_shared<Mesh>("lopsided");
    mesh->Append(*Meshes::Box({1.2f, 0.5f, 0.3f}), Matrix4x4::Translate({0.4f, 0, 0}));
    mesh->Append(*Meshes::Cylinder(0.2f, 1.0f, 12), Matrix4x4::Translate({-0.3f, 0.4f, 0}));
    auto mat = Material::Create("Standard");
    mat->SetColor(Color(0.8f, 0.7f, 0.5f, 1));
    struct Pose {
        Vector3 p;
        Quaternion r;
        Vector3 s;
    };
    const Pose poses[] = {
        {{-1.5f, 0.6f, 6}, Quaternion::Euler(20, 75, -10), {1, 1, 1}},
        {{1.2f, -0.4f, 5}, Quaternion::Euler(-40, 200, 30), {0.7f, 1.6f, 1.1f}},
        {{0.2f, 1.2f, 8}, Quaternion::Euler(0, 300, 90), {1.5f, 0.8f, 0.8f}},
    };
    std::vector<GameObject*> singles;
    for (const Pose& p : poses) {
        GameObject* o = GameObject::Create("single");
        o->SetPositionAndRotation(p.p, p.r);
        o->transform()->SetLocalScale(p.s);
        o->AddComponent<MeshFilter>()->SetMesh(mesh);
        auto* r = o->AddComponent<MeshRenderer>();
        r->castShadows = false;
        r->SetSharedMaterial(mat);
        singles.push_back(o);
    }
    world().Tick(kFrame);
    Pixels one;
    ASSERT_TRUE(Read(one));
    for (GameObject* o : singles)
        DestroyImmediate(o);

    auto* inst = GameObject::Create("copies")->AddComponent<InstancedRenderer>();
    inst->mesh = mesh;
    inst->material = mat;
    inst->Add({0, -50, 0}, Quaternion::identity(), {1, 1, 1}); // moved into place below
    for (const Pose& p : poses)
        inst->Add(p.p, p.r, p.s);
    world().Tick(kFrame);
    inst->Set(0, poses[0].p, poses[0].r, poses[0].s); // a set reaches the GPU...
    inst->RemoveAtSwapBack(1);                        // ...and a removal moves the last into slot 1
    world().Tick(kFrame);
    EXPECT_EQ(rs().lastFrameStats().instances, 3);
    EXPECT_EQ(rs().lastFrameStats().instanceBytesUploaded, 2u * 32u);
    Pixels many;
    ASSERT_TRUE(Read(many));
    ASSERT_EQ(one.rgba.size(), many.rgba.size());
    int lit = 0, differ = 0;
    for (int y = 0; y < one.h; ++y)
        for (int x = 0; x < one.w; ++x) {
            const uint8_t* a = one.at(x, y);
            const uint8_t* b = many.at(x, y);
            lit += a[0] > 10;
            const int d = std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
            differ += d > 6;
        }
    EXPECT_GT(lit, 300);              // the meshes are in view
    EXPECT_LE(differ, lit / 100 + 2); // a few edge pixels may flip
}
