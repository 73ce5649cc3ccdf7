/*
 * Checks where rectangles land on screen and which quads are drawn for them. The first half sets
 * anchors, pivots, scales and screen sizes, then reads screenRect() or scaleFactor() directly,
 * with no Frame call, so layout has to follow the current field values on demand. The second half
 * calls Frame and inspects the quads held by Overlay2D, whose order is the drawing order.
 * Rectangles made by UIFactory have their pivot at the centre unless a test changes it, and y
 * grows upwards, which the expected numbers depend on.
 */
#include "UiFixture.h"

#include "platform/ui/Image.h"

using namespace engine;
using uitest::UiFixture;

namespace {

// One screen size and match value with the scale they should give. A match of 0 follows the width,
// 1 follows the height, and values between blend the two ratios.
struct ScaleCase {
    int w, h;
    float match;
    float expected;
};
// GoogleTest finds this overload by the argument's type, so it has to stay in the same namespace
// as ScaleCase; without it a failing case would be printed as raw bytes.
void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.w << "x" << c.h << " match " << c.match;
}

class CanvasScale : public UiFixture, public ::testing::WithParamInterface<ScaleCase> {};

// The scale is (w / 1920)^(1 - match) * (h / 1080)^match. For 1920 x 540 at 0.5 the ratios are 1
// and 0.5, giving the square root of 0.5, about 0.707, where a plain average would give 0.75.
TEST_P(CanvasScale, BlendsWidthAndHeightRatiosInLogSpace) {
    const ScaleCase& c = GetParam();
    Overlay2D::Get().SetScreenSize(c.w, c.h);
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4f);
    // Canvas size and scale must multiply back to the screen's pixels. At 1920 x 540 matched to
    // the height, the scale is 0.5 and the canvas is therefore 3840 units wide.
    EXPECT_NEAR(canvas->size().x * canvas->scaleFactor(), static_cast<float>(c.w), 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScale,
                         ::testing::Values(ScaleCase{1920, 1080, 0.5f, 1.0f}, // reference
                                           ScaleCase{960, 540, 0.0f, 0.5f},   // half size, any match
                                           ScaleCase{960, 540, 1.0f, 0.5f},
                                           ScaleCase{1920, 540, 0.0f, 1.0f},        // follow the width
                                           ScaleCase{1920, 540, 1.0f, 0.5f},        // follow the height
                                           ScaleCase{1920, 540, 0.5f, 0.70710678f}, // geometric mean
                                           ScaleCase{2400, 1080, 1.0f, 1.0f}));     // wide phone, height kept

// Inputs for one child rectangle. When the two anchors coincide on an axis, size is the plain
// extent there; when they differ, it is added to the stretch between them, so a negative size
// makes a margin.
struct RectCase {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Rect expected; // screen pixels, parent = a 400 x 200 box with its lower left at (100, 100)
};
void PrintTo(const RectCase& c, std::ostream* os) {
    *os << c.what;
}

class RectLayout : public UiFixture, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RectLayout, AnchorsPivotPositionAndSizePlaceTheRectangle) {
    const RectCase& c = GetParam();
    RectTransform* parent = UIFactory::CreateRect(root, "parent", {0, 0}, {100, 100}, {400, 200});
    // Puts the lower left corner at (100, 100), as the expected values assume. With the pivot left
    // at the centre the box would start at (-100, 0).
    parent->pivot = {0, 0};
    RectTransform* child = UIFactory::CreateRect(parent->gameObject(), "child", {0, 0}, {0, 0}, {0, 0});
    child->anchorMin = c.anchorMin;
    child->anchorMax = c.anchorMax;
    child->pivot = c.pivot;
    child->anchoredPosition = c.position;
    child->sizeDelta = c.size;
    Rect r = child->screenRect();
    EXPECT_NEAR(r.x, c.expected.x, 1e-3f) << c.what;
    EXPECT_NEAR(r.y, c.expected.y, 1e-3f) << c.what;
    EXPECT_NEAR(r.width, c.expected.width, 1e-3f) << c.what;
    EXPECT_NEAR(r.height, c.expected.height, 1e-3f) << c.what;
}

// For "stretched with a margin" the anchors span 400 x 200, and adding (-20, -10) leaves 380 x 190
// centred on (300, 200), so the corner is at (110, 105). For "stretched horizontally, fixed
// height" the centre moves up 30 from y = 200 to 230, and half of the height 50 below that is 205.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectLayout,
    ::testing::Values(
        RectCase{"centred point anchor",
                 {0.5f, 0.5f},
                 {0.5f, 0.5f},
                 {0.5f, 0.5f},
                 {0, 0},
                 {40, 20},
                 {280, 190, 40, 20}},
        RectCase{"lower-left pivot offset", {0, 0}, {0, 0}, {0, 0}, {10, 5}, {40, 20}, {110, 105, 40, 20}},
        RectCase{"upper-right corner, pivot at its own corner",
                 {1, 1},
                 {1, 1},
                 {1, 1},
                 {0, 0},
                 {40, 20},
                 {460, 280, 40, 20}},
        RectCase{"stretched with a margin",
                 {0, 0},
                 {1, 1},
                 {0.5f, 0.5f},
                 {0, 0},
                 {-20, -10},
                 {110, 105, 380, 190}},
        RectCase{"stretched horizontally, fixed height",
                 {0, 0.5f},
                 {1, 0.5f},
                 {0.5f, 0.5f},
                 {0, 30},
                 {0, 50},
                 {100, 205, 400, 50}},
        RectCase{"bar anchored at the left",
                 {0, 0.5f},
                 {0, 0.5f},
                 {0, 0.5f},
                 {0, 0},
                 {100, 20},
                 {100, 190, 100, 20}}));

TEST_F(UiFixture, ScaleActsAboutThePivotAndCarriesToChildren) {
    // A load bar scaled horizontally from its left edge, with a marker child at its right end.
    RectTransform* bar = UIFactory::CreateRect(root, "bar", {0, 0}, {200, 300}, {100, 20});
    bar->pivot = {0, 0.5f};
    // The pivot on the left edge keeps x = 200 fixed while the width halves from 100 to 50. The
    // right end moves to 250, and the marker anchored there must follow it.
    bar->gameObject()->SetLocalScale({0.5f, 1, 1});
    RectTransform* marker = UIFactory::CreateRect(bar->gameObject(), "marker", {1, 0.5f}, {0, 0}, {10, 10});
    Rect b = bar->screenRect();
    EXPECT_FLOAT_EQ(b.x, 200);
    EXPECT_FLOAT_EQ(b.width, 50);
    Rect m = marker->screenRect();
    EXPECT_FLOAT_EQ(m.center().x, 250);
    EXPECT_FLOAT_EQ(m.width, 5); // the child is squeezed with its parent
}

TEST_F(UiFixture, CanvasScaleAppliesToEverything) {
    Overlay2D::Get().SetScreenSize(960, 540);
    // The anchor is the upper right corner, (1920, 1080) in canvas units. Position (-100, -50)
    // sets the centre, and half the size comes off again for the lower left corner: (1720, 980) in
    // units, (860, 490) in pixels.
    RectTransform* r = UIFactory::CreateRect(root, "r", {1, 1}, {-100, -50}, {200, 100});
    Rect s = r->screenRect();
    // Canvas units stay those of 1920 x 1080; pixels are half of them.
    EXPECT_FLOAT_EQ(s.x, (1920 - 100 - 100) * 0.5f);
    EXPECT_FLOAT_EQ(s.y, (1080 - 50 - 50) * 0.5f);
    EXPECT_FLOAT_EQ(s.width, 100);
    EXPECT_FLOAT_EQ(s.height, 50);
}

// A plain object between UI elements must not break the chain of layout: it passes on its parent's
// rectangle as its own.
TEST_F(UiFixture, ObjectWithoutRectTransformCoversItsParent) {
    RectTransform* parent = UIFactory::CreateRect(root, "p", {0.5f, 0.5f}, {0, 0}, {300, 100});
    GameObject* plain = GameObject::Create("plain");
    plain->SetParent(parent->gameObject(), false);
    Rect a = parent->screenRect(), b = RectTransform::LayoutOf(plain).ScreenRect();
    EXPECT_FLOAT_EQ(a.x, b.x);
    EXPECT_FLOAT_EQ(a.width, b.width);
}

TEST_F(UiFixture, DrawsInHierarchyOrderAndSkipsInactive) {
    Image* a = UIFactory::CreateImage(root, "a", {0.5f, 0.5f}, {0, 0}, {10, 10}, Color::red());
    Image* hidden = UIFactory::CreateImage(root, "hidden", {0.5f, 0.5f}, {0, 0}, {10, 10}, Color::blue());
    // Made after "hidden" but as a child of a, so it must be drawn directly after a and before c.
    // Drawing follows the tree depth first, not the order of creation. The four images share a
    // size and colour alone tells their quads apart.
    Image* b = UIFactory::CreateImage(a->gameObject(), "b", {0.5f, 0.5f}, {0, 0}, {10, 10}, Color::green());
    Image* c = UIFactory::CreateImage(root, "c", {0.5f, 0.5f}, {0, 0}, {10, 10}, Color::white());
    hidden->gameObject()->SetActive(false);
    Frame();
    const auto& q = Overlay2D::Get().quads();
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0].color, a->color());
    EXPECT_EQ(q[1].color, b->color()); // a child draws over its parent
    EXPECT_EQ(q[2].color, c->color()); // a later sibling over both

    // Moving c first puts it underneath.
    c->gameObject()->SetAsFirstSibling();
    Frame();
    EXPECT_EQ(Overlay2D::Get().quads()[0].color, c->color());
}

TEST_F(UiFixture, FilledImageShowsItsFraction) {
    Image* img = UIFactory::CreateImage(root, "fill", {0, 0}, {100, 100}, {200, 40}, Color::white());
    img->GetComponent<RectTransform>()->pivot = {0, 0};
    img->type = ImageType::Filled;
    // Origin 0 fills from the left or the bottom, origin 1 from the right or the top. A quarter of
    // 200 is 50, so from the right the quad starts at 300 - 50 = 250; half of 40 is 20, so from
    // the top it starts at 140 - 20 = 120.
    struct C {
        FillMethod m;
        int origin;
        float amount;
        Rect expected;
    };
    const C cases[] = {
        {FillMethod::Horizontal, 0, 0.25f, {100, 100, 50, 40}},
        {FillMethod::Horizontal, 1, 0.25f, {250, 100, 50, 40}},
        {FillMethod::Vertical, 0, 0.5f, {100, 100, 200, 20}},
        {FillMethod::Vertical, 1, 0.5f, {100, 120, 200, 20}},
    };
    for (const C& c : cases) {
        img->fillMethod = c.m;
        img->fillOrigin = c.origin;
        img->SetFillAmount(c.amount);
        Frame();
        ASSERT_EQ(Overlay2D::Get().quads().size(), 1u);
        const Quad2D& q = Overlay2D::Get().quads()[0];
        EXPECT_FLOAT_EQ(q.x, c.expected.x);
        EXPECT_FLOAT_EQ(q.y, c.expected.y);
        EXPECT_FLOAT_EQ(q.w, c.expected.width);
        EXPECT_FLOAT_EQ(q.h, c.expected.height);
        // The texture range is cut along with the quad, so a partly filled image shows part of its
        // picture and does not squeeze the whole into less space. Across the fill direction the
        // full range stays.
        EXPECT_NEAR(q.u1 - q.u0, c.m == FillMethod::Horizontal ? c.amount : 1.0f, 1e-6f);
    }
    // An empty fill emits no quad at all, not one of zero width. Amounts above 1 are clamped, as
    // the 3 below shows.
    img->SetFillAmount(0);
    Frame();
    EXPECT_TRUE(Overlay2D::Get().quads().empty());
    img->SetFillAmount(3);
    EXPECT_FLOAT_EQ(img->fillAmount(), 1);
}

TEST_F(UiFixture, ImageColourAlphaAndRotationReachTheQuad) {
    Image* icon = UIFactory::CreateImage(root, "icon", {0.5f, 0.5f}, {0, 0}, {20, 20}, Color::white());
    icon->SetAlpha(0.2f);
    icon->gameObject()->SetLocalEulerAngles({0, 0, 30});
    Frame();
    const Quad2D& q = Overlay2D::Get().quads().at(0);
    EXPECT_FLOAT_EQ(q.color.a, 0.2f);
    EXPECT_NEAR(q.rotationDeg, 30, 1e-3f);
}

TEST_F(UiFixture, NestedAndDisabledCanvases) {
    Canvas* second = UIFactory::CreateCanvas("Overlay");
    second->sortingOrder = -1; // drawn first despite being made later
    UIFactory::CreateImage(second->gameObject(), "under", {0.5f, 0.5f}, {0, 0}, {10, 10}, Color::blue());
    UIFactory::CreateImage(root, "over", {0.5f, 0.5f}, {0, 0}, {10, 10}, Color::red());
    Frame();
    ASSERT_EQ(Overlay2D::Get().quads().size(), 2u);
    EXPECT_EQ(Overlay2D::Get().quads()[0].color, Color::blue());
    // Only the canvas component is switched off, its object stays active; that alone must remove
    // everything beneath it from the drawing.
    second->SetEnabled(false);
    Frame();
    EXPECT_EQ(Overlay2D::Get().quads().size(), 1u);
}

TEST_F(UiFixture, NestedCanvasLaysOutAsItDraws) {
    // The box spans 100 to 500 across, its centre being at 300. The image inside the inner canvas
    // is centred 10 from that left edge, so it starts at x = 100. Had the inner canvas been laid
    // out against the whole screen, it would start at 0.
    RectTransform* box = UIFactory::CreateRect(root, "box", {0, 0}, {300, 200}, {400, 400});
    GameObject* inner = GameObject::Create("inner");
    inner->SetParent(box->gameObject(), false);
    inner->AddComponent<Canvas>();
    Image* img = UIFactory::CreateImage(inner, "img", {0, 0}, {10, 10}, {20, 20}, Color::red());
    Frame();
    ASSERT_EQ(Overlay2D::Get().quads().size(), 1u);
    const Quad2D& q = Overlay2D::Get().quads()[0];
    // Drawing and screenRect() must agree on a nested canvas; if they differed, the image would
    // appear in one place and be reported in another.
    Rect r = img->rectTransform()->screenRect();
    EXPECT_FLOAT_EQ(q.x, r.x);
    EXPECT_FLOAT_EQ(q.y, r.y);
    EXPECT_FLOAT_EQ(r.x, 300 - 200 + 10 - 10);
}

TEST_F(UiFixture, SlicedImageKeepsItsBordersAndShrinksThemWhenTooSmall) {
    Image* img = UIFactory::CreateImage(root, "panel", {0, 0}, {0, 0}, {300, 100}, Color::white());
    img->GetComponent<RectTransform>()->pivot = {0, 0};
    img->SetSprite(ProceduralSprites::RoundedRect(64, 20));
    img->type = ImageType::Sliced;
    Frame();
    const auto& q = Overlay2D::Get().quads();
    // The nine quads come row by row from the lower left: 0 to 2 are the bottom row, 4 is the
    // middle. The corner shows 20 of the sprite's 64 texels, hence u1 = 20 / 64.
    ASSERT_EQ(q.size(), 9u);
    EXPECT_FLOAT_EQ(q[0].w, 20);       // lower-left corner: border size
    EXPECT_FLOAT_EQ(q[1].w, 300 - 40); // bottom edge stretches
    EXPECT_FLOAT_EQ(q[4].h, 100 - 40); // middle
    EXPECT_NEAR(q[0].u1, 20.0f / 64, 1e-6f);
    // Two borders of 20 need 40 but only 30 is there, so they have to shrink. The loop adds up the
    // bottom row, found by y == 0 because the image sits on the screen's origin; unshrunk corners
    // would give 40.
    img->GetComponent<RectTransform>()->sizeDelta = {30, 100}; // narrower than both borders
    Frame();
    float covered = 0;
    for (const Quad2D& k : Overlay2D::Get().quads())
        if (k.y == 0) covered += k.w;
    EXPECT_FLOAT_EQ(covered, 30);
}

} // namespace
