/*
 * Drives one chapter card from its first texts to its open and close animation. Initialize sets
 * the texts and starts the picture load, whose end leads to BuildMaps; the map cards made there
 * call back into SetCurrentMap, ShowRewards and SetPlayButtonState when one is selected. A press
 * on the picture goes through OnImageButtonPressed to OpenOrClose, which tells the campaign screen
 * and then animates the widths. The routines run on the campaign screen's host, not on the card,
 * so they look the card up again after a wait and stop when it is gone. m_campaignUI must be set
 * before Initialize, or no map cards are built.
 */
#include "progression/campaign/ChapterBlockUI.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <glm/common.hpp>

#include "foundation/localization/LocalizationManager.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "foundation/util/MathUtils.h"
#include "foundation/util/TextCase.h"
#include "items/ItemPictures.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Prefabs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/campaign/CampaignUI.h"
#include "progression/campaign/MapBlockUI.h"
#include "progression/campaign/MapUI.h"
#include "progression/campaign/RewardIcon.h"
#include "progression/data/CampaignDatabase.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "ChapterBlockUI";

using Localization::LocalizationManager;

// Only the width changes; the height is read back and written as it was. An empty reference is
// skipped, so callers need no check of their own.
void SetWidth(const Platform::Ref<Platform::RectTransform>& rect, float width) {
    if (Platform::RectTransform* r = rect.Get())
        r->SetSizeDelta({width, r->GetSizeDelta().y});
}

float WidthOf(const Platform::Ref<Platform::RectTransform>& rect) {
    const Platform::RectTransform* r = rect.Get();
    return r ? r->GetSizeDelta().x : 0.0f;
}

}  // namespace

// The 0 before the index is a fixed character, not padding: index 3 ends in "_03.png", index 10 in
// "_010.png".
std::string ChapterBlockUI::PictureKey(int chapterIndex) {
    return "GUI Previews/gui_campaignNode_0" + std::to_string(chapterIndex) + ".png";
}

void ChapterBlockUI::Awake() {
    // The listener holds a reference instead of the raw pointer, so a language change that reaches
    // it after the card is gone finds null and does nothing.
    const Platform::Ref<ChapterBlockUI> self(*this);
    m_languageListener = LocalizationManager::AddLanguageChangedListener([self] {
        if (ChapterBlockUI* card = self.Get())
            card->UpdateTexts();
    });
}

void ChapterBlockUI::OnDestroy() {
    if (m_languageListener)
        LocalizationManager::RemoveLanguageChangedListener(m_languageListener);
    // Zero stands for "no listener", which keeps a second removal from happening.
    m_languageListener = 0;
    // The animations run on another object and would go on after this card's end; cancelling makes
    // their loops stop at the next check.
    foldUnfoldCancellationTokenSource.Cancel();
    moveCancellationTokenSource.Cancel();
}

void ChapterBlockUI::Initialize(int chapterIndex) {
    IsInAnimation = false;
    m_chapterIndex = chapterIndex;
    // The chapter data may be null for an unknown index. UpdateTexts then shows 0 percent and
    // BuildMaps makes no cards.
    m_currentChapterData = CampaignDatabase::GetInstance().FindChapter(chapterIndex);
    UpdateTexts();
    if (Platform::Image* image = m_image.Get())
        image->SetSprite("");
    CampaignUI* campaign = m_campaignUI.Get();
    if (!campaign) {
        Platform::Log::Error(K_TAG, "the chapter card belongs to no campaign screen");
        return;
    }
    const Platform::Ref<ChapterBlockUI> self(*this);
    const std::string key = PictureKey(chapterIndex);
    campaign->Run([self, key]() -> Platform::Routine {
        const std::optional<std::string> sprite = co_await ItemPictures::LoadSprite(key);
        // The card can be destroyed while the load is awaited, so it is looked up only now and not
        // captured as a pointer.
        ChapterBlockUI* card = self.Get();
        if (!card)
            co_return;
        if (sprite) {
            if (Platform::Image* image = card->m_image.Get())
                image->SetSprite(*sprite);
        } else {
            Platform::Log::Warning(K_TAG, "no picture " + key + "; the chapter's maps are built");
        }
        card->BuildMaps();
    });
}

void ChapterBlockUI::BuildMaps() {
    // Set before any check, so MapsBuilt() also turns true when the data or the template is
    // missing and a waiting caller is not held up. It does not promise that Maps() has entries.
    m_mapsBuilt = true;
    if (!m_currentChapterData)
        return;
    // The dictionary is keyed by id, while the cards follow Order(). If two maps share an order,
    // the one visited later replaces the other.
    std::map<int, std::shared_ptr<MapData>> byOrder;
    for (const auto& [id, map] : m_currentChapterData->MapDataDic()) byOrder[map->Order()] = map;
    Platform::GameObject* parent = m_mapsContent.Get();
    // Orders are expected to run from 0 to count - 1. With three maps of orders 0, 1 and 3, cards
    // 0 and 1 are made, 2 is logged as missing and 3 is not reached.
    const int count = static_cast<int>(m_currentChapterData->MapDataDic().size());
    for (int k = 0; k < count; ++k) {
        const auto found = byOrder.find(k);
        if (found == byOrder.end()) {
            Platform::Log::Warning(K_TAG, "chapter " + std::to_string(m_chapterIndex) +
                                              " has no map of order " + std::to_string(k));
            continue;
        }
        auto object = Platform::Prefabs::Instantiate(m_mapBlockUI,
                                                     parent ? &parent->GetTransform() : nullptr);
        Platform::Ref<MapBlockUI> card =
            object ? object->GetComponent<MapBlockUI>() : Platform::Ref<MapBlockUI>();
        // A missing template ends the whole build, because the remaining cards would use the same
        // key.
        if (!card) {
            Platform::Log::Error(K_TAG, "no map card template \"" + m_mapBlockUI + "\"");
            return;
        }
        object->SetName("MapBlock" + std::to_string(k));
        // The place comes from the order, not from the number of cards made, so a skipped order
        // leaves a gap. With a spacing of 200, order 2 stands at x 400.
        object->GetTransform().SetLocalPosition({m_mapSpacing * static_cast<float>(k), 0.0f, 0.0f});
        object->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        m_maps.push_back(card);
        // The first map is passed as the current one; it selects itself when its own portrait load
        // has ended, so the chapter has no active map until then.
        card->Initialize(k, found->second, k == 0, *this);
    }
}

void ChapterBlockUI::UpdateTexts() {
    // Indices count from 0 and the label from 1: index 3 is shown as IV.
    const std::string roman = MathUtils::IntegerToRoman(m_chapterIndex + 1);
    if (Platform::Text* label = m_chapter.Get())
        label->SetText(LocalizationManager::GetLocalizedValue("#CHAPTER") + " " + roman);
    if (Platform::Text* title = m_title.Get())
        title->SetText(LocalizationManager::GetLocalizedValue("#chapter_title_" +
                                                              std::to_string(m_chapterIndex)));
    if (Platform::Text* progress = m_progress.Get()) {
        // The cast drops the fraction, so 66.7 is shown as 66; the map cards print theirs with the
        // fraction.
        const int completion =
            m_currentChapterData ? static_cast<int>(m_currentChapterData->ChapterCompletion()) : 0;
        progress->SetText("<b><color=#ffffff>" + std::to_string(completion) + "</color></b>" +
                          TextCase::ToUpperInvariant(
                              "% " + LocalizationManager::GetLocalizedValue("#completed")));
    }
}

void ChapterBlockUI::OnImageButtonPressed() {
    CampaignUI* campaign = m_campaignUI.Get();
    // Presses are dropped, not queued, while a card is animating, so two cards cannot be started
    // on their way open by quick presses.
    if (!campaign || campaign->IsAnyChapterBeingAnimated())
        return;
    ChapterBlockUI* open = campaign->OpenNode();
    if (!open) {
        OpenOrClose();
        return;
    }
    // The open card is closed in either case. If it is this one, the press was a plain close and
    // nothing is opened afterwards.
    open->OpenOrClose();
    if (open == this)
        return;
    const Platform::Ref<ChapterBlockUI> self(*this);
    campaign->Run([self]() -> Platform::Routine {
        co_await Platform::WaitForSeconds(CampaignUI::K_REOPEN_DELAY_SECONDS);
        // This calls OpenOrClose directly instead of repeating the press: the closing card stays
        // locked for 0.55 s, so a press after 0.5 s would still be ignored.
        if (ChapterBlockUI* card = self.Get())
            card->OpenOrClose();
    });
}

void ChapterBlockUI::OpenOrClose() {
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayFX("UI_CAMPAIGN_CHAPTER");
    // The cancelled source cannot be used again, so a new one replaces it. Routines of the
    // previous open or close keep the old token and see it as cancelled.
    foldUnfoldCancellationTokenSource.Cancel();
    foldUnfoldCancellationTokenSource = Platform::CancellationTokenSource();
    // The screen is told the state before the change: true means the card is about to open. This
    // call must stay ahead of FoldOrUnfold, which flips m_folded.
    if (CampaignUI* campaign = m_campaignUI.Get())
        campaign->NodeFolded(m_folded, *this);
    FoldOrUnfold(foldUnfoldCancellationTokenSource.Token());
    SignalBus<SignalTutorialClick>::Fire({});
}

void ChapterBlockUI::FoldOrUnfold(Platform::CancellationToken token) {
    IsInAnimation = true;
    CampaignUI* campaign = m_campaignUI.Get();
    const Platform::Ref<ChapterBlockUI> self(*this);
    // The targets are chosen from the old state, before the flip: a folded card goes to a frame of
    // 1388 and a panel of 1280.5, an open one back to 447 and 333.5.
    const float frameTarget = m_folded ? K_UNFOLDED_FRAME_WIDTH : K_FOLDED_FRAME_WIDTH;
    const float panelTarget = m_folded ? K_UNFOLDED_PANEL_WIDTH : K_FOLDED_PANEL_WIDTH;
    // Flipped at once, not at the end, so IsFolded() already reports the state the card is moving
    // towards.
    m_folded = !m_folded;
    // Without a campaign screen there is nothing to run a routine on, so the final widths are set
    // directly and the lock is released.
    if (!campaign) {
        SetWidth(m_frame, frameTarget);
        SetWidth(m_panel, panelTarget);
        IsInAnimation = false;
        return;
    }
    // The lock outlasts the animation; a later open or close restarts it.
    const Platform::CancellationToken lockToken = token;
    campaign->Run([self, lockToken]() -> Platform::Routine {
        co_await Platform::WaitForSeconds(K_ANIMATION_LOCK_SECONDS);
        ChapterBlockUI* card = self.Get();
        // A cancelled token means that a newer open or close has taken the lock; releasing it here
        // would end that newer lock too early.
        if (card && !lockToken.IsCancellationRequested())
            card->IsInAnimation = false;
    });
    campaign->Run([self, token, frameTarget, panelTarget]() -> Platform::Routine {
        ChapterBlockUI* card = self.Get();
        if (!card)
            co_return;
        // The animation starts from the present widths, so one that interrupts another goes on
        // from where the card stands without a jump.
        const float frameStart = WidthOf(card->m_frame);
        const float panelStart = WidthOf(card->m_panel);
        float t = 0.0f;
        while (t < 1.0f && !token.IsCancellationRequested()) {
            card = self.Get();
            if (!card)
                co_return;
            SetWidth(card->m_frame, frameStart + (frameTarget - frameStart) * t);
            SetWidth(card->m_panel, panelStart + (panelTarget - panelStart) * t);
            // Progress follows elapsed time, not the number of steps. A delta of 0.03 s adds 0.2,
            // which takes an opening frame from 447 to 635.2.
            t += Platform::Time::DeltaTime() / K_ANIMATION_SECONDS;
            co_await Platform::WaitForSeconds(K_STEP_SECONDS);
        }
        if (token.IsCancellationRequested())
            co_return;
        // The loop ends once t reaches 1 without writing that last value, so the exact targets are
        // set here. A cancelled run has left before this and cannot overwrite its successor's
        // widths.
        if ((card = self.Get())) {
            SetWidth(card->m_frame, frameTarget);
            SetWidth(card->m_panel, panelTarget);
        }
    });
}

void ChapterBlockUI::Move(float movement) {
    moveCancellationTokenSource.Cancel();
    moveCancellationTokenSource = Platform::CancellationTokenSource();
    const Platform::CancellationToken token = moveCancellationTokenSource.Token();
    CampaignUI* campaign = m_campaignUI.Get();
    Platform::Transform& transform = GetGameObject().GetTransform();
    // The end is counted from where the card stands at the call: a card at 1395 moved by -935 ends
    // at 460. A slide still running is cancelled first.
    const float start = transform.GetLocalPosition().x;
    const float end = start + movement;
    if (!campaign) {
        glm::vec3 at = transform.GetLocalPosition();
        at.x = end;
        transform.SetLocalPosition(at);
        return;
    }
    const Platform::Ref<ChapterBlockUI> self(*this);
    campaign->Run([self, token, start, end]() -> Platform::Routine {
        float t = 0.0f;
        while (t < 1.0f && !token.IsCancellationRequested()) {
            ChapterBlockUI* card = self.Get();
            if (!card)
                co_return;
            Platform::Transform& at = card->GetGameObject().GetTransform();
            // The position is read again at each step and only x is replaced, so changes to y or z
            // made meanwhile are kept.
            glm::vec3 position = at.GetLocalPosition();
            position.x = start + (end - start) * t;
            at.SetLocalPosition(position);
            t += Platform::Time::DeltaTime() / K_ANIMATION_SECONDS;
            co_await Platform::WaitForSeconds(K_STEP_SECONDS);
        }
        if (token.IsCancellationRequested())
            co_return;
        if (ChapterBlockUI* card = self.Get()) {
            Platform::Transform& at = card->GetGameObject().GetTransform();
            glm::vec3 position = at.GetLocalPosition();
            position.x = end;
            at.SetLocalPosition(position);
        }
    });
}

void ChapterBlockUI::SetCurrentMap(MapBlockUI& map) {
    // The old glow goes off before the new one comes on. Selecting the same map twice would leave
    // it dark in the reverse order.
    if (MapBlockUI* previous = m_activeMap.Get())
        previous->EnableGlow(false);
    map.EnableGlow(true);
    m_activeMap = Platform::Ref<MapBlockUI>(map);
}

void ChapterBlockUI::ShowRewards(MapBlockUI& map) {
    const std::shared_ptr<MapData>& data = map.CurrentMap();
    // A map without data counts as having no rewards, which hides all the icons and keeps data
    // from being read below.
    const size_t count = data ? data->RewardIconDataList().size() : 0;
    if (count > m_rewardsArray.size())
        Platform::Log::Warning(K_TAG, "map " + std::to_string(map.ExcelId()) + " has " +
                                          std::to_string(count) + " reward icons; the card shows " +
                                          std::to_string(m_rewardsArray.size()));
    for (size_t j = 0; j < m_rewardsArray.size(); ++j) {
        RewardIcon* icon = m_rewardsArray[j].Get();
        if (!icon)
            continue;
        // The icons are a fixed set reused for each selected map, so those past the count must be
        // switched off or they would still show the previous map's rewards.
        icon->GetGameObject().SetActive(j < count);
        if (j < count) {
            const RewardIconData& reward = data->RewardIconDataList()[j];
            icon->Initialize(static_cast<int>(reward.Type()), static_cast<int>(reward.Class()),
                             static_cast<int>(reward.Rarity()));
        }
    }
    // Each reward takes 100 units plus 10 for the whole row: three rewards give 310, none gives
    // 10.
    if (Platform::RectTransform* rect = m_rewardsContent.Get())
        rect->SetSizeDelta({static_cast<float>(count) * 100.0f + 10.0f, rect->GetSizeDelta().y});
}

void ChapterBlockUI::SetPlayButtonState(bool enabled) {
    if (Platform::Button* button = m_playButton.Get())
        button->SetInteractable(enabled);
}

void ChapterBlockUI::OnPlayMapButtonPressed() {
    CampaignUI* campaign = m_campaignUI.Get();
    MapBlockUI* map = m_activeMap.Get();
    if (!campaign || !map)
        return;
    // The canvas goes active before the map screen is filled. The true passed to Initialize
    // centres the content on the nodes, which a later refresh does not do.
    if (Platform::GameObject* canvas = campaign->m_mapCanvas.Get())
        canvas->SetActive(true);
    if (MapUI* screen = campaign->m_mapUI.Get())
        screen->Initialize(*map, true);
    SignalBus<SignalTutorialClick>::Fire({});
}

void ChapterBlockUI::AppendUIState(std::string& line) const {
    Platform::UIState::Field(line, "chapter", m_chapterIndex);
    Platform::UIState::Field(line, "open", !m_folded);
    Platform::UIState::Field(line, "maps", static_cast<int>(m_maps.size()));
}

}  // namespace Korvane
