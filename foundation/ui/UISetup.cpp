/*
 * Hands each shared hook a callback into this framework and takes it back by passing null. A text
 * built with a key goes through FollowKey, which translates it once and then gives its label a
 * sink that rewrites the widget until other code has written there. The finder set in Install
 * supplies a simpler sink, which writes every value it receives for as long as the widget lives.
 */
#include "foundation/ui/UISetup.h"

#include <memory>
#include <string>

#include "foundation/localization/LocalizationManager.h"
#include "foundation/localization/LocalizedUIText.h"
#include "foundation/ui/DialogTemplates.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/ScreenTrace.h"
#include "foundation/util/MessageBoxHook.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace Korvane {
namespace {
bool g_installed = false;

// A text built with a "#key" shows the key's text and follows the language,
// but only while it shows what the label wrote: once the code wrote its own
// text (a server value, a counter), a language change must not undo it.
void FollowKey(Platform::Text& text) {
    using Localization::LocalizationManager;
    // Without texts nothing could be shown but the key, as before.
    if (!LocalizationManager::IsLoaded())
        return;
    // The widget still holds the raw key here, so it must be read before SetText replaces it.
    const std::string key = text.GetText();
    std::string shown =
        LocalizationManager::GetLocalizedValue(key, Localization::ChangeCase::None, true);
    // A lookup that yields nothing falls back to the key, so the widget is not left blank.
    if (shown.empty())
        shown = key;
    text.SetText(shown);

    struct Written {
        std::string text;
        bool byCode = false;
    };
    // Shared, so copies of the sink see one state. The text is read back from the widget because
    // the sink later compares against exactly that.
    auto written = std::make_shared<Written>(Written{text.GetText()});
    auto label = text.GetGameObject().AddComponent<Localization::LocalizedUIText>();
    if (!label)
        return;
    label->localizationKey = key;
    label->SetTextSink(
        [widget = Platform::Ref<Platform::Text>(text), written](const std::string& value) {
            Platform::Text* t = widget.Get();
            if (!t || written->byCode)
                return;
            // If the sink last wrote "Fight" and the widget now reads "3/10", other code owns it.
            // The flag then stays set, even if the old text returns.
            if (t->GetText() != written->text) {
                written->byCode = true;
                return;
            }
            t->SetText(value);
            // Without this the next language change would take the sink's own text for a foreign
            // one and stop following.
            written->text = t->GetText();
        });
}

}  // namespace

void UISetup::Install() {
    DialogTemplates::Register();
    MessageBoxHook::SetHandler([](const MessageBoxRequest& request) {
        MessageBox::ButtonAction action;
        // An empty action stays empty: wrapping it would give a callable that throws
        // std::bad_function_call when pressed. The wrapper drops the argument the box passes.
        if (request.buttonAction) {
            action = [then = request.buttonAction](const std::any&) { then(); };
        }
        MessageBox::ShowMessageBox(request.title, request.text, request.buttonText, request.color,
                                   std::move(action));
    });
    Localization::LocalizedUIText::SetTextSinkFinder(
        [](Platform::GameObject& object) -> Localization::LocalizedUIText::TextSink {
            auto text = object.GetComponent<Platform::Text>();
            if (!text)
                return {};
            return [text](const std::string& value) {
                if (auto* t = text.Get())
                    t->SetText(value);
            };
        });
    Platform::UIFactory::SetTextKeyHook(FollowKey);
    ScreenTrace::InstallScreenList();
    g_installed = true;
}

void UISetup::Uninstall() {
    ScreenTrace::UninstallScreenList();
    MessageBoxHook::SetHandler(nullptr);
    Platform::UIFactory::SetTextKeyHook(nullptr);
    Localization::LocalizedUIText::SetTextSinkFinder(nullptr);
    // The templates are registered first and removed last, so they are present for as long as the
    // hooks are set.
    DialogTemplates::Unregister();
    g_installed = false;
}

bool UISetup::IsInstalled() {
    return g_installed;
}

}  // namespace Korvane
