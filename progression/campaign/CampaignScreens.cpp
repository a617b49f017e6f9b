/*
 * Builds the campaign's screens in code and wires them to each other. Build registers the card
 * templates, makes the campaign canvas, then calls BuildMap for the map, the node pop-up and the
 * difficulty warning, and last BuildAutoBattlePopup, which needs those three. Each canvas root is
 * switched off before its components are added, so they are wired while inactive. Button callbacks
 * hold a Ref to their view and test it before calling it.
 */
#include "progression/campaign/CampaignScreens.h"

#include <string>
#include <vector>

#include "foundation/ui/CheckboxItem.h"
#include "foundation/ui/ScreenTypeInfo.h"
#include "items/InventoryItemButton.h"
#include "items/ItemTemplates.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Prefabs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "progression/campaign/AutoBattlePopupUI.h"
#include "progression/campaign/CampaignUI.h"
#include "progression/campaign/ChapterBlockUI.h"
#include "progression/campaign/DifficultyWarningUI.h"
#include "progression/campaign/MapBlockUI.h"
#include "progression/campaign/MapUI.h"
#include "progression/campaign/MultipleSelectionIcon.h"
#include "progression/campaign/NodeBlockPopupUI.h"
#include "progression/campaign/NodeBlockUI.h"
#include "progression/campaign/NodeMapTrail.h"
#include "progression/campaign/NodeRewardsProbability.h"
#include "progression/campaign/RewardIcon.h"

namespace Korvane {
namespace {

using namespace Platform;

// Used twice: as the name BuildMapBlock is registered under and as the template name given to each
// chapter card. Both must stay the same for the cards to find their map blocks.
constexpr const char* K_MAP_TEMPLATE = "Campaign/MapBlock";
// Canvas orders, from back to front: campaign 0, map 1, node pop-up 40, auto-battle pop-up 41 and
// difficulty warning 42. The last two are derived from K_POPUP_ORDER, so a new canvas at 41 or 42
// would clash with them.
constexpr int K_CAMPAIGN_ORDER = 0;
constexpr int K_MAP_ORDER = 1;
constexpr int K_POPUP_ORDER = 40;
// The map picture is shown at half size so a map's nodes fit the screen.
constexpr float K_MAP_SCALE = 0.5f;
// To be read with the 260-wide card of BuildMapBlock: measured from centre to centre, 280 leaves a
// gap of 20.
constexpr float K_MAP_CARD_SPACING = 280.0f;

// Runs the cards' routines while the campaign screen is hidden.
class CampaignRoutineHost : public Component {};

using UIFactory::ObjectOf;
using UIFactory::Place;

// Made with an empty text, for labels whose view writes them later. Labels with a fixed text call
// CreateLabel with a localization key instead.
Ref<Text> Label(const char* name, const Ref<GameObject>& parent, glm::vec2 at,
                glm::vec2 size = {380, 44}, int fontSize = 28) {
    return UIFactory::CreateLabel(name, parent, "", at, size, fontSize);
}

// An empty sprite name is passed for pictures that get their sprite at run time, such as
// portraits.
Ref<Image> Picture(const char* name, const Ref<GameObject>& parent, const char* sprite,
                   glm::vec2 at, glm::vec2 size) {
    return UIFactory::CreatePicture(name, parent, sprite, at, size);
}

// The owner is the component the click callback is registered with; callers pass the view that the
// callback calls.
Ref<Button> Action(const char* name, const Ref<GameObject>& parent, const char* label, glm::vec2 at,
                   Component& owner, std::function<void()> onClick, glm::vec2 size = {260, 90}) {
    return UIFactory::CreateAction(name, parent, "GUIUtils/ButtonBlue", label, at, size, owner,
                                   std::move(onClick));
}

// Six colours, told apart by position alone. The chance slots of the node pop-up have their own
// list of four, so a change here does not reach them.
std::vector<Color> RarityColors() {
    return {{0.55f, 0.55f, 0.55f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {0.2f, 0.5f, 1.0f, 1.0f},
            {0.65f, 0.3f, 0.9f, 1.0f},   {1.0f, 0.6f, 0.1f, 1.0f}, {0.9f, 0.2f, 0.2f, 1.0f}};
}

// The border is the icon's root, with the type and class pictures as its children, so hiding the
// border hides the whole icon. It is returned hidden, because a node or chapter may have fewer
// rewards than there are icons.
Ref<RewardIcon> MakeRewardIcon(const std::string& name, const Ref<GameObject>& parent,
                               glm::vec2 at) {
    auto border = UIFactory::CreateImage(name, parent, "GUI/Campaign/reward_border", {90, 90});
    border->SetRaycastTarget(false);
    Place(ObjectOf(*border), at);
    auto icon = border->GetGameObject().AddComponent<RewardIcon>();
    icon->m_border = border;
    icon->m_iconBorder = "GUI/Campaign/reward_border";
    icon->m_type = Picture("Type", ObjectOf(*border), "", {0, 0}, {70, 70});
    icon->m_class = Picture("Class", ObjectOf(*border), "", {30, -30}, {30, 30});
    icon->m_rarityColors = RarityColors();
    // Sprites are told apart by position, from one_handed at 0 to boots at 7. A name inserted in
    // the middle would shift all those after it.
    for (const char* type :
         {"one_handed", "shield", "two_handed", "dagger", "helmet", "chest", "gloves", "boots"})
        icon->m_typeSprites.push_back(std::string("GUI/Campaign/reward_") + type);
    icon->m_classSprites = {"GUI/Classes/knight", "GUI/Classes/warrior", "GUI/Classes/rogue"};
    border->GetGameObject().SetActive(false);
    return icon;
}

// The sprite list is taken by value and moved into the icon, so each icon has its own copy and the
// callers can pass a temporary.
Ref<MultipleSelectionIcon> MakeSelectionIcon(const char* name, const Ref<GameObject>& parent,
                                             glm::vec2 at, std::vector<std::string> sprites) {
    auto image = Picture(name, parent, "", at, {50, 50});
    auto icon = image->GetGameObject().AddComponent<MultipleSelectionIcon>();
    icon->m_image = image;
    icon->m_sprites = std::move(sprites);
    return icon;
}

// Has a fourth entry for no class, which the three-entry list of the reward icons lacks; the two
// lists are not interchangeable.
std::vector<std::string> ClassSprites() {
    return {"GUI/Classes/knight", "GUI/Classes/warrior", "GUI/Classes/rogue", "GUI/Classes/none"};
}
// The position selects the sprite: 0 fair, 1 challenging, 2 impossible and 3 none.
std::vector<std::string> DifficultySprites() {
    return {"GUI/Campaign/difficulty_fair", "GUI/Campaign/difficulty_challenging",
            "GUI/Campaign/difficulty_impossible", "GUI/Campaign/difficulty_none"};
}
std::vector<std::string> TitleSprites() {
    return {"GUI/Campaign/title_henchman", "GUI/Campaign/title_squad_leader",
            "GUI/Campaign/title_chapter_boss", "GUI/Campaign/title_crypt_keeper"};
}

// Template builder: it receives the root object and turns it into a map card. The root carries the
// picture, the view and the button together, so the card itself is the thing to tap.
void BuildMapBlock(GameObject& root) {
    const Ref<GameObject> card(root);
    if (RectTransform* rect = RectTransform::Require(root))
        rect->SetSizeDelta({260, 300});
    root.AddComponent<Image>()->SetSprite("GUI/Campaign/map_card");
    auto view = root.AddComponent<MapBlockUI>();
    const Ref<MapBlockUI> self = view;
    auto button = root.AddComponent<Button>();
    button->onClick.AddPersistentListener(*view, [self] {
        if (self)
            self->OnBossButtonPressed();
    });
    view->m_image = Picture("Portrait", card, "", {0, 40}, {160, 160});
    view->m_title = Label("Title", card, {0, -70}, {250, 40}, 24);
    view->m_progress = Label("Progress", card, {0, -110}, {250, 40}, 22);
    // At 270 by 310 the glow reaches 5 units past the 260 by 300 card on each side. It starts
    // hidden.
    view->m_glow = ObjectOf(*Picture("Glow", card, "GUI/Campaign/map_glow", {0, 0}, {270, 310}));
    view->m_glow->SetActive(false);
    view->m_unlockedStuff = UIFactory::CreateRect("Unlocked", card, {260, 300});
    // Unlike the glow, the lock is left on, so a fresh card looks locked until its view decides
    // otherwise. It is added last and so lies over the portrait.
    view->m_lockedStuff =
        ObjectOf(*Picture("Locked", card, "GUI/Campaign/lock", {0, 40}, {80, 80}));
}

// Template builder for a chapter card. The card starts at the folded width, while the maps, the
// rewards and the play button are placed to the right of its centre, in the space that belongs to
// the unfolded card.
void BuildChapterBlock(GameObject& root) {
    const Ref<GameObject> card(root);
    if (RectTransform* rect = RectTransform::Require(root))
        rect->SetSizeDelta({ChapterBlockUI::K_FOLDED_FRAME_WIDTH, 700});
    auto view = root.AddComponent<ChapterBlockUI>();
    const Ref<ChapterBlockUI> self = view;
    view->m_mapBlockUI = K_MAP_TEMPLATE;
    view->m_mapSpacing = K_MAP_CARD_SPACING;

    // Children are placed from the card's centre, so half the folded width to the left is its left
    // edge.
    const float left = -ChapterBlockUI::K_FOLDED_FRAME_WIDTH * 0.5f;
    // Frame and panel grow to the right from the card's left edge.
    auto frame = Picture("Frame", card, "GUI/Campaign/chapter_frame", {0, 0},
                         {ChapterBlockUI::K_FOLDED_FRAME_WIDTH, 700});
    // The pivot moves to the left edge before Place, since a position is that of the pivot. With
    // the steps swapped, the frame would shift sideways by half its width.
    frame->GetRectTransform()->SetPivot({0.0f, 0.5f});
    Place(ObjectOf(*frame), {left, 0});
    view->m_frame = Ref<RectTransform>(*frame->GetRectTransform());
    auto panel = Picture("Panel", card, "GUI/Campaign/chapter_panel", {0, 0},
                         {ChapterBlockUI::K_FOLDED_PANEL_WIDTH, 640});
    panel->GetRectTransform()->SetPivot({0.0f, 0.5f});
    // The panel starts 56.75 units inside the frame's left edge; its pivot is on the left too, so
    // the inset stays the same when the width changes.
    Place(ObjectOf(*panel), {left + 56.75f, 0});
    view->m_panel = Ref<RectTransform>(*panel->GetRectTransform());

    auto image = UIFactory::CreateImage("ImageButton", card, "", {400, 420});
    Place(ObjectOf(*image), {0, 60});
    view->m_image = image;
    view->m_imageRect = Ref<RectTransform>(*image->GetRectTransform());
    auto press = image->GetGameObject().AddComponent<Button>();
    press->onClick.AddPersistentListener(*view, [self] {
        if (self)
            self->OnImageButtonPressed();
    });
    view->m_chapter = Label("Chapter", card, {0, -190}, {400, 44}, 30);
    view->m_title = Label("Title", card, {0, -240}, {400, 44}, 26);
    view->m_progress = Label("Progress", card, {0, -290}, {400, 44}, 24);

    // A width of 840 is three cards at the spacing of 280.
    view->m_mapsContent = UIFactory::CreateRect("Maps", card, {840, 300});
    Place(view->m_mapsContent, {500, 110});
    auto rewards = UIFactory::CreateRect("Rewards", card, {410, 100});
    Place(rewards, {640, -130});
    view->m_rewardsContent = Ref<RectTransform>(*UIFactory::RectOf(rewards));
    // Icons sit 100 apart from -150: index 0 at -150, 1 at -50, 2 at 50 and 3 at 150. The row is
    // therefore centred for four icons; another count needs another start.
    for (int j = 0; j < CampaignScreens::K_REWARD_ICONS; ++j)
        view->m_rewardsArray.push_back(
            MakeRewardIcon("Reward" + std::to_string(j), rewards, {-150.0f + 100.0f * j, 0}));
    view->m_playButton = Action("PlayButton", card, "#PLAY", {640, -270}, *view, [self] {
        if (self)
            self->OnPlayMapButtonPressed();
    });
    // Starts disabled, so a press does nothing until the play button is enabled elsewhere.
    view->m_playButton->SetInteractable(false);
    view->m_playButtonRect = Ref<RectTransform>(*UIFactory::RectOf(ObjectOf(*view->m_playButton)));
    // The tutorial arrows are empty rects without a picture here; they give the arrow a place on
    // the card.
    view->m_tutorialArrowChapter = UIFactory::CreateRect("TutorialArrowChapter", card, {10, 10});
    Place(view->m_tutorialArrowChapter, {0, 300});
    view->m_tutorialArrowMap = UIFactory::CreateRect("TutorialArrowMap", card, {10, 10});
    Place(view->m_tutorialArrowMap, {640, -200});
}

// Makes one block under the map's content. The frame image is the root, and the portrait, marks
// and labels are its children, so moving or hiding the root takes all of them along. The blocks
// are made without a position of their own.
Ref<NodeBlockUI> MakeNodeBlock(int index, const Ref<GameObject>& content, MapUI& map) {
    auto image = UIFactory::CreateImage("NodeBlock" + std::to_string(index), content,
                                        "GUI/Campaign/node_frame", {220, 220});
    GameObject& root = image->GetGameObject();
    root.SetTag(NodeBlockUI::K_TAG);
    const Ref<GameObject> block(root);
    auto view = root.AddComponent<NodeBlockUI>();
    const Ref<NodeBlockUI> self = view;
    view->m_mapUI = Ref<MapUI>(map);
    auto button = root.AddComponent<Button>();
    button->onClick.AddPersistentListener(*view, [self] {
        if (self)
            self->OnNodeButtonPressed();
    });
    view->m_button = button;
    view->m_enemyImage = Picture("Portrait", block, "", {0, 0}, {180, 180});
    // Frame and portrait are listed together so that both turn grey; a picture added to the block
    // has to be listed here to follow them.
    view->m_imagesToGrayOutWhenUnavailable = {image, view->m_enemyImage};
    view->m_nameText = Label("Name", block, {0, -130}, {220, 36}, 22);
    view->m_difficultyIcon = MakeSelectionIcon("Difficulty", block, {-80, 80}, DifficultySprites());
    view->m_classIcon = MakeSelectionIcon("Class", block, {80, 80}, ClassSprites());
    view->m_completedImageGO =
        ObjectOf(*Picture("Completed", block, "GUI/Campaign/completed", {0, 0}, {90, 90}));
    view->m_mapMark =
        ObjectOf(*Picture("MapMark", block, "GUI/Campaign/map_mark", {0, -90}, {60, 60}));
    view->m_finalMapMark = ObjectOf(
        *Picture("FinalMapMark", block, "GUI/Campaign/final_map_mark", {0, -90}, {60, 60}));
    view->m_imageFrame = ObjectOf(*image);
    view->m_tutorialArrowNode = UIFactory::CreateRect("TutorialArrow", block, {10, 10});
    Place(view->m_tutorialArrowNode, {0, 140});
    view->inventoryItemOptions = EInventoryItemOptions::RARITY;
    // The item tile template must be registered by now, which Build ensures by calling
    // RegisterTemplates first. If no tile comes back, itemButton stays empty and the block is
    // still usable without a gift.
    if (auto gift = Prefabs::Instantiate(ItemTemplates::K_ITEM_TILE, &root.GetTransform())) {
        gift->SetName("Gift");
        Place(gift, {110, -110});
        view->itemButton = gift->GetComponent<InventoryItemButton>();
        gift->SetActive(false);
    }
    return view;
}

// A row the player taps to flip its box.
Ref<CheckboxItem> OptionRow(const char* name, const Ref<GameObject>& parent, const char* key,
                            glm::vec2 at) {
    auto rowImage = UIFactory::CreateImage(name, parent, "GUI/CheckboxRow", {700, 80});
    const Ref<GameObject> row(rowImage->GetGameObject());
    Place(row, at);
    // The button is on the row, so the full 700 by 80 area can be tapped. The box and the label
    // have their raycasts off; otherwise they would catch the taps on top of the row.
    auto button = row->AddComponent<Button>();
    auto boxImage = Picture("Box", row, "GUI/CheckboxOff", {-300, 0}, {60, 60});
    boxImage->SetRaycastTarget(false);
    auto box = row->AddComponent<CheckboxItem>();
    box->m_button = button;
    box->m_checkboxImage = boxImage;
    // Position 0 is the unticked picture and position 1 the ticked one.
    box->m_stateImages = {"GUI/CheckboxOff", "GUI/CheckboxOn"};
    box->m_text = UIFactory::CreateLabel("Label", row, key, {40, 0}, {560, 60}, 28);
    box->m_text->SetRaycastTarget(false);
    return box;
}

Ref<AutoBattlePopupUI> BuildAutoBattlePopup(const Ref<MapUI>& map,
                                            const Ref<NodeBlockPopupUI>& details,
                                            const Ref<DifficultyWarningUI>& warning) {
    auto canvas = UIFactory::CreateCanvas("AutoBattlePopupCanvas", K_POPUP_ORDER + 1);
    GameObject& root = canvas->GetGameObject();
    // Switched off before the component is added: AutoBattlePopupUI announces screenInfo in its
    // OnEnable, and that field is set further down.
    root.SetActive(false);
    auto popup = root.AddComponent<AutoBattlePopupUI>();
    const Ref<AutoBattlePopupUI> self = popup;
    auto info = root.AddComponent<ScreenTypeInfo>();
    info->screenType = EScreenType::POP_UP;
    popup->screenInfo = info;
    popup->m_mapUI = map;
    popup->m_nodePopup = details;
    popup->m_difficultyWarning = warning;
    auto panel = ObjectOf(
        *Picture("Panel", Ref<GameObject>(root), "GUI/Campaign/popup", {0, 0}, {1000, 640}));
    UIFactory::CreateLabel("Title", panel, "#AUTO_BATTLE", {0, 260}, {800, 60}, 40);
    // These two rows are the ones AutoBattlePopupUI fills from GameState and stores back, so each
    // must go to its matching field.
    popup->m_inventorySpaceCBOption =
        OptionRow("InventorySpaceOption", panel, "#autobattle_stop_inventory_full", {0, 110});
    popup->m_battleLostCBOption =
        OptionRow("BattleLostOption", panel, "#autobattle_stop_battle_lost", {0, 10});
    popup->m_energyCostText = Label("EnergyCost", panel, {0, -90}, {200, 44});
    Action("FightButton", panel, "#FIGHT", {180, -230}, *popup, [self] {
        if (self)
            self->OnFightButtonPressed();
    });
    Action("CancelButton", panel, "#cancel", {-180, -230}, *popup, [self] {
        if (self)
            self->OnCancelButtonPressed();
    });
    return popup;
}

// Builds three canvases: the map, the node pop-up and the difficulty warning. The map is returned
// and the pop-up comes back through popupOut; the warning is reached through the pop-up's
// m_difficultyWarning.
Ref<MapUI> BuildMap(const Ref<ScreenTypeInfo>& previous, Ref<NodeBlockPopupUI>& popupOut) {
    auto canvas = UIFactory::CreateCanvas("MapCanvas", K_MAP_ORDER);
    GameObject& root = canvas->GetGameObject();
    root.SetActive(false);
    auto map = root.AddComponent<MapUI>();
    auto info = root.AddComponent<ScreenTypeInfo>();
    info->screenType = EScreenType::BASE_SCREEN;
    // The caller passes the campaign screen's info here, which makes the campaign the screen
    // before the map.
    info->previousScreen = previous;
    map->screenInfo = info;
    const Ref<GameObject> canvasObject(root);
    auto scroll = UIFactory::CreateStretched("Scroll", canvasObject);
    // The content has the picture's full size, and the scale is applied to it and not to the
    // picture, so blocks and trails shrink along with the map. Positions stay in full-size units:
    // a block at (1000, -600) appears at (500, -300). The picture's own position is half its size,
    // 1853 and 1880.5, which puts its top-left corner on the origin.
    auto content = UIFactory::CreateRect("Content", scroll, {3706, 3761});
    content->GetTransform().SetLocalScale({K_MAP_SCALE, K_MAP_SCALE, 1.0f});
    map->m_content = Ref<RectTransform>(*UIFactory::RectOf(content));
    // Node positions are measured from the picture's top-left corner.
    auto picture = Picture("Picture", content, "GUI/Campaign/map", {1853, -1880.5f}, {3706, 3761});
    (void)picture;
    // Trails take the blocks' local positions: they share the blocks' parent,
    // before them so the blocks are on top.
    for (int i = 0; i < CampaignScreens::K_TRAILS; ++i) {
        // The temporary string lives until the end of this statement, so its c_str() is valid for
        // the call. Keeping the pointer in a variable first would leave it dangling.
        auto image = Picture(("Trail" + std::to_string(i)).c_str(), content, "GUI/Campaign/trail",
                             {0, 0}, {10, 12});
        // With the pivot at the left end, that end stays in place when the trail is stretched or
        // turned.
        image->GetRectTransform()->SetPivot({0.0f, 0.5f});
        auto trail = image->GetGameObject().AddComponent<NodeMapTrail>();
        trail->rt = Ref<RectTransform>(*image->GetRectTransform());
        trail->m_image = image;
        // Trails are all made up front and hidden; the map gets the whole list to draw from.
        image->GetGameObject().SetActive(false);
        map->m_nodeMapTrails.push_back(trail);
    }
    for (int i = 0; i < CampaignScreens::K_NODE_BLOCKS; ++i)
        map->m_nodeBlocks.push_back(MakeNodeBlock(i, content, *map));

    // The node pop-up.
    auto popupCanvas = UIFactory::CreateCanvas("NodePopupCanvas", K_POPUP_ORDER);
    GameObject& popupRoot = popupCanvas->GetGameObject();
    popupRoot.SetActive(false);
    auto popup = popupRoot.AddComponent<NodeBlockPopupUI>();
    const Ref<NodeBlockPopupUI> popupSelf = popup;
    auto popupInfo = popupRoot.AddComponent<ScreenTypeInfo>();
    popupInfo->screenType = EScreenType::POP_UP;
    popup->screenInfo = popupInfo;
    // Map and pop-up refer to each other: the pop-up gets the map here, and the map gets the
    // pop-up at the end of this section.
    popup->m_mapUI = map;
    auto panel = ObjectOf(
        *Picture("Panel", Ref<GameObject>(popupRoot), "GUI/Campaign/popup", {0, 0}, {1200, 800}));
    popup->m_enemyNameText = Label("Name", panel, {0, 340}, {800, 60}, 40);
    popup->m_enemyImage = Picture("Portrait", panel, "", {-400, 150}, {260, 260});
    popup->m_typeIcon = MakeSelectionIcon("TypeIcon", panel, {-100, 250}, TitleSprites());
    popup->m_typeText = Label("Type", panel, {150, 250});
    popup->m_difficultyIcon =
        MakeSelectionIcon("DifficultyIcon", panel, {-100, 190}, DifficultySprites());
    popup->m_difficultyText = Label("Difficulty", panel, {150, 190});
    popup->m_classIcon = MakeSelectionIcon("ClassIcon", panel, {-100, 130}, ClassSprites());
    popup->m_classText = Label("Class", panel, {150, 130});
    popup->m_attackText = Label("Attack", panel, {0, 70}, {200, 44});
    popup->m_defenseText = Label("Defense", panel, {250, 70}, {200, 44});
    auto rewards = UIFactory::CreateRect("Rewards", panel, {420, 100});
    Place(rewards, {-250, -60});
    for (int k = 0; k < CampaignScreens::K_REWARD_ICONS; ++k)
        popup->m_rewardsArray.push_back(
            MakeRewardIcon("Reward" + std::to_string(k), rewards, {-150.0f + 100.0f * k, 0}));
    auto chances = UIFactory::CreateRect("Probabilities", panel, {420, 100});
    Place(chances, {250, -60});
    auto probability = chances->AddComponent<NodeRewardsProbability>();
    // One colour for each of the four slots made below. The colours, the icons and the texts share
    // an index, so a fifth slot needs a fifth colour.
    probability->_rarityColors = {{1.0f, 1.0f, 1.0f, 1.0f},
                                  {0.3f, 0.8f, 0.3f, 1.0f},
                                  {0.2f, 0.5f, 1.0f, 1.0f},
                                  {0.65f, 0.3f, 0.9f, 1.0f}};
    // Each pass adds one icon and one text, which keeps the two lists the same length. The slot
    // holding both starts hidden, so the pair appears and disappears as one.
    for (int s = 0; s < 4; ++s) {
        auto slot = UIFactory::CreateRect("Slot" + std::to_string(s), chances, {100, 100});
        Place(slot, {-150.0f + 100.0f * s, 0});
        probability->_nodeRewardsIcon.push_back(
            Picture("Icon", slot, "GUI/Campaign/chance", {0, 15}, {50, 50}));
        probability->_nodeRewardsProbability.push_back(
            Label("Text", slot, {0, -30}, {100, 36}, 22));
        slot->SetActive(false);
    }
    popup->_nodeRewardsProbability = probability;
    popup->m_energyCostText = Label("EnergyCost", panel, {0, -180}, {200, 44});
    popup->m_fightButton = Action("FightButton", panel, "#FIGHT", {200, -300}, *popup, [popupSelf] {
        if (popupSelf)
            popupSelf->OnFightButtonPressed();
    });
    popup->m_autoFightButton =
        Action("AutoFightButton", panel, "#AUTO_BATTLE", {-200, -300}, *popup, [popupSelf] {
            if (popupSelf)
                popupSelf->OnAutoBattleButtonPressed();
        });
    // Both fills are children of the auto-fight button and move with it. At 250 by 80 they leave a
    // rim of 5 units inside the 260 by 90 button.
    const Ref<GameObject> autoObject = ObjectOf(*popup->m_autoFightButton);
    popup->activeFill =
        ObjectOf(*Picture("ActiveFill", autoObject, "GUIUtils/ButtonGreen", {0, 0}, {250, 80}));
    popup->inactiveFill =
        ObjectOf(*Picture("InactiveFill", autoObject, "GUIUtils/ButtonGrey", {0, 0}, {250, 80}));
    // The size replaces the default of 260 by 90. Centred at (560, 360), the 80-unit square ends
    // at (600, 400), exactly the top-right corner of the 1200 by 800 panel.
    Action("CloseButton", panel, "X", {560, 360}, *popup,
           [popupSelf] {
               if (popupSelf)
                   popupSelf->OnCloseButtonPressed();
           },
           {80, 80});
    map->m_nodePopup = popup;
    popupOut = popup;

    // The difficulty warning, over the auto-battle pop-up it may guard.
    auto warningCanvas = UIFactory::CreateCanvas("DifficultyWarningCanvas", K_POPUP_ORDER + 2);
    GameObject& warningRoot = warningCanvas->GetGameObject();
    warningRoot.SetActive(false);
    auto warning = warningRoot.AddComponent<DifficultyWarningUI>();
    const Ref<DifficultyWarningUI> warningSelf = warning;
    auto warningInfo = warningRoot.AddComponent<ScreenTypeInfo>();
    warningInfo->screenType = EScreenType::POP_UP;
    warning->screenInfo = warningInfo;
    // The warning knows the node pop-up, but not the auto-battle pop-up, which is built after it
    // and is given the warning instead.
    warning->m_nodePopup = popup;
    auto warningPanel = ObjectOf(
        *Picture("Panel", Ref<GameObject>(warningRoot), "GUI/Campaign/popup", {0, 0}, {900, 500}));
    warning->_warningText = Label("Warning", warningPanel, {0, 100}, {800, 120}, 30);
    warning->_energyCostText = Label("EnergyCost", warningPanel, {0, -20}, {200, 44});
    Action("FightButton", warningPanel, "#FIGHT", {150, -170}, *warning, [warningSelf] {
        if (warningSelf)
            warningSelf->OnFightButtonPressed();
    });
    Action("CloseButton", warningPanel, "#cancel", {-150, -170}, *warning, [warningSelf] {
        if (warningSelf)
            warningSelf->OnCloseButtonPressed();
    });
    // Besides serving the pop-up, this is where Build picks up the warning for its result and for
    // the auto-battle pop-up.
    popup->m_difficultyWarning = warning;
    return map;
}

}  // namespace

// Has to run before anything is instantiated by template name: the node blocks take their gift
// tile from the item templates, and the chapter and map cards are known by the names registered
// here.
void CampaignScreens::RegisterTemplates() {
    ItemTemplates::Register();
    Prefabs::Register(ChapterBlockUI::K_TEMPLATE, BuildChapterBlock);
    Prefabs::Register(K_MAP_TEMPLATE, BuildMapBlock);
}

// Makes the whole set of screens, all hidden, and returns the campaign, the warning and the
// auto-battle pop-up. previous becomes the screen before the campaign. The map and the node pop-up
// are not in the result; they are reached through the campaign.
CampaignScreens::Objects CampaignScreens::Build(const Ref<ScreenTypeInfo>& previous) {
    RegisterTemplates();
    // A separate object that is not switched off here, unlike the canvas below. Routines started
    // on the canvas's own components would depend on that canvas being active.
    auto host = GameObject::Create("CampaignRoutines");
    auto runner = host->AddComponent<CampaignRoutineHost>();

    auto canvas = UIFactory::CreateCanvas("CampaignCanvas", K_CAMPAIGN_ORDER);
    GameObject& root = canvas->GetGameObject();
    root.SetActive(false);
    auto campaign = root.AddComponent<CampaignUI>();
    auto info = root.AddComponent<ScreenTypeInfo>();
    info->screenType = EScreenType::BASE_SCREEN;
    info->previousScreen = previous;
    campaign->screenInfo = info;
    campaign->m_routineHost = Ref<Component>(*runner);
    campaign->m_chapterBlockUI = ChapterBlockUI::K_TEMPLATE;
    const Ref<GameObject> canvasObject(root);
    auto scroll = UIFactory::CreateRect("Scroll", canvasObject, {1920, 800});
    campaign->m_scrollViewRT = Ref<RectTransform>(*UIFactory::RectOf(scroll));
    auto content = UIFactory::CreateRect("Content", scroll, {1920, 800});
    if (RectTransform* rect = UIFactory::RectOf(content)) {
        // Anchors and pivot go to the middle of the left edge, so the content grows to the right
        // when it is widened. The position is set after them because it is measured between anchor
        // and pivot; zero then lines up the left edges of content and scroll area.
        rect->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
        rect->SetPivot({0.0f, 0.5f});
        rect->SetAnchoredPosition({0, 0});
        campaign->m_content = Ref<RectTransform>(*rect);
    }
    campaign->m_templatePosition = {230.0f, 0.0f, 0.0f};
    campaign->m_tutorialArrowChapter =
        UIFactory::CreateRect("TutorialArrowChapter", canvasObject, {10, 10});
    campaign->m_tutorialArrowMap =
        UIFactory::CreateRect("TutorialArrowMap", canvasObject, {10, 10});
    // The target areas, like the arrows above, are plain rects with no picture. They are kept as
    // RectTransforms, while the arrows are kept as objects.
    auto chapterArea = UIFactory::CreateRect("TutorialTargetChapter", canvasObject, {10, 10});
    campaign->m_tutorialTargetAreaChapter = Ref<RectTransform>(*UIFactory::RectOf(chapterArea));
    auto mapArea = UIFactory::CreateRect("TutorialTargetMap", canvasObject, {10, 10});
    campaign->m_tutorialTargetAreaMap = Ref<RectTransform>(*UIFactory::RectOf(mapArea));

    // Empty until BuildMap fills it; the lines below use it without a check, so they must stay
    // after that call.
    Ref<NodeBlockPopupUI> popup;
    campaign->m_mapUI = BuildMap(info, popup);
    campaign->m_mapCanvas = Ref<GameObject>(campaign->m_mapUI->GetGameObject());
    Objects objects;
    objects.campaign = campaign;
    objects.difficultyWarning = popup->m_difficultyWarning;
    // Built last, because it takes the map, the node pop-up and the warning as arguments.
    objects.autoBattlePopup =
        BuildAutoBattlePopup(campaign->m_mapUI, popup, objects.difficultyWarning);
    return objects;
}

}  // namespace Korvane
