#pragma once
// One piece of an armour set on the item card's information page: the
// piece's picture, greyed with materialIfNotInInventory while the player owns
// no item of it, and a frame shown while the player wears it.
//
//   co_await helmetPart->SetItemDef(fighter, 1000);

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Task.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIState.h"

namespace Korvane {

class FightCharacter;

class ItemSetPart : public Platform::Component, public Platform::IUIStateReporter {
public:
    // The greyed look of a piece the player does not own.
    static constexpr const char* K_NOT_OWNED_MATERIAL = "GUI/Materials/Greyscale";

    Platform::Ref<Platform::Image> image;
    Platform::Ref<Platform::GameObject> frame;
    std::string materialIfNotInInventory;

    // The picture of the definition, then its owned and worn marks. A
    // definition the catalogues lack leaves the picture empty (logged).
    Platform::Task<void> SetItemDef(Platform::Ref<FightCharacter> fighter, int definitionExcelId);

    void AppendUIState(std::string& line) const override;

private:
    // A later call wins over a load of an earlier one still running.
    int m_request = 0;
    int m_definition = -1;
    bool m_owned = false;
    bool m_worn = false;
};

}  // namespace Korvane
