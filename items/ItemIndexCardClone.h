#pragma once
// The item card's clone page: the clone button while the player holds a
// clone tool; a clone needs room for one more item of the item's type and
// is asked first.

#include "items/ItemCardPage.h"

namespace Korvane {

class ItemIndexCardClone : public ItemCardPage {
public:
    static constexpr const char* K_CLONE_SOUND = "UI_GOLD";

    Platform::Ref<Platform::GameObject> infoGO;
    Platform::Ref<Platform::GameObject> loading;
    Platform::Ref<Platform::GameObject> cloneButton;
    Platform::Ref<Platform::GameObject> noCloneToolText;

    void Clone();
    void CloneConfirmed();

protected:
    void Fill() override;
};

}  // namespace Korvane
