/*
 * Shows timed fight effects with a fixed pool of icons. The manager fills the pool on waking; a
 * request takes the first idle icon, places it by its column's count and raises that count. The
 * icon then runs its own timer and hides itself, or is hidden early by condition and fighter, and
 * either way reports back so that the count falls again. The busy flag is what marks an icon as
 * taken, so it has to change together with the object's visibility.
 */
#include "fight/ui/CombatBuffManagerUI.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Prefabs.h"

namespace Korvane {
namespace {
constexpr const char* K_TAG = "CombatBuffManagerUI";
}

void CombatBuffUI::Show(const glm::vec2* position, EType type, ECondition condition, int charIndex,
                        const std::string& sprite, float duration) {
    if (Platform::Image* image = m_sprite.Get())
        image->SetSprite(sprite);
    m_name = condition;
    m_isBusy = true;
    // A null position leaves the icon where it is, which is how a running icon restarts without
    // moving.
    if (position)
        GetTransform().SetLocalPosition({position->x, position->y, 0});
    m_type = type;
    m_charIndex = charIndex;
    GetGameObject().SetActive(true);
    m_maxDuration = duration;
    m_duration = duration;
}

// Reports the type and fighter stored by the last Show, so the count that falls belongs to the
// icon's own column. The busy flag is cleared first, so the icon is free again by the time the
// manager hears of it.
void CombatBuffUI::Hide() {
    m_isBusy = false;
    m_name = ECondition::NONE;
    GetGameObject().SetActive(false);
    if (CombatBuffManagerUI* manager = m_buffsUI.Get())
        manager->NotifyHide(m_type, m_charIndex);
}

void CombatBuffUI::Update() {
    if (m_duration > 0) {
        // The overlay fills as time runs out: with 3 of 4 seconds left it stands at 1 - 3/4 =
        // 0.25. A duration of zero or less skips this branch, and the icon hides on its first
        // update.
        if (Platform::Image* overlay = m_overlay.Get())
            overlay->SetFillAmount(m_maxDuration > 0 ? 1 - m_duration / m_maxDuration : 1);
        m_duration -= Platform::Time::DeltaTime();
    } else if (m_isBusy) {
        Hide();
    }
}

void CombatBuffManagerUI::Awake() {
    s_instance = this;
    ICombatBuffManagerUI::SetInstance(this);
    if (m_buffTemplate.empty() || !Platform::Prefabs::Has(m_buffTemplate)) {
        Platform::Log::Warning(K_TAG, "no icon template; no buff is shown");
        return;
    }
    while (static_cast<int>(m_buffList.size()) < m_buffInstances) {
        Platform::Ref<Platform::GameObject> object =
            Platform::Prefabs::Instantiate(m_buffTemplate, &GetTransform());
        Platform::Ref<CombatBuffUI> icon =
            object ? object->GetComponent<CombatBuffUI>() : Platform::Ref<CombatBuffUI>();
        // The same template would fail again on every pass, so filling stops here; icons already
        // made stay usable.
        if (!icon) {
            Platform::Log::Warning(K_TAG, "the icon template carries no icon; no more icons");
            if (object)
                Platform::Destroy(object);
            return;
        }
        icon->m_buffsUI = Platform::Ref<CombatBuffManagerUI>(*this);
        object->GetTransform().SetLocalPosition({0, 0, 0});
        object->GetTransform().SetLocalScale({1, 1, 1});
        object->SetActive(false);
        m_buffList.push_back(icon);
    }
}

void CombatBuffManagerUI::OnDestroy() {
    if (s_instance == this)
        s_instance = nullptr;
    if (ICombatBuffManagerUI::GetInstance() == this)
        ICombatBuffManagerUI::SetInstance(nullptr);
}

// A condition without a case of its own gets the blind rage sprite.
const std::string& CombatBuffManagerUI::SpriteOf(ECondition condition) const {
    switch (condition) {
        case ECondition::STUN_TREMOR:
            return m_stun_Tremor;
        case ECondition::DECREASE_DAMAGE_DEMORALIZING_HOWL:
            return m_reduceDamage_DemoralizingHowl;
        case ECondition::BLEED:
            return m_bleed;
        case ECondition::ROLL:
            return m_roll;
        default:
            return m_increaseDamage_BlindRage;
    }
}

// Returns a reference so that callers change the stored count itself. Index 0 is the player; every
// other index counts as the opponent.
int& CombatBuffManagerUI::CountOf(EType type, int characterIndex) {
    if (characterIndex == 0)
        return type == EType::BUFF ? m_playerBuffCount : m_playerDebuffCount;
    return type == EType::BUFF ? m_enemyBuffCount : m_enemyDebuffCount;
}

float CombatBuffManagerUI::ColumnX(EType type, int characterIndex) const {
    if (characterIndex == 0)
        return type == EType::BUFF ? m_playerBuffPosX : m_playerDebuffPosX;
    return type == EType::BUFF ? m_enemyBuffPosX : m_enemyDebuffPosX;
}

void CombatBuffManagerUI::ShowBuff(EType type, int characterIndex, ECondition condition,
                                   float duration) {
    const std::string& sprite = SpriteOf(condition);
    // The restart reuses the icon's place and leaves the count alone, since no icon is added to
    // the column. Other conditions take a new icon each time, even when one is already shown.
    if (condition == ECondition::BLEED) {
        for (auto& ref : m_buffList) {
            CombatBuffUI* icon = ref.Get();
            if (icon && icon->m_isBusy && icon->GetName() == ECondition::BLEED &&
                icon->GetCharIndex() == characterIndex) {
                icon->Show(nullptr, type, condition, characterIndex, sprite, duration);
                return;
            }
        }
    }
    CombatBuffUI* free = nullptr;
    for (auto& ref : m_buffList) {
        if (CombatBuffUI* icon = ref.Get(); icon && !icon->m_isBusy) {
            free = icon;
            break;
        }
    }
    // With no free icon the column's count stays: raising it would push
    // every later icon of the column down for an icon never shown.
    if (!free) {
        Platform::Log::Warning(K_TAG, "every icon is in use; one is not shown");
        return;
    }
    int& count = CountOf(type, characterIndex);
    // The count is read before it is raised, so the first icon sits at the top. With the default
    // spacing, a third icon has count 2 and lands at 360 - 65 * 2 = 230.
    const glm::vec2 position{ColumnX(type, characterIndex),
                             m_notificationPosY + m_notificationSpaceY * static_cast<float>(count)};
    ++count;
    free->Show(&position, type, condition, characterIndex, sprite, duration);
}

// Hides only the first match in pool order; further icons of the same condition keep running. No
// match is not an error.
void CombatBuffManagerUI::HideBuff(ECondition condition, int characterIndex) {
    for (auto& ref : m_buffList) {
        CombatBuffUI* icon = ref.Get();
        if (icon && icon->m_isBusy && icon->GetName() == condition &&
            icon->GetCharIndex() == characterIndex) {
            icon->Hide();
            return;
        }
    }
}

void CombatBuffManagerUI::NotifyHide(EType type, int characterIndex) {
    int& count = CountOf(type, characterIndex);
    // Kept from going below zero, which would place the next icon above the column's top row.
    if (count > 0)
        --count;
}

}  // namespace Korvane
