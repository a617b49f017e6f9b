/*
 * Copies the player's data from CharacterManager::Player into texts, icons and a bar, and repeats
 * this when events say the data changed. Awake fills the rank and the countdowns, then registers
 * the panel and subscribes it. After that, InitializeValues redraws the rest, while the rank,
 * protection and rage events bring their new value with them. OnDestroy undoes the subscriptions,
 * which only a registered panel has.
 */
#include "menu/CharacterInfoUI.h"

#include <algorithm>
#include <string>

#include "combat/CharacterParser.h"
#include "connection/CoreManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/ui/Countdown.h"
#include "foundation/ui/SetShown.h"
#include "foundation/util/Constants.h"
#include "foundation/util/RichText.h"
#include "foundation/util/Utils.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tween.h"
#include "progression/arena/RankIcon.h"

namespace Korvane {
namespace {

Platform::Ref<CharacterInfoUI>& InstanceRef() {
    static Platform::Ref<CharacterInfoUI> instance;
    return instance;
}

}  // namespace

CharacterInfoUI* CharacterInfoUI::GetInstance() {
    return InstanceRef().Get();
}

void CharacterInfoUI::Awake() {
    const CharacterData& player = CharacterManager::Player;
    // Rank, protection and rage are filled here because InitializeValues does not touch them;
    // afterwards their own events change them.
    UpdatePlayerProtectionTime(player.ProtectionEndTime);
    if (RankIcon* icon = rankIcon.Get())
        icon->SetRank(player.RankPoints);
    UpdatePlayerRageTime(player.RageEndTime);
    // A destroyed panel reads as none, so the next one registers.
    if (CharacterInfoUI* live = InstanceRef().Get();
        live && live != this && !live->IsPendingDestroy()) {
        Platform::Destroy(GetTransform().GetRoot().GetGameObject());
        return;
    }
    InstanceRef() = Platform::Ref<CharacterInfoUI>(*this);
    ICharacterInfoUI::SetInstance(this);
    // Marks that this panel subscribes; OnDestroy relies on it to skip a duplicate that has no
    // listeners to remove.
    m_registered = true;
    Subscribe();
}

void CharacterInfoUI::Subscribe() {
    // The listeners hold a Ref and check it first, so an event that arrives after the panel is
    // gone does nothing.
    const Platform::Ref<CharacterInfoUI> self(*this);
    m_loadedListener = CharacterParser::OnCharacterLoaded.Add([this, self] {
        if (!self)
            return;
        // Once: the values after the player's fighter is loaded.
        CharacterParser::OnCharacterLoaded.Remove(m_loadedListener);
        // Zero tells OnDestroy that this listener is already removed.
        m_loadedListener = 0;
        InitializeValues();
    });
    m_nameListener = CoreManager::OnNameVisibleUpdatedEvent.Add([self] {
        if (auto* panel = self.Get())
            panel->UpdateName();
    });
    m_dataListener = CoreManager::OnGetMyCharacterDataDoneEvent.Add([self] {
        if (auto* panel = self.Get())
            panel->InitializeValues();
    });
    m_rankListener = CoreManager::PlayerRankUpdated.Add([self](int rank) {
        if (auto* panel = self.Get())
            panel->UpdatePlayerRank(rank);
    });
    m_protectionListener = CoreManager::PlayerProtectionTimeUpdated.Add([self](DateTime end) {
        if (auto* panel = self.Get())
            panel->UpdatePlayerProtectionTime(end);
    });
    m_attackedListener = CoreManager::OnIsBeingAttackedInArena.Add([self] {
        if (auto* panel = self.Get())
            panel->SetIsBeingAttacked();
    });
    m_rageListener = CoreManager::PlayerRageTimeUpdated.Add([self](DateTime end) {
        if (auto* panel = self.Get())
            panel->UpdatePlayerRageTime(end);
    });
}

void CharacterInfoUI::OnDestroy() {
    if (!m_registered)
        return;
    if (m_loadedListener)
        CharacterParser::OnCharacterLoaded.Remove(m_loadedListener);
    CoreManager::OnNameVisibleUpdatedEvent.Remove(m_nameListener);
    CoreManager::OnGetMyCharacterDataDoneEvent.Remove(m_dataListener);
    CoreManager::PlayerRankUpdated.Remove(m_rankListener);
    CoreManager::PlayerProtectionTimeUpdated.Remove(m_protectionListener);
    CoreManager::OnIsBeingAttackedInArena.Remove(m_attackedListener);
    CoreManager::PlayerRageTimeUpdated.Remove(m_rageListener);
    // A new panel may register while this one is pending destruction, so the slot is cleared only
    // if it still holds this one.
    if (ICharacterInfoUI::GetInstance() == this)
        ICharacterInfoUI::SetInstance(nullptr);
}

void CharacterInfoUI::ShowCanvas(bool flag) {
    if (Platform::Canvas* canvas = m_canvas.Get())
        canvas->SetEnabled(flag);
    // Showing reads the player's data again, so a change made without an event while the panel was
    // hidden still appears.
    if (flag)
        InitializeValues();
}

void CharacterInfoUI::InitializeValues() {
    SetClassIcon();
    UpdateName();
    UpdateExperienceBar();
    UpdateLevel();
    SetIsBeingAttacked();
}

void CharacterInfoUI::SetClassIcon() {
    // All three go off first, so a change of class leaves no second icon, and a class outside the
    // three shows none.
    SetShown(m_knightClassGO, false);
    SetShown(m_warriorClassGO, false);
    SetShown(m_assassinClassGO, false);
    switch (CharacterManager::Player.CharacterClass) {
        case EClass::KNIGHT:
            SetShown(m_knightClassGO, true);
            break;
        case EClass::WARRIOR:
            SetShown(m_warriorClassGO, true);
            break;
        case EClass::ASSASSIN:
            SetShown(m_assassinClassGO, true);
            break;
        default:
            break;
    }
}

void CharacterInfoUI::UpdateName() {
    const std::string& name = CharacterManager::Player.NameVisible;
    // An empty name keeps the text shown before.
    if (name.empty())
        return;
    // The name is the server's text: its markup shows as typed, only the
    // code's colour is ours.
    if (Platform::Text* text = m_nameText.Get())
        text->SetText(Utils::GetNameWithCodeColor(RichText::Neutralise(name)));
}

void CharacterInfoUI::UpdateExperienceBar() {
    const CharacterData& player = CharacterManager::Player;
    Platform::Text* text = m_expText.Get();
    // At the top level there is no next level to count towards, so the bar is full and the figures
    // give way to a word.
    if (player.Level == Constants::K_MAX_LEVEL) {
        if (text)
            text->SetText("MAX");
        SetBarPercentage(1.0f);
        return;
    }
    if (text)
        text->SetText(std::to_string(player.CurrentExperience) + " / " +
                      std::to_string(player.ExperienceToFirstNextLevel));
    // Nothing needed to go up (a server slip): an empty bar, not a division by zero.
    if (player.ExperienceToFirstNextLevel <= 0) {
        SetBarPercentage(0.0f);
        return;
    }
    // The casts keep the fraction: 150 of 600 gives 0.25, where whole-number division would give
    // 0.
    SetBarPercentage(static_cast<float>(player.CurrentExperience) /
                     static_cast<float>(player.ExperienceToFirstNextLevel));
}

void CharacterInfoUI::UpdateLevel() {
    if (Platform::Text* text = m_playerLevelText.Get())
        text->SetText(std::to_string(CharacterManager::Player.Level));
}

std::optional<glm::vec3> CharacterInfoUI::GetExperienceBarFramePosition() const {
    // The position is that of the experience text, not of the sliding fill; without a text there
    // is no position to give.
    const Platform::Text* text = m_expText.Get();
    if (!text)
        return std::nullopt;
    return text->GetTransform().GetPosition();
}

void CharacterInfoUI::SetBarPercentage(float percentage) {
    Platform::GameObject* bar = m_expBar.Get();
    const Platform::GameObject* from = pointInitBar.Get();
    const Platform::GameObject* to = pointEndBar.Get();
    // Both markers are needed to know the bar's range; if one is missing, the bar stays where it
    // is.
    if (!bar || !from || !to)
        return;
    const float x0 = from->GetTransform().GetPosition().x;
    const float x1 = to->GetTransform().GetPosition().x;
    glm::vec3 at = bar->GetTransform().GetPosition();
    // With markers at x 100 and 300, a share of 0.25 puts the bar at 150. The clamp holds a share
    // above 1 at 300 and one below 0 at 100; y and z stay as they were.
    at.x = x0 + (x1 - x0) * std::clamp(percentage, 0.0f, 1.0f);
    bar->GetTransform().SetPosition(at);
}

void CharacterInfoUI::SetIsBeingAttacked() {
    SetShown(isBeingAttackedIcon, CharacterManager::Player.IsBeingAttackedInArena);
}

void CharacterInfoUI::UpdatePlayerRank(int rankPoints) {
    if (RankIcon* icon = rankIcon.Get())
        icon->SetRank(rankPoints);
}

void CharacterInfoUI::UpdatePlayerProtectionTime(DateTime end) {
    Countdown* timer = protectionTimer.Get();
    if (!timer)
        return;
    // The end time goes in before the object is activated, and the active state is read only after
    // both, so a countdown that is already over gets neither icon nor pulse here.
    timer->SetEndDateTime(end);
    Platform::GameObject& object = timer->GetGameObject();
    object.SetActive(true);
    // The countdown's end action may have hidden it at once.
    if (!object.ActiveSelf())
        return;
    SetShown(protectionIcon, true);
    Platform::Transform& t = object.GetTransform();
    // A pulse: up to 1.25 in 0.3 s, then back to 1 in 0.15 s, so 0.45 s in all. The second step
    // goes through a Ref because the object may be destroyed during the first.
    Platform::Tweens::Scale(t, glm::vec3(1.25f), 0.3f)
        .OnComplete([target = Platform::Ref<Platform::GameObject>(object)] {
            if (auto* o = target.Get())
                Platform::Tweens::Scale(o->GetTransform(), glm::vec3(1.0f), 0.15f);
        });
}

void CharacterInfoUI::UpdatePlayerRageTime(DateTime end) {
    Countdown* timer = rageTimer.Get();
    if (!timer)
        return;
    timer->SetEndDateTime(end);
    // Same order as for protection but without the pulse: the icon is shown only if the countdown
    // is still active after this call.
    timer->GetGameObject().SetActive(true);
    if (timer->GetGameObject().ActiveSelf())
        SetShown(rageIcon, true);
}

}  // namespace Korvane
