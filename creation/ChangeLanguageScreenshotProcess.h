#pragma once
// A step of the screenshot-capture facility (an authoring tool): before each
// capture it switches the interface to its language, so the captures are
// taken in that language.

#include "foundation/localization/Language.h"
#include "platform/core/Component.h"

namespace Korvane {

class ChangeLanguageScreenshotProcess : public Platform::Component {
public:
    // The capture's size; the step does not depend on it.
    struct Resolution {
        int width = 0;
        int height = 0;
    };

    Localization::Language language = Localization::Language::English;

    void Process(const Resolution& resolution);
};

}  // namespace Korvane
