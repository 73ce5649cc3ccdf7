#pragma once
// The widgets every screen of the game is built from, so the farm's HUD, the menus and the mission
// panels look and behave as one game: localized labels and buttons (their captions turn turquoise while
// held), full-screen panels, rounded backdrops, and rectangles that shrink to fit small screens.
//
// Layout is in canvas units: the canvas is 1920 x 1080 units at 16:9 and keeps its scale between the
// width and the height.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <functional>
#include <string_view>

namespace engine {
class Button;
class GameObject;
class Image;
} // namespace engine

namespace content {

inline const engine::Color kButton{0.12f, 0.32f, 0.18f, 0.85f};
inline const engine::Color kButtonDark{0.1f, 0.1f, 0.12f, 0.8f};
inline const engine::Color kGetInOut{0.75f, 0.45f, 0.05f, 0.92f};
inline const engine::Color kPanel{0.04f, 0.05f, 0.06f, 0.82f};
inline const engine::Color kHelpCard{0.04f, 0.05f, 0.06f, 0.96f};

// Keeps a rectangle's size to its preferred one, or smaller where the canvas is too small for it: at
// most `fraction` of the canvas minus `margin` per axis (0 leaves that axis alone). Runs before drawing
// and again whenever the screen changes size.
class FitToCanvas : public engine::Component {
public:
    engine::Vector2 preferred;
    engine::Vector2 fraction{1, 1};
    engine::Vector2 margin{0, 0};
    void Awake() override { Fit(); }
    void LateUpdate() override { Fit(); }
    void Fit();
};

// A label that takes its text from the string table (named after its key; the key shows until then).
engine::TextLabel* Localized(engine::GameObject* parent, std::string_view key, engine::Vector2 anchor,
                             engine::Vector2 position, engine::Vector2 size, float fontSize = 36,
                             engine::TextAlignment alignment = engine::TextAlignment::MiddleCenter);

// A button whose caption localizes itself and turns turquoise while held; the caption object is named
// after its key.
engine::Button* LocalizedButton(engine::GameObject* parent, std::string_view name, std::string_view key,
                                engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                                std::function<void()> onClick, engine::Color background = kButton);

// An empty rectangle that fills its parent.
engine::GameObject* Panel(engine::GameObject* parent, std::string_view name);

// A rounded, sliced backdrop.
engine::Image* Backdrop(engine::GameObject* parent, std::string_view name, engine::Vector2 anchor,
                        engine::Vector2 position, engine::Vector2 size, engine::Color color);

// Every control calls its screen's controller through a handle, so a control that outlives the
// controller does nothing: `CallsOn(c)(&Controller::Op)` is the click handler for `Op`.
template <class T> using ControllerCalls = std::function<std::function<void()>(void (T::*)())>;
template <class T> ControllerCalls<T> CallsOn(T* controller) {
    engine::Handle<T> h(controller);
    return [h](void (T::*op)()) -> std::function<void()> {
        return [h, op] {
            if (T* c = h.get()) (c->*op)();
        };
    };
}

// Places a rectangle by one of its corners or edges instead of its centre.
template <class T> T* Pinned(T* item, engine::Vector2 pivot) {
    item->template GetComponent<engine::RectTransform>()->pivot = pivot;
    return item;
}

} // namespace content
