/*
 * Draws one talent's current and next level and sends the upgrade petition for it. Fill is the
 * centre: it clears what an earlier talent left, remembers the talent, button and character, then
 * sets the texts, frames and upgrade button from the talent's definitions. OnUpgradeButtonPressed
 * passes those remembered values back to Fill. While the panel is enabled, the saved-talents event
 * leads through UpdateUIInfo to TalentsUI::UpdateInfo, which the panel reaches through the main
 * menu.
 */
#include "progression/talents/TalentDetailUI.h"

#include <algorithm>
#include <cstdio>

#include "combat/FightCharacter.h"
#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/GradientColor.h"
#include "foundation/ui/SetShown.h"
#include "foundation/ui/SetText.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "foundation/util/EColor.h"
#include "foundation/util/TextColorUtils.h"
#include "foundation/util/TextReplace.h"
#include "menu/MainMenuUI.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"
#include "progression/data/TalentDatabase.h"
#include "progression/talents/TalentButton.h"
#include "progression/talents/TalentsUI.h"

namespace Korvane {

namespace {
using Localization::LocalizationManager;

// Names of up to 15 characters fit this width with the default fields, as 45 + 35 x 15 = 570; a
// 16th makes it 605.
constexpr float K_NAME_MIN_WIDTH = 570.0f;

std::string Level(int level, int max) {
    return std::to_string(level) + "/" + std::to_string(max);
}
}  // namespace

// Trailing zeros are dropped, so 30.0 gives "30" and 12.5 gives "12.5". Seven digits also hide the
// noise of a float widened to double: 0.1f gives "0.1". The longest result is well within the 32
// bytes.
std::string TalentDetailUI::FormatGeneral(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", value);
    return buffer;
}

float TalentDetailUI::NameBackgroundWidth(const std::string& name) const {
    // Code points are counted, not bytes, so an accented letter stored in two bytes does not widen
    // the background twice.
    const float letters = static_cast<float>(Platform::Utf8::CountCodePoints(name));
    return std::max(K_NAME_MIN_WIDTH, m_backgroundMinWidth + m_letterWidth * letters);
}

std::string TalentDetailUI::GetTalentDescription(const TalentUpgradeDef& upgrade) {
    std::string text = LocalizationManager::GetLocalizedValue("#talent_desc_" + upgrade.Effect());
    // Each replacement searches the result of the one before. That works because a formatted
    // number has no "@" that a later step could take for a placeholder.
    text = Replaced(std::move(text), "@1", FormatGeneral(upgrade.Value1()));
    text = Replaced(std::move(text), "@2", FormatGeneral(upgrade.Value2()));
    return Replaced(std::move(text), "@3", FormatGeneral(upgrade.Cooldown()));
}

// Takes a null button, in which case the name comes from the talent's own id and the sprite is
// empty. A null talent leaves the panel and the remembered values untouched.
void TalentDetailUI::Fill(TalentButton* talentButton, std::shared_ptr<TalentDef> talent,
                          Platform::Ref<FightCharacter> character) {
    if (!talent)
        return;
    // The upper effect line stays hidden for the whole fill: describe still gives it a text below,
    // but nothing here shows it again.
    if (Platform::Text* effect = m_effectUpperText.Get())
        effect->GetGameObject().SetActive(false);
    // The panel is reused from talent to talent, so the optional parts start hidden and empty.
    // Only the charge titles and texts come back below, and only for a charge above zero; without
    // this step a talent with no charge would keep the previous one's.
    for (const auto* object : {&m_spellBookUpperIcon, &m_spellBookDownIcon,
                               &m_initialChargeUpperTitle, &m_initialChargeDownTitle})
        SetShown(*object, false);
    for (const auto* text :
         {&m_castUpperText, &m_castDownText, &m_initialChargeUpperText, &m_initialChargeDownText})
        SetText(*text, "");

    m_character = std::move(character);
    m_talent = talent;

    const int id = talentButton ? talentButton->m_talentID : talent->ExcelId();
    const std::string name =
        LocalizationManager::GetLocalizedValue("#talent_name_" + std::to_string(id));
    SetText(m_talentNameText, name);
    // Only the width follows the name; the height set in the scene is kept.
    if (Platform::GameObject* background = m_talentNameBackground.Get())
        if (auto rect = background->GetComponent<Platform::RectTransform>())
            rect->SetSizeDelta({NameBackgroundWidth(name), rect->GetSizeDelta().y});

    const std::string sprite =
        talentButton && talentButton->m_talentIcon ? talentButton->m_talentIcon->GetSprite() : "";
    for (const auto* image : {&m_talentImage, &m_talentImageBottom})
        if (Platform::Image* i = image->Get())
            i->SetSprite(sprite);

    const int current = talent->CurrentUpgrade();
    const int max = talent->MaxUpgrade();
    SetText(m_currentUpgradeText, Level(current, max));
    SetText(m_nextUpgradeText, "-");
    m_talentButton = talentButton ? Platform::Ref(*talentButton) : Platform::Ref<TalentButton>();

    // At 2/5 the lower half shows "3/5" with the frame, box and button visible. At 5/5 the text
    // stays "-", those three are hidden and the top frame takes the place of the full one.
    const bool hasNext = current + 1 <= max;
    if (hasNext)
        SetText(m_nextUpgradeText, Level(current + 1, max));
    if (Platform::Button* button = m_upgradeButton.Get())
        button->GetGameObject().SetActive(hasNext);
    SetShown(m_bottomBox, hasNext);
    SetShown(m_frame, hasNext);
    SetShown(m_topFrame, !hasNext);

    // One flag drives the button's interactability, sprite and text gradient, so the three cannot
    // disagree. It needs both a free point and the requirement met: with 0 points the button is
    // grey whatever the requirement says.
    m_upgradeLive = CharacterManager::Player.AvailableTalentPoints > 0 &&
                    TalentDatabase::GetInstance().CheckTalentRequirement(talent->ExcelId());
    if (Platform::Button* button = m_upgradeButton.Get())
        button->SetInteractable(m_upgradeLive);
    if (Platform::Image* image = m_upgradeButtonImage.Get())
        image->SetSprite(m_upgradeLive ? m_buttonActive : m_buttonInactive);
    TextColorUtils::SetTextGradientColor(m_upgradeButtonText.Get(),
                                         m_upgradeLive ? EColor::ORANGE : EColor::GREY);

    const auto currentUpgrade = talent->GetCurrentUpgradeDef();
    const auto nextUpgrade = talent->GetNextUpgradeDef();
    // The charge is stored as a fraction, so 0.25 is written as "25%".
    if (currentUpgrade && currentUpgrade->InitialCharge() > 0.0f) {
        SetShown(m_initialChargeUpperTitle, true);
        SetText(m_initialChargeUpperText,
                FormatGeneral(currentUpgrade->InitialCharge() * 100.0) + "%");
    }
    if (nextUpgrade && nextUpgrade->InitialCharge() > 0.0f) {
        SetShown(m_initialChargeDownTitle, true);
        SetText(m_initialChargeDownText, FormatGeneral(nextUpgrade->InitialCharge() * 100.0) + "%");
    }

    // Fills the three texts of one half. A missing or empty upgrade clears the effect and
    // requirement and puts the given placeholder in the description, so no text of an earlier
    // talent remains.
    auto describe = [](const std::shared_ptr<const TalentUpgradeDef>& upgrade, const char* none,
                       const Platform::Ref<Platform::Text>& description,
                       const Platform::Ref<Platform::Text>& effect,
                       const Platform::Ref<Platform::Text>& requirement) {
        if (!upgrade || upgrade->IsEmpty()) {
            SetText(description, none);
            SetText(effect, "");
            SetText(requirement, "");
            return;
        }
        SetText(description, GetTalentDescription(*upgrade));
        SetText(effect, "Effect: " + upgrade->Effect());
        SetText(requirement, LocalizationManager::GetLocalizedValue("#requirements") + ": " +
                                 LocalizationManager::GetLocalizedValue("#talent_requirement_" +
                                                                        upgrade->Requirement()));
    };
    describe(currentUpgrade, "", m_currentLevelDescription, m_effectUpperText,
             m_requirementUpperText);
    // A talent with no level yet gets a localized sentence in place of the blank that describe has
    // just written.
    if (!currentUpgrade || currentUpgrade->IsEmpty())
        SetText(m_currentLevelDescription,
                LocalizationManager::GetLocalizedValue("#skill_not_learned"));
    describe(nextUpgrade, "-", m_nextLevelDescription, m_effectDownText, m_requirementDownText);
}

void TalentDetailUI::OnUpgradeButtonPressed() {
    if (!m_talent)
        return;
    // No waiting and no local change: the server answers with the new
    // points and learned list.
    if (ConnectionManager* manager = ConnectionManager::Instance())
        if (CoreManager* core = manager->GetCoreManager())
            core->S_TalentUpgradePetition(m_talent->Id());
    // Redraws from the talent already held, so the level shown moves on only when that definition
    // does, not because of the press.
    Fill(m_talentButton.Get(), m_talent, m_character);
    UpdateUIInfo();
}

void TalentDetailUI::OnCloseButtonPressed() {
    SignalBus<SignalScreenClose>::Fire({});
}

// Refreshes the whole talents screen rather than this panel alone, and does nothing while there is
// no menu or talents screen.
void TalentDetailUI::UpdateUIInfo() {
    if (MainMenuUI* menu = MainMenuUI::GetInstance())
        if (TalentsUI* talents = menu->m_talentsUI.Get())
            talents->UpdateInfo();
}

void TalentDetailUI::OnEnable() {
    SignalBus<SignalScreenShow>::Fire(SignalScreenShow{screenInfo});
    // The listener holds a Ref and checks it on each call, so an event that finds no panel is
    // ignored.
    m_savedListener = CoreManager::OnUpdateSavedTalentsEvent.Add([self = Platform::Ref(*this)] {
        if (TalentDetailUI* detail = self.Get())
            detail->UpdateUIInfo();
    });
}

void TalentDetailUI::OnDisable() {
    CoreManager::OnUpdateSavedTalentsEvent.Remove(m_savedListener);
    m_savedListener = 0;
}

}  // namespace Korvane
