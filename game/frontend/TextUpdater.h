#pragma once
// Localizes a static label: the label's scene object is named after its string-table key, and this
// component, placed next to the label, replaces the label's text with the text of that key once, before
// the label's first frame (after the start-up hook has installed the table). Later changes of the text
// by other components stay.
#include "platform/core/Component.h"

#include <cstdint>

class TextUpdater : public engine::Component {
public:
    // Which label on the same object receives the text.
    enum class ComponentType : int32_t {
        textLabel = 0,  // the rich text label (engine::TextLabel)
        text = 1,       // the plain UI text (engine::UIText)
    };

    ComponentType m_Component = ComponentType::textLabel;  // set in the scene

    void Start() override;
};
