// The application icon as the window and the desktop menus get it: of the asked size (within bounds),
// a rounded tile whose corners let the desktop show through, and the same picture at every size.
#include "content/common/AppIcon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

const uint8_t* Pixel(const farming::AppIconImage& icon, int x, int y) {
    return &icon.rgba[(size_t(y) * icon.width + x) * 4];
}

TEST(AppIcon, IsARoundedOpaqueTileOfTheAskedSize) {
    struct Case {
        int asked, side;
    };
    for (Case c : {Case{64, 64}, Case{256, 256}, Case{1, 16}, Case{5000, 1024}}) {
        const farming::AppIconImage icon = farming::AppIcon(c.asked);
        ASSERT_EQ(icon.width, c.side) << c.asked;
        ASSERT_EQ(icon.height, c.side);
        ASSERT_EQ(icon.rgba.size(), size_t(c.side) * c.side * 4);
        const int last = c.side - 1;
        for (auto [x, y] : {std::pair(0, 0), std::pair(last, 0), std::pair(0, last), std::pair(last, last)})
            EXPECT_EQ(Pixel(icon, x, y)[3], 0) << "corner " << x << "," << y << " of " << c.side;
        EXPECT_EQ(Pixel(icon, c.side / 2, c.side / 2)[3], 255) << "the middle is solid";
        if (c.side >= 64) {
            EXPECT_EQ(Pixel(icon, c.side / 2, 0)[3], 0) << "a margin all round";
        }
    }
}

TEST(AppIcon, EverySizeIsTheSameDrawing) {
    // Each pixel of the small icon against the large one's pixel at the same place: the colours agree
    // away from edges and the furrows' fine stripes (where the small one blends), so most are close.
    const farming::AppIconImage small = farming::AppIcon(64), large = farming::AppIcon(256);
    int close = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const uint8_t* a = Pixel(small, x, y);
            const uint8_t* b = Pixel(large, x * 4 + 2, y * 4 + 2);
            int d = 0;
            for (int k = 0; k < 4; ++k)
                d = std::max(d, std::abs(int(a[k]) - int(b[k])));
            close += d <= 24;
        }
    EXPECT_GT(close, 64 * 64 * 8 / 10);
}

} // namespace
