#pragma once
// One language of the settings' language page. Pressed, the language's
// texts become current at once, the choice is saved and told to the
// server; the chat stays on the channel it was on.

#include "foundation/localization/Language.h"
#include "platform/core/Component.h"

namespace Platform {
class Text;
}

namespace Korvane {

class LanguageButton : public Platform::Component {
public:
    Localization::Language m_language = Localization::Language::English;
    Platform::Ref<Platform::Text> m_text;

    void OnClick();

protected:
    void Start() override;
};

}  // namespace Korvane
