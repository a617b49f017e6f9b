#pragma once
// Stand-in of the treasure crypt card game until the items subsystem builds
// it: what the rest of the client relies on. Show reads the server's info
// (prices and the possible rewards), blocks the back key and opens the
// screen, a pop-up. Its close action, set in the scene, asks for
// confirmation; only a confirmed close removes its stack entry (StackPop),
// hides it and frees the back key.

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "foundation/data/Currency.h"
#include "foundation/ui/ScreenTypeInfo.h"
#include "platform/core/Component.h"

namespace Korvane {

class TreasureCryptUI : public Platform::Component {
public:
    struct Reward {
        Currency consumable = Currency::None;
        int quantity = 0;
    };

    Platform::Ref<ScreenTypeInfo> screenInfo;

    // Acts only on a non-empty map whose "show_treasure_crypt" is true.
    void Show(const nlohmann::ordered_json& info);
    // The scene's close action: asks through the yes/no box (closes at once
    // without one).
    void OnCloseRequested();
    // The close confirmed.
    void CloseConfirmed();

    int SingleCardPrice() const { return m_singleCardPrice; }
    int AllCardsPrice() const { return m_allCardsPrice; }
    const std::vector<Reward>& PossibleRewards() const { return m_possibleRewards; }

protected:
    void OnEnable() override;

private:
    int m_singleCardPrice = -1;
    int m_allCardsPrice = -1;
    std::vector<Reward> m_possibleRewards;
};

}  // namespace Korvane
