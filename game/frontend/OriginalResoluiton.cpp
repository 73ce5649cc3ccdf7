/*
 * Copies the current screen size into the two shared static fields.
 */
#include "game/frontend/OriginalResoluiton.h"

#include "platform/render/Screen.h"

void OriginalResoluiton::SetResolution() {
    width = engine::Screen::width();
    height = engine::Screen::height();
}
