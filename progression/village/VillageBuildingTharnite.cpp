/*
 * Keeps the mine's collect icon in step with the player's stock and runs a collection from the tap
 * to the flight of the icon copy. SetTharniteIconValues loads the row of the mine's level and
 * restarts the timer; Update then advances the timer, and UpdateFill redraws when a unit was made
 * or the mine filled. A tap opens m_collectWait, which keeps the button off across redraws, and
 * the server's collected event answers it and starts the flight. MineTimer holds no link to the
 * icon, so the information window runs its own copy.
 */
#include "progression/village/VillageBuildingTharnite.h"

#include <cmath>
#include <string>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/data/RealTimeClock.h"
#include "foundation/ui/CurrenciesUI.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/SetShown.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/village/VillageUI.h"

namespace Korvane {

namespace {
constexpr std::string_view K_TAG = "VillageBuildingTharnite";

glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * t;
}
}  // namespace

// With r = 125 and 60 seconds per unit, two whole units fit, so 125 - 120 = 5 seconds are left. At
// an exact multiple such as 120 the result is 0, not 60.
float MineTimer::TimeToNextUnit(float r, int secondsPerUnit) {
    if (secondsPerUnit <= 0)
        return -1.0f;
    const float u = static_cast<float>(secondsPerUnit);
    return r - std::floor(r / u) * u;
}

// Infinity keeps the first tick from looking like a wrap, as no countdown is larger. Clearing
// filled makes a mine that is already full ask for one redraw on its first tick.
void MineTimer::Reset(float fullTime, int secondsPerUnit) {
    timeWhenCurrencyIsFull = fullTime;
    secondsToRecoverOneUnit = secondsPerUnit;
    lastTimeShown = std::numeric_limits<float>::infinity();
    filled = false;
}

MineTimer::Tick MineTimer::Advance(float now) {
    Tick tick;
    const float r = timeWhenCurrencyIsFull - now;
    if (r > 0.0f) {
        filled = false;
        const float n = TimeToNextUnit(r, secondsToRecoverOneUnit);
        // Without a usable unit length there is nothing to count, so the tick goes back empty and
        // lastTimeShown is kept.
        if (n < 0.0f)
            return tick;
        tick.running = true;
        tick.next = n;
        // The countdown falls from frame to frame and jumps up only when a unit is completed:
        // after 0.01 comes 59.99 with 60 seconds per unit, and that rise asks for the redraw.
        // lastTimeShown must be updated after the comparison.
        tick.refresh = n > lastTimeShown;
        lastTimeShown = n;
        return tick;
    }
    // Only the first frame after the mine filled.
    tick.refresh = !filled;
    filled = true;
    return tick;
}

void VillageBuildingTharnite::Start() {
    SetTharniteIconValues();
}

// Listeners live only while the component is enabled, and OnDisable removes them by these ids. The
// callbacks go through a Ref, so an event that finds the mine gone does nothing.
void VillageBuildingTharnite::OnEnable() {
    SetIconToScreenPos();
    m_updatedListener = CoreManager::OnVillageTharniteUpdated.Add([self = Platform::Ref(*this)] {
        if (VillageBuildingTharnite* mine = self.Get())
            mine->SetTharniteIconValues();
    });
    m_collectedListener =
        CoreManager::OnVillageTharniteCollected.Add([self = Platform::Ref(*this)] {
            if (VillageBuildingTharnite* mine = self.Get()) {
                // The wait is closed before the flight starts, so later redraws may enable the
                // button again.
                mine->m_collectWait.Answer();
                mine->MoveIconToPosOverTime();
            }
        });
}

void VillageBuildingTharnite::OnDisable() {
    CoreManager::OnVillageTharniteUpdated.Remove(m_updatedListener);
    CoreManager::OnVillageTharniteCollected.Remove(m_collectedListener);
    m_updatedListener = m_collectedListener = 0;
}

void VillageBuildingTharnite::Update() {
    UpdateTimer();
}

void VillageBuildingTharnite::SetTharniteIconValues() {
    const CharacterData& player = CharacterManager::Player;
    const auto& levels = player.VillageBuildingsDictionary();
    const auto found = levels.find(static_cast<int>(EVillageBuildingType::THARNITE_MINE));
    // A mine missing from the player's dictionary is looked up as level 0.
    const int level = found == levels.end() ? 0 : found->second;
    buildingData = VillageBuildingsDatabase::GetVillageBuildingData(
        static_cast<int>(EVillageBuildingType::THARNITE_MINE), level);
    if (!buildingData) {
        Platform::Log::Warning(K_TAG, "the mine has no catalogue row for level " +
                                          std::to_string(level) + "; its icon is hidden");
        SetShown(icon, false);
        SetShown(pile, false);
        // With buildingData null, UpdateTimer and UpdateFill return at once, so the icon stays
        // hidden until a later call finds a row.
        timer.Reset(0.0f, -1);
        return;
    }
    timer.Reset(player.TimeWhenVillageTharniteIsFull, buildingData->secondsToEarnUnit);
    GetGameObject().SetActive(true);
    // Provisional: UpdateFill at the end hides the icon again if the stock is below the minimum.
    // It has to run after the row is set, since it reads the capacity from it.
    SetShown(icon, true);
    if (Platform::Button* button = collectButton.Get())
        button->SetInteractable(!m_collectWait.IsOpen());
    SetIconToScreenPos();
    UpdateFill();
}

// The copy is moved along with the icon so that a flight starts where the icon stands.
void VillageBuildingTharnite::SetIconToScreenPos() {
    VillageUI* village = VillageUI::GetInstance();
    Platform::GameObject* at = anchor.Get();
    if (!village || !at)
        return;
    const glm::vec3 position = village->SetUIFromWorldToScreenPos(*at);
    for (const auto* object : {&icon, &iconCopy})
        if (Platform::GameObject* o = object->Get())
            o->GetTransform().SetPosition(position);
}

void VillageBuildingTharnite::UpdateFill() {
    if (!buildingData)
        return;
    const int stock = CharacterManager::Player.VillageTharnite();
    const int capacity = buildingData->capacity;
    if (Platform::Image* fill = fillImage.Get())
        fill->SetFillAmount(capacity > 0 ? static_cast<float>(stock) / static_cast<float>(capacity)
                                         : 0.0f);
    if (Platform::Text* text = capacityText.Get())
        text->SetText(std::to_string(stock) + "/" + std::to_string(capacity));
    const bool collectable = stock >= GlobalInfo::GetInstance().MinVillageTharniteToCollect;
    SetShown(icon, collectable);
    SetShown(pile, collectable);
    // A collection on its way keeps the button off until the server answers.
    if (Platform::Button* button = collectButton.Get())
        button->SetInteractable(collectable && !m_collectWait.IsOpen());
}

void VillageBuildingTharnite::UpdateTimer() {
    if (!buildingData)
        return;
    if (timer.Advance(RealTimeClock::Now()).refresh)
        UpdateFill();
}

// Owner, buttons and onEnd are set before Begin, which runs the sending step. That step returns
// whether there was a connection to send through.
void VillageBuildingTharnite::CollectVillageTharnite() {
    m_collectWait.owner = Platform::Ref<Platform::Component>(*this);
    m_collectWait.buttons = {collectButton};
    Platform::Ref<VillageBuildingTharnite> self(*this);
    m_collectWait.onEnd = [self](ServerWait::EEnd end) {
        // Refused or lost: the stock decides again.
        if (VillageBuildingTharnite* mine = self.Get(); mine && end != ServerWait::EEnd::ANSWER)
            mine->UpdateFill();
    };
    m_collectWait.Begin([] {
        ConnectionManager* manager = ConnectionManager::Instance();
        CoreManager* core = manager ? manager->GetCoreManager() : nullptr;
        if (core)
            core->C_CollectVillageTharnite();
        return core != nullptr;
    });
    SignalBus<SignalTutorialClick>::Fire(SignalTutorialClick{});
}

void VillageBuildingTharnite::MoveIconToPosOverTime() {
    glm::vec3 target{0.0f};
    if (SceneReferences* refs = SceneReferences::Instance())
        if (CurrenciesUI* bar = refs->currenciesUI.Get())
            target = bar->GetCurrencyScorePosition(Currency::Tharnite);
    StartRoutine(MoveIconToPos(target, K_FLIGHT_SPEED));
}

// Each step moves the copy by the fraction t of the way that is left, not of the whole way, so it
// starts slowly and then closes in fast. At speed 1 and steps of 0.02 s the first step moves
// nothing, the second 2% and the third 4% of the rest.
Platform::Routine VillageBuildingTharnite::MoveIconToPos(glm::vec3 target, float speed) {
    Platform::GameObject* copy = iconCopy.Get();
    if (!copy)
        co_return;
    m_flying = true;
    copy->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    copy->SetActive(true);
    SetShown(icon, false);
    float t = 0.0f;
    bool halfWay = false;
    while (true) {
        // Checked again on every pass, because the copy may be destroyed while the routine waits.
        if (!iconCopy)
            break;
        Platform::Transform& transform = iconCopy->GetTransform();
        transform.SetPosition(Lerp(transform.GetPosition(), target, t));
        transform.SetLocalScale(Lerp(transform.GetLocalScale(), glm::vec3(K_FLIGHT_END_SCALE), t));
        co_await Platform::WaitForFixedUpdate{};
        t += speed * Platform::Time::FixedDeltaTime();
        // Past the half, at the steps above, less than a thousandth of the way is left, so the
        // copy can vanish and the currency bar be updated as if it had landed. The loop still runs
        // on to t = 1, and IsFlying stays true until then.
        if (!halfWay && t > 0.5f) {
            halfWay = true;
            if (iconCopy)
                iconCopy->SetActive(false);
            if (SceneReferences* refs = SceneReferences::Instance())
                if (CurrenciesUI* bar = refs->currenciesUI.Get())
                    bar->UpdateCurrency(Currency::Tharnite);
        }
        if (t >= 1.0f)
            break;
    }
    m_flying = false;
}

}  // namespace Korvane
