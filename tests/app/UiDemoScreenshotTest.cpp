// The UI demo in a real window under Xvfb: the screenshot must show the labels, readable, and the
// Turkish sample with every one of its letters.
#include "FarmRun.h"
#include "WindowRun.h"

#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

#include <cstdlib>
#include <map>
#include <set>
#include <vector>

using namespace farmtest;

namespace {

struct UiPicture : Picture {
    const uint8_t* At(int x, int yUp) const { // y measured up from the bottom, like the UI
        return &rgba[(size_t(height - 1 - yUp) * size_t(width) + size_t(x)) * 4];
    }
};

int Difference(const uint8_t* a, const uint8_t* b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

struct Box {
    int x0, y0, x1, y1; // pixels, y up, half-open
};

Box Clip(const UiPicture& p, float x, float y, float w, float h) {
    return {std::max(0, int(x)), std::max(0, int(y)), std::min(p.width, int(x + w + 0.999f)),
            std::min(p.height, int(y + h + 0.999f))};
}

// The colour most pixels of the box have.
std::vector<uint8_t> Background(const UiPicture& p, Box b) {
    std::map<uint32_t, int> counts;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
            const uint8_t* c = p.At(x, y);
            ++counts[uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2]];
        }
    uint32_t best = 0;
    int bestCount = -1;
    for (auto [c, n] : counts)
        if (n > bestCount) best = c, bestCount = n;
    return {uint8_t(best >> 16), uint8_t(best >> 8), uint8_t(best)};
}

// Share of the box's pixels that stand out from the background.
double InkShare(const UiPicture& p, Box b, const std::vector<uint8_t>& background) {
    int ink = 0, all = 0;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x, ++all)
            ink += Difference(p.At(x, y), background.data()) > 90;
    return all ? double(ink) / all : 0.0;
}

// Without a script the game runs in real time; the screenshot is still taken when the run ends, at the
// window size asked for.
TEST(UiDemoWindow, RealTimeRunEndsWithAScreenshotOfTheAskedSize) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    TempFolder dir;
    FarmResult r = RunFarm("--scene ui-demo --frames 10 --size 800x450 --data-dir " +
                               Quote(dir.path().string()) + " --screenshot " + Quote(dir / "end.png"),
                           kXvfb);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("ran 10 frames"), std::string::npos) << r.output;
    UiPicture p;
    ASSERT_TRUE(DecodePng(dir / "end.png", p)) << r.output;
    EXPECT_EQ(p.width, 800);
    EXPECT_EQ(p.height, 450);
}

class UiDemoScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
        std::string script = dir.Write("shot.txt", "frames 5\ndump " + dir / "shot.json" + "\n");
        FarmResult r = RunFarm("--scene ui-demo --size 1280x720 --data-dir " + Quote(dir.path().string()) +
                                   " --script " + Quote(script) + " --screenshot " + Quote(dir / "shot.png"),
                               kXvfb);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        ASSERT_TRUE(DecodePng(dir / "shot.png", picture)) << r.output;
        ui = ReadJson(dir / "shot.json")["ui"];
        ASSERT_TRUE(ui.is_object()) << r.output;
    }
    Box BoxOf(const std::string& name) {
        auto r = ui[name]["rect"];
        return Clip(picture, r[0], r[1], r[2], r[3]);
    }
    TempFolder dir;
    UiPicture picture;
    nlohmann::json ui;
};

TEST_F(UiDemoScreenshot, ShowsTheWholeUiNotABlankFrame) {
    EXPECT_EQ(picture.width, 1280);
    EXPECT_EQ(picture.height, 720);
    std::set<uint32_t> colours;
    for (size_t i = 0; i < picture.rgba.size(); i += 4)
        colours.insert(uint32_t(picture.rgba[i]) << 16 | uint32_t(picture.rgba[i + 1]) << 8 |
                       picture.rgba[i + 2]);
    EXPECT_GT(colours.size(), 200u) << "antialiased text and several widgets make many colours";
}

TEST_F(UiDemoScreenshot, EveryLabelHasTextInItsRectangle) {
    for (const char* name :
         {"titleLabel", "turkishLabel", "turkishLettersLabel", "tapCountLabel", "valueLabel", "speedLabel",
          "accelerateLabel", "joystickLabel", "richLabel", "plainText"}) {
        ASSERT_TRUE(ui.contains(name)) << name;
        Box b = BoxOf(name);
        double share = InkShare(picture, b, Background(picture, b));
        EXPECT_GT(share, 0.02) << name << ": nothing drawn";
        EXPECT_LT(share, 0.6) << name << ": a block, not letters";
    }
}

// Lays the sample out the way the label does and finds each letter where the layout put it, in the
// label's colour: a letter the font lacks would be a '?' or a gap, a wrong glyph would miss its box.
TEST_F(UiDemoScreenshot, TurkishSampleIsDrawnWithAllItsLetters) {
    const std::string sample = "Çiftlik, ağaç, şeker pancarı, İyi";
    ASSERT_EQ(ui["turkishLabel"]["text"], sample);
    auto font = engine::Font::Default();
    ASSERT_TRUE(font);
    for (char32_t c : engine::Utf8::Decode(sample))
        EXPECT_TRUE(font->HasGlyph(c)) << "U+" << std::hex << uint32_t(c);

    auto rect = ui["turkishLabel"]["rect"];
    const float screenW = rect[2], screenH = rect[3];
    // Canvas units: the rectangle's size in the 1920 x 1080 reference over its size on screen.
    const float scale = 1280.0f / 1920.0f;
    engine::TextLayoutSettings settings;
    settings.fontSize = ui["turkishLabel"]["fontSize"];
    settings.richText = true;
    engine::Rect local{-screenW / scale / 2, -screenH / scale / 2, screenW / scale, screenH / scale};
    std::vector<engine::PlacedGlyph> glyphs = engine::LayoutText(sample, settings, local);
    size_t letters = 0;
    for (char32_t c : engine::Utf8::Decode(sample))
        letters += c != U' ';
    ASSERT_EQ(glyphs.size(), letters);

    auto color = ui["turkishLabel"]["color"];
    const uint8_t labelColour[3] = {uint8_t(float(color[0]) * 255 + 0.5f),
                                    uint8_t(float(color[1]) * 255 + 0.5f),
                                    uint8_t(float(color[2]) * 255 + 0.5f)};
    std::vector<uint8_t> background = Background(picture, BoxOf("turkishLabel"));
    for (const engine::PlacedGlyph& g : glyphs) {
        Box b = Clip(picture, float(rect[0]) + (g.x - local.x) * scale,
                     float(rect[1]) + (g.y - local.y) * scale, g.w * scale, g.h * scale);
        int solid = 0, ink = 0;
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x) {
                solid += Difference(picture.At(x, y), labelColour) < 60;
                ink += Difference(picture.At(x, y), background.data()) > 90;
            }
        std::string letter = engine::Utf8::Encode(g.character);
        EXPECT_GT(solid, 0) << "'" << letter
                            << "' is not drawn in the label's colour where the layout puts it";
        EXPECT_GT(ink, (b.x1 - b.x0) * (b.y1 - b.y0) / 10) << "'" << letter << "' is missing";
    }
}

} // namespace
