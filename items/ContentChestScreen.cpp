/*
 * Lists what a chest can contain: for each pool a title row with the number of picks, then a line
 * per item. Show makes the row pools on first use, returns the old rows, fills new ones, activates
 * the screen and starts loading the chest picture. The picture arrives later, so a counter raised
 * by each Show tells a late load that its chest is no longer the one on screen.
 */
#include "items/ContentChestScreen.h"

#include <optional>

#include "foundation/data/ItemDefinitionsDatabase.h"
#include "foundation/data/ItemEvolutionsDatabase.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/AdjustHeightOfVerticalLayout.h"
#include "foundation/ui/PopUpUI.h"
#include "foundation/ui/ScrollRectController.h"
#include "foundation/util/Constants.h"
#include "foundation/util/GameObjectPool.h"
#include "foundation/util/TextReplace.h"
#include "items/FusionLevelCounter.h"
#include "items/ItemPictures.h"
#include "platform/core/Log.h"

namespace Korvane {

using Localization::LocalizationManager;

void ContentChestSectionTitle::SetValue(int number) {
    Platform::Text* label = text.Get();
    if (!label)
        return;
    // One pick has its own wording without a number; other counts replace "@" in the text, so 3
    // gives "+" and the phrase with "3" in it.
    if (number == 1) {
        label->SetText("+" + LocalizationManager::GetLocalizedValue("#one_of_the_following_items"));
        return;
    }
    label->SetText("+" +
                   Replaced(LocalizationManager::GetLocalizedValue("#x_of_the_following_items"),
                            "@", std::to_string(number)));
}

bool ContentChestLine::SetInfo(int itemEvolutionId, int number) {
    const ItemEvolution* evolution = ItemEvolutionsDatabase::Find(itemEvolutionId);
    std::shared_ptr<ItemDef> def =
        evolution ? ItemDefinitionsDatabase::Find(evolution->definitionExcelId) : nullptr;
    // Also covers an unknown evolution, since def is null then, so evolution can be used below.
    // Returning before the row is touched lets the caller put it back unchanged.
    if (!def)
        return false;
    if (FusionLevelCounter* counter = fusionLevelCounter.Get()) {
        counter->SetFusionLevel(evolution->fusionLevel);
        // The balls show from level 2 up; a pooled row needs this set both ways.
        counter->GetGameObject().SetActive(evolution->fusionLevel > 1);
    }
    Platform::Text* label = text.Get();
    if (!label)
        return true;
    label->SetText(std::to_string(number) + "x " +
                   LocalizationManager::GetLocalizedValue(def->nameLiteral));
    const int rarity = static_cast<int>(def->rarity);
    // Rarities count from 1 and the colour table from 0, so rarity 1 takes entry 0. A value
    // outside the table leaves the colour as it is.
    if (rarity >= 1 && rarity <= static_cast<int>(Constants::K_COLOR_RARITIES.size()))
        label->SetColor(Constants::K_COLOR_RARITIES[static_cast<size_t>(rarity - 1)]);
    return true;
}

ContentChestScreen::ContentChestScreen() = default;
// Defaulted here, where GameObjectPool is a complete type, as destroying the owned pools requires.
ContentChestScreen::~ContentChestScreen() = default;

void ContentChestScreen::OnEnable() {
    ScreenContract::AnnounceShown(screenInfo);
}

// Only asks for the close; the screen does not deactivate itself here.
void ContentChestScreen::Hide() {
    ScreenContract::RequestClose();
}

void ContentChestScreen::Init() {
    titlesPool = std::make_unique<GameObjectPool<ContentChestSectionTitle>>(
        K_TITLE_ROW, K_TITLES_POOL, &GetTransform());
    linesPool = std::make_unique<GameObjectPool<ContentChestLine>>(K_LINE_ROW, K_LINES_POOL,
                                                                   &GetTransform());
    titlesShown.clear();
    linesShown.clear();
    hasBeenInitialized = true;
}

void ContentChestScreen::Show(const std::string& titleStr, const std::string& subtitleStr,
                              int chestSpriteIndex, const ChestContent& chestContent) {
    // The pools must exist before FillValues, which takes rows from them.
    if (!hasBeenInitialized)
        Init();
    if (Platform::Text* text = title.Get())
        text->SetText(titleStr);
    if (Platform::Text* text = subtitle.Get())
        text->SetText(subtitleStr);
    FillValues(chestContent);
    if (ScrollRectController* scroll = scrollRectController.Get())
        scroll->SnapToInit();
    if (Platform::Canvas* canvas = ownCanvas.Get())
        canvas->GetGameObject().SetActive(true);
    GetGameObject().SetActive(true);
    // No earlier chest's picture while this one loads, or when it has none.
    if (Platform::Image* image = chestImage.Get())
        image->SetSprite("");
    (void)LoadChestImage(chestSpriteIndex, ++m_shows);
}

// Loads the picture for indexes 0 to 4, then fits the height of the list. The show number is this
// call's own copy, while m_shows moves on with later calls.
Platform::Task<void> ContentChestScreen::LoadChestImage(int chestSpriteIndex, unsigned show) {
    Platform::Ref<ContentChestScreen> self(*this);
    if (chestSpriteIndex >= 0 && chestSpriteIndex <= 4) {
        // File numbers start at 1: index 0 asks for "gui_store_chest_01.png".
        const std::string key = std::string(Constants::K_PREVIEWS_PATH) + "gui_store_chest_0" +
                                std::to_string(chestSpriteIndex + 1) + ".png";
        std::optional<std::string> sprite = co_await ItemPictures::LoadSprite(key);
        ContentChestScreen* screen = self.Get();
        // The screen may be destroyed or shown again during the wait. If show 1 is still loading
        // when show 2 starts, m_shows is 2 and the first picture is dropped.
        if (!screen || screen->m_shows != show)
            co_return;
        if (sprite && screen->chestImage)
            screen->chestImage->SetSprite(*sprite);
    }
    if (ContentChestScreen* screen = self.Get())
        if (AdjustHeightOfVerticalLayout* layout = screen->adjustHeightLayoutController.Get())
            layout->UpdateRectHeight();
}

void ContentChestScreen::ClearData() {
    for (const auto& row : titlesShown) titlesPool->Release(row, &GetTransform());
    for (const auto& row : linesShown) linesPool->Release(row, &GetTransform());
    // Cleared after the release, or the next call would release the same rows twice.
    titlesShown.clear();
    linesShown.clear();
}

void ContentChestScreen::FillValues(const ChestContent& chestContent) {
    ClearData();
    for (const ChestPool& pool : chestContent.Pools) {
        Platform::Ref<ContentChestSectionTitle> row = titlesPool->Get();
        // Without a title row the pool's lines are still listed.
        if (row) {
            row->SetValue(pool.NumAccess);
            SetTransformValues(row->GetTransform());
            row->GetGameObject().SetActive(true);
            titlesShown.push_back(row);
        }
        for (size_t i = 0; i < pool.Sack.ItemsEvolutionsId.size(); ++i) {
            Platform::Ref<ContentChestLine> line = linesPool->Get();
            if (!line)
                continue;
            // An item with no matching entry in Numbers is listed as "0x".
            const int number = i < pool.Sack.Numbers.size() ? pool.Sack.Numbers[i] : 0;
            if (!line->SetInfo(pool.Sack.ItemsEvolutionsId[i], number)) {
                // A reused row would show another chest's item.
                Platform::Log::Warning("ContentChestScreen",
                                       "item evolution " +
                                           std::to_string(pool.Sack.ItemsEvolutionsId[i]) +
                                           " is not in the catalogue; no line");
                // Goes straight back and stays out of linesShown, so ClearData does not release it
                // again.
                linesPool->Release(line, &GetTransform());
                continue;
            }
            SetTransformValues(line->GetTransform());
            line->GetGameObject().SetActive(true);
            linesShown.push_back(line);
        }
    }
}

void ContentChestScreen::SetTransformValues(Platform::Transform& row) {
    // Passing false keeps the row's local values under the new parent, so depth and scale are
    // reset below. Without a content object rows go under the screen itself.
    row.SetParent(content ? &content->GetTransform() : &GetTransform(), false);
    glm::vec3 position = row.GetLocalPosition();
    position.z = 0;
    row.SetLocalPosition(position);
    row.SetLocalScale({1, 1, 1});
}

}  // namespace Korvane
