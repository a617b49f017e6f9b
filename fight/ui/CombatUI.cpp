/*
 * Runs the fight scene's screens from start banner to results. Awake fills the pools of floating
 * texts, Start shows the banner, and the camera sequencer's ending-lerp event swaps the banner for
 * the combat HUD. During the fight it lends out pooled texts and builds the special-attack buttons
 * in a coroutine that waits for each icon. EndCombat then records the outcome, sends the report or
 * completes the tutorial block, and opens the results screen.
 */
#include "fight/ui/CombatUI.h"

#include <array>
#include <cmath>

#include <nlohmann/json.hpp>

#include "combat/CombatController.h"
#include "combat/FightCharacter.h"
#include "combat/ITutorialManagerCombat.h"
#include "combat/SkillNames.h"
#include "combat/data/CombatActionsLogger.h"
#include "combat/data/CombatDataManager.h"
#include "combat/data/TalentTree.h"
#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/ExistingCoreManager.h"
#include "fight/CameraSequencer.h"
#include "fight/SkillButton.h"
#include "fight/TutorialManager.h"
#include "fight/ui/CombatEndUI.h"
#include "fight/ui/CombatPlayerInfoUI.h"
#include "fight/ui/CombatStartUI.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/settings/GameState.h"
#include "foundation/ui/SetShown.h"
#include "foundation/util/TextCase.h"
#include "foundation/util/UIUtils.h"
#include "platform/core/AssetLoader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Prefabs.h"
#include "platform/ui/RectTransform.h"
#include "progression/data/CampaignDatabase.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "CombatUI";
constexpr float K_SKILL_BUTTON_GAP = 15;
constexpr float K_SKILL_BAR_Y = 50;
constexpr float K_SECOND_FIGHTER_OFFSET = 200;

// The special attacks on the bar, by the player's class; none for another class.
std::array<ESkillName, 3> const* SkillsOfClass(EClass cls) {
    // The tables are static, so the pointer handed back stays valid across the suspensions in
    // CreateSkillButtons.
    static constexpr std::array<ESkillName, 3> kKnight{
        ESkillName::TREMOR, ESkillName::DEVASTATING_ATTACK, ESkillName::INTERCEPT};
    static constexpr std::array<ESkillName, 3> kWarrior{
        ESkillName::INTERCEPT, ESkillName::DEMORALIZING_HOWL, ESkillName::BLEEDING_STRIKE};
    static constexpr std::array<ESkillName, 3> kAssassin{
        ESkillName::INTERCEPT, ESkillName::BLIND_RAGE, ESkillName::HEMORRHAGE};
    switch (cls) {
        case EClass::KNIGHT:
            return &kKnight;
        case EClass::WARRIOR:
            return &kWarrior;
        case EClass::ASSASSIN:
            return &kAssassin;
        default:
            // CreateSkillButtons takes null as its cue to stop, leaving the bar shown but without
            // new buttons.
            return nullptr;
    }
}

}  // namespace

// The answer can change once RecordCompletedTutorialBlock has stored a block of 0 or more, so
// EndCombat asks before it records one.
bool CombatUI::IsFirstTutorialFight() {
    return !GameState::GetIsTutorialDone() && GameState::GetLastCompletedTutorialBlock() < 0;
}

void CombatUI::RecordCompletedTutorialBlock(int block) {
    Platform::Log::Info(K_TAG, "tutorial block " + std::to_string(block) + " completed");
    GameState::SetLastCompletedTutorialBlock(block);
    if (Platform::Trace::Active())
        Platform::Trace::Emit("tutorial_block_completed", {{"block", block}});
    // The lesson reports it when the fight scene holds one (it also ends its
    // hints); else the menu tutorial's driver does.
    if (ITutorialManagerCombat* lesson = ITutorialManagerCombat::GetInstance())
        lesson->SetLastCompletedBlock(block);
    else
        TutorialManager::GetInstance()->SetLastCompletedBlock(block);
}

// Makes 16 instances in all: 1 energy text, 3 block texts and 3 for each of the four damage pools.
// The template keys and m_playerInfoUI must be set before this runs, since a missing key leaves
// its pool empty.
void CombatUI::Awake() {
    s_instance = this;
    ICombatUI::SetInstance(this);
    CreateUITextInstance(1, EUIInfoTextType::ENERGY, 0, false);
    CreateUITextInstance(3, EUIInfoTextType::BLOCK, 0, false);
    for (int index : {0, 1}) {
        for (bool critical : {false, true})
            CreateUITextInstance(3, EUIInfoTextType::DAMAGE, index, critical);
    }
}

void CombatUI::Start() {
    ShowStartBanner(true);
    // Both canvases stay disabled behind the banner; InitializeForCombat enables the first and
    // EndCombat the second.
    SetCombatCanvasEnabled(false);
    if (Platform::Canvas* end = m_endCombatCanvas.Get())
        end->SetEnabled(false);
}

void CombatUI::OnEnable() {
    m_lerpListener = CameraSequencer::EndingLerpStarted.Add(
        *this, [this](float blendTime) { InitializeForCombat(blendTime); });
}

void CombatUI::OnDisable() {
    CameraSequencer::EndingLerpStarted.Remove(m_lerpListener);
    m_lerpListener = 0;
}

void CombatUI::OnDestroy() {
    // The slots are cleared only if they still point here, so a HUD that has already taken over
    // keeps its registration.
    if (s_instance == this)
        s_instance = nullptr;
    if (ICombatUI::GetInstance() == this)
        ICombatUI::SetInstance(nullptr);
}

void CombatUI::OnApplicationFocus(bool hasFocus) {
    // Losing focus pauses the fight except while a tutorial is in process. Regaining it does
    // nothing here, so the fight is not resumed by this method.
    if (hasFocus || GlobalInfo::GetInstance().IsTutorialInProcess)
        return;
    if (CombatController* combat = CombatController::GetInstance())
        combat->PauseCombat(true);
}

ICombatPlayerInfoUI* CombatUI::GetPlayerInfo(int characterIndex) {
    // Any index other than 0 yields the enemy's panel.
    return characterIndex == 0 ? m_playerInfoUI.Get() : m_enemyInfoUI.Get();
}

void CombatUI::SetCombatCanvasEnabled(bool enabled) {
    if (Platform::Canvas* canvas = m_combatCanvas.Get())
        canvas->SetEnabled(enabled);
}

void CombatUI::ShowStartBanner(bool show) {
    if (CombatStartUI* banner = m_startCombatUI.Get())
        banner->Show(show);
}

// Runs when the camera starts its ending lerp. The canvas is enabled before the crossfade, which
// receives the blend time carried by the camera event.
void CombatUI::InitializeForCombat(float blendTime) {
    ShowStartBanner(false);
    SetCombatCanvasEnabled(true);
    if (CombatController* combat = CombatController::GetInstance()) {
        SetShown(combat->m_ingameUI, true);
    }
    if (IsFirstTutorialFight()) {
        // The first tutorial fight is played without the special-attack bar.
        SetShown(m_skillButtonParent, false);
    }
    if (Platform::Canvas* canvas = m_combatCanvas.Get())
        UIUtils::CrossfadeCanvasAlpha(*canvas, true, true, 1, blendTime, true);
}

void CombatUI::ClearSkillButtons(TalentTree& talents) {
    talents.SkillButtons.clear();
    SetShown(m_skillButtonParent, false);
}

Platform::Task<void> CombatUI::CreateSkillButtons(FightCharacter& fighter,
                                                  FightCharacter& opponent) {
    // Emptying the list first means it ends up holding only the buttons of this run. This also
    // hides the bar, so it is shown again below.
    ClearSkillButtons(fighter.Talents());
    const float offset = fighter.m_characterIndex == 1 ? K_SECOND_FIGHTER_OFFSET : 0;
    SetShown(m_skillButtonParent, true);
    // The bar follows the player's record, whichever fighter it binds.
    const std::array<ESkillName, 3>* skills =
        SkillsOfClass(CharacterManager::Player.CharacterClass);
    if (!skills)
        co_return;
    const bool hasTemplate =
        !m_skillButtonTemplate.empty() && Platform::Prefabs::Has(m_skillButtonTemplate);
    if (!hasTemplate || !m_skillButtonParent.Get()) {
        Platform::Log::Warning(K_TAG, "no special-attack template or bar; no buttons");
        co_return;
    }
    // The coroutine suspends while icons load, and either fighter may be destroyed meanwhile.
    // These references can be tested afterwards, which the plain C++ references cannot.
    const Platform::Ref<FightCharacter> fighterRef(fighter);
    const Platform::Ref<FightCharacter> opponentRef(opponent);
    for (size_t i = 0; i < skills->size(); ++i) {
        Platform::GameObject* bar = m_skillButtonParent.Get();
        // Checked on every pass because the previous pass suspended; fighter is used directly
        // below and relies on this check.
        if (!bar || !fighterRef.Get())
            co_return;
        const ESkillName name = (*skills)[i];
        Platform::Ref<Platform::GameObject> object =
            Platform::Prefabs::Instantiate(m_skillButtonTemplate, &bar->GetTransform());
        Platform::Ref<SkillButton> button =
            object ? object->GetComponent<SkillButton>() : Platform::Ref<SkillButton>();
        if (!button) {
            Platform::Log::Warning(K_TAG, "the special-attack template carries no button");
            // The stray object is destroyed and the loop ends, since the remaining buttons would
            // come from the same template.
            if (object)
                Platform::Destroy(object);
            co_return;
        }
        // The button joins the list before its icon is loaded, so the list follows the order of
        // the skill table but can briefly hold a button that is not yet initialised.
        fighter.Talents().SkillButtons.push_back(Platform::Ref<Platform::Component>(*button));
        float width = 0;
        if (auto* rect = object->GetComponent<Platform::RectTransform>().Get())
            width = rect->GetSizeDelta().x;
        // Buttons run leftwards from the bar's origin. With a width of 100 their x is 0, -115 and
        // -230; y is 50, or 250 for the fighter with index 1.
        object->GetTransform().SetLocalPosition(
            {-(width + K_SKILL_BUTTON_GAP) * static_cast<float>(i), offset + K_SKILL_BAR_Y, 0});
        object->GetTransform().SetLocalScale({1, 1, 1});
        object->SetName(std::string(SkillNames::ToText(name)));

        const std::string key = std::string("GUI Previews/") + "gui_skill_" +
                                TextCase::ToLowerInvariant(SkillNames::ToText(name)) + ".png";
        // Icons load one after another, so the next button is not created until this one's load
        // has finished or failed.
        co_await LoadSkillIcon(object, key);
        if (!button.Get() || !fighterRef.Get())
            co_return;

        if (Platform::Button* press = button->m_button.Get()) {
            // Listeners already on the button are dropped so that one tap leads to one Press. The
            // new listener captures references, not pointers, and does nothing once the button or
            // the fighter is gone.
            press->onClick.RemoveAllListeners();
            press->onClick.AddListener([button, fighterRef] {
                if (SkillButton* b = button.Get(); b && fighterRef.Get())
                    b->Press(*fighterRef.Get());
            });
        }
        // The opponent may be gone by now, in which case null is passed.
        button->Initialize(*fighterRef.Get(), fighterRef->Talents().GetSkill(name),
                           opponentRef.Get());
    }
}

// Both parameters are taken by value, so the coroutine owns them while it is suspended.
Platform::Task<void> CombatUI::LoadSkillIcon(Platform::Ref<Platform::GameObject> button,
                                             std::string key) {
    Platform::Ref<Platform::Image> image;
    if (Platform::GameObject* object = button.Get()) {
        // The image named by the SkillButton wins; an Image on the object itself is the fallback.
        if (auto skill = object->GetComponent<SkillButton>())
            image = skill->m_image;
        if (!image)
            image = object->GetComponent<Platform::Image>();
    }
    if (Platform::Image* icon = image.Get())
        icon->SetSprite("");
    // The bytes only tell whether the asset can be loaded; the image is then given the key, not
    // the data. It is looked up again because the button may have gone during the wait.
    const std::optional<std::string> bytes = co_await Platform::AssetLoader::LoadBytesAsync(key);
    if (!bytes) {
        Platform::Log::Warning(K_TAG, "no icon \"" + key + "\"; the button shows none");
        co_return;
    }
    if (Platform::Image* icon = image.Get())
        icon->SetSprite(key);
}

void CombatUI::SetMainMenuButtonInteractable(bool interactable) {
    if (CombatEndUI* end = m_endCombatUI.Get()) {
        if (Platform::Button* button = end->m_mainMenuButton.Get())
            button->SetInteractable(interactable);
    }
}

// ---- Pools

std::vector<Platform::Ref<Platform::GameObject>>* CombatUI::PoolOf(EUIInfoTextType type,
                                                                   int charIndex, bool isCritical) {
    // Index and critical flag matter for damage only; energy and block texts share one pool for
    // both fighters. TemplateOf has to branch the same way, or a pool would fill with the wrong
    // kind of text.
    switch (type) {
        case EUIInfoTextType::ENERGY:
            return &m_UITextEnergyList;
        case EUIInfoTextType::BLOCK:
            return &m_UITextBlockList;
        case EUIInfoTextType::DAMAGE:
            if (charIndex == 0)
                return isCritical ? &m_UITextDamagePlayerCritList : &m_UITextDamagePlayerList;
            return isCritical ? &m_UITextDamageEnemyCritList : &m_UITextDamageEnemyList;
    }
    return nullptr;
}

const std::string& CombatUI::TemplateOf(EUIInfoTextType type, int charIndex,
                                        bool isCritical) const {
    // Static because the method returns a reference, which must outlive the call.
    static const std::string kNone;
    switch (type) {
        case EUIInfoTextType::ENERGY:
            return m_UITextEnergyTemplate;
        case EUIInfoTextType::BLOCK:
            return m_UITextBlockTemplate;
        case EUIInfoTextType::DAMAGE:
            if (charIndex == 0)
                return isCritical ? m_UITextDamagePlayerCritTemplate : m_UITextDamagePlayerTemplate;
            return isCritical ? m_UITextDamageEnemyCritTemplate : m_UITextDamageEnemyTemplate;
    }
    return kNone;
}

Platform::Ref<Platform::GameObject> CombatUI::GetFreeUITextInstance(int charIndex, bool isCritical,
                                                                    EUIInfoTextType type) {
    auto* pool = PoolOf(type, charIndex, isCritical);
    if (!pool)
        return {};
    // An inactive object counts as free. When all are in use the pool grows by one, so a burst of
    // hits gets extra texts instead of cutting off ones still on screen.
    for (const auto& instance : *pool) {
        if (Platform::GameObject* object = instance.Get(); object && !object->ActiveSelf())
            return instance;
    }
    return CreateUITextInstance(1, type, charIndex, isCritical);
}

Platform::Ref<Platform::GameObject> CombatUI::CreateUITextInstance(int count, EUIInfoTextType type,
                                                                   int charIndex, bool isCritical) {
    // A key that is empty or not registered is refused here, before anything is instantiated.
    auto known = [](const std::string& key) { return !key.empty() && Platform::Prefabs::Has(key); };
    if (type == EUIInfoTextType::DAMAGE) {
        // The four damage templates go together: with one missing no damage text is made.
        if (!known(m_UITextDamagePlayerTemplate) || !known(m_UITextDamagePlayerCritTemplate) ||
            !known(m_UITextDamageEnemyTemplate) || !known(m_UITextDamageEnemyCritTemplate))
            return {};
    }
    auto* pool = PoolOf(type, charIndex, isCritical);
    const std::string& key = TemplateOf(type, charIndex, isCritical);
    if (!pool || !known(key))
        return {};
    // Texts become siblings of the panels, which is what lets SetAsFirstSibling place them behind.
    // Without a player panel they are created with no parent.
    Platform::Transform* parent = nullptr;
    if (CombatPlayerInfoUI* panel = m_playerInfoUI.Get())
        parent = panel->GetTransform().GetParent();
    Platform::Ref<Platform::GameObject> last;
    for (int i = 0; i < count; ++i) {
        Platform::Ref<Platform::GameObject> instance = Platform::Prefabs::Instantiate(key, parent);
        // A failed copy ends the loop; those already made stay in the pool and the last of them is
        // returned.
        if (!instance)
            break;
        pool->push_back(instance);
        // Behind the panels.
        instance->GetTransform().SetAsFirstSibling();
        // New instances start out free; the caller that borrows one activates it.
        instance->SetActive(false);
        last = instance;
    }
    return last;
}

// ---- The end

void CombatUI::EndCombat(bool playerWins, bool leftTheFight) {
    // From here the winner, the chapter-selection flags and the enemy's hit points are all stored
    // before the results screen is initialised, so it can rely on them.
    SetShown(m_combatCanvas, false);
    if (Platform::Canvas* end = m_endCombatCanvas.Get())
        end->SetEnabled(true);
    SetShown(m_endCombatUI, true);

    StartLoseTutorialIfNeeded(playerWins);
    CombatDataManager& fight = *CombatDataManager::GetInstance();
    fight.LastFightWinner = playerWins ? ECharacterType::PLAYER : ECharacterType::ENEMY;

    // The first tutorial fight sends no report and checks no campaign progress; it completes its
    // tutorial block and shows its own texts instead.
    if (!IsFirstTutorialFight()) {
        CheckForBypassToChapterSelection(playerWins);
        const CombatController* combat = CombatController::GetInstance();
        const FightCharacter* enemy = combat ? combat->m_enemy.Get() : nullptr;
        // Hit points that are not a number the server can check go as 0.
        const float hp = enemy ? enemy->HealthPoints : 0.0f;
        // Stored before the report goes out. With no enemy the value is 0 as well.
        fight.SetEndCombatEnemyHP(std::isfinite(hp) ? hp : 0.0f);
        if (CoreManager* core = ExistingCoreManager())
            core->S_SendCombatReport(CombatActionsLogger::GetInstance()->GetLogsList());
        else
            Platform::Log::Error(K_TAG, "no connection; the fight is not reported");
        if (CombatEndUI* results = m_endCombatUI.Get())
            results->Initialize(playerWins, leftTheFight);
    } else {
        RecordCompletedTutorialBlock(K_TUTORIAL_COMBAT_BLOCK);
        if (CombatEndUI* results = m_endCombatUI.Get())
            results->InitializeTutorialFightTexts();
    }
}

void CombatUI::StartLoseTutorialIfNeeded(bool playerWins) {
    // Only a manual campaign loss on map 1 or later counts. Any other result, including an
    // automatic loss or a fight in another mode, resets the streak to 0.
    if (GameState::GetLastCombatMode() != ECombatMode::CAMPAIGN ||
        GameState::GetIsCombatControlModeAuto() || GameState::GetIsAutoCombatSequence() ||
        playerWins || GameState::GetLastMapPlayed() < 1) {
        GameState::SetNonAutoCombatsLostInARow(0);
        return;
    }
    GameState::AddNonAutoCombatLostInARow();
    // The first loss only raises the counter to 1; the second makes it 2 and starts the block if
    // the player's level is within the limit. The counter is not reset here, so a third loss in a
    // row invokes it again.
    if (CharacterManager::Player.Level <= K_LOSE_STREAK_MAX_LEVEL &&
        GameState::GetNonAutoCombatsLostInARow() >= 2) {
        Platform::Log::Info(K_TAG,
                            "lost in a row: tutorial block " + std::to_string(K_LOSE_COMBAT_BLOCK));
        StartIndividualTutorialBlock.Invoke(K_LOSE_COMBAT_BLOCK);
    }
}

void CombatUI::CheckForBypassToChapterSelection(bool playerWins) {
    if (!playerWins || GameState::GetLastCombatMode() != ECombatMode::CAMPAIGN)
        return;
    const int chapter = GameState::GetLastChapterPlayed();
    const int map = GameState::GetLastMapPlayed();
    const int node = GameState::GetLastNodePlayed();
    // A node of -1 is never looked up in the campaign database.
    if (node == -1)
        return;
    const CampaignDatabase& campaign = CampaignDatabase::GetInstance();
    const bool mapFinisher = campaign.IsNodeMapFinisher(chapter, map, node);
    const bool chapterFinisher = campaign.IsNodeChapterFinisher(chapter, map, node);
    // Finishing either a map or a chapter sends the player to chapter selection. The second flag
    // is true only for a chapter, so finishing just a map overwrites an earlier true with false.
    if (mapFinisher || chapterFinisher) {
        GameState::SetMustBypassToChapterSelection(true);
        GameState::SetChapterWasCompletedLastFight(chapterFinisher);
    }
}

}  // namespace Korvane
