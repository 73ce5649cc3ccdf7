/*
 * Builds widgets by taking plain elements from UIFactory and adding components or settings that
 * give them their shared behaviour. The builders return the finished object, so callers can adjust
 * it further. FitToCanvas works on its own, deriving its size again from its public fields on each
 * pass.
 */
#include "content/common/Widgets.h"

#include "game/frontend/ButtonTextColorChanger.h"
#include "game/frontend/TextUpdater.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UIFactory.h"

#include <algorithm>

using namespace engine;

namespace content {

// Starts from preferred each time, so a rectangle that shrank grows back with the canvas. With
// preferred width 1000, fraction 0.5 and margin 40, a canvas 1920 wide gives min(1000, 920) = 920.
// Without a rectangle or canvas the size stays as it is until a later pass.
void FitToCanvas::Fit() {
    auto* rect = GetComponent<RectTransform>();
    Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas) return;
    const Vector2 space = canvas->size();
    Vector2 size = preferred;
    if (fraction.x > 0) size.x = std::min(size.x, space.x * fraction.x - margin.x);
    if (fraction.y > 0) size.y = std::min(size.y, space.y * fraction.y - margin.y);
    rect->sizeDelta = size;
}

TextLabel* Localized(GameObject* parent, std::string_view key, Vector2 anchor, Vector2 position, Vector2 size,
                     float fontSize, TextAlignment alignment) {
    TextLabel* label =
        UIFactory::CreateLabel(parent, key, key, anchor, position, size, fontSize, Color::white(), alignment);
    label->gameObject()->AddComponent<TextUpdater>();
    return label;
}

Button* LocalizedButton(GameObject* parent, std::string_view name, std::string_view key, Vector2 anchor,
                        Vector2 position, Vector2 size, std::function<void()> onClick, Color background) {
    Button* button = UIFactory::CreateButton(parent, name, key, anchor, position, size, background);
    button->gameObject()->AddComponent<ButtonTextColorChanger>();
    if (Transform* caption = button->transform()->GetChild(0)) {
        caption->gameObject()->SetName(key);
        caption->gameObject()->AddComponent<TextUpdater>();
        // One line that fits the button's height; a longer caption (Turkish ones are) takes a smaller
        // size rather than breaking a word or running past the button's edges.
        if (auto* label = caption->gameObject()->GetComponent<TextLabel>()) {
            // Starting size for the fit: a button 80 high gives 33.6, while one 120 high would
            // give 50.4 and is capped at 40.
            label->fontSize = std::min(40.0f, size.y * 0.42f);
            label->wordWrap = false;
            label->bestFit = true;
            label->minFontSize = 18;
            // A little in from the button's edges, so a shrunk caption does not touch them.
            caption->gameObject()->GetComponent<RectTransform>()->Stretch(8, 0, 8, 0);
        }
    }
    // An empty handler is not registered, since calling an empty std::function throws.
    if (onClick) button->onClick.AddListener(std::move(onClick));
    return button;
}

GameObject* Panel(GameObject* parent, std::string_view name) {
    // The zero size is only a placeholder that Stretch replaces.
    RectTransform* rect = UIFactory::CreateRect(parent, name, {0.5f, 0.5f}, {0, 0}, {0, 0});
    rect->Stretch();
    return rect->gameObject();
}

Image* Backdrop(GameObject* parent, std::string_view name, Vector2 anchor, Vector2 position, Vector2 size,
                Color color) {
    Image* image = UIFactory::CreateImage(parent, name, anchor, position, size, color);
    image->SetSprite(ProceduralSprites::RoundedRect());
    // Slicing keeps the rounded corners in shape whatever the size of the rectangle.
    image->type = ImageType::Sliced;
    return image;
}

} // namespace content
