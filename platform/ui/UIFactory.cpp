/*
 * Assembles widget object trees in code. Apart from the canvas, a builder creates an object under
 * the given parent, gives it a RectTransform, adds its graphics, and last adds the behaviour
 * component, whose references need those pieces to exist. Larger builders lean on smaller ones: a
 * button's caption goes through CreateLabel, a slider's background and fill through CreatePanel.
 * Nothing is remembered between calls, so callers can go on adjusting the component they get back.
 */
#include "platform/ui/UIFactory.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"

#include <string>

namespace engine {

namespace {
// A null parent is accepted and leaves the new object without one.
GameObject* Child(GameObject* parent, std::string_view name) {
    GameObject* o = GameObject::Create(name);
    if (parent) o->SetParent(parent, false);
    return o;
}
RectTransform* AddRect(GameObject* o, Vector2 anchor, Vector2 pos, Vector2 size) {
    auto* rt = o->AddComponent<RectTransform>();
    rt->Place(anchor, pos, size);
    return rt;
}
} // namespace

// Takes no parent, so the canvas is created as a root object, and it gets no RectTransform here.
Canvas* UIFactory::CreateCanvas(std::string_view name, Vector2 reference, float match) {
    GameObject* o = GameObject::Create(name);
    auto* c = o->AddComponent<Canvas>();
    c->referenceResolution = reference;
    c->matchWidthOrHeight = match;
    return c;
}

RectTransform* UIFactory::CreateRect(GameObject* parent, std::string_view name, Vector2 anchor, Vector2 pos,
                                     Vector2 size) {
    return AddRect(Child(parent, name), anchor, pos, size);
}

Image* UIFactory::CreatePanel(GameObject* parent, std::string_view name, Color color) {
    GameObject* o = Child(parent, name);
    // Stretched instead of placed: the panel has no size of its own and follows its parent's.
    o->AddComponent<RectTransform>()->Stretch();
    auto* img = o->AddComponent<Image>();
    img->SetColor(color);
    return img;
}

Image* UIFactory::CreateImage(GameObject* parent, std::string_view name, Vector2 anchor, Vector2 pos,
                              Vector2 size, Color color) {
    GameObject* o = Child(parent, name);
    AddRect(o, anchor, pos, size);
    auto* img = o->AddComponent<Image>();
    img->SetColor(color);
    return img;
}

namespace {
// One body for both text components. T has to offer SetText and SetColor as methods, and fontSize
// and alignment as fields that can be assigned directly.
template <class T>
T* MakeText(GameObject* parent, std::string_view name, std::string_view text, Vector2 anchor, Vector2 pos,
            Vector2 size, float fontSize, Color color, TextAlignment alignment) {
    GameObject* o = Child(parent, name);
    AddRect(o, anchor, pos, size);
    T* t = o->AddComponent<T>();
    t->SetText(text);
    t->fontSize = fontSize;
    t->SetColor(color);
    t->alignment = alignment;
    return t;
}
} // namespace

TextLabel* UIFactory::CreateLabel(GameObject* parent, std::string_view name, std::string_view text,
                                  Vector2 anchor, Vector2 pos, Vector2 size, float fontSize, Color color,
                                  TextAlignment alignment) {
    return MakeText<TextLabel>(parent, name, text, anchor, pos, size, fontSize, color, alignment);
}

UIText* UIFactory::CreateText(GameObject* parent, std::string_view name, std::string_view text,
                              Vector2 anchor, Vector2 pos, Vector2 size, float fontSize, Color color,
                              TextAlignment alignment) {
    return MakeText<UIText>(parent, name, text, anchor, pos, size, fontSize, color, alignment);
}

Button* UIFactory::CreateButton(GameObject* parent, std::string_view name, std::string_view caption,
                                Vector2 anchor, Vector2 pos, Vector2 size, Color background,
                                Color textColor) {
    GameObject* o = Child(parent, name);
    AddRect(o, anchor, pos, size);
    auto* img = o->AddComponent<Image>();
    img->SetColor(background);
    img->SetSprite(ProceduralSprites::RoundedRect(64, 20));
    img->type = ImageType::Sliced;
    auto* b = o->AddComponent<Button>();
    // The button refers to the image on its own object, so the image has to be added before this
    // point.
    b->targetGraphic.Reset(img);
    // A string_view cannot be joined with +, hence the std::string: a button named "Play" gets a
    // child "PlayText". The font follows the height, so a button 100 units high has a caption of
    // size 45.
    TextLabel* label = CreateLabel(o, std::string(name) + "Text", caption, {0.5f, 0.5f}, {0, 0}, size,
                                   size.y * 0.45f, textColor);
    // Replaces the centred placement just given to CreateLabel. The caption now fills the button
    // with margins of 8 units left and right and 4 above and below.
    label->RequireComponent<RectTransform>()->Stretch(8, 4, 8, 4);
    return b;
}

Slider* UIFactory::CreateSlider(GameObject* parent, std::string_view name, Vector2 anchor, Vector2 pos,
                                Vector2 size, float minValue, float maxValue, float value, bool vertical) {
    GameObject* o = Child(parent, name);
    AddRect(o, anchor, pos, size);
    // The extent across the direction of travel. The handle size and all insets derive from it, so
    // a slider of 400 by 40 gets a handle of 40 by 40.
    float thick = vertical ? size.x : size.y;
    // Fills the parent inset by k * thick on both sides, across the slider's direction or along it.
    auto inset = [&](RectTransform* rt, float k, bool across) {
        const float d = thick * k;
        // Equal flags mean the inset is horizontal: across a vertical slider, or along a
        // horizontal one. For a horizontal slider of 400 by 40, k = 0.3 across gives d = 12 and
        // leaves a bar 16 high; k = 0.5 along gives d = 20 and leaves a slide area 360 wide.
        if (vertical == across)
            rt->Stretch(d, 0, d, 0);
        else
            rt->Stretch(0, d, 0, d);
    };

    Image* bg = CreatePanel(o, "Background", {0.1f, 0.1f, 0.1f, 0.7f});
    bg->SetSprite(ProceduralSprites::RoundedRect(64, 20));
    bg->type = ImageType::Sliced;
    inset(bg->RequireComponent<RectTransform>(), 0.3f, true);

    // Has the same inset as the background, so the fill lines up with the bar behind it.
    GameObject* fillArea = Child(o, "Fill Area");
    inset(fillArea->AddComponent<RectTransform>(), 0.3f, true);
    Image* fill = CreatePanel(fillArea, "Fill", {0.3f, 0.75f, 0.75f, 0.9f});
    // The fill takes no part in raycasts, so a touch on it falls through to whatever target lies
    // below.
    fill->raycastTarget = false;

    GameObject* slideArea = Child(o, "Handle Slide Area");
    // Inset by half a handle so the handle stays inside the slider at both ends.
    inset(slideArea->AddComponent<RectTransform>(), 0.5f, false);
    GameObject* handle = Child(slideArea, "Handle");
    auto* hrt = handle->AddComponent<RectTransform>();
    // The anchors span the parent across the travel and coincide at its low end along it. So
    // sizeDelta adds nothing to the first extent and is the whole of the second, which makes the
    // handle square.
    if (vertical) {
        hrt->anchorMin = {0, 0};
        hrt->anchorMax = {1, 0};
        hrt->sizeDelta = {0, thick};
    } else {
        hrt->anchorMin = {0, 0};
        hrt->anchorMax = {0, 1};
        hrt->sizeDelta = {thick, 0};
    }
    auto* himg = handle->AddComponent<Image>();
    himg->SetSprite(ProceduralSprites::Circle(128));
    himg->SetColor(Color{0.95f, 0.95f, 0.95f, 1});

    // Added once the fill and handle exist, since it is pointed at both of their rectangles.
    auto* s = o->AddComponent<Slider>();
    s->fillRect.Reset(fill->GetComponent<RectTransform>());
    s->handleRect.Reset(hrt);
    if (vertical) s->SetDirection(SliderDirection::BottomToTop);
    // Direction and limits go in before the value, and UpdateVisuals comes last so that it works
    // from the final settings.
    s->SetMinValue(minValue);
    s->SetMaxValue(maxValue);
    s->SetValueWithoutNotify(value);
    s->UpdateVisuals();
    // Sits on the same object as the slider, so events executed on that object can reach both
    // components.
    o->AddComponent<EventTrigger>();
    return s;
}

Joystick* UIFactory::CreateJoystick(GameObject* parent, std::string_view name, Vector2 anchor, Vector2 pos,
                                    float diameter) {
    GameObject* o = Child(parent, name);
    AddRect(o, anchor, pos, {diameter, diameter});
    auto* bg = o->AddComponent<Image>();
    bg->SetSprite(ProceduralSprites::Ring(256, 0.08f));
    bg->SetColor({1, 1, 1, 0.6f});
    GameObject* h = Child(o, "Handle");
    // Centred in the ring at 40% of its diameter: the default 300 gives a handle of 120.
    auto* hrt = AddRect(h, {0.5f, 0.5f}, {0, 0}, {diameter * 0.4f, diameter * 0.4f});
    auto* himg = h->AddComponent<Image>();
    himg->SetSprite(ProceduralSprites::Circle(128));
    himg->SetColor({1, 1, 1, 0.85f});
    // Only the ring is meant to take touches: it shares an object with the Joystick, while the
    // handle is just moved about.
    himg->raycastTarget = false;
    auto* j = o->AddComponent<Joystick>();
    j->handle.Reset(hrt);
    return j;
}

} // namespace engine
