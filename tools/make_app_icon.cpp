// Writes the game's icon as a PNG for the desktop menus: `make_app_icon SIDE FILE`. The build runs it
// for the sizes the install puts in the icon theme, so the menu's icon is the very drawing the window
// shows (content/common/AppIcon), and no picture is kept in the source tree to drift from it.
#include "content/common/AppIcon.h"
#include "platform/core/FileSystem.h"
#include "platform/render/Texture2D.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    int side = 0;
    if (argc != 3 || std::from_chars(argv[1], argv[1] + std::strlen(argv[1]), side).ec != std::errc() ||
        side < 16 || side > 1024) {
        std::fprintf(stderr, "usage: make_app_icon SIDE FILE   (SIDE from 16 to 1024 pixels)\n");
        return 2;
    }
    const farming::AppIconImage icon = farming::AppIcon(side);
    // The texture keeps the bottom row first; the icon's rows run from the top.
    engine::Texture2D texture(icon.width, icon.height, engine::TextureFormat::RGBA8, false);
    std::vector<uint8_t> bottomFirst(icon.rgba.size());
    const size_t stride = size_t(icon.width) * 4;
    for (int y = 0; y < icon.height; ++y)
        std::memcpy(&bottomFirst[size_t(icon.height - 1 - y) * stride], &icon.rgba[size_t(y) * stride],
                    stride);
    texture.SetPixels32(bottomFirst.data());
    const std::vector<uint8_t> png = texture.EncodeToPNG();
    if (png.empty() || !engine::FileSystem::WriteBytes(argv[2], png)) {
        std::fprintf(stderr, "make_app_icon: cannot write '%s'\n", argv[2]);
        return 1;
    }
    return 0;
}
