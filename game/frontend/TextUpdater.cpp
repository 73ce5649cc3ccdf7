#include "game/frontend/TextUpdater.h"

#include "game/frontend/LocalizeText.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

void TextUpdater::Start() {
    engine::TextGraphic* label = nullptr;
    switch (m_Component) {
    case ComponentType::text:
        label = GetComponent<engine::UIText>();
        break;
    case ComponentType::textLabel:
        label = GetComponent<engine::TextLabel>();
        break;
    default:
        return; // an unknown kind names no label: leave whatever is there
    }
    if (!label) {
        // A scene set-up fault: say which object lacks its label rather than failing on it.
        engine::Log::Error(engine::Str("TextUpdater on '", name(), "' finds no ",
                                       m_Component == ComponentType::text ? "UIText" : "TextLabel",
                                       " on its object"));
        return;
    }
    label->SetText(
        LocalizeText::GetValueFromKey(key.empty() ? std::string_view(name()) : std::string_view(key)));
}
