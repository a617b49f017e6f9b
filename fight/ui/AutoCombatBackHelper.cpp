/*
 * Each answer first closes the question and only then hands the choice to the results screen, so
 * that screen acts with the question already gone. Closing makes the object inactive, and both
 * answers check for that, which drops a second press.
 */
#include "fight/ui/AutoCombatBackHelper.h"

#include <nlohmann/json.hpp>

#include "fight/ui/CombatEndUI.h"
#include "foundation/ui/PopUpUI.h"
#include "foundation/ui/ScreenControllerUI.h"
#include "foundation/ui/ScreenTypeInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"

namespace Korvane {

void AutoCombatBackHelper::OnEnable() {
    ScreenContract::AnnounceShown(screenInfo);
}

void AutoCombatBackHelper::Leave() {
    ScreenControllerUI* stack = ScreenControllerUI::GetInstance();
    // Pops only when its own marker is on top; otherwise the pop would take off another screen's
    // entry.
    if (stack && screenInfo && stack->Top() == screenInfo.Get())
        stack->StackPop();
    GetGameObject().SetActive(false);
}

void AutoCombatBackHelper::OnYesPress() {
    if (!GetGameObject().ActiveSelf())
        return;
    Leave();
    Platform::Trace::Emit("auto_combat", {{"event", "cancel_answer"}, {"yes", true}});
    if (CombatEndUI* screen = combatEndUI.Get())
        screen->CancelAutoCombat();
}

void AutoCombatBackHelper::OnNoPress() {
    if (!GetGameObject().ActiveSelf())
        return;
    Leave();
    Platform::Trace::Emit("auto_combat", {{"event", "cancel_answer"}, {"yes", false}});
    if (CombatEndUI* screen = combatEndUI.Get())
        screen->ShowRepeatAutoCombatGO();
}

}  // namespace Korvane
