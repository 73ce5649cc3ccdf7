#pragma once
// Geometric checks of a screen's panels, shared by the menu's, the farm's and the missions' layout
// tests: what a panel draws stays on the screen, every text lies inside the box it sits on and inside
// its own rectangle at the size it is drawn at (so nothing is cut or runs over a neighbour), no two texts
// that show at once overlap, and a panel's boxes hide what is drawn beneath them.
//
// A new panel joins a test by naming its root object in that test's list of what shows at once.
#include "game/frontend/LocalizeText.h"

#include "platform/core/FileSystem.h"
#include "platform/core/GameObject.h"
#include "platform/math/Rect.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace screenlayout {

using engine::Rect;

// A screen and the language its texts are in (their lengths differ: Turkish runs longer).
struct Size {
    int width, height;
    const char* lang = "en";
};
inline void PrintTo(const Size& s, std::ostream* os) {
    *os << s.width << "x" << s.height << " " << s.lang;
}
inline std::string SizeName(const ::testing::TestParamInfo<Size>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_" + info.param.lang;
}

// From the smallest window to 4K, in both orientations, with the phone shapes between, in English and
// Turkish.
inline std::vector<Size> Screens() {
    const Size shapes[] = {
        {640, 480},   {480, 640},   {800, 600},   {600, 800},  {1024, 768},  {768, 1024},
        {1280, 720},  {720, 1280},  {1280, 960},  {960, 540},  {1920, 1080}, {1080, 1920},
        {2400, 1080}, {1080, 2400}, {2520, 1080}, {600, 1000}, {3840, 2160}, {2160, 3840},
    };
    std::vector<Size> out;
    for (const char* lang : {"en", "tr"})
        for (Size s : shapes) {
            s.lang = lang;
            out.push_back(s);
        }
    return out;
}
inline const std::vector<Size> kScreens = Screens();

// The game's own string table of the language, as the start-up hook installs it.
inline void UseStringTable(const char* lang) {
    LocalizeText::ResetForTesting();
    const auto text = engine::Resources::LoadText(std::string("stringtable/lang-") + lang);
    ASSERT_TRUE(text) << lang;
    LocalizeText::keyValuePairs = LocalizeText::ParseINI(*text);
}

inline bool Overlap(const Rect& a, const Rect& b) {
    return std::min(a.xMax(), b.xMax()) > std::max(a.xMin(), b.xMin()) + 0.5f &&
           std::min(a.yMax(), b.yMax()) > std::max(a.yMin(), b.yMin()) + 0.5f;
}
inline bool Inside(const Rect& inner, const Rect& outer, float slack = 0.5f) {
    return inner.xMin() >= outer.xMin() - slack && inner.yMin() >= outer.yMin() - slack &&
           inner.xMax() <= outer.xMax() + slack && inner.yMax() <= outer.yMax() + slack;
}
inline std::string Str(const Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + " " +
           std::to_string(static_cast<int>(r.width)) + "x" + std::to_string(static_cast<int>(r.height)) + ")";
}

// A rectangle in an object's own frame, on the screen (pixels).
inline Rect OnScreen(const engine::UILayout& layout, const Rect& local) {
    const engine::Vector2 a = layout.ToScreen({local.x, local.y});
    const engine::Vector2 b = layout.ToScreen({local.xMax(), local.yMax()});
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
}

inline std::string PathOf(const engine::GameObject* o) {
    std::string path = o->name();
    for (const engine::Transform* p = o->transform()->parent(); p; p = p->parent())
        path = p->gameObject()->name() + "/" + path;
    return path;
}

inline bool Shows(const engine::Graphic* g) {
    return g && g->enabled() && g->gameObject()->activeInHierarchy() && g->color().a * g->tint.a > 0.01f;
}

// A text as the player reads it.
struct Text {
    std::string path;
    Rect lines; // where its lines are drawn
    Rect own;   // its label's rectangle
    Rect box;   // the box it sits on: the nearest drawing ancestor, or the screen
    float size; // the size it is drawn at, canvas units
};

inline std::vector<Text> TextsUnder(const engine::GameObject* root, const Rect& screen) {
    std::vector<Text> out;
    std::vector<const engine::GameObject*> todo{root};
    while (!todo.empty()) {
        const engine::GameObject* o = todo.back();
        todo.pop_back();
        if (!o->activeInHierarchy()) continue;
        if (const auto* t = o->GetComponent<engine::TextGraphic>(); Shows(t) && !t->text().empty()) {
            const engine::UILayout layout = engine::RectTransform::LayoutOf(o);
            Text text{PathOf(o), OnScreen(layout, t->textRect()), layout.ScreenRect(), screen,
                      t->drawnFontSize()};
            for (const engine::Transform* p = o->transform()->parent(); p; p = p->parent())
                if (const auto* back = p->gameObject()->GetComponent<engine::Image>(); Shows(back)) {
                    text.box = engine::RectTransform::LayoutOf(p->gameObject()).ScreenRect();
                    break;
                }
            out.push_back(text);
        }
        for (const engine::GameObject* c = o->FirstChildObject(); c; c = c->NextSiblingObject())
            todo.push_back(c);
    }
    return out;
}

// Every text of the panels that show at once: on the screen, inside its box and its own rectangle, at
// no less than `smallest` canvas units, and apart from every other.
inline void ExpectTextsReadable(const std::vector<const engine::GameObject*>& shown, const Rect& screen,
                                float smallest = 14) {
    std::vector<Text> texts;
    for (const engine::GameObject* root : shown)
        if (root) {
            const std::vector<Text> more = TextsUnder(root, screen);
            texts.insert(texts.end(), more.begin(), more.end());
        }
    EXPECT_FALSE(texts.empty());
    // Nothing drawn after a text lies over it: in drawing order (the hierarchy depth first, children in
    // order, the roots as given), an image short of the whole screen that comes later must keep off it.
    std::vector<std::pair<const engine::GameObject*, const engine::Graphic*>> order;
    std::vector<const engine::GameObject*> todo;
    for (auto root = shown.rbegin(); root != shown.rend(); ++root)
        if (*root) todo.push_back(*root);
    while (!todo.empty()) {
        const engine::GameObject* o = todo.back();
        todo.pop_back();
        if (!o->activeInHierarchy()) continue;
        if (const auto* g = o->GetComponent<engine::Graphic>(); Shows(g)) order.push_back({o, g});
        std::vector<const engine::GameObject*> children;
        for (const engine::GameObject* c = o->FirstChildObject(); c; c = c->NextSiblingObject())
            children.push_back(c);
        todo.insert(todo.end(), children.rbegin(), children.rend());
    }
    for (size_t i = 0; i < order.size(); ++i) {
        const auto* text = dynamic_cast<const engine::TextGraphic*>(order[i].second);
        if (!text || text->text().empty()) continue;
        const Rect lines = OnScreen(engine::RectTransform::LayoutOf(order[i].first), text->textRect());
        for (size_t j = i + 1; j < order.size(); ++j) {
            if (!dynamic_cast<const engine::Image*>(order[j].second)) continue;
            const Rect r = engine::RectTransform::LayoutOf(order[j].first).ScreenRect();
            if (r.width >= screen.width - 0.5f && r.height >= screen.height - 0.5f) continue;
            EXPECT_FALSE(Overlap(lines, r))
                << PathOf(order[i].first) << " lies under " << PathOf(order[j].first);
        }
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        const Text& t = texts[i];
        EXPECT_TRUE(Inside(t.lines, screen)) << t.path << " leaves the screen: " << Str(t.lines);
        EXPECT_TRUE(Inside(t.lines, t.box))
            << t.path << " runs out of its box: " << Str(t.lines) << " in " << Str(t.box);
        EXPECT_TRUE(Inside(t.lines, t.own, 1.0f)) << t.path << " does not fit its rectangle at " << t.size
                                                  << ": " << Str(t.lines) << " in " << Str(t.own);
        EXPECT_GE(t.size, smallest) << t.path << " is shrunk past reading";
        for (size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(Overlap(t.lines, texts[j].lines)) << t.path << " overlaps " << texts[j].path;
    }
}

// What `panel` draws (every image and text) stays on the screen.
inline void ExpectOnScreen(const engine::GameObject* panel, const Rect& screen) {
    std::vector<const engine::GameObject*> todo{panel};
    while (!todo.empty()) {
        const engine::GameObject* o = todo.back();
        todo.pop_back();
        if (!o->activeInHierarchy()) continue;
        if (const auto* g = o->GetComponent<engine::Graphic>(); Shows(g)) {
            const Rect r = engine::RectTransform::LayoutOf(o).ScreenRect();
            EXPECT_TRUE(Inside(r, screen)) << PathOf(o) << " leaves the screen: " << Str(r);
        }
        for (const engine::GameObject* c = o->FirstChildObject(); c; c = c->NextSiblingObject())
            todo.push_back(c);
    }
}

// Texts drawn before `cover` do not read through its boxes (its images short of the whole screen): a
// see-through box over one of them must lie on an opaque one that hides it.
// With `whole`, a text may not be cut by the cover's edge either: under an opaque box, it lies under it
// whole (a panel that leaves part of the HUD in view does not cut through a label).
inline void ExpectHidesWhatLiesBeneath(const engine::GameObject* cover,
                                       const std::vector<const engine::GameObject*>& beneath,
                                       const Rect& screen, bool whole = false) {
    std::vector<Text> under;
    for (const engine::GameObject* root : beneath)
        if (root) {
            const std::vector<Text> more = TextsUnder(root, screen);
            under.insert(under.end(), more.begin(), more.end());
        }
    struct Box {
        std::string path;
        Rect rect;
        bool opaque;
    };
    std::vector<Box> boxes;
    std::vector<const engine::GameObject*> todo{cover};
    while (!todo.empty()) {
        const engine::GameObject* o = todo.back();
        todo.pop_back();
        if (!o->activeInHierarchy()) continue;
        if (const auto* image = o->GetComponent<engine::Image>(); Shows(image)) {
            const Rect r = engine::RectTransform::LayoutOf(o).ScreenRect();
            if (r.width < screen.width - 0.5f || r.height < screen.height - 0.5f)
                boxes.push_back({PathOf(o), r, image->color().a * image->tint.a >= 0.95f});
        }
        for (const engine::GameObject* c = o->FirstChildObject(); c; c = c->NextSiblingObject())
            todo.push_back(c);
    }
    // A text under a see-through box reads through it unless an opaque box of the cover holds it whole
    // (a text half under an opaque card is covered where it is, as any panel covers what it lies on).
    auto onOpaque = [&boxes](const Rect& r) {
        return std::any_of(boxes.begin(), boxes.end(),
                           [&r](const Box& o) { return o.opaque && Inside(r, o.rect); });
    };
    for (const Text& t : under)
        for (const Box& b : boxes) {
            if (!Overlap(b.rect, t.lines)) continue;
            if (whole && b.opaque && !Inside(t.lines, b.rect)) {
                EXPECT_TRUE(onOpaque(t.lines)) << t.path << " is cut by " << b.path;
                break;
            }
            if (!b.opaque && !onOpaque(b.rect)) {
                EXPECT_TRUE(onOpaque(t.lines)) << t.path << " reads through " << b.path;
                break;
            }
        }
}

} // namespace screenlayout
