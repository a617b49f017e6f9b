#pragma once
// The main menu's fighter: the player's model from the shipped fighter
// template, dressed from the player's record when the menu starts. While it
// lives the fight engine sees a main menu (IMainMenuPresence): menu animator
// sets, no hit windows. When dressed it traces "fighter_dressed" with the
// part in each slot, the animator set and the controller, then loads the
// fighter's menu sounds.

#include "combat/IMainMenuPresence.h"
#include "platform/core/Component.h"
#include "platform/core/Task.h"

namespace Korvane {

class FightCharacter;

class MainMenuFighter : public Platform::Component, public IMainMenuPresence {
public:
    static constexpr const char* K_FIGHTER_TEMPLATE = "Prefabs/Fighter";

    bool IsInVersusOrInventory() const override { return false; }
    bool IsInVersus() const override { return false; }
    FightCharacter* GetMenuFighter() const override { return m_fighter.Get(); }
    // Dresses the fighter again from the record (the server changed it).
    Platform::Task<void> RenderPlayerCharacterSequence() override;

    FightCharacter* GetFighter() const { return m_fighter.Get(); }
    bool IsDressed() const { return m_dressed; }
    bool MenuSoundsLoaded() const { return m_menuSoundsLoaded; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Task<void> Dress();
    void TraceDressed() const;

    Platform::Ref<FightCharacter> m_fighter;
    bool m_dressed = false;
    bool m_menuSoundsLoaded = false;
};

}  // namespace Korvane
