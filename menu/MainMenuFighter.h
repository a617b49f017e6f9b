#pragma once
// The main menu's fighter: the player's model from the shipped fighter
// template, loaded from the player's record. With a render sequence in its
// scene the sequence dresses it behind the loading screen (the menu starts
// the load, the first bake calls OnFirstRender); without one it dresses
// itself when it starts. While it lives the fight engine sees a main menu
// (IMainMenuPresence): menu animator sets, no hit windows. Once dressed it
// traces "fighter_dressed" with the part in each slot, the animator set and
// the controller, then loads the fighter's menu sounds.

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

    // The template made and the record loaded, once; a second call waits for
    // the first.
    Platform::Task<void> Load();
    // The first bake of its look is in: dressed, traced, menu sounds loaded.
    void OnFirstRender();

    FightCharacter* GetFighter() const { return m_fighter.Get(); }
    bool IsDressed() const { return m_dressed; }
    bool MenuSoundsLoaded() const { return m_menuSoundsLoaded; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    enum class ELoad { NONE, LOADING, DONE };

    Platform::Task<void> Dress();
    Platform::Task<void> LoadMenuSounds();
    void TraceDressed() const;

    Platform::Ref<FightCharacter> m_fighter;
    ELoad m_load = ELoad::NONE;
    bool m_dressed = false;
    bool m_menuSoundsLoaded = false;
};

}  // namespace Korvane
