#pragma once
// A label that shows the text of a localization key and shows it again when
// the server changes texts. It sits on the object of a text widget and writes
// into it through a text sink: one set directly (SetTextSink), else the one
// the installed finder gives for the object (the UI layer installs a finder
// that returns its text widget), looked up when the label first shows a text.
//
// The label refreshes and registers with LocalizationManager when it first
// runs (Start) and unregisters when destroyed.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/localization/Language.h"
#include "foundation/localization/LocalizedLabel.h"
#include "platform/core/Component.h"

namespace Korvane::Localization {

class LocalizedUIText : public Platform::Component, public LocalizedLabel {
public:
    using TextSink = std::function<void(const std::string& text)>;
    using TextSinkFinder = std::function<TextSink(Platform::GameObject& object)>;

    std::string localizationKey;
    ChangeCase changeCase = ChangeCase::None;
    std::string suffix;
    std::string lastReplacedText;

    ~LocalizedUIText() override;

    // How labels find the text widget of their object; nullptr removes it.
    static void SetTextSinkFinder(TextSinkFinder finder);

    void SetTextSink(TextSink sink);

    // Sets the key and suffix; a replaceValue replaces lastReplacedText (an
    // empty one clears it, none keeps it). Then refreshes.
    void SetValues(std::string_view key,
                   std::optional<std::string_view> replaceValue = std::nullopt,
                   std::string_view newSuffix = "");
    // Shows the key's text (the key itself when the text is empty), with
    // lastReplacedText put in for "{%}" when there is one.
    void UpdateLocalizedText() override;
    void ReplaceSymbolWithValue(std::string_view s);
    // Shows s followed by the suffix.
    void SetText(std::string_view s);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    TextSink m_sink;
};

}  // namespace Korvane::Localization
