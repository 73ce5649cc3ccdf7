#pragma once
// Localizes a static label: the label's scene object is named after its string-table key, and this
// component, placed next to the label, replaces the label's text with the text of that key once, before
// the label's first frame (after the start-up hook has installed the table). Later changes of the text
// by other components stay.
#include "platform/core/Component.h"

#include <cstdint>
#include <string>

class TextUpdater : public engine::Component {
public:
    // Which label on the same object receives the text.
    enum class ComponentType : int32_t {
        textLabel = 0, // the rich text label (engine::TextLabel)
        text = 1,      // the plain UI text (engine::UIText)
    };

    ComponentType m_Component = ComponentType::textLabel; // set in the scene
    // The key when the object must carry another name (a second label with the same key would
    // otherwise share its name with the first); empty: the object's name is the key.
    std::string key;

    void Start() override;
};
