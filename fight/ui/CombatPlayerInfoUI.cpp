/*
 * Drives one fighter's panel and the texts that float over the fighters. Awake subscribes to two
 * static FightCharacter events, which move the health bar, and to the bound fighter's own update
 * event, which fills in name and badge once. Health arrives as absolute numbers and passes through
 * HealthRatio before SetHealthRatio places the bars. SpawnUIText is a separate path: it borrows a
 * text object from CombatUI's pools, places it, and leaves AnimateText to switch it off, which
 * makes it free again.
 */
#include "fight/ui/CombatPlayerInfoUI.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "combat/FightCharacter.h"
#include "fight/ui/CombatUI.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/ui/SetShown.h"
#include "foundation/util/RichText.h"
#include "foundation/util/Utils.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Korvane {

float CombatPlayerInfoUI::HealthRatio(float health, float maximum) {
    // Written as a negated comparison so that a NaN maximum is caught as well. With a maximum of
    // 120, health 30 gives 0.25 and health -5 gives 0.
    if (!(maximum > 0) || !std::isfinite(maximum) || !std::isfinite(health))
        return 0;
    // A finishing blow takes a fighter below 0; the bars stay within their limits.
    return std::clamp(health / maximum, 0.0f, 1.0f);
}

void CombatPlayerInfoUI::Awake() {
    // Both health events are static and fire for every fighter, so the handlers compare the index
    // with m_charIndex and drop the others.
    m_initListener =
        FightCharacter::InitHealthPoints.Add(*this, [this](int index, float health, float maximum) {
            OnInitHealthPoints(index, health, maximum);
        });
    m_damageListener = FightCharacter::DamageReceived.Add(
        *this, [this](int index, float health) { OnDamageReceived(index, health); });
    SubscribeFighter();
}

void CombatPlayerInfoUI::SubscribeFighter() {
    // m_fightChar has to be set before Awake runs. Without it there is no listener, and the update
    // event never reaches Initialize.
    FightCharacter* fighter = m_fightChar.Get();
    if (!fighter)
        return;
    m_subscribedFighter = Platform::Ref<Platform::Object>(*fighter);
    m_updatedListener = fighter->OnCharacterUpdated.Add(*this, [this] { Initialize(); });
}

void CombatPlayerInfoUI::Unsubscribe() {
    FightCharacter::InitHealthPoints.Remove(m_initListener);
    FightCharacter::DamageReceived.Remove(m_damageListener);
    // Both OnDisable and OnDestroy come through here; zeroing the ids keeps the second pass from
    // handing in an id that was already given back.
    m_initListener = m_damageListener = 0;
}

void CombatPlayerInfoUI::OnDisable() {
    Unsubscribe();
}

void CombatPlayerInfoUI::OnDestroy() {
    Unsubscribe();
    // This listener outlives OnDisable, so a panel that is destroyed before the fighter's first
    // update still has to take it off here.
    if (FightCharacter* fighter = m_fightChar.Get(); fighter && m_updatedListener)
        fighter->OnCharacterUpdated.Remove(m_updatedListener);
    m_updatedListener = 0;
}

void CombatPlayerInfoUI::Initialize() {
    // The listener removes itself on the first update, so later updates of the fighter do not
    // refill the panel.
    if (FightCharacter* fighter = m_fightChar.Get(); fighter && m_updatedListener)
        fighter->OnCharacterUpdated.Remove(m_updatedListener);
    m_updatedListener = 0;
    const FightCharacter* fighter = m_fightChar.Get();
    // A bound fighter decides the side; the panel's index is only the fallback when there is none.
    const bool isPlayer = fighter ? fighter->IsPlayer() : m_charIndex == 0;
    const CharacterData& record = isPlayer ? CharacterManager::Player : CharacterManager::Enemy;
    // Neutralise works on the raw name first, so it cannot touch what GetNameWithCodeColor adds
    // afterwards.
    if (Platform::Text* name = m_name.Get())
        name->SetText(Utils::GetNameWithCodeColor(RichText::Neutralise(record.NameVisible)));
    Platform::GameObject* badges[] = {m_knightClassGO.Get(), m_warriorClassGO.Get(),
                                      m_assassinClassGO.Get()};
    for (Platform::GameObject* badge : badges) {
        if (badge)
            badge->SetActive(false);
    }
    // The class value doubles as the index into badges (0 knight, 1 warrior, 2 assassin), so the
    // array order must follow EClass. With any other value all three badges stay off.
    const int cls = static_cast<int>(record.CharacterClass);
    if (cls >= 0 && cls < 3 && badges[cls])
        badges[cls]->SetActive(true);
}

void CombatPlayerInfoUI::SetHealthRatio(float ratio) {
    // With the default limits of -300 and 0, a ratio of 0.25 gives x = -225. Both bars slide to
    // the same x and keep their own y; only the green one also takes the ratio as its alpha.
    const float x = glm::mix(m_HPBarLimits.x, m_HPBarLimits.y, ratio);
    if (Platform::Image* green = m_HPBarGreen.Get()) {
        Platform::Transform& t = green->GetTransform();
        t.SetLocalPosition({x, t.GetLocalPosition().y, 0});
        Platform::Color colour = green->GetColor();
        colour.a = ratio;
        green->SetColor(colour);
    }
    if (Platform::Image* red = m_HPBarRed.Get()) {
        Platform::Transform& t = red->GetTransform();
        t.SetLocalPosition({x, t.GetLocalPosition().y, 0});
    }
}

void CombatPlayerInfoUI::OnInitHealthPoints(int index, float health, float maximum) {
    if (index != m_charIndex)
        return;
    // The damage event carries no maximum, so it is kept here. Until this event has arrived maxHP
    // is 0 and damage would show as an empty bar.
    maxHP = maximum;
    SetHealthRatio(HealthRatio(health, maxHP));
}

void CombatPlayerInfoUI::OnDamageReceived(int index, float health) {
    if (index != m_charIndex)
        return;
    SetHealthRatio(HealthRatio(health, maxHP));
}

void CombatPlayerInfoUI::SpawnUIText(int characterIndex, glm::vec3 spawnPosition, int damageValue,
                                     bool isCritical, EUIInfoTextType type,
                                     const std::string& customText) {
    CombatUI* hud = CombatUI::GetInstance();
    if (!hud || !hud->m_isCombatTextUIEnabled)
        return;
    // The result is empty when the pool has no free text and its template is not registered; then
    // nothing is shown.
    Platform::Ref<Platform::GameObject> instance =
        hud->GetFreeUITextInstance(characterIndex, isCritical, type);
    Platform::GameObject* object = instance.Get();
    if (!object)
        return;
    // Being active is what marks the instance as taken, so the next call to GetFreeUITextInstance
    // passes over it.
    object->SetActive(true);
    Platform::Transform* child =
        object->GetTransform().ChildCount() > 0 ? object->GetTransform().GetChild(0) : nullptr;
    Platform::Ref<Platform::Text> text = child
                                             ? child->GetGameObject().GetComponent<Platform::Text>()
                                             : Platform::Ref<Platform::Text>();
    if (Platform::Text* label = text.Get()) {
        Platform::Color colour = label->GetColor();
        // A reused text may still carry the lowered alpha of its last fade.
        colour.a = 1;
        label->SetColor(colour);
        label->SetText(customText.empty() ? std::to_string(damageValue) : customText);
    }
    float timeOnScreen = hud->m_damageTextTimeOnScreen;
    if (type == EUIInfoTextType::ENERGY) {
        // Energy texts take the position as local coordinates; the other types treat it as a world
        // point and project it to the screen.
        object->GetTransform().SetLocalPosition(spawnPosition);
        timeOnScreen = hud->m_infoTextTimeOnScreen;
    } else {
        glm::vec3 screen = spawnPosition;
        if (Platform::Camera* camera = Platform::Camera::Main().Get())
            screen = camera->WorldToScreenPoint(spawnPosition);
        // A projected y of 600 becomes 450 for index 0 and 550 for any other index. Without a main
        // camera the drop is taken from the unprojected position.
        screen.y -= characterIndex == 0 ? K_PLAYER_TEXT_DROP : K_ENEMY_TEXT_DROP;
        object->GetTransform().SetPosition(screen);
        if (child) {
            if (auto animator = child->GetGameObject().GetComponent<Platform::Anim::Animator>())
                animator->SetTrigger(type == EUIInfoTextType::DAMAGE && isCritical ? "critical"
                                                                                   : "normal");
        }
    }
    StartRoutine(AnimateText(instance, text, timeOnScreen, hud->m_UITextFadeOut));
}

Platform::Routine CombatPlayerInfoUI::AnimateText(Platform::Ref<Platform::GameObject> instance,
                                                  Platform::Ref<Platform::Text> text,
                                                  float timeOnScreen, bool fadeOut) {
    // A time on screen of 0 or less would never advance: one frame, then done.
    const float duration = timeOnScreen > 0 ? timeOnScreen : 1e-6f;
    const float step = 1 / duration;
    float t = 0;
    float alpha = 1;
    while (t < 1) {
        co_await Platform::NextFrame{};
        const float dt = Platform::Time::DeltaTime();
        t += dt / duration;
        if (fadeOut && t >= 0.5f) {
            // The text is looked up again after each suspension because it may have been destroyed
            // in the meantime.
            if (Platform::Text* label = text.Get()) {
                Platform::Color colour = label->GetColor();
                colour.a = std::max(alpha, 0.0f);
                label->SetColor(colour);
            }
            alpha -= dt / step;
        }
    }
    if (Platform::Text* label = text.Get())
        label->SetText("-1");
    // Switching the object off returns it to its pool; there is no separate release call.
    SetShown(instance, false);
}

}  // namespace Korvane
