#pragma once
// A left/right value picker with a label: the arrows step the value and wrap at either end. Every
// change made through Next, Previous, Value or OnValueChanged fires hedefEvent, which the settings
// panel binds to the matching apply operation; Value1 sets the value quietly (loading stored values).
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/UIEvent.h"

#include <cstdint>
#include <string_view>

namespace engine {
class TextGraphic;
}

class ItemSelector : public engine::Component {
public:
    int32_t value = 0;                        // the current value (also set in the scene)
    engine::Handle<engine::TextGraphic> text; // shows the value
    int32_t minValue = 0;                     // lowest value (set in the scene)
    int32_t maxValue = 0;                     // highest value (set in the scene)
    engine::UIEvent<> hedefEvent;             // fired on every change but Value1

    void Next();
    void Previous();
    int32_t Value() const { return value; }
    void SetValue(int32_t v); // stores and fires hedefEvent
    int32_t Value1() const { return value; }
    void SetValue1(int32_t v); // stores without firing
    // Fires hedefEvent; the argument is ignored and the value is left as it is.
    void OnValueChanged(float ignored);
    void SetText(std::string_view textValue);
};
