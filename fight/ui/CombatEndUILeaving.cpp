// The results screen's ways out: the end buttons held while the next fight
// is asked for, the space and energy checks and the interstitial before a
// request, repeat, next, back, the tutorial's customise and the tower's
// continue.

#include <nlohmann/json.hpp>

#include "combat/CombatController.h"
#include "fight/FightLoader.h"
#include "fight/FightLoaderTowerEvent.h"
#include "fight/ui/CombatEndUI.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/scenes/LoadingManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/SetShown.h"
#include "foundation/ui/YesNoBoxUI.h"
#include "foundation/util/Constants.h"
#include "menu/AdsManager.h"
#include "menu/shop/ShopScreen.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/ui/Button.h"
#include "progression/data/CampaignDatabase.h"
#include "progression/data/TowerEventLevelsDatabase.h"

namespace Korvane {
namespace {

using Localization::LocalizationManager;

constexpr const char* K_TAG = "CombatEndUI";
constexpr int K_SHOP_OTHER_PACKS_TAB = 3;

}  // namespace

// Holds or frees the end buttons as one group. The list matches the one given to the server wait
// below, so a button added to one belongs in the other as well.
void CombatEndUI::SetEndButtonsInteractable(bool interactable) {
    for (const auto* button :
         {&m_continueButton, &m_repeatButton, &m_nextButton, &m_nextNoEnergyButton,
          &m_nextNoEnergyDisabledButton, &m_backAutoCombatButton, &m_towerEventBackButton,
          &m_towerEventContinueButton}) {
        if (Platform::Button* b = button->Get())
            b->SetInteractable(interactable);
    }
}

// The block screen and the end buttons stay held until the fight's scene
// change; a refusal, a time-out or the screen's closing gives them back.
void CombatEndUI::HoldWhileTheFightIsAsked(ServerWait& wait) {
    // Both loaders pass their own wait here before asking for a fight. The wait must be filled by
    // then, since it carries what to hold and what to give back.
    wait.owner = Platform::Ref<Platform::Component>(*this);
    wait.buttons = {m_continueButton,
                    m_repeatButton,
                    m_nextButton,
                    m_nextNoEnergyButton,
                    m_nextNoEnergyDisabledButton,
                    m_backAutoCombatButton,
                    m_towerEventBackButton,
                    m_towerEventContinueButton};
    wait.blockers = {m_blockScreen};
}

// Runs the action at once, or after an interstitial when the draw falls below the configured
// probability: at 0.3, a draw of 0.2 is due and one of 0.3 is not. With no ad loaded the action
// still runs directly.
void CombatEndUI::AdThen(std::function<void()> action) {
    const bool due = Platform::Random::Value() < GlobalInfo::GetInstance().AdCombatProbability;
    AdsManager* ads = AdsManager::Instance();
    if (!due || !ads || !ads->InterstitialAdLoaded()) {
        action();
        return;
    }
    // The ad covers the screen: no second press while it shows. The buttons
    // come back before the action, which may stop on a notice.
    SetEndButtonsInteractable(false);
    const Platform::Ref<CombatEndUI> self(*this);
    // The handle guards only the buttons. The action runs even if the screen has gone while the ad
    // showed, so each action passed in checks its own handle first.
    ads->ShowInterstitialAd("Combat", [self, action = std::move(action)] {
        if (CombatEndUI* screen = self.Get())
            screen->SetEndButtonsInteractable(true);
        action();
    });
}

// Both kinds need room for one more item; a lack in either makes RequestNode ask the player.
bool CombatEndUI::EnoughInventorySpace() const {
    const CharacterData& player = CharacterManager::Player;
    return player.CheckIfEnoughEquipInventorySpace(1, EItemType::WEARABLE) &&
           player.CheckIfEnoughEquipInventorySpace(1, EItemType::PICKABLE);
}

// Having exactly the cost is enough: 5 energy pays for a fight of 5.
bool CombatEndUI::EnoughEnergy(int cost) const {
    return CharacterManager::Player.GetUpdatedEnergy() >= cost;
}

void CombatEndUI::ShowNotEnoughEnergy() {
    MessageBox::ShowMessageBox(
        LocalizationManager::GetLocalizedValue("#ERROR"),
        LocalizationManager::GetLocalizedValue("#not_enough_energy"),
        LocalizationManager::GetLocalizedValue("#OK"), EColor::BLUE, [](const std::any&) {
            // The shop is looked up when the box is answered, not when it is shown, so no pointer
            // is held in between.
            SceneReferences* references = SceneReferences::Instance();
            if (ShopScreen* shop = references ? references->shopScreen.Get() : nullptr)
                shop->Show(K_SHOP_OTHER_PACKS_TAB);
        });
}

// Looks the node up, asks about inventory space, checks energy, may show an ad, checks energy
// again and then asks for the fight. Repeat, next and the chain's countdown all come through here,
// so they share the same checks.
void CombatEndUI::RequestNode(int node) {
    const auto target = CampaignDatabase::GetInstance().FindNode(node);
    if (!target) {
        Platform::Log::Warning(K_TAG, "node " + std::to_string(node) + " is not in the campaign");
        return;
    }
    const int cost = target->EnergyCost();
    const Platform::Ref<CombatEndUI> self(*this);
    // This may run much later, from the box's answer, so it carries a handle and plain values and
    // looks the screen up again.
    auto goOn = [self, node, cost] {
        CombatEndUI* screen = self.Get();
        if (!screen)
            return;
        // Hiding the row that carries the chain's countdown keeps it from asking for the same
        // fight a second time during the steps that follow.
        SetShown(screen->m_repeatAutoCombatGO, false);
        // Checked before the ad so that nobody watches one for a fight they cannot pay for, and
        // again after it, because the balance is read afresh and time has passed.
        if (!screen->EnoughEnergy(cost)) {
            screen->ShowNotEnoughEnergy();
            return;
        }
        screen->AdThen([self, node, cost] {
            CombatEndUI* again = self.Get();
            if (!again)
                return;
            SetShown(again->m_repeatAutoCombatGO, false);
            if (!again->EnoughEnergy(cost)) {
                again->ShowNotEnoughEnergy();
                return;
            }
            // The loader is made on first use and kept for later requests; its callback and its
            // wait are set again each time.
            if (!again->m_fightLoader)
                again->m_fightLoader = std::make_unique<FightLoader>();
            // A chain whose next fight is refused or lost cannot go on: it
            // ends with its summary, as a cancel would.
            again->m_fightLoader->onNoFight = [self] {
                CombatEndUI* screen = self.Get();
                // Outside a chain, or once the chain is already cancelled, there is nothing to
                // end, so the callback does nothing.
                if (screen && GameState::GetIsAutoCombatSequence() &&
                    !screen->m_autoCombatCancelled)
                    screen->CancelAutoCombat();
            };
            again->HoldWhileTheFightIsAsked(again->m_fightLoader->Wait());
            again->m_fightLoader->SetUseCombatControllerFighter(true);
            again->m_fightLoader->TryToFightCampaignNode(node);
        });
    };
    if (EnoughInventorySpace()) {
        goOn();
        return;
    }
    SceneReferences* references = SceneReferences::Instance();
    if (YesNoBoxUI* box = references ? references->yesNoBox.Get() : nullptr) {
        box->Show(
            LocalizationManager::GetLocalizedValue("#notice"),
            LocalizationManager::GetLocalizedValue("#not_enough_equip_inventory_space_question"),
            goOn, [] {});
    } else {
        Platform::Log::Warning(K_TAG, "no yes/no box to ask about inventory space; going on");
        goOn();
    }
}

void CombatEndUI::OnRepeatButtonPressed() {
    // The chain's countdown ends here as well, so a repeated fight passes the same space and
    // energy checks as a pressed one.
    RequestNode(GameState::GetLastNodePlayed());
}

void CombatEndUI::OnNextButtonPressed() {
    const auto node = LastNode();
    if (!node) {
        Platform::Log::Warning(K_TAG, "the node played is not in the campaign; no next node");
        return;
    }
    // A next id that the campaign does not hold stops at RequestNode's own lookup, with a warning
    // and no request.
    RequestNode(node->NextNodeId());
}

void CombatEndUI::OnBackButtonPressed() {
    // A chain's countdown must not ask for the next fight while the menu loads.
    SetShown(m_repeatAutoCombatGO, false);
    const Platform::Ref<CombatEndUI> self(*this);
    AdThen([self] {
        CombatEndUI* screen = self.Get();
        if (!screen)
            return;
        // Cleared only on this way back; the no-energy Next below also goes to the main menu but
        // leaves the flag as it was.
        GameState::SetMustBypassToChapterSelection(false);
        // AdThen has just given the buttons back after an ad, so they are held again here while
        // the menu loads.
        screen->SetEndButtonsInteractable(false);
        if (CombatController* combat = CombatController::GetInstance())
            combat->MainMenu();
    });
}

void CombatEndUI::OnNextNoEnergyButtonPressed() {
    const Platform::Ref<CombatEndUI> self(*this);
    AdThen([self] {
        CombatEndUI* screen = self.Get();
        if (!screen)
            return;
        screen->SetEndButtonsInteractable(false);
        if (CombatController* combat = CombatController::GetInstance())
            combat->MainMenu();
    });
}

// Goes straight to the tutorial arena, with no ad and no energy check.
void CombatEndUI::OnTutorialCustomizeButtonPressed() {
    SetEndButtonsInteractable(false);
    if (LoadingManager* loading = LoadingManager::GetInstance())
        loading->LoadScene(std::string(Constants::K_TUTORIAL_ARENA_SCENE_NAME));
}

void CombatEndUI::TowerEventContinuePressed() {
    const int level = NextTowerLevel();
    const auto& levels = TowerEventLevelsDatabase::Instance().levelData;
    const auto it = levels.find(level);
    // A level absent from the table costs 0 energy and, further down, counts for 0 points.
    const int cost = it == levels.end() ? 0 : it->second.energyCost;
    if (!EnoughEnergy(cost)) {
        ShowNotEnoughEnergy();
        return;
    }
    // Stored only after the energy check, so a player turned away for lack of energy keeps the
    // previous floor and points.
    GameState::SetLastTowerEventFloor(level);
    GameState::SetLastTowerEventPoints(it == levels.end() ? 0 : it->second.points);
    if (!m_towerLoader)
        m_towerLoader = std::make_unique<FightLoaderTowerEvent>();
    HoldWhileTheFightIsAsked(m_towerLoader->Wait());
    m_towerLoader->SetUseCombatControllerFighter(true);
    m_towerLoader->TryToFight(ETowerEventFightType::NO_ROOM, "");
}

}  // namespace Korvane
