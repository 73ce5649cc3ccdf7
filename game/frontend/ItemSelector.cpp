#include "game/frontend/ItemSelector.h"

#include "platform/ui/Text.h"

void ItemSelector::Next() {
    // Compared before adding: a picker at the top of the int range wraps instead of overflowing.
    SetValue(value >= maxValue ? minValue : value + 1);
}

void ItemSelector::Previous() {
    SetValue(value <= minValue ? maxValue : value - 1);
}

void ItemSelector::SetValue(int32_t v) {
    value = v;
    hedefEvent.Invoke();
}

void ItemSelector::SetValue1(int32_t v) {
    value = v;
}

void ItemSelector::OnValueChanged(float) {
    hedefEvent.Invoke();
}

void ItemSelector::SetText(std::string_view textValue) {
    if (engine::TextGraphic* label = text.get()) label->SetText(textValue);
}
