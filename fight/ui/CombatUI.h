#pragma once
// The fight scene's HUD and the hinge to what follows the fight. It owns
// the start banner, the fight canvas (fighter panels, special-attack bar,
// floating texts) and the end canvas (the results screen), fades the fight
// canvas in when the intro hands over, pauses the fight when the
// application loses focus, and at the end records the winner, keeps the
// lose streak and the campaign's chapter bypass, reports the fight to the
// server and opens the results.
//
// It registers as the fight engine's ICombatUI while it lives; a fight
// without it plays the same, headless.
//
// Floating texts come from six pools of pre-made instances (1 energy, 3
// block, 3 for each of the four damage kinds); a pool that runs dry grows
// by one, and a text that ends goes back by being deactivated.

#include <string>
#include <vector>

#include "combat/ICombatUI.h"
#include "foundation/ui/UI.h"
#include "platform/core/Event.h"

namespace Platform {
class Canvas;
}

namespace Korvane {

class CombatEndUI;
class CombatPlayerInfoUI;
class CombatStartUI;
class PopupLvlUpUI;

class CombatUI : public UI, public ICombatUI {
public:
    using EUIInfoTextType = ICombatPlayerInfoUI::EUIInfoTextType;

    static CombatUI* GetInstance() { return s_instance; }

    // The tutorial block framework starts the block it is told here (the
    // lose streak's block 3); until it exists the request is only logged.
    static inline Platform::Event<int> StartIndividualTutorialBlock;
    static constexpr int K_LOSE_COMBAT_BLOCK = 3;
    static constexpr int K_TUTORIAL_COMBAT_BLOCK = 0;
    static constexpr int K_LOSE_STREAK_MAX_LEVEL = 29;

    // ---- Scene references (set by the HUD's layout)
    Platform::Ref<Platform::Canvas> m_combatCanvas;
    Platform::Ref<Platform::Canvas> m_endCombatCanvas;
    Platform::Ref<CombatStartUI> m_startCombatUI;
    Platform::Ref<CombatEndUI> m_endCombatUI;
    float m_combatEndWaitTime = 3;
    bool m_isCombatTextUIEnabled = true;
    Platform::Ref<CombatPlayerInfoUI> m_playerInfoUI;
    Platform::Ref<CombatPlayerInfoUI> m_enemyInfoUI;
    // Templates are prefab keys; an empty or unknown key is a missing template.
    std::string m_skillButtonTemplate;
    Platform::Ref<Platform::GameObject> m_skillButtonParent;
    std::string m_UITextEnergyTemplate;
    std::string m_UITextBlockTemplate;
    std::string m_UITextDamagePlayerTemplate;
    std::string m_UITextDamagePlayerCritTemplate;
    std::string m_UITextDamageEnemyTemplate;
    std::string m_UITextDamageEnemyCritTemplate;
    std::vector<Platform::Ref<Platform::GameObject>> m_UITextEnergyList;
    std::vector<Platform::Ref<Platform::GameObject>> m_UITextBlockList;
    std::vector<Platform::Ref<Platform::GameObject>> m_UITextDamagePlayerList;
    std::vector<Platform::Ref<Platform::GameObject>> m_UITextDamagePlayerCritList;
    std::vector<Platform::Ref<Platform::GameObject>> m_UITextDamageEnemyList;
    std::vector<Platform::Ref<Platform::GameObject>> m_UITextDamageEnemyCritList;
    Platform::Ref<PopupLvlUpUI> m_popupLvlUpUI;
    float m_infoTextTimeOnScreen = 2;
    float m_damageTextTimeOnScreen = 1.5f;
    bool m_UITextFadeOut = true;

    // ---- ICombatUI
    ICombatPlayerInfoUI* GetPlayerInfo(int characterIndex) override;
    void SetCombatCanvasEnabled(bool enabled) override;
    void ShowStartBanner(bool show) override;
    void InitializeForCombat(float blendTime) override;
    Platform::Task<void> CreateSkillButtons(FightCharacter& fighter,
                                            FightCharacter& opponent) override;
    void ClearSkillButtons(TalentTree& talents) override;
    void EndCombat(bool playerWins, bool leftTheFight) override;
    float CombatEndWaitTime() const override { return m_combatEndWaitTime; }
    void SetMainMenuButtonInteractable(bool interactable) override;

    // ---- Pools
    // The first free instance of the kind's pool (grown by one when all
    // run); null for a kind outside the three or a pool without template.
    Platform::Ref<Platform::GameObject> GetFreeUITextInstance(int charIndex, bool isCritical,
                                                              EUIInfoTextType type);
    // Makes count instances into the kind's pool; the last one made, or null.
    Platform::Ref<Platform::GameObject> CreateUITextInstance(int count, EUIInfoTextType type,
                                                             int charIndex, bool isCritical);

    // ---- The end's rules, on the local settings
    static void StartLoseTutorialIfNeeded(bool playerWins);
    // Only a won campaign fight on a map's or chapter's last node sends the
    // campaign back to the chapters; another mode's fight keeps the flag.
    static void CheckForBypassToChapterSelection(bool playerWins);
    // The combat tutorial's record of a finished block.
    static void RecordCompletedTutorialBlock(int block);
    // The first tutorial fight: the tutorial not done and no block completed.
    static bool IsFirstTutorialFight();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    std::vector<Platform::Ref<Platform::GameObject>>* PoolOf(EUIInfoTextType type, int charIndex,
                                                             bool isCritical);
    const std::string& TemplateOf(EUIInfoTextType type, int charIndex, bool isCritical) const;
    Platform::Task<void> LoadSkillIcon(Platform::Ref<Platform::GameObject> button, std::string key);

    static inline CombatUI* s_instance = nullptr;
    int m_lerpListener = 0;
};

}  // namespace Korvane
