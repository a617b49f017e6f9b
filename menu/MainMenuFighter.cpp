/*
 * Loads the player's fighter, gets it dressed and reports the result. Load makes the object and
 * fills it from the player's record, and OnFirstRender then marks it dressed, traces it and starts
 * the sounds, whether Dress or the render sequence brought it that far. The coroutines can outlive
 * this component or its fighter, so they keep a reference to each and test it after a wait before
 * touching members.
 */
#include "menu/MainMenuFighter.h"

#include <nlohmann/json.hpp>

#include "appearance/CharacterComposer.h"
#include "combat/CharacterParser.h"
#include "combat/FightCharacter.h"
#include "combat/FightCharacterSoundsLoader.h"
#include "creation/InitSequence.h"
#include "foundation/data/CharacterManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/prefab/PrefabLoader.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "MainMenuFighter";

const char* SlotName(EObjectSlot slot) {
    switch (slot) {
        case EObjectSlot::HEAD:
            return "HEAD";
        case EObjectSlot::TORSO:
            return "TORSO";
        case EObjectSlot::HANDS:
            return "HANDS";
        case EObjectSlot::LEGS:
            return "LEGS";
        case EObjectSlot::HELMET:
            return "HELMET";
        case EObjectSlot::BEARD:
            return "BEARD";
        case EObjectSlot::LEFT_HAND:
            return "LEFT_HAND";
        case EObjectSlot::RIGHT_HAND:
            return "RIGHT_HAND";
        case EObjectSlot::HAIR:
            return "HAIR";
        case EObjectSlot::UNKNOWN:
            return "UNKNOWN";
        case EObjectSlot::LEGS_CLOTH:
            return "LEGS_CLOTH";
    }
    return "?";
}

}  // namespace

void MainMenuFighter::Awake() {
    IMainMenuPresence::SetInstance(this);
}

void MainMenuFighter::OnDestroy() {
    // Cleared only if this object is still the registered one, so a menu fighter that has taken
    // its place stays registered.
    if (IMainMenuPresence::GetInstance() == this)
        IMainMenuPresence::SetInstance(nullptr);
}

void MainMenuFighter::Start() {
    // With a sequence in the scene, dressing here as well would run two dressings of the same
    // fighter, so it is left to the sequence.
    if (!InitSequence::Instance())
        Dress();
}

Platform::Task<void> MainMenuFighter::Load() {
    const Platform::Ref<MainMenuFighter> self(*this);
    // A caller that arrives during the load waits frame by frame until the state changes, rather
    // than making a second fighter.
    if (m_load == ELoad::LOADING) {
        while (self && m_load == ELoad::LOADING) co_await Platform::Tasks::NextFrame();
        co_return;
    }
    if (m_load == ELoad::DONE)
        co_return;
    m_load = ELoad::LOADING;
    Platform::PrefabAssetPtr asset = co_await Platform::PrefabLoader::LoadAsync(K_FIGHTER_TEMPLATE);
    if (!self)
        co_return;
    if (!asset) {
        Platform::Log::Error(K_TAG, "no fighter template; the menu shows no fighter");
        // A failed load also ends as DONE, so waiting callers are let go and later ones don't try
        // again. They have to test the fighter itself, which stays empty.
        m_load = ELoad::DONE;
        co_return;
    }
    Platform::Ref<Platform::GameObject> object = asset->Instantiate();
    // The asset is released once the instance has been made from it; nothing below uses it.
    Platform::PrefabLoader::Release(asset);
    FightCharacter* fighter = object ? object->GetComponent<FightCharacter>().Get() : nullptr;
    if (!fighter) {
        Platform::Log::Error(K_TAG, "the fighter template has no fighter");
        m_load = ELoad::DONE;
        co_return;
    }
    object->SetName("PlayerFighter");
    m_fighter = Platform::Ref<FightCharacter>(*fighter);
    fighter->m_characterIndex = 0;
    fighter->SetCharacterData(&CharacterManager::Player);
    fighter->CheckForEquipmentUnlockInTalents();
    // The composer builds its skeleton map when it starts: a frame first.
    co_await Platform::Tasks::NextFrame();
    if (!self)
        co_return;
    // The fighter is looked up again, since the raw pointer from before the frame's wait may no
    // longer be valid.
    if (FightCharacter* loaded = m_fighter.Get())
        CharacterParser::LoadCharacter(*loaded, nullptr);
    // Set last, so callers waiting on the state find the record already loaded into the fighter.
    m_load = ELoad::DONE;
}

Platform::Task<void> MainMenuFighter::Dress() {
    const Platform::Ref<MainMenuFighter> self(*this);
    co_await Load();
    if (!self || !m_fighter)
        co_return;
    co_await m_fighter->UpdateCharacter(true);
    if (self && m_fighter)
        OnFirstRender();
}

void MainMenuFighter::OnFirstRender() {
    // The first call wins: later ones neither trace nor load the sounds again.
    if (m_dressed || !m_fighter)
        return;
    m_dressed = true;
    TraceDressed();
    LoadMenuSounds();
}

Platform::Task<void> MainMenuFighter::LoadMenuSounds() {
    const Platform::Ref<MainMenuFighter> self(*this);
    FightCharacter* fighter = m_fighter.Get();
    if (!fighter)
        co_return;
    // What the menu fighter plays (its shout, its shield's and its steps'
    // sounds) is loaded once its first look is up.
    FightCharacterSoundsLoader sounds;
    co_await sounds.LoadMenuSounds(*fighter);
    // Stays false if the fighter disappeared while its sounds were loading.
    if (self)
        m_menuSoundsLoaded = static_cast<bool>(m_fighter);
}

Platform::Task<void> MainMenuFighter::RenderPlayerCharacterSequence() {
    FightCharacter* fighter = m_fighter.Get();
    // Before the first dressing there is no look to replace, so the request is dropped.
    if (!fighter || !m_dressed)
        co_return;
    // The record is read into the fighter before either way of dressing, which would otherwise
    // show the old equipment.
    CharacterParser::RetrieveCharacterData(*fighter);
    // Once the menu's render sequence has baked the look, a re-dress goes
    // through it: the targets are made again, the parts placed, the bake
    // swapped in (a bare re-dress would show the released targets).
    InitSequence* sequence = InitSequence::Instance();
    if (sequence && sequence->m_playerTexGen)
        co_await sequence->RenderPlayerCharacter();
    else
        co_await fighter->UpdateCharacter(true);
    TraceDressed();
}

void MainMenuFighter::TraceDressed() const {
    FightCharacter* fighter = m_fighter.Get();
    CharacterComposer* composer = fighter ? fighter->GetComposer() : nullptr;
    if (!composer || !Platform::Trace::Active())
        return;
    nlohmann::ordered_json parts = nlohmann::ordered_json::object();
    // A skinned part is named by its mesh, other parts by their object with the instance suffix
    // cut off: "Sword(Clone)" becomes "Sword".
    auto partName = [](const Platform::Renderer& r) -> std::string {
        if (auto* skinned = dynamic_cast<const Platform::SkinnedMeshRenderer*>(&r))
            if (skinned->GetSharedMesh())
                return skinned->GetSharedMesh()->GetName();
        std::string name = r.GetGameObject().GetName();
        if (auto at = name.find("(Clone)"); at != std::string::npos)
            name.erase(at);
        return name;
    };
    // The loop needs the slots to be numbered from 0 without gaps and LEGS_CLOTH to be the last; a
    // slot added after it would not be traced.
    for (int i = 0; i <= static_cast<int>(EObjectSlot::LEGS_CLOTH); ++i) {
        const auto slot = static_cast<EObjectSlot>(i);
        nlohmann::ordered_json names = nlohmann::ordered_json::array();
        // Parts waiting to be destroyed are left out, as they belong to the look that was just
        // replaced.
        if (auto found = composer->skinnedObjects.find(slot);
            found != composer->skinnedObjects.end())
            for (const auto& r : found->second)
                if (r && !r->GetGameObject().IsPendingDestroy())
                    names.push_back(partName(*r));
        if (auto found = composer->notSkinnedObjects.find(slot);
            found != composer->notSkinnedObjects.end() && found->second &&
            !found->second->GetGameObject().IsPendingDestroy())
            names.push_back(partName(*found->second));
        // Empty slots are omitted. One name is written as a plain string, two or more as an array,
        // so a reader of the trace must accept both forms.
        if (!names.empty())
            parts[SlotName(slot)] = names.size() == 1 ? names[0] : names;
    }
    std::string controller;
    if (auto animator = fighter->GetComponent<Platform::Anim::Animator>())
        if (const auto& c = animator->GetRuntimeAnimatorController())
            controller = c->GetName();
    Platform::Trace::Emit("fighter_dressed",
                          {{"character", fighter->m_characterIndex},
                           {"parts", parts},
                           {"animation_set", ToName(fighter->m_menuAnimationSet)},
                           {"controller", controller}});
}

}  // namespace Korvane
