/*
 * Takes the player from the choice of an opponent to the loading of the fight scenes. Two waits
 * drive it: DisableEnemy opens the opponent wait, which runs through OnEnemyDataReceived, the
 * render sequence and EnableEnemy, and TryToFight opens the fight wait, which PrepareFight answers
 * before the fade, the VS pose and the launch follow one another as routines. m_loadingEnemy and
 * m_fightWait record which reply is expected, and data that arrives without its wait is dropped.
 * The event listeners live from OnEnable to OnDisable. The fight request takes its opponent from
 * the shared CharacterManager::Enemy record, so an opponent has to be loaded before a fight is
 * asked for.
 */
#include "progression/arena/ArenaModeScreen.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "appearance/ActivateAllRenderers.h"
#include "combat/CharacterParser.h"
#include "combat/CombatWatcher.h"
#include "combat/FightCharacter.h"
#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/ExistingCoreManager.h"
#include "fight/GyroCamera.h"
#include "fight/TutorialManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/InventoryItem.h"
#include "foundation/data/ItemDef.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/scenes/LoadingManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/ui/Countdown.h"
#include "foundation/ui/CurrenciesUI.h"
#include "foundation/ui/CurrencyAmount.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/PopUpUI.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/SetShown.h"
#include "foundation/ui/TabsSystem.h"
#include "foundation/ui/WaitingUI.h"
#include "foundation/ui/YesNoBoxUI.h"
#include "foundation/util/Constants.h"
#include "foundation/util/Utils.h"
#include "menu/CharacterInfoUI.h"
#include "menu/DownMenuUI.h"
#include "menu/DropDownMenuUI.h"
#include "menu/MainMenuUI.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/arena/ArenaAttack.h"
#include "progression/arena/ArenaLog.h"
#include "progression/arena/ArenaShop.h"
#include "progression/campaign/RewardIcon.h"
#include "progression/data/RewardIconData.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "ArenaModeScreen";
namespace Loose = Platform::Loose;
using Localization::LocalizationManager;

void ShowOverlay(bool show) {
    if (WaitingUI* overlay = WaitingUI::GetInstance())
        overlay->ShowWaitingUI(show);
}

// The icon type of an equipped item: pickables by their kind, wearables by
// their armour slot.
RewardIconData::EType IconType(const ItemDef& def) {
    if (def.ItemType() == EItemType::PICKABLE) {
        // The two-handed test comes first, so a two-handed weapon gets that icon whatever its
        // object type says; a pickable that passes none of the tests counts as one-handed.
        if (def.IsTwoHandedWeapon())
            return RewardIconData::EType::TWO_HANDED_WEAPON;
        if (Utils::IsDaggerPickableObjectType(def.PickableObjectType()))
            return RewardIconData::EType::DAGGER;
        if (Utils::IsShieldPickableObjectType(def.PickableObjectType()))
            return RewardIconData::EType::SHIELD;
        return RewardIconData::EType::ONE_HANDED_WEAPON;
    }
    // Relies on the numbering of both enums: the icon types for armour must follow the slot order,
    // shifted by 4, so slot value 2 gives icon type 6. Reordering either enum changes the icons
    // without a build error.
    return static_cast<RewardIconData::EType>(static_cast<int>(def.ArmorSlotType()) + 4);
}

}  // namespace

// Puts the configured cost on the button before anything else sets one.
void ArenaModeScreen::Awake() {
    SetFightButtonCost(fightManaCost);
}

// Puts the window straight into the state that expanded holds, without the slide, and turns the
// button's icon to match.
void ArenaModeScreen::Start() {
    if (Platform::RectTransform* rect = window.Get())
        rect->SetAnchoredPosition(expanded ? ExpandedPosition() : ContractedPosition());
    if (Platform::Transform* icon = openCloseButtonIconRectTransform.Get())
        icon->SetLocalEulerAngles(GetIconLocalEulerAngles(expanded));
}

void ArenaModeScreen::OnEnable() {
    ScreenContract::AnnounceShown(screenInfo);
    if (MainMenuUI* menu = MainMenuUI::GetInstance())
        menu->SetCurrentSection(EMenuSection::VERSUS);
    // The listeners capture a Ref instead of this and resolve it on each call, so an event that
    // fires after the screen is gone does nothing.
    Platform::Ref<ArenaModeScreen> self(*this);
    m_enemyDataListener = CoreManager::LoadEnemyCharacterCommandReceived.Add([self](const Json& m) {
        if (ArenaModeScreen* screen = self.Get())
            screen->OnEnemyDataReceived(m);
    });
    m_finishRenderListener = CharacterParser::OnEnemyCharacterFinishRender.Add([self] {
        if (ArenaModeScreen* screen = self.Get())
            screen->EnableEnemy();
    });
    m_combatDataListener = CoreManager::OnGetCombatDataDoneEvent.Add([self] {
        if (ArenaModeScreen* screen = self.Get())
            screen->PrepareFight();
    });
    m_notAvailableListener = CoreManager::OnEnemyNotAvailable.Add([self] {
        if (ArenaModeScreen* screen = self.Get())
            screen->ShowEnemyNotAvailable();
    });
    if (Platform::Transform* wheel = loadingWheel.Get())
        wheel->GetGameObject().SetActive(false);
    if (Platform::Text* text = loadingEnemyText.Get())
        text->SetEnabled(false);
}

// Undoes OnEnable and drops the opponent wait. With m_loadingEnemy false, a render that finishes
// later is ignored by EnableEnemy, so it cannot bring the model back onto a closed screen.
void ArenaModeScreen::OnDisable() {
    CoreManager::LoadEnemyCharacterCommandReceived.Remove(m_enemyDataListener);
    CharacterParser::OnEnemyCharacterFinishRender.Remove(m_finishRenderListener);
    CoreManager::OnGetCombatDataDoneEvent.Remove(m_combatDataListener);
    CoreManager::OnEnemyNotAvailable.Remove(m_notAvailableListener);
    m_enemyDataListener = m_finishRenderListener = m_combatDataListener = m_notAvailableListener =
        0;
    // Routines stop with the screen: the waits end with it (the fight
    // request's gives its overlay back itself).
    m_loadingEnemy = false;
    if (MainMenuUI* menu = MainMenuUI::GetInstance())
        if (FightCharacter* player = menu->m_fightChar.Get())
            player->GetGameObject().SetActive(false);
    Hide();
}

// Turns the loading wheel only while the loading text is enabled, so ShowLoading and Hide start
// and stop it through the text. With a fixed step of 0.02 s, one call adds 500 * 0.02 = 10
// degrees.
void ArenaModeScreen::Update() {
    const Platform::Text* text = loadingEnemyText.Get();
    Platform::Transform* wheel = loadingWheel.Get();
    if (!text || !text->IsEnabled() || !wheel)
        return;
    glm::vec3 angles = wheel->GetLocalEulerAngles();
    angles.z += K_WHEEL_DEGREES * Platform::Time::FixedDeltaTime();
    wheel->SetLocalEulerAngles(angles);
}

// Clears what the screen shows outside its own object as well: the tabs, the opponent's model and
// the camera position. Without a model it returns early and leaves the stage animation and the
// camera as they are.
void ArenaModeScreen::Hide() {
    if (ArenaAttack* tab = arenaAttack.Get())
        tab->GetGameObject().SetActive(false);
    if (ArenaLog* tab = arenaLog.Get())
        tab->GetGameObject().SetActive(false);
    if (Platform::Transform* wheel = loadingWheel.Get())
        wheel->GetGameObject().SetActive(false);
    if (Platform::Text* text = loadingEnemyText.Get())
        text->SetEnabled(false);
    FightCharacter* model = enemy.Get();
    if (!model)
        return;
    model->GetGameObject().SetActive(false);
    if (Platform::Anim::Animator* animator = enemySceneAnimator.Get())
        animator->SetTrigger("goOut");
    MainMenuUI* menu = MainMenuUI::GetInstance();
    if (GyroCamera* camera = menu ? menu->m_gyroCamera.Get() : nullptr)
        camera->LerpToPointInfoName("main", menu->m_cameraAdaptationTime);
}

// Opens the screen on the given tab and brings the menu camera to the VS stage; Hide sends it back
// to "main".
void ArenaModeScreen::Show(int section) {
    GetGameObject().SetActive(true);
    CharacterData& player = CharacterManager::Player;
    // The announcer block runs once: the local flag is cleared before the tutorial starts, so the
    // next Show skips it, and the connection, if there is one, is told as well.
    if (player.ShowArenaAnnouncer) {
        player.ShowArenaAnnouncer = false;
        if (CoreManager* core = ExistingCoreManager())
            core->C_SetAnnouncerDisplay();
        if (TutorialManager* tutorial = TutorialManager::GetInstance())
            tutorial->StartIndividualBlock(1);
    }
    // A row that is still selected from an earlier visit keeps its opponent. Hide only switched
    // the model off, so it is shown again here together with the fight button, without a new
    // request; otherwise the hint to select an opponent appears.
    const ArenaAttack* tab = arenaAttack.Get();
    if (tab && !tab->selectedRowId.empty()) {
        if (FightCharacter* model = enemy.Get())
            model->GetGameObject().SetActive(true);
        SetFightGroupShown(true);
        SetShown(selectEnemyText.Get(), false);
    } else {
        SetShown(selectEnemyText.Get(), true);
    }
    if (TabsSystem* tabs = tabsSystem.Get())
        tabs->SetButtonAsSelected(section);
    // PrepareFight and the player can both leave the window contracted, so it is opened again
    // here.
    if (!expanded)
        ToggleWindowExpand();
    if (Platform::Anim::Animator* animator = enemySceneAnimator.Get())
        animator->SetTrigger("goIn");
    MainMenuUI* menu = MainMenuUI::GetInstance();
    if (GyroCamera* camera = menu ? menu->m_gyroCamera.Get() : nullptr)
        camera->LerpToPointInfoName("vs", menu->m_cameraAdaptationTime);
    if (SceneReferences* refs = SceneReferences::Instance())
        if (CurrenciesUI* bar = refs->currenciesUI.Get())
            bar->SetLayout(EInfoButtonLayout::ARENA_MODE);
}

// Opens the screen without a press on the menu's fight button, so the highlight has to be moved by
// hand. Setting the last combat mode to NONE clears the ARENA value that GoToFight leaves behind.
void ArenaModeScreen::CheckArenaBypass(int section) {
    Show(section);
    MainMenuUI* menu = MainMenuUI::GetInstance();
    if (DropDownMenuUI* bar = menu ? menu->m_dropDownMenuUI.Get() : nullptr)
        if (DropDownMenuButton* fight = bar->m_fightButton.Get())
            bar->MoveHighlight(*fight);
    GameState::SetLastCombatMode(ECombatMode::NONE);
}

// ---- window -----------------------------------------------------------------

glm::vec3 ArenaModeScreen::GetIconLocalEulerAngles(bool isExpanded) {
    return {0.0f, 0.0f, isExpanded ? -90.0f : 90.0f};
}

// Moves the window left by the distance from the screen's left border to the window's right
// anchor. With a right anchor of 0.4 and an own width of 1000, x becomes -400. A missing rect
// gives the expanded position.
glm::vec2 ArenaModeScreen::ContractedPosition() const {
    const Platform::RectTransform* rect = window.Get();
    const Platform::RectTransform* own = ownRectTransform.Get();
    if (!rect || !own)
        return {0.0f, 0.0f};
    return {-(rect->GetAnchorMax().x * own->GetSize().x), 0.0f};
}

void ArenaModeScreen::WindowExpand(bool value) {
    if (value != expanded)
        ToggleWindowExpand();
}

// Starts the slide towards the state opposite to expanded. The flag itself changes only when the
// routine ends, so the icon is given !expanded to turn at once.
void ArenaModeScreen::ToggleWindowExpand() {
    const glm::vec2 target = expanded ? ContractedPosition() : ExpandedPosition();
    StartRoutine(CRMoveWindowToPosition(target));
    if (Platform::Transform* icon = openCloseButtonIconRectTransform.Get())
        icon->SetLocalEulerAngles(GetIconLocalEulerAngles(!expanded));
}

// Reads the curve by linear interpolation between neighbouring keys and holds the first and last
// values outside them. With the default keys (0, 0) and (0.3, 1), t = 0.15 gives 0.5. An empty
// curve counts as finished and gives 1.
float ArenaModeScreen::CurveAt(float t) const {
    if (expandCurve.empty())
        return 1.0f;
    if (t <= expandCurve.front().x)
        return expandCurve.front().y;
    for (size_t i = 1; i < expandCurve.size(); ++i) {
        const glm::vec2 a = expandCurve[i - 1];
        const glm::vec2 b = expandCurve[i];
        // The keys have to be in time order, because the first key at or after t ends the search.
        // The b.x > a.x test keeps two keys at the same time from dividing by zero.
        if (t <= b.x)
            return b.x > a.x ? a.y + (b.y - a.y) * (t - a.x) / (b.x - a.x) : b.y;
    }
    return expandCurve.back().y;
}

Platform::Routine ArenaModeScreen::CRMoveWindowToPosition(glm::vec2 target) {
    Platform::RectTransform* rect = window.Get();
    const glm::vec2 start = rect ? rect->GetAnchoredPosition() : glm::vec2(0.0f);
    // The time of the last key is the length of the move, 0.3 s with the default curve. An empty
    // curve gives 0, so the loop is skipped and the window jumps to its target.
    const float last = expandCurve.empty() ? 0.0f : expandCurve.back().x;
    for (float t = 0.0f; t < last; t += Platform::Time::DeltaTime()) {
        // The window is resolved again on every pass because it may go away between frames. The
        // clamp keeps a curve value outside 0 to 1 from carrying the window past either end.
        if (Platform::RectTransform* r = window.Get())
            r->SetAnchoredPosition(start + (target - start) * std::clamp(CurveAt(t), 0.0f, 1.0f));
        co_await Platform::NextFrame{};
    }
    // The loop stops once t reaches the last key, usually without having drawn that point, so the
    // exact target is set here.
    if (Platform::RectTransform* r = window.Get())
        r->SetAnchoredPosition(target);
    // Flipped last: until this line expanded describes the state before the slide, and
    // ToggleWindowExpand, WindowExpand, Show and PrepareFight all decide by it.
    expanded = !expanded;
}

// ---- the opponent -----------------------------------------------------------

void ArenaModeScreen::SetFightButtonCost(int cost) {
    // The same number is shown on the button and compared with the player's mana in
    // OnFightButtonPressed, so changing the cost through this method keeps the two in step.
    fightManaCost = cost;
    if (CurrencyAmount* amount = buttonCurrencyAmount.Get())
        amount->SetValue(cost, Currency::Mana, false);
}

void ArenaModeScreen::SetFightGroupShown(bool shown) {
    if (Platform::CanvasGroup* group = fightButtonCanvasGroup.Get())
        group->GetGameObject().SetActive(shown);
}

void ArenaModeScreen::SetFightButtonPressable(bool pressable) {
    if (Platform::CanvasGroup* group = fightButtonCanvasGroup.Get()) {
        group->SetInteractable(pressable);
        group->SetBlocksRaycasts(pressable);
    }
}

// Only ever gives the button back, despite its name. Each path that ends a fight attempt without a
// fight has to reach it, since OnFightButtonPressed takes the button away first.
void ArenaModeScreen::ToggleFightButtonActive() {
    SetFightButtonPressable(true);
}

void ArenaModeScreen::ShowLoading(bool shown) {
    if (Platform::Transform* wheel = loadingWheel.Get())
        wheel->GetGameObject().SetActive(shown);
    if (Platform::Text* text = loadingEnemyText.Get())
        text->SetEnabled(shown);
}

void ArenaModeScreen::HideIcons() {
    for (const auto& icon : _rewardIcons)
        if (RewardIcon* i = icon.Get())
            i->GetGameObject().SetActive(false);
}

// Opens the wait for a new opponent: empties the stage, locks the rows of the opponents tab and
// starts the time-out. EnableEnemy, EnemyTimeout, ShowEnemyNotAvailable or OnDisable ends it.
void ArenaModeScreen::DisableEnemy() {
    SetFightGroupShown(false);
    if (FightCharacter* model = enemy.Get())
        model->GetGameObject().SetActive(false);
    HideIcons();
    SetShown(selectEnemyText.Get(), false);
    ShowLoading(true);
    if (ArenaAttack* tab = arenaAttack.Get())
        tab->EnableRows(false);
    m_loadingEnemy = true;
    // The timer of an earlier choice has to stop first, or it would end the new wait too early.
    StopRoutine(m_enemyTimeout);
    m_enemyTimeout = StartRoutine(EnemyTimeout());
}

// Returns the stage to its state without a choice. It leaves m_loadingEnemy and the time-out
// alone, so it does not cancel a request that is under way.
void ArenaModeScreen::UnSelectEnemyArena() {
    SetShown(selectEnemyText.Get(), true);
    if (FightCharacter* model = enemy.Get())
        model->GetGameObject().SetActive(false);
    HideIcons();
    SetFightGroupShown(false);
}

// Loads the reply into the opponent and starts its rendering. The wait stays open until the render
// reports back through EnableEnemy, so the time-out covers the rendering too.
void ArenaModeScreen::OnEnemyDataReceived(const Json& map) {
    if (!GetGameObject().ActiveInHierarchy() || !enemy)
        return;
    if (!m_loadingEnemy) {
        Platform::Log::Warning(K_TAG, "an opponent nobody waits for (late or unasked); dropped");
        return;
    }
    const Json* data = Loose::Find(map, "data");
    if (!data || !Loose::IsMap(*data)) {
        Platform::Log::Warning(K_TAG, "an opponent without a character map; the record stays");
        // A reply without a usable map still goes on to the render step, so the wait can end
        // normally instead of running into the time-out.
        data = nullptr;
    }
    CharacterParser::LoadCharacter(*enemy, data, true);
    if (MainMenuUI* menu = MainMenuUI::GetInstance()) {
        (void)menu->RenderEnemyCharacterSequence();
    } else {
        // Without the menu there is no render sequence to report the end, so the finish is
        // reported directly.
        CharacterParser::EnemyCharacterFinishRender();
    }
}

void ArenaModeScreen::EnableEnemy() {
    // The finish event can also come from a render this screen did not wait for. Clearing the flag
    // before the routine starts makes a repeated event do nothing.
    if (!m_loadingEnemy)
        return;
    m_loadingEnemy = false;
    StopRoutine(m_enemyTimeout);
    (void)EnableEnemyRoutine();
}

// Shows the loaded opponent in a fixed order: model, item icons, rows, then the fight button, so a
// fight cannot be started from here before the model is dressed.
Platform::Task<void> ArenaModeScreen::EnableEnemyRoutine() {
    Platform::Ref<ArenaModeScreen> self(*this);
    SetShown(selectEnemyText.Get(), false);
    ShowLoading(false);
    Platform::Ref<FightCharacter> model = enemy;
    if (model) {
        model->GetGameObject().SetActive(true);
        // Our stand-in of the render sequence's dressing: the model is
        // built from the record the load filled.
        co_await model->UpdateCharacter(true);
        // The screen or the model may be destroyed during a co_await, so both are checked again
        // before each further use; self guards every access to members after a wait.
        if (!self)
            co_return;
        if (model)
            if (ActivateAllRenderers* renderers = model->activateAllRenderers.Get())
                co_await renderers->DeactivateWaitAndActivate();
    }
    if (!self)
        co_return;
    ShowEnemyEquippedItemsRarities();
    if (ArenaAttack* tab = arenaAttack.Get())
        tab->EnableRows(true);
    SetFightGroupShown(true);
    Platform::Trace::Emit("arena_opponent", {{"character_id", CharacterManager::Enemy.CharacterId},
                                             {"icons", [this] {
                                                  // Counts the icons that are really switched on, so
                                                  // the trace shows what the player sees and not the
                                                  // number of equipped items.
                                                  int shown = 0;
                                                  for (const auto& icon : _rewardIcons)
                                                      shown += icon &&
                                                               icon->GetGameObject().ActiveSelf();
                                                  return shown;
                                              }()}});
}

// Fills the icons from the front in the order of EquippedItems. Skipped items use up no icon, so
// with three entries of which the second is shared, the first and third take icons 0 and 1.
void ArenaModeScreen::ShowEnemyEquippedItemsRarities() {
    HideIcons();
    const FightCharacter* model = enemy.Get();
    if (!model)
        return;
    size_t next = 0;
    for (const auto& [slot, item] : model->EquippedItems) {
        if (!item || item->IsSharedItem || !item->ItemDefinition)
            continue;
        // With 8 items to show and 6 icons, the first 6 appear and the rest are logged and left
        // out.
        if (next >= _rewardIcons.size()) {
            Platform::Log::Warning(K_TAG, "more equipped items than icons; the rest are not shown");
            break;
        }
        // next moves on even when the reference is empty, so an unset icon uses up its place and
        // the item meant for it is not shown.
        RewardIcon* icon = _rewardIcons[next++].Get();
        if (!icon)
            continue;
        const ItemDef& def = *item->ItemDefinition;
        icon->Initialize(static_cast<int>(IconType(def)),
                         static_cast<int>(RewardIconData::EClass::NONE),
                         static_cast<int>(def.rarity));
        icon->GetGameObject().SetActive(true);
    }
}

// Counts real time, so a changed game time scale does not stretch the wait.
Platform::Routine ArenaModeScreen::EnemyTimeout() {
    co_await Platform::WaitForSecondsRealtime(K_REPLY_TIMEOUT_SECONDS);
    if (!m_loadingEnemy)
        co_return;
    Platform::Log::Error(K_TAG, "no opponent within the wait; the choice is dropped");
    // Cleared before the controls come back, so that a reply arriving after this point is dropped
    // by OnEnemyDataReceived instead of filling the stage without a selected row.
    m_loadingEnemy = false;
    ShowLoading(false);
    if (ArenaAttack* tab = arenaAttack.Get()) {
        tab->UnSelectEnemy();
        tab->EnableRows(true);
        if (Platform::GameObject* loadingObject = tab->loading.Get())
            loadingObject->SetActive(false);
    }
    ReplyTimedOut();
}

void ArenaModeScreen::ReplyTimedOut() {
    ArenaShop::Message("#notice", "#ERR_GENERIC");
}

// ---- the fight ----------------------------------------------------------------

void ArenaModeScreen::OnFightButtonPressed() {
    // The button is held from the first press so that a second one cannot start a parallel
    // attempt. The checks then run in the order gems, mana, protection, and each stop hands the
    // button back through a dialog callback.
    SetFightButtonPressable(false);
    const CharacterData& player = CharacterManager::Player;
    // A balance below zero blocks the fight; exactly 0 gems passes.
    if (player.Gems() < 0) {
        Platform::Ref<ArenaModeScreen> self(*this);
        MessageBox::ShowMessageBox(LocalizationManager::GetLocalizedValue("#ERROR"),
                                   LocalizationManager::GetLocalizedValue("#negative_gems"),
                                   LocalizationManager::GetLocalizedValue("#OK"), EColor::BLUE,
                                   [self](const std::any&) {
                                       if (ArenaModeScreen* screen = self.Get())
                                           screen->ToggleFightButtonActive();
                                       ArenaShop::Open(ArenaShop::K_GEMS_TAB);
                                   });
        return;
    }
    // Having exactly the cost is enough: with a cost of 5, mana of 5 passes and 4 leads to the
    // message and the consumables tab of the shop.
    if (player.GetUpdatedMana() < fightManaCost) {
        Platform::Ref<ArenaModeScreen> self(*this);
        MessageBox::ShowMessageBox(LocalizationManager::GetLocalizedValue("#ERROR"),
                                   LocalizationManager::GetLocalizedValue("#not_enough_mana"),
                                   LocalizationManager::GetLocalizedValue("#OK"), EColor::BLUE,
                                   [self](const std::any&) {
                                       if (ArenaModeScreen* screen = self.Get())
                                           screen->ToggleFightButtonActive();
                                       ArenaShop::Open(ArenaShop::K_CONSUMABLES_TAB);
                                   });
        return;
    }
    const CharacterInfoUI* panel = CharacterInfoUI::GetInstance();
    const Countdown* protection = panel ? panel->protectionTimer.Get() : nullptr;
    // The question is asked only while the player's own protection timer is both shown and
    // running. If no dialog box is available, the request goes out without the question.
    if (protection && protection->GetGameObject().ActiveSelf() && protection->IsCountDownActive()) {
        SceneReferences* refs = SceneReferences::Instance();
        if (YesNoBoxUI* box = refs ? refs->yesNoBox.Get() : nullptr) {
            Platform::Ref<ArenaModeScreen> self(*this);
            box->Show(
                LocalizationManager::GetLocalizedValue("#notice"),
                LocalizationManager::GetLocalizedValue("#lose_own_protection"),
                [self] {
                    if (ArenaModeScreen* screen = self.Get())
                        screen->TryToFight();
                },
                [self] {
                    if (ArenaModeScreen* screen = self.Get())
                        screen->ToggleFightButtonActive();
                });
            return;
        }
    }
    TryToFight();
}

void ArenaModeScreen::TryToFight() {
    CoreManager* core = ExistingCoreManager();
    if (!core) {
        Platform::Log::Error(K_TAG, "no connection; no fight asked");
        ToggleFightButtonActive();
        return;
    }
    m_fightWait.owner = Platform::Ref<Platform::Component>(*this);
    m_fightWait.showOverlay = true;
    m_fightWait.timeoutSeconds = K_REPLY_TIMEOUT_SECONDS;
    // An answer leaves the button held, because PrepareFight carries on from there and
    // ShowEnemyNotAvailable frees it itself. Every other end gives the button back, and the
    // time-out adds a notice.
    m_fightWait.onEnd = [this](ServerWait::EEnd end) {
        if (end == ServerWait::EEnd::ANSWER)
            return;
        ToggleFightButtonActive();
        if (end == ServerWait::EEnd::TIMEOUT) {
            Platform::Log::Error(K_TAG,
                                 "no fight data within the wait; the fight request is dropped");
            ReplyTimedOut();
        }
    };
    // The opponent comes from the record of the last loaded character, not from the row selected
    // in the tab.
    const std::string enemyId = CharacterManager::Enemy.CharacterId;
    if (!m_fightWait.Begin([&] {
            core->S_TryToFightArena(enemyId);
            return true;
        }))
        Platform::Log::Warning(K_TAG, "a fight is already asked for");
}

// Handles the same event for both waits, since the opponent can become unavailable while being
// loaded or when the fight is asked for.
void ArenaModeScreen::ShowEnemyNotAvailable() {
    if (m_loadingEnemy) {
        // The tab asks for a new list; the opponent will not come.
        m_loadingEnemy = false;
        StopRoutine(m_enemyTimeout);
    }
    // The result is ignored because there may be no open fight request. onEnd does nothing on an
    // answer, so the button is freed at the end of this function.
    m_fightWait.Answer();
    ShowOverlay(false);
    Platform::Ref<ArenaModeScreen> self(*this);
    MessageBox::ShowMessageBox(LocalizationManager::GetLocalizedValue("#notice"),
                               LocalizationManager::GetLocalizedValue("#enemy_not_available"),
                               LocalizationManager::GetLocalizedValue("#OK"));
    ToggleFightButtonActive();
}

void ArenaModeScreen::PrepareFight() {
    // Answering the wait doubles as the check that a fight was asked for, so a second reply to the
    // same request is refused as well.
    if (!m_fightWait.Answer()) {
        Platform::Log::Warning(K_TAG, "fight data nobody waits for (late or unasked); dropped");
        return;
    }
    // The overlay stays over the fade until the fight's scene change.
    ShowOverlay(true);
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->StopSound("MENU_MUSIC");
        sound->PlayFX("UI_FIGHT_BUTTON", false, 1.0f, EVolumeType::GUI);
    }
    isPreparingFight = true;
    SetFightButtonPressable(false);
    // The groups are locked before the fade starts, because a half-transparent control would
    // otherwise still take presses.
    for (const auto& group : canvasGroups)
        if (Platform::CanvasGroup* g = group.Get()) {
            g->SetInteractable(false);
            g->SetBlocksRaycasts(false);
        }
    MainMenuUI* menu = MainMenuUI::GetInstance();
    if (DropDownMenuUI* bar = menu ? menu->m_dropDownMenuUI.Get() : nullptr)
        SetShown(bar->m_chatPreviewGO.Get(), false);
    if (DownMenuUI* bottom = menu ? menu->m_downMenuUI.Get() : nullptr)
        SetShown(bottom->m_chatButton.Get(), false);
    // The slide and the fade run side by side; only the end of the fade leads on to the VS pose.
    if (expanded)
        ToggleWindowExpand();
    StartRoutine(FightButtonFadeOut());
}

Platform::Routine ArenaModeScreen::FightButtonFadeOut() {
    // Blends the VS group in while the fight button and the other groups go out. At 0.125 s of the
    // 0.5 s, k is 0.25: the VS group has alpha 0.25 and the rest 0.75.
    for (float t = 0.0f; t < K_FADE_SECONDS; t += Platform::Time::DeltaTime()) {
        const float k = t / K_FADE_SECONDS;
        if (Platform::CanvasGroup* vs = VSCanvasGroup.Get())
            vs->SetAlpha(k);
        if (Platform::CanvasGroup* group = fightButtonCanvasGroup.Get())
            group->SetAlpha(1.0f - k);
        for (const auto& ref : canvasGroups)
            if (Platform::CanvasGroup* g = ref.Get())
                g->SetAlpha(1.0f - k);
        co_await Platform::NextFrame{};
    }
    SetVSPose();
}

void ArenaModeScreen::SetVSPose() {
    MainMenuUI* menu = MainMenuUI::GetInstance();
    if (FightCharacter* player = menu ? menu->GetMenuFighter() : nullptr)
        if (auto animator = player->GetComponent<Platform::Anim::Animator>()) {
            // Both triggers are cleared first, so that one left over from an earlier pose does not
            // compete with the one set here.
            animator->ResetTrigger("idleVSTrigger");
            animator->ResetTrigger("VSidleTrigger");
            animator->SetTrigger("idleVSTrigger");
        }
    if (FightCharacter* model = enemy.Get())
        if (auto animator = model->GetComponent<Platform::Anim::Animator>())
            animator->SetBool("idleVSEnemy", true);
    StartRoutine(CheckFinishVSPose());
}

// Looks at the animator on every frame until the opponent is in its VS state. The state is tested
// before the deadline, so a pose reached on the last check still counts. Without a model or an
// animator the loop runs until the deadline.
Platform::Routine ArenaModeScreen::CheckFinishVSPose() {
    const double until = Platform::Time::RealtimeSinceStartup() + K_VS_TIMEOUT_SECONDS;
    while (true) {
        FightCharacter* model = enemy.Get();
        auto animator = model ? model->GetComponent<Platform::Anim::Animator>() : nullptr;
        if (animator && animator->GetCurrentAnimatorStateInfo(0).IsName(K_VS_STATE))
            break;
        if (Platform::Time::RealtimeSinceStartup() >= until) {
            Platform::Log::Warning(K_TAG,
                                   "the opponent did not reach its VS pose; the fight starts");
            break;
        }
        co_await Platform::NextFrame{};
    }
    GoToFight();
}

// Records the kind of fight before the scene change: no campaign fight, arena mode, no automatic
// sequence.
void ArenaModeScreen::GoToFight() {
    CombatWatcher::s_lastFightIsCampaignFight = false;
    GameState::SetLastCombatMode(ECombatMode::ARENA);
    GameState::SetIsAutoCombatSequence(false);
    LaunchArenaFight();
}

void ArenaModeScreen::LaunchArenaFight() {
    // m_launched is never cleared in this class, so one instance of the screen gets past this
    // check once.
    if (m_launched)
        return;
    m_launched = true;
    // Takes down the overlay that PrepareFight put up for the fade, just before the scene change.
    ShowOverlay(false);
    CombatWatcher::s_lastFightIsCampaignFight = false;
    CombatWatcher::s_playerRaisedLevelAfterLastCombat = false;
    if (SoundManager* sound = SoundManager::Instance())
        sound->UnloadAllSounds(true);
    constexpr int count = static_cast<int>(Constants::K_ARENA_SCENE_NAMES.size());
    // The index is used without a further check, so count has to be an excluded upper bound: with
    // three scenes the result must be 0, 1 or 2.
    const int index = Platform::Random::Range(0, count);
    m_launchedScene = std::string(Constants::K_ARENA_SCENE_NAMES[static_cast<size_t>(index)]);
    LoadingManager* loading = LoadingManager::GetInstance();
    if (!loading) {
        Platform::Log::Error(K_TAG, "no loading manager; the fight cannot start");
        return;
    }
    // The chosen arena and the shared combat scene are requested in one call, the arena first.
    loading->LoadScenes({m_launchedScene, std::string(Constants::K_COMBAT_SCENE_NAME)});
}

}  // namespace Korvane
