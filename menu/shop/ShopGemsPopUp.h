#pragma once
// The gem packs pop-up: a gems list of its own, over whatever is open, for
// the screens that send the player to buy gems without leaving them (the
// forge, the treasure crypt). Every opening asks the server again; closing
// gives the currency bar back its layout.
//
//   ShopGemsPopUp::Open();   // the scene's pop-up, when it has one
//
// While the component exists it answers the treasure crypt's request for
// gems (TreasureCryptUI::OnOpenBuyGems).

#include <string>

#include "foundation/data/EInfoButtonLayout.h"
#include "foundation/ui/ScreenTypeInfo.h"
#include "platform/core/Component.h"

namespace Korvane {

class ShopSectionConsumables;

class ShopGemsPopUp : public Platform::Component {
public:
    Platform::Ref<ScreenTypeInfo> screenInfo;
    Platform::Ref<ShopSectionConsumables> shopSectionConsumables;

    EInfoButtonLayout _lastLayout = EInfoButtonLayout::NONE;

    // Activates the scene registry's gems pop-up; false when there is none.
    static bool Open();
    // A pop-up with its gems list and close button below parent, inactive.
    static Platform::Ref<ShopGemsPopUp> Create(const Platform::Ref<Platform::GameObject>& parent);

    ShopGemsPopUp();
    ~ShopGemsPopUp() override;

    void Close();

protected:
    void OnEnable() override;

private:
    int m_cryptListener = 0;
};

}  // namespace Korvane
