/*
 * Fills one map card and reports its selection to the chapter card that owns it. Initialize sets
 * the texts at once, then a routine on the campaign screen loads the portrait, sets the lock and,
 * for the current card, makes the same call as a press. Selection runs through the chapter card,
 * which moves the glow, shows the rewards and sets the play button.
 */
#include "progression/campaign/MapBlockUI.h"

#include <charconv>

#include "foundation/localization/LocalizationManager.h"
#include "foundation/util/TextCase.h"
#include "items/ItemPictures.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/campaign/CampaignUI.h"
#include "progression/campaign/ChapterBlockUI.h"
#include "progression/data/MapData.h"

namespace Korvane {
namespace {

using Localization::LocalizationManager;

std::string Upper(const std::string& text) {
    return TextCase::ToUpperInvariant(text);
}

}  // namespace

// The boss is the last node when nodes are numbered on from map to map: with 8 nodes per map, map
// 2 gives 8 * 3 - 1 = 23. This holds only while ids count from 0 and the maps have equally many
// nodes.
std::string MapBlockUI::PortraitKey(int mapId, int nodeCount) {
    return "GUI Previews/Portraits/enemy_portrait_" + std::to_string(nodeCount * (mapId + 1) - 1) +
           ".png";
}

std::string MapBlockUI::ProgressLine(float completion, const std::string& completed) {
    char number[32];
    // to_chars writes the shortest text that reads back as the same float and ignores the locale,
    // so 50 gives "50" and the decimal sign is a point. A failed conversion shows -1.
    const auto result = std::to_chars(number, number + sizeof number, completion);
    const std::string value =
        result.ec == std::errc() ? std::string(number, result.ptr) : std::string("-1");
    return "<b>" + value + "%</b>" + Upper(" " + completed);
}

void MapBlockUI::Awake() {
    const Platform::Ref<MapBlockUI> self(*this);
    m_languageListener = LocalizationManager::AddLanguageChangedListener([self] {
        if (MapBlockUI* card = self.Get())
            card->UpdateTexts();
    });
}

void MapBlockUI::OnDestroy() {
    if (m_languageListener)
        LocalizationManager::RemoveLanguageChangedListener(m_languageListener);
    m_languageListener = 0;
}

void MapBlockUI::Initialize(int index, std::shared_ptr<MapData> mapData, bool isCurrent,
                            ChapterBlockUI& chapterBlockUI) {
    m_mapIndex = index;
    m_currentMap = std::move(mapData);
    m_excelId = m_currentMap ? m_currentMap->ExcelId() : -1;
    m_chapterBlock = Platform::Ref<ChapterBlockUI>(chapterBlockUI);
    // Stays false until the routine below has set the lock; before that IsLocked tells nothing
    // about this map.
    m_ready = false;
    UpdateTexts();
    const int nodeCount = m_currentMap ? static_cast<int>(m_currentMap->NodeDataDic().size()) : 0;
    const std::string key = PortraitKey(m_excelId, nodeCount);
    const Platform::Ref<MapBlockUI> self(*this);
    CampaignUI* campaign = chapterBlockUI.m_campaignUI.Get();
    if (!campaign) {
        Platform::Log::Error("MapBlockUI", "the map card belongs to no campaign screen");
        return;
    }
    campaign->Run([self, key, isCurrent]() -> Platform::Routine {
        const std::optional<std::string> sprite = co_await ItemPictures::LoadSprite(key);
        MapBlockUI* card = self.Get();
        if (!card)
            co_return;
        if (sprite)
            if (Platform::Image* image = card->m_image.Get())
                image->SetSprite(*sprite);
        // A failed portrait load does not stop the build. The lock must be set before the
        // selection below, which reads IsLocked for the play button; a card without map data
        // counts as locked.
        card->SetLocked(!card->m_currentMap || !card->m_currentMap->Available());
        // The glow is cleared before the selection, which switches it on again for the current
        // card.
        card->EnableGlow(false);
        card->m_ready = true;
        if (isCurrent)
            card->OnBossButtonPressed();
    });
}

void MapBlockUI::SetLocked(bool locked) {
    IsLocked = locked;
    if (Platform::GameObject* stuff = m_lockedStuff.Get())
        stuff->SetActive(locked);
    if (Platform::GameObject* stuff = m_unlockedStuff.Get())
        stuff->SetActive(!locked);
}

void MapBlockUI::EnableGlow(bool enable) {
    m_glowOn = enable;
    if (Platform::GameObject* glow = m_glow.Get())
        glow->SetActive(enable);
}

void MapBlockUI::OnBossButtonPressed() {
    ChapterBlockUI* chapter = m_chapterBlock.Get();
    if (!chapter)
        return;
    // A locked map can be selected too and shows its rewards; only the play button stays off.
    chapter->SetCurrentMap(*this);
    chapter->ShowRewards(*this);
    chapter->SetPlayButtonState(!IsLocked);
}

void MapBlockUI::UpdateTexts() {
    if (!m_currentMap)
        return;
    // The map data refreshes its own texts first, because the title is read from it just below.
    m_currentMap->UpdateTexts();
    if (Platform::Text* title = m_title.Get())
        title->SetText(std::to_string(m_mapIndex + 1) + ". " + Upper(m_currentMap->Title()));
    if (Platform::Text* progress = m_progress.Get())
        progress->SetText(ProgressLine(m_currentMap->MapCompletion(),
                                       LocalizationManager::GetLocalizedValue("#completed")));
}

void MapBlockUI::AppendUIState(std::string& line) const {
    Platform::UIState::Field(line, "map", m_excelId);
    Platform::UIState::Field(line, "locked", IsLocked);
    Platform::UIState::Field(line, "selected", m_glowOn);
}

}  // namespace Korvane
