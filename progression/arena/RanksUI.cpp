/*
 * Marks one row of the rank list and scrolls towards it when the screen is enabled. The rank is
 * read from rankIcon at that moment, so a later change shows at the next opening.
 */
#include "progression/arena/RanksUI.h"

#include "foundation/ui/PopUpUI.h"
#include "foundation/ui/ScrollRectController.h"
#include "platform/core/GameObject.h"
#include "progression/arena/RankIcon.h"

namespace Korvane {

void RankRow::ToggleRowSelected(bool value) {
    if (Platform::GameObject* mark = rowSelected.Get())
        mark->SetActive(value);
}

void RanksUI::OnEnable() {
    ScreenContract::AnnounceShown(screenInfo);
    const RankIcon* icon = rankIcon.Get();
    const int rank = icon ? icon->GetRank() : 0;
    for (size_t i = 0; i < rankRowList.size(); ++i)
        if (RankRow* row = rankRowList[i].Get())
            row->ToggleRowSelected(static_cast<int>(i) == rank);
    // With 10 rows and rank 5 the target is 0.4. The empty check prevents a division by zero.
    if (ScrollRectController* scroll = m_scrollRectController.Get(); scroll && !rankRowList.empty())
        scroll->SnapYToPercentage(static_cast<float>(rank - 1) /
                                  static_cast<float>(rankRowList.size()));
}

void RanksUI::Close() {
    ScreenContract::RequestClose();
}

}  // namespace Korvane
