/*
 * Fills the forge's three lists of option rows from ForgeData and ties their toggles to the
 * choices held by the ForgeManager. Row k takes option k, and rows past the end of the data are
 * hidden. The rarity rows are taken as they are, while missing critical-chance and effect rows are
 * first created from a template. Running a function again refills the same rows: toggles go off
 * without an event, listeners are replaced and checkmarks are hidden, but the values chosen on the
 * forge are not touched here.
 */
#include "items/forge/ForgeOptionRows.h"

#include <string>

#include "foundation/localization/LocalizedUIText.h"
#include "foundation/ui/CurrencyAmount.h"
#include "foundation/ui/SetShown.h"
#include "foundation/ui/SetText.h"
#include "items/data/ForgeData.h"
#include "items/forge/ForgeCritChance.h"
#include "items/forge/ForgeEffect.h"
#include "items/forge/ForgeManager.h"
#include "items/forge/ForgePreview.h"
#include "items/forge/ForgeRarity.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Prefabs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace Korvane {
namespace {

using Platform::Ref;

// The row's toggle chooses its option when switched on and clears it when
// switched off; a switch that does not change the choice does nothing.
template <class Choose>
void Hook(Platform::Toggle& toggle, Platform::GameObject* checkmark, Ref<Platform::Toggle>& last,
          Platform::Object& owner, Choose choose) {
    // The rows are refilled in place, so the listener of the previous fill has to go first;
    // otherwise one tap would run both, the old one with its old option value.
    toggle.onValueChanged.RemoveAllListeners();
    Ref<Platform::Toggle> self(toggle);
    Ref<Platform::GameObject> mark(checkmark);
    // A plain pointer to a field inside the owner, valid only as long as the owner lives. This is
    // why the listener tests ownerRef before it does anything else.
    Ref<Platform::Toggle>* lastRef = &last;
    Ref<Platform::Object> ownerRef(owner);
    toggle.onValueChanged.AddListener([self, mark, lastRef, ownerRef, choose](bool isOn) {
        if (!ownerRef)
            return;
        if (Platform::GameObject* m = mark.Get())
            m->SetActive(isOn);
        // Runs before the last toggle is replaced, so during this call the forge still sees the
        // previously active toggle in that field. Switching off leaves the field alone.
        choose(isOn);
        if (isOn)
            *lastRef = self;
    });
}

}  // namespace

void ForgeOptionRows::HookRarities(ForgeManager& forge) {
    Ref<ForgeManager> self(forge);
    const size_t options = ForgeData::rarities.size();
    for (size_t k = 0; k < forge._forgeRarities.size(); ++k) {
        ForgeRarity* row = forge._forgeRarities[k].Get();
        if (!row)
            continue;
        // Rows are not created here: with 6 rows and 4 options, rows 4 and 5 are hidden, and
        // options beyond the last row are not shown.
        if (k >= options) {
            row->GetGameObject().SetActive(false);
            continue;
        }
        const ForgeData::ForgeRarityData& option = ForgeData::rarities[k];
        row->GetGameObject().SetActive(true);
        // The row must know its rarity before ForgePreview::FillRarityRows runs, because that
        // function finds a row's stats by this value and not by its position.
        row->SetRarity(option.Value);
        if (CurrencyAmount* price = row->currencyAmount.Get())
            price->SetValue(option.Price, option.Currency, false);
        row->GetGameObject().SetName("Rarity" + std::to_string(static_cast<int>(option.Value)));
        if (Platform::Toggle* toggle = row->toggle.Get()) {
            // Switched off without an event, so that a refill does not reach the listener still
            // attached from the last fill and change the forge's choice.
            toggle->SetIsOnWithoutNotify(false);
            // Copied out of the option, so the listener does not depend on the forge data staying
            // where it is.
            const EItemRarityType value = option.Value;
            Hook(*toggle, row->checkmarkImagesGO.Get(), forge._lastRarityActiveToggle, forge,
                 [self, value](bool isOn) {
                     ForgeManager* live = self.Get();
                     // Lets through only real changes. With rarity 2 chosen, switching on row 3
                     // gives true == true and passes 3; switching off row 2 gives false == false
                     // and passes 2 again, which is how a choice is cleared. If the choice has
                     // already moved to 3, the late switch-off of row 2 gives false == true and is
                     // ignored, so it cannot undo the new choice.
                     if (live && isOn == (live->_rarity != value))
                         live->SetRarity(value);
                 });
        }
        // The silent switch-off above does not run the listener that normally moves the checkmark,
        // so it is hidden by hand.
        SetShown(row->checkmarkImagesGO, false);
    }
}

// Adds the missing rows, then fills the whole list. With 3 rows and 5 options the first loop makes
// 2; a second call with the same data makes none.
void ForgeOptionRows::MakeCritChances(ForgeManager& forge) {
    Ref<ForgeManager> self(forge);
    // Rows made for the options beyond the existing ones.
    while (forge._forgeCritChances.size() < ForgeData::critChances.size() &&
           !forge._critChanceRowTemplate.empty()) {
        Platform::Transform* parent =
            forge._forgeCritChanceRT ? &forge._forgeCritChanceRT->GetTransform() : nullptr;
        auto copy = Platform::Prefabs::Instantiate(forge._critChanceRowTemplate, parent);
        // Without a copy the list would not grow and the loop would not end.
        if (!copy)
            break;
        copy->SetActive(true);
        // The entry is added even if the copy has no ForgeCritChance. A null entry still counts
        // towards the size, which lets the loop finish, and the fill below skips it.
        forge._forgeCritChances.push_back(copy->GetComponentInChildren<ForgeCritChance>(true));
    }
    for (size_t j = 0; j < forge._forgeCritChances.size(); ++j) {
        ForgeCritChance* row = forge._forgeCritChances[j].Get();
        if (!row)
            continue;
        if (j >= ForgeData::critChances.size()) {
            row->GetGameObject().SetActive(false);
            continue;
        }
        const ForgeData::ForgeGenericData& option = ForgeData::critChances[j];
        row->GetGameObject().SetActive(true);
        row->GetGameObject().SetName("Crit" + std::to_string(option.Value));
        row->value = option.Value;
        if (CurrencyAmount* price = row->currencyAmount.Get())
            price->SetValue(option.Price, option.Currency, false);
        SetText(row->textMain, std::to_string(option.Value) + "%");
        SetText(row->textStat, std::to_string(option.Value) + "%");
        if (Platform::Toggle* toggle = row->toggle.Get()) {
            toggle->SetIsOnWithoutNotify(false);
            // Joined while the toggle is off and before its new listener is attached, so the forge
            // hears nothing of it.
            toggle->SetGroup(forge._forgeCritChanceToggleGroup.Get());
            const int value = option.Value;
            Hook(*toggle, row->checkmarkImagesGO.Get(), forge._lastCriticalActiveToggle, forge,
                 [self, value](bool isOn) {
                     ForgeManager* live = self.Get();
                     // The same test as for the rarities: a switch-on passes a value that is not
                     // yet chosen, a switch-off passes the one that is.
                     if (live && isOn == (live->_criticalChance != value))
                         live->SetCriticalChance(value);
                 });
        }
        SetShown(row->checkmarkImagesGO, false);
    }
}

// Works like MakeCritChances, with the effect's colour and name added. The item picture and the
// mask's sprite are not set here; ForgePreview::Refresh puts them on these rows once they are
// loaded.
void ForgeOptionRows::MakeEffects(ForgeManager& forge) {
    Ref<ForgeManager> self(forge);
    while (forge._forgeEffects.size() < ForgeData::effects.size() &&
           !forge._effectRowTemplate.empty()) {
        Platform::Transform* parent =
            forge._forgeEffectsRT ? &forge._forgeEffectsRT->GetTransform() : nullptr;
        auto copy = Platform::Prefabs::Instantiate(forge._effectRowTemplate, parent);
        // Ends the loop when no copy is made, since the row count would stay the same.
        if (!copy)
            break;
        copy->SetActive(true);
        forge._forgeEffects.push_back(copy->GetComponentInChildren<ForgeEffect>(true));
    }
    for (size_t i = 0; i < forge._forgeEffects.size(); ++i) {
        ForgeEffect* row = forge._forgeEffects[i].Get();
        if (!row)
            continue;
        if (i >= ForgeData::effects.size()) {
            row->GetGameObject().SetActive(false);
            continue;
        }
        const ForgeData::ForgeEffectData& option = ForgeData::effects[i];
        row->GetGameObject().SetActive(true);
        row->GetGameObject().SetName("Effect" + std::to_string(option.Value));
        row->effect = option.Value;
        if (CurrencyAmount* price = row->currencyAmount.Get())
            price->SetValue(option.Price, option.Currency, false);
        if (Platform::Image* mask = row->itemMaskImage.Get()) {
            // A copy, so the changed alpha does not get into the shared forge data. The alpha is
            // the one the preview uses, which makes the rim equally strong in both places.
            Platform::Color colour = option.Color;
            colour.a = ForgePreview::K_MASK_ALPHA;
            mask->SetColor(colour);
        }
        if (Localization::LocalizedUIText* label = row->localizedUiText.Get())
            label->SetValues(option.NameKey);
        if (Platform::Toggle* toggle = row->toggle.Get()) {
            toggle->SetIsOnWithoutNotify(false);
            toggle->SetGroup(forge._forgeEffectsToggleGroup.Get());
            const int value = option.Value;
            Hook(*toggle, row->checkmarkImagesGO.Get(), forge._lastEffectActiveToggle, forge,
                 [self, value](bool isOn) {
                     ForgeManager* live = self.Get();
                     // Tapping from effect 4 to 7 passes 7 once; the switch-off of row 4 that
                     // follows is dropped because the choice is no longer 4.
                     if (live && isOn == (live->_effect != value))
                         live->SetEffect(value);
                 });
        }
        SetShown(row->checkmarkImagesGO, false);
    }
}

}  // namespace Korvane
