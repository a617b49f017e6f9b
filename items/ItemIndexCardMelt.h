#pragma once
// The item card's melt page: the yield (MeltingInfo, asked of the server
// when missing), and the melt itself, refused for an equipped item and asked
// first (with the forged warning for a forged item).

#include "items/ItemCardPage.h"
#include "platform/ui/Text.h"

namespace Korvane {

class ItemIndexCardMelt : public ItemCardPage {
public:
    static constexpr const char* K_MELT_SOUND = "UI_MELT_ITEM";

    Platform::Ref<Platform::GameObject> infoGO;
    Platform::Ref<Platform::GameObject> loading;
    Platform::Ref<Platform::Text> valueText;

    void Melt();
    void MeltConfirmed();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Fill() override;

private:
    int m_listener = 0;
};

}  // namespace Korvane
