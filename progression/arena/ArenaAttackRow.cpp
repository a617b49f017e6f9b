/*
 * Fills one pooled row from an opponent's JSON and handles its presses. isSelected decides what a
 * press does: an unselected row asks the tab to select it, which comes back through SetSelected,
 * and a selected one opens the interaction window. SetSelected also controls the
 * OnEnemyNotAvailable subscription. That event carries no id, so listening just while selected is
 * what ties the answer to this row. SetValues ends by deselecting, so a reused row starts without
 * its old mark or listener.
 */
#include "progression/arena/ArenaAttackRow.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "foundation/data/EClass.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/util/RichText.h"
#include "foundation/util/Utils.h"
#include "items/CharacterClassIcon.h"
#include "menu/chat/ChatInteractionWindow.h"
#include "platform/core/GameObject.h"
#include "platform/core/Loose.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/arena/ArenaAttack.h"
#include "progression/arena/ArenaTexts.h"
#include "progression/arena/LootIndicator.h"
#include "progression/arena/RankIcon.h"

namespace Korvane {

namespace Loose = Platform::Loose;
using Localization::LocalizationManager;

void ArenaAttackRow::SetValues(ArenaAttack& tab, const Json& info, bool /*isMember*/) {
    // The overlay may still be on from the opponent this row showed before.
    if (Platform::Image* image = protectedBackground.Get())
        image->GetGameObject().SetActive(false);
    button = GetGameObject().GetComponent<Platform::Button>();
    arenaAttack = Platform::Ref<ArenaAttack>(tab);
    if (const Json* id = Loose::Find(info, "character_id"))
        CharacterId = Loose::ToText(*id);
    if (const Json* value = Loose::Find(info, "rank"))
        if (auto rank = Loose::ParseInt(Loose::ToText(*value)))
            if (RankIcon* icon = rankIcon.Get())
                icon->SetRank(*rank);
    if (const Json* value = Loose::Find(info, "level"))
        if (Platform::Text* text = levelText.Get())
            text->SetText(Loose::ToText(*value));
    if (const Json* value = Loose::Find(info, "name")) {
        CharacterName = Loose::ToText(*value);
        // The raw name stays in CharacterName and just the label gets the neutralised one.
        // Neutralise runs first so that it does not touch the colouring added after it.
        if (Platform::Text* text = characterName.Get())
            text->SetText(Utils::GetNameWithCodeColor(RichText::Neutralise(CharacterName)));
    }
    if (const Json* value = Loose::Find(info, "seconds_since_last_time_attacked"))
        if (auto seconds = Loose::ParseInt(Loose::ToText(*value)))
            if (Platform::Text* text = lastAttackedText.Get())
                text->SetText(GetTextLastAttackedTime(*seconds));
    if (const Json* value = Loose::Find(info, "class"))
        if (auto characterClass = ParseEClass(Loose::ToText(*value)))
            if (CharacterClassIcon* icon = classIcon.Get())
                icon->Initialize(*characterClass);
    // Starts at 0, so a missing or unreadable count shows no chips instead of those of the
    // previous opponent.
    int chips = 0;
    if (const Json* value = Loose::Find(info, "num_chips_filled"))
        chips = Loose::ParseInt(Loose::ToText(*value)).value_or(0);
    if (LootIndicator* loot = lootIndicator.Get())
        loot->SetValuesMember(chips, false);
    SetSelected(false);
}

// Units are rounded down: 7199 seconds is still one hour and 7200 is two. Anything under two
// hours, even zero or a negative age, reads as one hour. 86400 gives one day, 172800 two, and
// 518400, six days, gives an empty text.
std::string ArenaAttackRow::GetTextLastAttackedTime(int seconds) {
    if (seconds < 86400) {
        const int hours = static_cast<int>(std::floor(seconds / 3600.0));
        if (hours < 2)
            return LocalizationManager::GetLocalizedValue("#attacked_1_hour_ago");
        return ArenaTexts::Localized("#attacked_x_hours_ago", hours);
    }
    const int days = seconds / 86400;
    if (days < 2)
        return LocalizationManager::GetLocalizedValue("#attacked_1_day_ago");
    if (days > 5)
        return std::string();
    return ArenaTexts::Localized("#attacked_x_days_ago", days);
}

void ArenaAttackRow::OnPressRow() {
    if (!isSelected) {
        if (ArenaAttack* tab = arenaAttack.Get())
            tab->SelectRow(CharacterId, true);
        return;
    }
    SceneReferences* refs = SceneReferences::Instance();
    ChatInteractionWindow* window = refs ? refs->chatInteractionWindow.Get() : nullptr;
    if (!window)
        return;
    window->ShowWindow(CharacterId, CharacterName, true, false);
}

void ArenaAttackRow::SetSelected(bool value) {
    if (Platform::Image* image = background.Get())
        image->SetColor(value ? selectedBackgroundColor : Platform::Colors::White);
    if (Platform::GameObject* frame = frameSelected.Get())
        frame->SetActive(value);
    isSelected = value;
    // A handle of 0 means no listener, so selecting a selected row does not add a second one.
    if (value && !m_notAvailableListener) {
        Platform::Ref<ArenaAttackRow> self(*this);
        m_notAvailableListener = CoreManager::OnEnemyNotAvailable.Add([self] {
            if (ArenaAttackRow* row = self.Get())
                row->UpdateEnemyNotAvailable();
        });
    } else if (!value) {
        Unsubscribe();
    }
}

// The overlay stays on when the row is deselected; SetValues turns it off.
void ArenaAttackRow::UpdateEnemyNotAvailable() {
    if (Platform::Image* image = protectedBackground.Get())
        image->GetGameObject().SetActive(true);
}

// Zeroing the handle makes a repeated call do nothing and lets SetSelected subscribe again.
void ArenaAttackRow::Unsubscribe() {
    if (m_notAvailableListener)
        CoreManager::OnEnemyNotAvailable.Remove(m_notAvailableListener);
    m_notAvailableListener = 0;
}

// A row destroyed while selected would otherwise leave its listener registered.
void ArenaAttackRow::OnDestroy() {
    Unsubscribe();
}

}  // namespace Korvane
