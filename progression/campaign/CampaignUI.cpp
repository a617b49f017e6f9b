/*
 * Lays out one card per campaign chapter in a horizontal scroller, slides and centres them as
 * cards open and close, and takes the player back to a map or chapter after a fight. InitializeUI
 * has to run first, because the other methods work on the m_chapters list it fills. An opened or
 * closed card is handled by NodeFolded, which moves its neighbours and sets a target that Update
 * then scrolls towards frame by frame. After a fight, CheckMapBypass reads the result from
 * GameState, clears it, and starts a routine that waits for map cards before opening one. Those
 * routines run on a separate host object, which must be active.
 */
#include "progression/campaign/CampaignUI.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "foundation/settings/GameState.h"
#include "foundation/ui/PopUpUI.h"
#include "foundation/ui/ScrollRectController.h"
#include "menu/DropDownMenuUI.h"
#include "menu/EMenuSection.h"
#include "menu/MainMenuFighter.h"
#include "menu/MainMenuUI.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Prefabs.h"
#include "platform/ui/RectTransform.h"
#include "progression/campaign/ChapterBlockUI.h"
#include "progression/campaign/MapBlockUI.h"
#include "progression/campaign/MapUI.h"
#include "progression/data/CampaignDatabase.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "CampaignUI";

}  // namespace

// Takes the function by value and moves it on, because a coroutine lambda keeps its captures in
// the function object and not in the coroutine frame. That object must therefore outlive every
// suspension of the routine. With no host, or an inactive one, the routine is dropped after the
// log entry and is not queued for later.
void CampaignUI::Run(std::function<Platform::Routine()> routine) {
    Platform::Component* host = m_routineHost.Get();
    if (!host || !host->GetGameObject().ActiveInHierarchy()) {
        Platform::Log::Error(K_TAG, "no active routine host; a card's routine does not run");
        return;
    }
    host->StartRoutine(std::move(routine));
}

// Changes the width and keeps the current height. Does nothing when there is no content object.
void CampaignUI::SetContentWidth(float width) {
    if (Platform::RectTransform* content = m_content.Get())
        content->SetSizeDelta({width, content->GetSizeDelta().y});
}

// Builds the cards once; later calls return at the flag. Cards are spaced m_nodeSeparation apart
// from the template position, shifted right by half of m_contentExtraSpace. With a separation of
// 400, an extra space of 100 and a template x of 0, the cards sit at 50, 450, 850 and so on.
void CampaignUI::InitializeUI() {
    if (IsCampaignSetup)
        return;
    if (Platform::RectTransform* view = m_scrollViewRT.Get())
        view->SetSizeDelta(
            {static_cast<float>(Platform::Application::ScreenWidth()), view->GetSizeDelta().y});
    Platform::GameObject* parent = m_content ? &m_content->GetGameObject() : nullptr;
    const int chapters = CampaignDatabase::GetInstance().GetNumberOfChapters();
    for (int i = 0; i < chapters; ++i) {
        auto object = Platform::Prefabs::Instantiate(m_chapterBlockUI,
                                                     parent ? &parent->GetTransform() : nullptr);
        Platform::Ref<ChapterBlockUI> card =
            object ? object->GetComponent<ChapterBlockUI>() : Platform::Ref<ChapterBlockUI>();
        // A missing template would fail for each remaining chapter too, so the loop stops here.
        // The width below then counts the cards really made, not the chapters in the database.
        if (!card) {
            Platform::Log::Error(K_TAG, "no chapter card template \"" + m_chapterBlockUI + "\"");
            break;
        }
        object->SetName("ChapterBlock" + std::to_string(i));
        glm::vec3 position = m_templatePosition;
        position.x += m_nodeSeparation * static_cast<float>(i) + m_contentExtraSpace * 0.5f;
        position.z = 0.0f;
        object->GetTransform().SetLocalPosition(position);
        object->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        // The card gets its owner before Initialize, and joins the list only afterwards. A
        // NodeFolded call made from inside Initialize would not find the card and would be
        // ignored.
        card->m_campaignUI = Platform::Ref<CampaignUI>(*this);
        card->Initialize(i);
        m_chapters.push_back(card);
        // The tutorial's arrows and target areas point at the first chapter, so they are aligned
        // once its card exists. World positions are copied, so a marker and its anchor need not
        // share a parent.
        if (i == 0) {
            if (Platform::GameObject* arrow = m_tutorialArrowChapter.Get())
                if (Platform::GameObject* anchor = card->m_tutorialArrowChapter.Get())
                    arrow->GetTransform().SetPosition(anchor->GetTransform().GetPosition());
            if (Platform::RectTransform* area = m_tutorialTargetAreaChapter.Get())
                if (Platform::RectTransform* picture = card->m_imageRect.Get()) {
                    area->SetSizeDelta(picture->GetSizeDelta());
                    area->GetGameObject().GetTransform().SetPosition(
                        picture->GetGameObject().GetTransform().GetPosition());
                }
            if (Platform::GameObject* arrow = m_tutorialArrowMap.Get())
                if (Platform::GameObject* anchor = card->m_tutorialArrowMap.Get())
                    arrow->GetTransform().SetPosition(anchor->GetTransform().GetPosition());
            if (Platform::RectTransform* area = m_tutorialTargetAreaMap.Get())
                if (Platform::RectTransform* play = card->m_playButtonRect.Get()) {
                    area->SetSizeDelta(play->GetSizeDelta());
                    area->GetGameObject().GetTransform().SetPosition(
                        play->GetGameObject().GetTransform().GetPosition());
                }
        }
    }
    // Includes m_nodeOpened when a card is open, the same amount NodeFolded adds and removes, so
    // the two calculations agree.
    SetContentWidth(m_contentExtraSpace + (m_openNode ? m_nodeOpened : 0.0f) +
                    m_nodeSeparation * static_cast<float>(m_chapters.size()) +
                    K_CONTENT_END_MARGIN);
    IsCampaignSetup = true;
}

// Despite the parameter's name, true means the card has opened: it becomes m_openNode and the
// content grows by m_nodeOpened. False undoes both and slides the later cards back by the same
// distance. The two calls must alternate for a card, since offsets and width are changed relative
// to their current values. A card that is not in the list is ignored.
void CampaignUI::NodeFolded(bool folded, ChapterBlockUI& node) {
    const auto it = std::find_if(m_chapters.begin(), m_chapters.end(),
                                 [&](const auto& card) { return card.Get() == &node; });
    if (it == m_chapters.end())
        return;
    const size_t p = static_cast<size_t>(it - m_chapters.begin());
    m_openNode = folded ? Platform::Ref<ChapterBlockUI>(node) : Platform::Ref<ChapterBlockUI>();
    // Cards up to and including this one stay in place; those after it make room.
    for (size_t i = p + 1; i < m_chapters.size(); ++i)
        if (ChapterBlockUI* later = m_chapters[i].Get())
            later->Move(folded ? K_SLIDE : -K_SLIDE);
    if (Platform::RectTransform* content = m_content.Get())
        SetContentWidth(content->GetSizeDelta().x + (folded ? m_nodeOpened : -m_nodeOpened));
    if (folded) {
        m_t = 0.0f;
        const float position = static_cast<float>(p);
        // The content moves left by one separation per preceding card. The last card, unless it is
        // also the first, stops 105 units past the previous card's position instead. With three
        // cards 400 apart, the targets are 0, -400 and -505.
        m_contentEndPos = p + 1 == m_chapters.size() && p > 0
                              ? -105.0f - m_nodeSeparation * (position - 1.0f)
                              : -m_nodeSeparation * position;
        m_isCenteringNode = true;
    }
}

// Eases the content towards m_contentEndPos. Each frame covers the fraction m_t of the distance
// still left, not of the original distance: with 400 to go and m_t at 0.1, it moves 40. The first
// frame after opening has m_t at 0 and does not move.
void CampaignUI::Update() {
    if (!m_isCenteringNode)
        return;
    if (Platform::RectTransform* content = m_content.Get()) {
        Platform::Transform& transform = content->GetGameObject().GetTransform();
        glm::vec3 position = transform.GetLocalPosition();
        position.x = position.x + (m_contentEndPos - position.x) * m_t;
        position.z = 0.0f;
        transform.SetLocalPosition(position);
    }
    // m_t grows by half the elapsed seconds and the motion ends past 0.25, so centring lasts about
    // half a second. The content is not snapped to the exact target at the end.
    m_t += Platform::Time::DeltaTime() * 0.5f;
    if (m_t > 0.25f)
        m_isCenteringNode = false;
}

// Empty references count as not animating, and with no cards the answer is false.
bool CampaignUI::IsAnyChapterBeingAnimated() const {
    return std::any_of(m_chapters.begin(), m_chapters.end(),
                       [](const auto& card) { return card.Get() && card.Get()->IsInAnimation; });
}

// Closes the open card through the same handler as a press on its picture, then returns the
// scroller to its start. Without a scroll controller, the content's x is set to 0 directly.
void CampaignUI::CloseChapterBlockAndSnapToInit() {
    if (ChapterBlockUI* open = m_openNode.Get())
        open->OnImageButtonPressed();
    if (ScrollRectController* scroll = m_scrollRectController.Get()) {
        scroll->SnapXToInit();
    } else if (Platform::RectTransform* content = m_content.Get()) {
        content->SetAnchoredPosition({0.0f, content->GetAnchoredPosition().y});
    }
    // A centring still running from an earlier opening would pull the content away from the start
    // again in the next Update.
    m_isCenteringNode = false;
}

void CampaignUI::OnEnable() {
    ScreenContract::AnnounceShown(screenInfo);
    if (MainMenuUI* menu = MainMenuUI::GetInstance())
        menu->SetCurrentSection(EMenuSection::FIGHT);
}

// Resets the cards and scroll position on hiding, so the next showing does not begin with a
// chapter left open.
void CampaignUI::OnDisable() {
    CloseChapterBlockAndSnapToInit();
}

void CampaignUI::Show(bool show) {
    GetGameObject().SetActive(show);
}

// Returns the first card whose ExcelId matches the last map played, or null if none does, which
// includes maps whose cards are not built yet. It reads GameState, so it must be called before
// ResetLastFightKeys sets that id to -1.
MapBlockUI* CampaignUI::GetLastMapBlockPlayed() const {
    const int last = GameState::GetLastMapPlayed();
    for (const auto& chapterRef : m_chapters) {
        const ChapterBlockUI* chapter = chapterRef.Get();
        if (!chapter)
            continue;
        for (const auto& mapRef : chapter->Maps())
            if (MapBlockUI* map = mapRef.Get(); map && map->ExcelId() == last)
                return map;
    }
    return nullptr;
}

// Switches the menu from home to the map screen. The menu parts are optional: without a menu the
// map still opens. The map canvas is activated before Initialize, so the map is filled while its
// screen is on.
void CampaignUI::OpenMap(MapBlockUI& activeMap) {
    MainMenuUI* menu = MainMenuUI::GetInstance();
    if (menu) {
        if (DropDownMenuUI* bar = menu->m_dropDownMenuUI.Get()) {
            bar->ToggleShow(false, true);
            if (DropDownMenuButton* fight = bar->m_fightButton.Get())
                bar->MoveHighlight(*fight);
        }
        menu->SetCurrentSection(EMenuSection::FIGHT);
        if (Platform::Canvas* home = menu->m_homeCanvas.Get())
            home->GetGameObject().SetActive(false);
        if (Platform::GameObject* fighter = menu->m_playerPivot.Get())
            fighter->SetActive(false);
    }
    if (Platform::GameObject* canvas = m_mapCanvas.Get())
        canvas->SetActive(true);
    if (MapUI* map = m_mapUI.Get())
        map->Initialize(activeMap, true);
}

// Presses the map after the last one played, in the given chapter. The map count comes from the
// chapter last played, so finishing its final map wraps to 0: with 5 maps, order 2 gives position
// 3 and order 4 gives position 0. An order of -1 also gives 0.
void CampaignUI::SimulateClickOnMapSelection(int chapterToOpen) {
    const int o = GameState::GetLastOrderMapPlayed();
    const int m =
        CampaignDatabase::GetInstance().GetNumberOfMapsInChapter(GameState::GetLastChapterPlayed());
    const int position = o < m - 1 ? o + 1 : 0;
    ChapterBlockUI* chapter =
        chapterToOpen >= 0 && chapterToOpen < static_cast<int>(m_chapters.size())
            ? m_chapters[static_cast<size_t>(chapterToOpen)].Get()
            : nullptr;
    // The empty list stands in for a missing chapter, so the range check below rejects it without
    // a null access.
    const auto& maps = chapter ? chapter->Maps() : std::vector<Platform::Ref<MapBlockUI>>{};
    if (position < 0 || position >= static_cast<int>(maps.size()) ||
        !maps[static_cast<size_t>(position)]) {
        Platform::Log::Warning(K_TAG, "chapter " + std::to_string(chapterToOpen) +
                                          " has no map card at " + std::to_string(position));
        return;
    }
    maps[static_cast<size_t>(position)]->OnBossButtonPressed();
}

// Returns the player to the campaign after a fight. Without the bypass flag it reopens the map
// just played; with it, it opens a chapter and presses the next map there.
void CampaignUI::CheckMapBypass() {
    const bool bypass = GameState::GetMustBypassToChapterSelection();
    const int lastChapter = GameState::GetLastChapterPlayed();
    const bool chapterCompleted = GameState::GetChapterWasCompletedLastFight();
    const int lastMap = GameState::GetLastMapPlayed();
    const int lastOrder = GameState::GetLastOrderMapPlayed();
    // The values are copied above because this wipes them. Clearing before anything opens makes
    // the return happen once, even if a later step fails.
    ResetLastFightKeys();

    const int chapters = static_cast<int>(m_chapters.size());
    if (!bypass) {
        // The map cards exist once their chapter's picture loaded.
        const Platform::Ref<CampaignUI> self(*this);
        Run([self, lastMap]() -> Platform::Routine {
            const double until = Platform::Time::TimeSinceStart() + K_BYPASS_WAIT_SECONDS;
            // The predicate holds only plain pointers: g++ 12 may destroy a
            // co_await's temporaries twice, which a held Ref would not survive.
            const Platform::Ref<CampaignUI>* owner = &self;
            // The wait also ends when the screen is gone or the time runs out, so nothing is
            // guaranteed afterwards. The code below checks the screen again and searches whatever
            // cards exist by then.
            co_await Platform::WaitUntil([owner, until] {
                const CampaignUI* campaign = owner->Get();
                if (!campaign || Platform::Time::TimeSinceStart() >= until)
                    return true;
                return std::all_of(campaign->m_chapters.begin(), campaign->m_chapters.end(),
                                   [](const auto& card) { return !card || card->MapsBuilt(); });
            });
            CampaignUI* campaign = self.Get();
            if (!campaign)
                co_return;
            MapBlockUI* map = nullptr;
            for (const auto& chapterRef : campaign->m_chapters) {
                if (!chapterRef)
                    continue;
                for (const auto& mapRef : chapterRef->Maps())
                    if (mapRef && mapRef->ExcelId() == lastMap)
                        map = mapRef.Get();
            }
            if (!map) {
                Platform::Log::Warning(K_TAG,
                                       "no map card " + std::to_string(lastMap) + " to return to");
                Platform::Trace::Emit("campaign_return", {{"bypass", false}, {"map", -1}});
                co_return;
            }
            campaign->OpenMap(*map);
            Platform::Trace::Emit("campaign_return", {{"bypass", false}, {"map", lastMap}});
        });
        return;
    }

    int chapter = lastChapter;
    // A completed chapter leads to the next one, capped at the last: with 4 chapters, index 2
    // gives 3 and 3 stays 3. With no cards the cap yields -1, which the range check rejects.
    if (chapterCompleted)
        chapter = std::min(chapters - 1, chapter + 1);
    if (chapter < 0 || chapter >= chapters || !m_chapters[static_cast<size_t>(chapter)]) {
        Platform::Log::Warning(K_TAG, "chapter " + std::to_string(chapter) +
                                          " is not among the cards; nothing opened");
        Platform::Trace::Emit("campaign_return", {{"bypass", true}, {"chapter", -1}});
        return;
    }
    if (MainMenuUI* menu = MainMenuUI::GetInstance()) {
        if (DropDownMenuUI* bar = menu->m_dropDownMenuUI.Get()) {
            if (DropDownMenuButton* fight = bar->m_fightButton.Get())
                bar->MoveHighlight(*fight);
            bar->ToggleShow(false, true);
        }
        if (Platform::GameObject* fighter = menu->m_playerPivot.Get())
            fighter->SetActive(false);
    }
    Show(true);
    const int chapterMaps = CampaignDatabase::GetInstance().GetNumberOfMapsInChapter(lastChapter);
    // Counted against the chapter just played, not the one being opened, so its final map leads to
    // position 0 of the chapter opened here.
    const int position = lastOrder < chapterMaps - 1 ? lastOrder + 1 : 0;
    const Platform::Ref<CampaignUI> self(*this);
    const Platform::Ref<ChapterBlockUI> card = m_chapters[static_cast<size_t>(chapter)];
    // The same press closes a card that is already open, so this relies on the chapter being
    // closed at this point.
    card->OnImageButtonPressed();
    Run([self, card, chapter, position]() -> Platform::Routine {
        const double until = Platform::Time::TimeSinceStart() + K_BYPASS_WAIT_SECONDS;
        const Platform::Ref<ChapterBlockUI>* opening = &card;
        co_await Platform::WaitUntil([opening, until] {
            const ChapterBlockUI* chapter = opening->Get();
            if (!chapter || Platform::Time::TimeSinceStart() >= until)
                return true;
            if (!chapter->MapsBuilt())
                return false;
            // Every card ready, so the first card's own selection comes first.
            return std::all_of(chapter->Maps().begin(), chapter->Maps().end(),
                               [](const auto& map) { return !map || map->IsReady(); });
        });
        // A timeout can leave the maps unbuilt or the objects gone, so both references and the
        // position are checked again before the press.
        ChapterBlockUI* opened = card.Get();
        if (!self || !opened)
            co_return;
        const auto& maps = opened->Maps();
        if (position >= static_cast<int>(maps.size()) || !maps[static_cast<size_t>(position)]) {
            Platform::Log::Warning(K_TAG, "chapter " + std::to_string(chapter) +
                                              " has no map card at " + std::to_string(position));
            Platform::Trace::Emit("campaign_return",
                                  {{"bypass", true}, {"chapter", chapter}, {"position", -1}});
            co_return;
        }
        maps[static_cast<size_t>(position)]->OnBossButtonPressed();
        Platform::Trace::Emit("campaign_return",
                              {{"bypass", true}, {"chapter", chapter}, {"position", position}});
    });
}

// Puts back the "no fight" values. An id of -1 serves as none: the chapter range check rejects it,
// and an order of -1 selects the first map.
void CampaignUI::ResetLastFightKeys() {
    GameState::SetMustBypassToChapterSelection(false);
    GameState::SetLastChapterPlayed(-1);
    GameState::SetLastMapPlayed(-1);
    GameState::SetLastOrderMapPlayed(-1);
    GameState::SetLastNodePlayed(-1);
    GameState::SetChapterWasCompletedLastFight(false);
    GameState::SetLastCombatMode(ECombatMode::NONE);
    GameState::ClearAutoCombatSequenceSummary();
}

// Reports the open chapter as -1 when all cards are closed.
void CampaignUI::AppendUIState(std::string& line) const {
    Platform::UIState::Field(line, "chapters", static_cast<int>(m_chapters.size()));
    const ChapterBlockUI* open = m_openNode.Get();
    Platform::UIState::Field(line, "open_chapter", open ? open->ChapterIndex() : -1);
}

}  // namespace Korvane
