/*
 * Opens the crypt screen from a server map and closes it again after a confirmation. Show stores
 * prices and rewards, blocks the back key and activates the object; CloseConfirmed undoes the last
 * two. The back-key flag lives in the shared GlobalInfo, so hiding the object by another way would
 * leave it set.
 */
#include "items/data/TreasureCryptUI.h"

#include <nlohmann/json.hpp>

#include "foundation/data/GlobalInfo.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/PopUpUI.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/ScreenControllerUI.h"
#include "foundation/ui/YesNoBoxUI.h"
#include "platform/core/Loose.h"

namespace Korvane {

void TreasureCryptUI::OnEnable() {
    ScreenContract::AnnounceShown(screenInfo);
}

void TreasureCryptUI::Show(const nlohmann::ordered_json& info) {
    namespace Loose = Platform::Loose;
    if (!Loose::IsMap(info) || info.empty() || !Loose::GetBool(info, "show_treasure_crypt"))
        return;
    m_singleCardPrice = Loose::GetInt(info, "single_card_price");
    m_allCardsPrice = Loose::GetInt(info, "all_cards_price");
    // Show can run again on the same component, and the earlier rewards would otherwise stay in
    // the list.
    m_possibleRewards.clear();
    for (const auto& reward : Loose::GetList(info, "possible_rewards")) {
        m_possibleRewards.push_back({static_cast<Currency>(Loose::GetInt(reward, "consumable")),
                                     Loose::GetInt(reward, "quantity", 0)});
    }
    GlobalInfo::GetInstance().BlockBack = true;
    GetGameObject().SetActive(true);
}

void TreasureCryptUI::OnCloseRequested() {
    SceneReferences* refs = SceneReferences::Instance();
    YesNoBoxUI* box = refs ? refs->yesNoBox.Get() : nullptr;
    if (!box) {
        CloseConfirmed();
        return;
    }
    // The answer may come after this component is gone, so the callback holds a Ref and checks it
    // instead of capturing this.
    Platform::Ref<TreasureCryptUI> self(*this);
    using Localization::LocalizationManager;
    box->Show(
        LocalizationManager::GetLocalizedValue("#notice"),
        LocalizationManager::GetLocalizedValue("#treasure_crypt_exit"),
        [self] {
            if (auto* crypt = self.Get())
                crypt->CloseConfirmed();
        },
        nullptr);
}

void TreasureCryptUI::CloseConfirmed() {
    ScreenControllerUI* stack = ScreenControllerUI::GetInstance();
    // Pops only while this screen is on top; otherwise StackPop would take off another screen's
    // entry.
    if (stack && stack->Top() == screenInfo.Get())
        stack->StackPop();
    GlobalInfo::GetInstance().BlockBack = false;
    GetGameObject().SetActive(false);
}

}  // namespace Korvane
