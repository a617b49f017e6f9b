#include "foundation/ui/UISetup.h"

#include "foundation/localization/LocalizedUIText.h"
#include "foundation/ui/DialogTemplates.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/util/MessageBoxHook.h"
#include "platform/ui/Text.h"

namespace Korvane {
namespace {
bool g_installed = false;
}

void UISetup::Install() {
    DialogTemplates::Register();
    MessageBoxHook::SetHandler([](const MessageBoxRequest& request) {
        MessageBox::ButtonAction action;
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
    g_installed = true;
}

void UISetup::Uninstall() {
    MessageBoxHook::SetHandler(nullptr);
    Localization::LocalizedUIText::SetTextSinkFinder(nullptr);
    DialogTemplates::Unregister();
    g_installed = false;
}

bool UISetup::IsInstalled() {
    return g_installed;
}

}  // namespace Korvane
