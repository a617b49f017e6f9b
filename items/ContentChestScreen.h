#pragma once
// The list of what a chest may give: one title row per pool ("+ one of the
// following items", "+ 3 of the following items") and one line per item of
// the pool ("2x Iron Helm" in the rarity colour, with its fusion balls).
// The shop's chest slots and the members' chest open it from their
// more-info buttons. Rows come from two pools made once (4 titles, 20
// lines); every row of the last show goes back before the next fill.

#include <memory>
#include <string>
#include <vector>

#include "foundation/ui/ScreenTypeInfo.h"
#include "items/data/ChestContent.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Task.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Korvane {

class AdjustHeightOfVerticalLayout;
class FusionLevelCounter;
class ScrollRectController;
template <class T>
class GameObjectPool;

class ContentChestSectionTitle : public Platform::Component {
public:
    Platform::Ref<Platform::Text> text;
    void SetValue(int number);
};

class ContentChestLine : public Platform::Component {
public:
    Platform::Ref<Platform::Text> text;
    Platform::Ref<FusionLevelCounter> fusionLevelCounter;
    // False, and the line left as it was, when the catalogues lack the
    // evolution or its definition.
    bool SetInfo(int itemEvolutionId, int number);
};

class ContentChestScreen : public Platform::Component {
public:
    static constexpr const char* K_TITLE_ROW = "Items/ContentChestSectionTitle";
    static constexpr const char* K_LINE_ROW = "Items/ContentChestLine";
    static constexpr int K_TITLES_POOL = 4;
    static constexpr int K_LINES_POOL = 20;

    ContentChestScreen();
    ~ContentChestScreen() override;

    Platform::Ref<Platform::Text> title;
    Platform::Ref<Platform::Text> subtitle;
    Platform::Ref<Platform::GameObject> content;
    Platform::Ref<ScrollRectController> scrollRectController;
    Platform::Ref<Platform::Image> chestImage;
    Platform::Ref<AdjustHeightOfVerticalLayout> adjustHeightLayoutController;
    Platform::Ref<Platform::Canvas> ownCanvas;
    Platform::Ref<ScreenTypeInfo> screenInfo;

    // Fills and shows; the chest picture (index 0 to 4) loads in the background.
    void Show(const std::string& titleStr, const std::string& subtitleStr, int chestSpriteIndex,
              const ChestContent& chestContent);
    void Hide();
    void OnCloseButtonPressed() { Hide(); }

    size_t TitlesShown() const { return titlesShown.size(); }
    size_t LinesShown() const { return linesShown.size(); }

protected:
    void OnEnable() override;

private:
    void Init();
    void FillValues(const ChestContent& chestContent);
    void ClearData();
    void SetTransformValues(Platform::Transform& row);
    Platform::Task<void> LoadChestImage(int chestSpriteIndex, unsigned show);

    std::unique_ptr<GameObjectPool<ContentChestSectionTitle>> titlesPool;
    std::unique_ptr<GameObjectPool<ContentChestLine>> linesPool;
    std::vector<Platform::Ref<ContentChestSectionTitle>> titlesShown;
    std::vector<Platform::Ref<ContentChestLine>> linesShown;
    bool hasBeenInitialized = false;
    // Counts the shows: a picture load lands only for the show that asked.
    unsigned m_shows = 0;
};

}  // namespace Korvane
