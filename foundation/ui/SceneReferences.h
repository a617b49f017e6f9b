#pragma once
// The scene's registry of shared screens, set by the scene's builder, so any
// code of the scene reaches the yes/no box, the item card or the shop
// without a search. Reached through Instance(); null in a scene without one.
// The screens belong to many subsystems; this registry only holds them. The
// reward pop-ups and the treasure crypt register themselves
// (connection/handlers/IObtainedPopUps.h, ITreasureCrypt.h).

#include "platform/core/Component.h"

namespace Platform {
class Canvas;
}

namespace Korvane {

class ShopScreen;
class ContentChestScreen;
class ItemIndexCard;
class YesNoBoxUI;
class NewMessageBoxUI;
class MessageBoxLoadingWheelUI;
class CurrenciesUI;
class ChatInteractionWindow;
class InfoBoxUI;
class ShopGemsPopUp;
class ChangeNameUI;
class ResetTalentsUI;
class ResetClassUI;

class SceneReferences : public Platform::Component {
public:
    static SceneReferences* Instance();

    Platform::Ref<ShopScreen> shopScreen;
    Platform::Ref<ContentChestScreen> contentChestScreen;
    Platform::Ref<ItemIndexCard> itemIndexCard;
    Platform::Ref<YesNoBoxUI> yesNoBox;
    Platform::Ref<NewMessageBoxUI> newMessageBox;
    Platform::Ref<MessageBoxLoadingWheelUI> messageBoxLoadingWheel;
    Platform::Ref<CurrenciesUI> currenciesUI;
    Platform::Ref<ChatInteractionWindow> chatInteractionWindow;
    Platform::Ref<InfoBoxUI> infoBoxUI;
    Platform::Ref<ShopGemsPopUp> shopGemsPopUp;
    Platform::Ref<ChangeNameUI> changeNameUI;
    Platform::Ref<ResetTalentsUI> resetTalentsUI;
    Platform::Ref<ResetClassUI> resetClassUI;
    Platform::Ref<Platform::Canvas> questsCanvas;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Korvane
