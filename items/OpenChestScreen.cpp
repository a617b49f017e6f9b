/*
 * Plays the opening of a chest item by item and ends with a summary. Show stores the received
 * evolution ids, resets the progress and enters the running state; a tap there stops the carousel,
 * the carousel's stop leads to the opening state, and the next tap either starts another spin or,
 * after the last item, enters the end state. The states work on fields of the screen that they
 * share, above all NumElementsShown and ItemToForce. Awake has to run before Show, since it
 * creates the states and the preview pool. Skipping jumps straight to the end state.
 */
#include "items/OpenChestScreen.h"

#include <string>

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "foundation/data/ItemDefinitionsDatabase.h"
#include "foundation/data/ItemEvolutionsDatabase.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/ui/CurrenciesUI.h"
#include "foundation/ui/PopUpUI.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/ScreenControllerUI.h"
#include "foundation/ui/SetShown.h"
#include "foundation/ui/WaitingUI.h"
#include "foundation/util/Constants.h"
#include "foundation/util/GameObjectPool.h"
#include "foundation/util/TextCase.h"
#include "items/ConfigurableChest.h"
#include "items/ItemPreview.h"
#include "items/ItemTemplates.h"
#include "items/ItemsCarousel.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "OpenChestScreen";

// The evolution's picture, or the placeholder when the catalogues lack it.
void ShowEvolution(ItemPreview& preview, int evolutionId) {
    const ItemEvolution* evolution = ItemEvolutionsDatabase::Find(evolutionId);
    if (evolution && ItemDefinitionsDatabase::Find(evolution->definitionExcelId)) {
        preview.PreviewItem(evolution->definitionExcelId, evolution->fusionLevel);
        return;
    }
    Platform::Log::Warning(K_TAG, "item evolution " + std::to_string(evolutionId) +
                                      " is not in the catalogues; the placeholder shows");
    if (preview.image)
        preview.image->SetSprite(ItemTemplates::K_PLACEHOLDER_SPRITE);
}

}  // namespace

// ---- States ----------------------------------------------------------------

void OpenChestCarouselRunningState::OnEnter() {
    OpenChestScreen& s = *openChestScreen;
    // NumElementsShown counts the items already opened, so it is also the index of the next one:
    // with 2 of 5 opened, index 2 is the third item and the counter reads 3/5. Past the end, as
    // with an empty list, -1 stands for no item.
    const size_t index = static_cast<size_t>(s.NumElementsShown);
    s.ItemToForce = index < s.itemsReceived.size() ? s.itemsReceived[index] : -1;
    SetShown(s.skipButtonObj, true);
    SetShown(s.tapToOpenTextObj, true);
    SetShown(s.tapToContinueTextObj, false);
    if (ItemsCarousel* carousel = s.carousel.Get()) {
        carousel->GetGameObject().SetActive(true);
        carousel->PrepareCarousel();
    }
    s.Trigger("reset");
    if (Platform::Text* text = s.numberOfItemsText.Get())
        text->SetText(std::to_string(s.NumElementsShown + 1) + "/" +
                      std::to_string(s.itemsReceived.size()));
}

void OpenChestCarouselRunningState::TapOnScreen() {
    OpenChestScreen& s = *openChestScreen;
    // Taps after the carousel has been stopped do nothing; this state then waits for
    // OnStopCarousel to move on.
    ItemsCarousel* carousel = s.carousel.Get();
    if (!carousel || carousel->IsStopped())
        return;
    s.Trigger("stopCarousel");
    // The item was fixed when the state was entered, so the moment of the tap has no effect on
    // what the chest gives.
    carousel->Stop(s.ItemToForce);
    // Skip stays hidden until the opening state shows it again, so its button cannot be pressed
    // while the carousel comes to rest.
    SetShown(s.skipButtonObj, false);
    SetShown(s.tapToOpenTextObj, false);
    s.ShowForcedName();
    s.PlaySound(OpenChestScreen::K_TAP_SOUND, 1.0f);
}

void OpenChestCarouselRunningState::OnStopCarousel() {
    OpenChestScreen& s = *openChestScreen;
    s.SetState(*s.openningState);
    if (ItemsCarousel* carousel = s.carousel.Get())
        carousel->GetGameObject().SetActive(false);
}

void OpenChestOpenningState::OnEnter() {
    OpenChestScreen& s = *openChestScreen;
    if (ItemPreview* preview = s.itemPreviewInChest.Get())
        ShowEvolution(*preview, s.ItemToForce);
    s.Trigger("open");
    // The count goes up before the pool lookup, so after the first item the lookup gets 1. The
    // pool found serves the random items of the next spin; the first spin uses pool 0, set in
    // Show.
    s.NumElementsShown += 1;
    s.CurrentPool = s.chestContent.GetPoolFromAccessNumber(s.NumElementsShown);
    SetShown(s.skipButtonObj, true);
    SetShown(s.tapToContinueTextObj, true);
    s.PlaySound(OpenChestScreen::K_WHEEL_SOUND, 0.5f);
    s.PlaySound(OpenChestScreen::K_OPENING_SOUND, 1.0f);
}

void OpenChestOpenningState::TapOnScreen() {
    OpenChestScreen& s = *openChestScreen;
    // With 3 items, taps at counts 1 and 2 start another spin, and the tap at 3 goes to the
    // summary.
    if (s.NumElementsShown < static_cast<int>(s.itemsReceived.size()))
        s.SetState(*s.runningState);
    else
        s.SetState(*s.endState);
}

void OpenChestEndState::OnEnter() {
    OpenChestScreen& s = *openChestScreen;
    if (s.endStateEntered)
        return;
    // Must be set before ShowSummary: that call deactivates the back helper, whose OnDisable
    // triggers a skip and so enters this state again. The flag ends the second entry at once;
    // without it the summary would be built twice. OnEnable clears it for the next chest.
    s.endStateEntered = true;
    if (ItemsCarousel* carousel = s.carousel.Get())
        carousel->GetGameObject().SetActive(false);
    if (Platform::Text* text = s.numberOfItemsText.Get())
        text->GetGameObject().SetActive(false);
    SetShown(s.skipButtonObj, false);
    s.ShowSummary();
    SetShown(s.chest3D, false);
    SetShown(s.tapToOpenTextObj, false);
    SetShown(s.tapToContinueTextObj, false);
}

// ---- The screen ------------------------------------------------------------

OpenChestScreen::OpenChestScreen() = default;
OpenChestScreen::~OpenChestScreen() = default;

ItemsCarousel* OpenChestScreen::Carousel() const {
    return carousel.Get();
}

void OpenChestScreen::Awake() {
    if (!ownCanvas)
        ownCanvas = GetComponent<Platform::Canvas>();
    Platform::Ref<OpenChestScreen> self(*this);
    // Registered in Awake and removed in OnDestroy, not in OnEnable and OnDisable, because the
    // screen is inactive between chests and this event is what brings it up.
    m_listener = CoreManager::ChestOpenItemsAchieved.Add(
        [self](const nlohmann::ordered_json& items, const nlohmann::ordered_json& contents,
               int appearance) {
            if (OpenChestScreen* screen = self.Get())
                screen->Show(items, contents, appearance);
        });
    if (Platform::Canvas* canvas = ownCanvas.Get())
        canvas->SetEnabled(false);
    SetShown(background3D, false);
    SetShown(chest3D, false);
    SetShown(skipButtonObj, false);
    if (ItemsCarousel* c = carousel.Get()) {
        c->SetCarouselHolder(this, &GetGameObject());
        c->GetGameObject().SetActive(false);
    }
    itemsPreviewsPool = std::make_unique<GameObjectPool<ItemPreview>>(
        ItemTemplates::K_ITEM_PREVIEW, K_PREVIEWS_POOL, &GetTransform());
    runningState = std::make_unique<OpenChestCarouselRunningState>(*this);
    openningState = std::make_unique<OpenChestOpenningState>(*this);
    endState = std::make_unique<OpenChestEndState>(*this);
    GetGameObject().SetActive(false);
    if (SoundManager* sound = SoundManager::GetInstance())
        for (const char* bank : {K_OPENING_SOUND, K_TAP_SOUND, K_WHEEL_SOUND})
            (void)sound->LoadSound(bank);
}

void OpenChestScreen::OnDestroy() {
    CoreManager::ChestOpenItemsAchieved.Remove(m_listener);
    m_listener = 0;
}

void OpenChestScreen::Show(const nlohmann::ordered_json& itemsEvolutions,
                           const nlohmann::ordered_json& chestContentsData, int chestAppearance) {
    if (!runningState)
        return;
    if (!itemsEvolutions.is_array())
        return;
    std::vector<int> received;
    for (const auto& value : itemsEvolutions) {
        // Ids may come as numbers or as text, so 12 and "12" both give 12.
        const std::optional<int> id =
            value.is_string() || value.is_number()
                ? Platform::Loose::ParseInt(Platform::Loose::ToText(value))
                : std::nullopt;
        // One bad entry cancels the whole show. The waiting overlay is closed here, or it would
        // stay up; itemsReceived is untouched, because the ids are collected in a local list
        // first.
        if (!id) {
            Platform::Log::Error(K_TAG,
                                 "a received item is not a whole number; the chest "
                                 "opening is not shown");
            if (WaitingUI* waiting = WaitingUI::GetInstance())
                waiting->ShowWaitingUI(false);
            return;
        }
        received.push_back(*id);
    }
    itemsReceived = std::move(received);
    // A bad list leaves the previous pools; the carousel then draws from them
    // or shows nothing, the received items still show.
    (void)chestContent.Fill(chestContentsData);

    SetShown(chest3D, true);
    if (ItemsCarousel* c = carousel.Get())
        c->GetGameObject().SetActive(true);
    // Both have to be reset before SetState, because entering the running state reads
    // NumElementsShown to pick the first item.
    NumElementsShown = 0;
    CurrentPool = 0;
    SetState(*runningState);
    SetShown(summaryObj, false);
    if (WaitingUI* waiting = WaitingUI::GetInstance())
        waiting->ShowWaitingUI(false);
    if (Platform::Canvas* canvas = ownCanvas.Get())
        canvas->SetEnabled(true);
    SetShown(background3D, true);
    // Activation runs OnEnable, which returns the previous summary's previews to the pool and
    // clears endStateEntered.
    GetGameObject().SetActive(true);
    // Appearances count from 1 here and from 0 in SetAsChest, so 1 becomes 0.
    if (ConfigurableChest* chest = configurableChest.Get())
        chest->SetAsChest(chestAppearance - 1);

    SceneReferences* refs = SceneReferences::Instance();
    CurrenciesUI* bar = refs ? refs->currenciesUI.Get() : nullptr;
    // Three cases: shown, hidden, or empty when there is no bar. OnDisable brings the bar back
    // only for the first, so a bar that was already hidden stays hidden.
    currencyWereShown = bar ? std::optional<bool>(bar->IsShown()) : std::nullopt;
    if (bar)
        bar->Hide();
    if (OpenChestScreenBackHelper* helper = openChestBackHelper.Get())
        helper->GetGameObject().SetActive(true);
}

void OpenChestScreen::OnTapOnScreen() {
    if (currentState)
        currentState->TapOnScreen();
}

void OpenChestScreen::OnSkipButtonPressed() {
    if (endState)
        SetState(*endState);
}

void OpenChestScreen::Hide() {
    ScreenControllerUI* stack = ScreenControllerUI::GetInstance();
    ScreenTypeInfo* own = screenInfo.Get();
    // RequestClose names no screen, so it is used when this screen is on top, or when there is no
    // stack or entry to compare with.
    if (!stack || !own || stack->Top() == own) {
        ScreenContract::RequestClose();
        return;
    }
    // Another screen was stacked over the show (or replaced the stack while
    // it ran): its close button still closes the show, not that screen.
    stack->Remove(*own);
    GetGameObject().SetActive(false);
}

void OpenChestScreen::SetState(OpenChestState& state) {
    currentState = &state;
    state.OnEnter();
}

int OpenChestScreen::GetRandomEvolutionItemOfCurrentPool() {
    return chestContent.GetRandomItemEvolutionOfPool(CurrentPool);
}

void OpenChestScreen::OnStopCarousel() {
    // The stop goes to whichever state is current; after a skip that is the end state, so the
    // running state does not open the chest late.
    if (currentState)
        currentState->OnStopCarousel();
}

void OpenChestScreen::OnItemGetsCenter() {
    PlaySound(K_WHEEL_SOUND, 0.5f);
}

void OpenChestScreen::OnEnable() {
    for (const auto& preview : summaryPreviewsShown)
        itemsPreviewsPool->Release(preview, &GetTransform());
    summaryPreviewsShown.clear();
    endStateEntered = false;
}

void OpenChestScreen::OnDisable() {
    SetShown(summaryObj, false);
    if (Platform::Canvas* canvas = ownCanvas.Get())
        canvas->SetEnabled(false);
    SetShown(chest3D, false);
    SceneReferences* refs = SceneReferences::Instance();
    if (CurrenciesUI* bar = refs ? refs->currenciesUI.Get() : nullptr;
        bar && currencyWereShown.value_or(false))
        bar->Show();
    // Only the show's own back-key entry is closed here, never another
    // screen's pop-up.
    ScreenControllerUI* stack = ScreenControllerUI::GetInstance();
    OpenChestScreenBackHelper* helper = openChestBackHelper.Get();
    if (stack && helper && helper->screenInfo && stack->Top() == helper->screenInfo.Get())
        ScreenContract::RequestClose();
}

void OpenChestScreen::ShowSummary() {
    if (OpenChestScreenBackHelper* helper = openChestBackHelper.Get()) {
        // Its entry goes with it, or a later back would close nothing.
        if (ScreenControllerUI* stack = ScreenControllerUI::GetInstance();
            stack && helper->screenInfo)
            stack->Remove(*helper->screenInfo);
        helper->GetGameObject().SetActive(false);
    }
    // Announced after the helper's entry is gone, so that the screen's own entry can be the one on
    // top, as Hide checks.
    ScreenContract::AnnounceShown(screenInfo);
    SetShown(summaryObj, true);
    for (int id : itemsReceived) {
        Platform::Ref<ItemPreview> preview = itemsPreviewsPool->Get();
        if (!preview)
            continue;
        summaryPreviewsShown.push_back(preview);
        ShowEvolution(*preview, id);
        preview->GetGameObject().SetActive(true);
        Platform::Transform& t = preview->GetTransform();
        t.SetParent(summaryGrid ? &summaryGrid->GetTransform() : &GetTransform(), false);
        glm::vec3 position = t.GetLocalPosition();
        position.z = 0;
        t.SetLocalPosition(position);
        t.SetLocalScale({1, 1, 1});
    }
}

void OpenChestScreen::ShowForcedName() {
    Platform::Text* text = itemNameText.Get();
    if (!text)
        return;
    const ItemEvolution* evolution = ItemEvolutionsDatabase::Find(ItemToForce);
    std::shared_ptr<ItemDef> def =
        evolution ? ItemDefinitionsDatabase::Find(evolution->definitionExcelId) : nullptr;
    if (!def) {
        // An item missing from the catalogues clears the text, or the previous item's name would
        // remain.
        text->SetText("");
        return;
    }
    text->SetText(TextCase::ToUpperInvariant(
        Localization::LocalizationManager::GetLocalizedValue(def->nameLiteral)));
    // Rarities start at 1 and the colour table at 0, so rarity 1 takes entry 0. A value outside
    // the table leaves the colour as it was.
    const int rarity = static_cast<int>(def->rarity);
    if (rarity >= 1 && rarity <= static_cast<int>(Constants::K_COLOR_RARITIES.size()))
        text->SetColor(Constants::K_COLOR_RARITIES[static_cast<size_t>(rarity - 1)]);
}

void OpenChestScreen::Trigger(const char* name) {
    if (Platform::Anim::Animator* animator = chestAnimator.Get())
        animator->SetTrigger(name);
}

void OpenChestScreen::PlaySound(const char* label, float volume) {
    if (SoundManager* sound = SoundManager::GetInstance())
        sound->PlayFX(label, false, volume, EVolumeType::GUI);
}

// ---- Back helper -----------------------------------------------------------

void OpenChestScreenBackHelper::OnEnable() {
    // Being active gives the helper an entry of its own on the screen stack, so back closes the
    // helper instead of the whole show.
    ScreenContract::AnnounceShown(screenInfo);
}

void OpenChestScreenBackHelper::OnDisable() {
    // Losing the helper counts as a skip, but just while the show is still active; when the screen
    // itself has been switched off there is nothing left to skip.
    OpenChestScreen* screen = openChestScreen.Get();
    if (screen && screen->GetGameObject().ActiveInHierarchy())
        screen->OnSkipButtonPressed();
}

}  // namespace Korvane
