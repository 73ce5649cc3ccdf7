#pragma once
// Builders for the usual widgets, the way a designer would assemble them: each returns the new object's
// main component, already parented and laid out. Positions and sizes are canvas units; anchor is the
// point of the parent the position is measured from ({0,0} lower left, {0.5,0.5} centre).
//
//   Button    name            Image + Button, child "<name>Text" (TextLabel)
//   Slider    name            Slider + EventTrigger, children "Background" (Image), "Fill Area"/"Fill"
//                             (Image), "Handle Slide Area"/"Handle" (Image)
//   Joystick  name            Image (ring) + Joystick, child "Handle" (Image)
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Text.h"

#include <string_view>

namespace engine {

class Button;
class Canvas;
class GameObject;
class Image;
class Joystick;
class RectTransform;
class Slider;

struct UIFactory {
    static Canvas* CreateCanvas(std::string_view name = "Canvas", Vector2 referenceResolution = {1920, 1080},
                                float matchWidthOrHeight = 0.5f);
    // An empty rectangle.
    static RectTransform* CreateRect(GameObject* parent, std::string_view name, Vector2 anchor,
                                     Vector2 position, Vector2 size);
    // An image filling its parent (a panel or backdrop).
    static Image* CreatePanel(GameObject* parent, std::string_view name, Color color);
    static Image* CreateImage(GameObject* parent, std::string_view name, Vector2 anchor, Vector2 position,
                              Vector2 size, Color color);
    static TextLabel* CreateLabel(GameObject* parent, std::string_view name, std::string_view text,
                                  Vector2 anchor, Vector2 position, Vector2 size, float fontSize = 36,
                                  Color color = Color::white(),
                                  TextAlignment alignment = TextAlignment::MiddleCenter);
    static UIText* CreateText(GameObject* parent, std::string_view name, std::string_view text,
                              Vector2 anchor, Vector2 position, Vector2 size, float fontSize = 36,
                              Color color = Color::white(),
                              TextAlignment alignment = TextAlignment::MiddleCenter);
    static Button* CreateButton(GameObject* parent, std::string_view name, std::string_view caption,
                                Vector2 anchor, Vector2 position, Vector2 size,
                                Color background = {0.2f, 0.45f, 0.25f, 0.9f},
                                Color textColor = Color::white());
    static Slider* CreateSlider(GameObject* parent, std::string_view name, Vector2 anchor, Vector2 position,
                                Vector2 size, float minValue = 0, float maxValue = 1, float value = 0,
                                bool vertical = false);
    static Joystick* CreateJoystick(GameObject* parent, std::string_view name, Vector2 anchor,
                                    Vector2 position, float diameter = 300);
};

} // namespace engine
