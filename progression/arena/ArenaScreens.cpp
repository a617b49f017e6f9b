/*
 * Builds the arena's objects in code and wires their fields, so that the screen and tab classes
 * find their references filled in. Build registers the row and tile templates, then creates the
 * canvas, the window with its four tabs, the controls beside it and the opponent, and returns
 * handles to the screen, the ranks pop-up and the rankings tab. Small helpers make the shared
 * pieces such as labels, icons, lists and tab buttons, and one builder per page puts them
 * together. Screens and pages are kept inactive while their fields are set. The arena and ranks
 * canvases are still inactive when Build returns, so showing them is up to others.
 */
#include "progression/arena/ArenaScreens.h"

#include <string>
#include <vector>

#include "combat/FightCharacter.h"
#include "combat/FighterComponentTypes.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/AdjustHeightFromGridLayoutGroup.h"
#include "foundation/ui/Countdown.h"
#include "foundation/ui/CurrencyAmount.h"
#include "foundation/ui/ScreenTypeInfo.h"
#include "foundation/ui/ScrollRectController.h"
#include "foundation/ui/TabButton.h"
#include "foundation/ui/TabsSystem.h"
#include "items/CharacterClassIcon.h"
#include "menu/shop/ProtectorWindowShopButton.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/prefab/PrefabLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Prefabs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "progression/arena/ArenaAttack.h"
#include "progression/arena/ArenaAttackRow.h"
#include "progression/arena/ArenaLog.h"
#include "progression/arena/ArenaLogRow.h"
#include "progression/arena/ArenaModeScreen.h"
#include "progression/arena/ArenaProtector.h"
#include "progression/arena/ArenaRanking.h"
#include "progression/arena/ArenaRankingRow.h"
#include "progression/arena/ArenaTournamentShortcut.h"
#include "progression/arena/LootIndicator.h"
#include "progression/arena/RankIcon.h"
#include "progression/arena/RanksUI.h"
#include "progression/campaign/RewardIcon.h"

namespace Korvane {
namespace {

using namespace Platform;
using Localization::LocalizationManager;

// Over the menu pages and the app's shortcut buttons, under the bars.
constexpr int K_ARENA_ORDER = 6;
// A pop-up over the arena and the bars.
constexpr int K_RANKS_ORDER = 40;
// The window's band: centred about 71 below the middle of the screen, its
// content (tabs at the top, -380 to 455) scaled to fit between the bars.
constexpr float K_WINDOW_TOP_ANCHOR = 0.868f;
// With the window's centre 71 below the middle, the content's edges come to 455 * 0.84 - 71 = 311
// and -380 * 0.84 - 71 = -390, inside the free band from 320 to -410. At full scale its 835 units
// would not fit the band's 730.
constexpr float K_WINDOW_SCALE = 0.84f;
constexpr const char* K_FIGHTER_TEMPLATE = "Prefabs/Fighter";

using UIFactory::ObjectOf;
using UIFactory::Place;

// The label starts with an empty text; whoever owns the field fills it later. Titles with a fixed
// text call UIFactory::CreateLabel directly.
Ref<Text> Label(const char* name, const Ref<GameObject>& parent, glm::vec2 at,
                glm::vec2 size = {300, 44}, int fontSize = 26) {
    return UIFactory::CreateLabel(name, parent, "", at, size, fontSize);
}

Ref<Image> Picture(const char* name, const Ref<GameObject>& parent, const char* sprite,
                   glm::vec2 at, glm::vec2 size) {
    return UIFactory::CreatePicture(name, parent, sprite, at, size);
}

// The owner is the component the press acts on. The callbacks given here hold a Ref and test it at
// each press, so none of them relies on a raw pointer staying valid.
Ref<Button> Action(const char* name, const Ref<GameObject>& parent, const char* label, glm::vec2 at,
                   Component& owner, std::function<void()> onClick, glm::vec2 size = {260, 80}) {
    return UIFactory::CreateAction(name, parent, "GUIUtils/ButtonBlue", label, at, size, owner,
                                   std::move(onClick));
}

std::vector<std::string> CurrencySprites() {
    std::vector<std::string> sprites;
    // Both ends are included, which makes 25 entries, and entry i is icon_i. The list has no keys,
    // so leaving one out would shift the icons after it.
    for (int i = 0; i <= 24; ++i) sprites.push_back("GUI/Currencies/icon_" + std::to_string(i));
    return sprites;
}

// The icon starts without a sprite and the amount without a text; both wait for CurrencyAmount to
// be given a value.
Ref<CurrencyAmount> Amount(const char* name, const Ref<GameObject>& parent, glm::vec2 at) {
    auto root = UIFactory::CreateRect(name, parent, {160, 50});
    Place(root, at);
    auto amount = root->AddComponent<CurrencyAmount>();
    amount->currencyImage = Picture("Icon", root, "", {-50, 0}, {40, 40});
    amount->amountText = Label("Amount", root, {30, 0}, {110, 44});
    amount->currencySprites = CurrencySprites();
    return amount;
}

Ref<RankIcon> MakeRankIcon(const Ref<GameObject>& parent, glm::vec2 at) {
    auto image = UIFactory::CreateImage("RankIcon", parent, "GUI/Ranks/rank_0", {50, 50});
    Place(ObjectOf(*image), at);
    auto icon = image->GetGameObject().AddComponent<RankIcon>();
    icon->image = image;
    // Entry i is the sprite of rank i, starting at 0, and the image shows rank 0 until SetRank is
    // called. The number of sprites must match the ranks that BuildRanks loops over.
    for (int i = 0; i < ArenaScreens::K_RANKS; ++i)
        icon->rankSprites.push_back("GUI/Ranks/rank_" + std::to_string(i));
    return icon;
}

Ref<CharacterClassIcon> MakeClassIcon(const Ref<GameObject>& parent, glm::vec2 at) {
    auto image = UIFactory::CreateImage("ClassIcon", parent, "", {40, 40});
    // The icon lies on rows that are buttons, so it must not catch the press meant for the row.
    image->SetRaycastTarget(false);
    Place(ObjectOf(*image), at);
    auto icon = image->GetGameObject().AddComponent<CharacterClassIcon>();
    icon->m_classImage = image;
    // Known only by their place in the list, so the order knight, warrior, rogue has to stay;
    // MakeItemIcon uses the same one.
    icon->m_classSprites = {"GUI/Classes/knight", "GUI/Classes/warrior", "GUI/Classes/rogue"};
    return icon;
}

Ref<LootIndicator> MakeLootIndicator(const Ref<GameObject>& parent, glm::vec2 at) {
    auto root = UIFactory::CreateRect("LootIndicator", parent, {200, 40});
    Place(root, at);
    auto loot = root->AddComponent<LootIndicator>();
    loot->emptySprite = "GUI/Arena/chip_empty";
    loot->filledSprite = "GUI/Arena/chip_filled";
    // Chips stand 40 apart from the left: chip 0 at -80, chip 1 at -40, chip 2 at 0. The start at
    // -80 centres a row of five, so another number of chips needs another start.
    for (int i = 0; i < ArenaScreens::K_CHIPS; ++i)
        loot->chipImages.push_back(Picture(("Chip" + std::to_string(i)).c_str(), root,
                                           loot->emptySprite.c_str(),
                                           {-80.0f + 40.0f * static_cast<float>(i), 0}, {30, 30}));
    // This text and the members text share one place under the chips, so only one of them can be
    // readable at a time.
    loot->lootTextGO = ObjectOf(*Label("LootText", root, {0, -30}, {200, 30}, 20));
    loot->membersOnly = ObjectOf(*Label("MembersOnly", root, {0, -30}, {200, 30}, 20));
    auto button = root->AddComponent<Button>();
    loot->button = button;
    // The press handler keeps a Ref and asks it for the indicator each time; if the indicator is
    // gone, the press does nothing. The other handlers in these builders follow the same pattern.
    const Ref<LootIndicator> handle(*loot);
    button->onClick.AddPersistentListener(*loot, [handle] {
        if (LootIndicator* l = handle.Get())
            l->OnLootIndicatorPress();
    });
    return loot;
}

// A vertical list in a scroll view: returns the content.
Ref<GameObject> List(const Ref<GameObject>& parent, glm::vec2 at, glm::vec2 size,
                     Ref<ScrollRect>* scrollOut = nullptr,
                     Ref<GameObject>* scrollObject = nullptr) {
    // The nesting is scroll, viewport, content. BuildAttack and BuildLog climb two parents up from
    // the returned content to reach the scroll object, so a level added or removed here breaks
    // them.
    auto scroll = UIFactory::CreateRect("Scroll", parent, size);
    Place(scroll, at);
    auto scrollRect = scroll->AddComponent<ScrollRect>();
    scrollRect->SetHorizontal(false);
    scrollRect->SetVertical(true);
    auto viewport = UIFactory::CreateStretched("Viewport", scroll);
    auto content = UIFactory::CreateRect("Content", viewport, {size.x, 0});
    if (RectTransform* rect = UIFactory::RectOf(content)) {
        // Anchored to the top edge with the pivot at the top, the content grows downwards from a
        // height of 0 and the first row stays at the top.
        rect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        rect->SetPivot({0.5f, 1.0f});
    }
    auto grid = content->AddComponent<GridLayoutGroup>();
    grid->cellSize = {size.x, 90};
    // Ties the content's height to its grid. A page that adds rows later fetches this component
    // with HeightOf and has the height worked out again.
    auto height = content->AddComponent<AdjustHeightFromGridLayoutGroup>();
    height->transform = Ref<RectTransform>(*UIFactory::RectOf(content));
    height->gridLayoutGroup = grid;
    scrollRect->SetViewport(UIFactory::RectOf(viewport));
    scrollRect->SetContent(UIFactory::RectOf(content));
    // The out parameters are for callers that put a ScrollRectController on the scroll object; the
    // others leave them null.
    if (scrollOut)
        *scrollOut = scrollRect;
    if (scrollObject)
        *scrollObject = scroll;
    return content;
}

// Works on the content that List returns, since List is what puts the component there.
Ref<AdjustHeightFromGridLayoutGroup> HeightOf(const Ref<GameObject>& content) {
    return content->GetComponent<AdjustHeightFromGridLayoutGroup>();
}

// Fills an empty root for the template registered under ArenaAttack's row key, so it must set up
// whatever ArenaAttackRow needs; an instance gets no wiring from elsewhere here.
void BuildAttackRow(GameObject& root) {
    Ref<GameObject> self(&root);
    root.SetName("AttackRow");
    root.AddComponent<RectTransform>()->SetSizeDelta({700, 90});
    auto background = root.AddComponent<Image>();
    background->SetSprite("GUI/Arena/row");
    auto button = root.AddComponent<Button>();
    auto row = root.AddComponent<ArenaAttackRow>();
    row->background = background;
    row->button = button;
    row->rankIcon = MakeRankIcon(self, {-300, 0});
    row->levelText = Label("Level", self, {-230, 0}, {60, 44});
    row->characterName = Label("Name", self, {-60, 15}, {280, 40});
    // Rich text lets colour codes inside a name act as markup and not appear as characters.
    row->characterName->SetRichText(true);
    row->lastAttackedText = Label("LastAttacked", self, {-60, -22}, {280, 30}, 20);
    row->classIcon = MakeClassIcon(self, {120, 0});
    row->lootIndicator = MakeLootIndicator(self, {250, 0});
    row->frameSelected =
        ObjectOf(*Picture("FrameSelected", self, "GUI/Arena/row_frame", {0, 0}, {700, 90}));
    // The selection frame, the protected look and the loading look each cover the whole row, so
    // they start hidden and a fresh row shows its plain background.
    row->frameSelected->SetActive(false);
    row->protectedBackground =
        Picture("Protected", self, "GUI/Arena/row_protected", {0, 0}, {700, 90});
    row->protectedBackground->GetGameObject().SetActive(false);
    row->loadingBackground = Picture("Loading", self, "GUI/Arena/row_loading", {0, 0}, {700, 90});
    row->loadingBackground->GetGameObject().SetActive(false);
    const Ref<ArenaAttackRow> handle(*row);
    button->onClick.AddPersistentListener(*row, [handle] {
        if (ArenaAttackRow* r = handle.Get())
            r->OnPressRow();
    });
}

void BuildLogRow(GameObject& root) {
    Ref<GameObject> self(&root);
    root.SetName("LogRow");
    root.AddComponent<RectTransform>()->SetSizeDelta({700, 90});
    root.AddComponent<Image>()->SetSprite("GUI/Arena/row");
    auto button = root.AddComponent<Button>();
    auto row = root.AddComponent<ArenaLogRow>();
    row->rankIcon = MakeRankIcon(self, {-300, 0});
    // The attack and defence icons share one place, as do the win and lose medals and the two
    // result texts further down. ArenaLogRow has to show one of each pair and hide the other.
    row->attackIcon =
        ObjectOf(*Picture("AttackIcon", self, "GUI/Arena/attack", {-250, 0}, {40, 40}));
    row->defenseIcon =
        ObjectOf(*Picture("DefenseIcon", self, "GUI/Arena/defense", {-250, 0}, {40, 40}));
    row->rageIcon = ObjectOf(*Picture("RageIcon", self, "GUI/Rage", {-250, 30}, {30, 30}));
    // Hidden by default; it sits above the attack or defence icon and does not replace it.
    row->rageIcon->SetActive(false);
    row->levelText = Label("Level", self, {-200, 0}, {60, 44});
    row->characterName = Label("Name", self, {-40, 15}, {260, 40});
    row->characterName->SetRichText(true);
    row->timeAttackedText = Label("TimeAttacked", self, {-40, -22}, {260, 30}, 20);
    row->classIcon = MakeClassIcon(self, {110, 0});
    row->medalsIcon =
        ObjectOf(*Picture("MedalsIcon", self, "GUI/Currencies/icon_4", {170, 0}, {36, 36}));
    row->medalsTextWin = Label("MedalsWin", self, {220, 0}, {80, 40});
    row->medalsTextLose = Label("MedalsLose", self, {220, 0}, {80, 40});
    row->resultTextWin = Label("ResultWin", self, {300, 0}, {140, 40}, 22);
    row->resultTextLose = Label("ResultLose", self, {300, 0}, {140, 40}, 22);
    const Ref<ArenaLogRow> handle(*row);
    button->onClick.AddPersistentListener(*row, [handle] {
        if (ArenaLogRow* r = handle.Get())
            r->OnArenaLogRowPress();
    });
}

// Builds the part that the global and the tournament row have in common; BuildRankingLine then
// adds the columns that differ. The kind passed in must suit the row class, because the row
// compares it with the reply's kind to decide whether to show itself.
template <class Row>
Ref<Row> RankingRow(const Ref<GameObject>& line, const char* name, EArenaRankingType kind) {
    auto object = UIFactory::CreateStretched(name, line);
    auto row = object->AddComponent<Row>();
    row->rankingType = kind;
    // The row's own child object and not the whole line: a row that hides itself must leave its
    // sibling and the line visible.
    row->ownGO = object;
    row->selectedImage =
        ObjectOf(*Picture("Selected", object, "GUI/Arena/row_frame", {0, 0}, {700, 80}));
    row->selectedImage->SetActive(false);
    row->positionText = Label("Position", object, {-300, 0}, {80, 44});
    row->nameText = Label("Name", object, {-100, 0}, {280, 44});
    row->nameText->SetRichText(true);
    row->classIcon = MakeClassIcon(object, {80, 0});
    // Made without a sprite, since SetCommonValues picks the up or the down one from the two names
    // below.
    row->rankChangeImage = Picture("RankChange", object, "", {-250, 0}, {24, 24});
    row->rankChangeImage->GetGameObject().SetActive(false);
    row->rankUpSprite = "GUI/Arena/rank_up";
    row->rankDownSprite = "GUI/Arena/rank_down";
    return row;
}

// Both rows are stretched over the same line, which works because only the one of the reply's kind
// stays visible. The same function serves the pooled template and the player's own line in
// BuildRanking, so a change here shows in both.
void BuildRankingLine(GameObject& root) {
    Ref<GameObject> self(&root);
    root.SetName("RankingLine");
    root.AddComponent<RectTransform>()->SetSizeDelta({700, 80});
    auto line = root.AddComponent<ArenaRankingRowManager>();
    auto global = RankingRow<ArenaRankingRowGlobal>(self, "Global", EArenaRankingType::GLOBAL);
    Ref<GameObject> g = global->ownGO;
    global->ratingText = Label("Rating", g, {200, 0}, {100, 44});
    global->rankText = Label("RankName", g, {300, 0}, {140, 44}, 20);
    global->rankIcon = MakeRankIcon(g, {150, 0});
    auto tournament =
        RankingRow<ArenaRankingRowTournament>(self, "Tournament", EArenaRankingType::TOURNAMENT);
    Ref<GameObject> t = tournament->ownGO;
    tournament->stolenMedalsText = Label("StolenMedals", t, {200, 0}, {100, 44});
    tournament->ratingText = Label("Rating", t, {300, 0}, {100, 44});
    // The manager reaches its rows only through this list; a row left out would neither be filled
    // nor hide itself for the other kind.
    line->arenaRankingRows = {Ref<ArenaRankingRow>(*global), Ref<ArenaRankingRow>(*tournament)};
}

// Registered under ArenaProtector::K_SHOP_TILE. ArenaProtector looks for the
// ProtectorWindowShopButton on the root and destroys an instance that has none, so the component
// must stay on the root object. The size of 160 matches the cells of that page's grid.
void BuildShopTile(GameObject& root) {
    Ref<GameObject> self(&root);
    root.SetName("ProtectorShopTile");
    root.AddComponent<RectTransform>()->SetSizeDelta({160, 160});
    root.AddComponent<Image>()->SetSprite("GUI/Arena/shop_tile");
    auto button = root.AddComponent<Button>();
    auto tile = root.AddComponent<ProtectorWindowShopButton>();
    const Ref<ProtectorWindowShopButton> handle(*tile);
    button->onClick.AddPersistentListener(*tile, [handle] {
        if (ProtectorWindowShopButton* t = handle.Get())
            t->ShowShop();
    });
}

Ref<RewardIcon> MakeItemIcon(const Ref<GameObject>& parent, int index) {
    auto border = UIFactory::CreateImage("ItemIcon" + std::to_string(index), parent,
                                         "GUI/Campaign/reward_border", {80, 80});
    border->SetRaycastTarget(false);
    // Icons run downwards in steps of 90: icon 0 at 250, icon 1 at 160, icon 2 at 70.
    Place(ObjectOf(*border), {0, 250.0f - 90.0f * static_cast<float>(index)});
    auto icon = border->GetGameObject().AddComponent<RewardIcon>();
    icon->m_border = border;
    icon->m_iconBorder = "GUI/Campaign/reward_border";
    icon->m_type = Picture("Type", ObjectOf(*border), "", {0, 0}, {60, 60});
    icon->m_class = Picture("Class", ObjectOf(*border), "", {25, -25}, {26, 26});
    // Like the type and class sprites below, the colours carry no keys: an entry is known only by
    // its place, so new ones belong at the end.
    icon->m_rarityColors = {{0.55f, 0.55f, 0.55f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f},
                            {0.2f, 0.5f, 1.0f, 1.0f},    {0.65f, 0.3f, 0.9f, 1.0f},
                            {1.0f, 0.6f, 0.1f, 1.0f},    {0.9f, 0.2f, 0.2f, 1.0f}};
    for (const char* type :
         {"one_handed", "shield", "two_handed", "dagger", "helmet", "chest", "gloves", "boots"})
        icon->m_typeSprites.push_back(std::string("GUI/Campaign/reward_") + type);
    icon->m_classSprites = {"GUI/Classes/knight", "GUI/Classes/warrior", "GUI/Classes/rogue"};
    // Starts hidden, so an opponent with fewer items than there are icons leaves no empty frames.
    border->GetGameObject().SetActive(false);
    return icon;
}

// The opponent's model from the shipped fighter template, as the enemy;
// a bare fighter when the template is missing.
Ref<FightCharacter> MakeOpponent(const Ref<GameObject>& pivot) {
    // Comes before the load, so the fighter's component types are known by the time the template
    // is turned into objects.
    RegisterFighterComponentTypes();
    Ref<GameObject> object;
    if (PrefabAssetPtr asset = PrefabLoader::Load(K_FIGHTER_TEMPLATE)) {
        PrefabInstantiateOptions options;
        // Instantiated inactive, so the fighter does not wake before its index and data are set
        // below. The bare fighter is switched off for the same reason, and neither is switched on
        // here.
        options.active = false;
        object = asset->Instantiate(options);
        // The asset is released once the instance exists; from here on only the instance is used.
        PrefabLoader::Release(asset);
    }
    // A template without a FightCharacter is treated like a missing one: its instance is destroyed
    // and the handle emptied, so the next block builds the bare fighter.
    if (object && !object->GetComponent<FightCharacter>()) {
        Destroy(*object);
        object = {};
    }
    if (!object) {
        Log::Warning("ArenaScreens", "no fighter template; the opponent is a bare fighter");
        object = GameObject::Create("ArenaOpponent");
        object->SetActive(false);
        object->AddComponent<FightCharacter>();
    }
    object->SetName("ArenaOpponent");
    // Without a pivot the opponent simply keeps no parent; it is still set up and returned.
    if (GameObject* p = pivot.Get())
        object->GetTransform().SetParent(&p->GetTransform(), false);
    auto fighter = object->GetComponent<FightCharacter>();
    fighter->m_characterIndex = 1;
    // The fighter gets the address of the shared Enemy record, the same object other code reaches
    // through CharacterManager, and not data of its own.
    fighter->SetCharacterData(&CharacterManager::Enemy);
    return fighter;
}

// Used for the main tabs of the window and for the three inside the rankings page. The press is
// wired by the caller, through ownButton, because the two bars react differently.
Ref<TabButton> Tab(const Ref<GameObject>& bar, const char* name, const char* label, float x) {
    auto button = UIFactory::CreateButton(name, bar, "GUI/Tab", label, {220, 70});
    Place(ObjectOf(*button), {x, 0});
    auto tab = button->GetGameObject().AddComponent<TabButton>();
    tab->ownButton = button;
    tab->imageToChange = button->GetGameObject().GetComponent<Image>();
    tab->selectedSprite = "GUI/TabSelected";
    tab->unselectedSprite = "GUI/Tab";
    tab->disabledSprite = "GUI/TabDisabled";
    return tab;
}

// The list of every rank, the player's marked; a pop-up with its own close.
Ref<RanksUI> BuildRanks() {
    auto canvas = UIFactory::CreateCanvas("RanksCanvas", K_RANKS_ORDER);
    Ref<GameObject> root(canvas->GetGameObject());
    // Switched off before the components are added, and still off on return; the ranks button on
    // the global ranking's header is what switches it on.
    root->SetActive(false);
    // The dimmed background takes every touch outside the panel.
    UIFactory::CreateStretched("Background", root)
        ->AddComponent<Image>()
        ->SetColor({0.0f, 0.0f, 0.0f, 0.6f});
    auto ranks = root->AddComponent<RanksUI>();
    auto info = root->AddComponent<ScreenTypeInfo>();
    info->screenType = EScreenType::POP_UP;
    ranks->screenInfo = info;
    auto panel = ObjectOf(*Picture("Panel", root, "GUI/Panel", {0, 0}, {700, 860}));
    UIFactory::CreateLabel("Title", panel, "#arena_ranks", {0, 380}, {600, 60}, 40);
    Ref<ScrollRect> scroll;
    Ref<GameObject> scrollObject;
    // The scroll object is needed as well as the content, because the controller sits on the one
    // and moves the other.
    auto list = List(panel, {0, 0}, {640, 640}, &scroll, &scrollObject);
    auto controller = scrollObject->AddComponent<ScrollRectController>();
    controller->scrollRect = scroll;
    controller->contentPanel = Ref<RectTransform>(*UIFactory::RectOf(list));
    ranks->m_scrollRectController = controller;
    // The rows are made once, one per rank from 0 up, and their order in rankRowList is the rank
    // order. Icon and name both come from the same i, so row 2 shows rank_2 and the text of
    // "#RANK_2".
    for (int i = 0; i < ArenaScreens::K_RANKS; ++i) {
        auto rowObject = UIFactory::CreateRect("Rank" + std::to_string(i), list, {640, 90});
        auto row = rowObject->AddComponent<RankRow>();
        row->rowSelected =
            ObjectOf(*Picture("Selected", rowObject, "GUI/Arena/row_selected", {0, 0}, {640, 90}));
        row->rowSelected->SetActive(false);
        row->rankIcon = MakeRankIcon(rowObject, {-250, 0});
        row->rankIcon->SetRank(i);
        row->rankName = Label("Name", rowObject, {60, 0}, {440, 50}, 30);
        row->rankName->SetText(LocalizationManager::GetLocalizedValue(
            "#RANK_" + std::to_string(i), Localization::ChangeCase::Uppercase));
        // Called after the row's fields are filled, so that it finds its icon, name and selection
        // image.
        row->Initialize();
        ranks->rankRowList.push_back(row);
    }
    const Ref<RanksUI> handle(*ranks);
    Action("CloseButton", panel, "#close", {0, -380}, *ranks, [handle] {
        if (RanksUI* r = handle.Get())
            r->Close();
    });
    return ranks;
}

// Takes the ranks screen's object, so BuildRanks has to run first.
Ref<ArenaRanking> BuildRanking(const Ref<GameObject>& window, const Ref<GameObject>& ranks) {
    auto root = UIFactory::CreateRect("Ranking", window, {760, 760});
    root->SetActive(false);
    auto ranking = root->AddComponent<ArenaRanking>();
    auto pool = UIFactory::CreateRect("Pool", root);
    // Lines parked under an inactive holder cannot be seen; ArenaRanking moves a line under the
    // list when it is used and back here when it is released.
    pool->SetActive(false);
    ranking->transformPoolHolder = Ref<Transform>(pool->GetTransform());
    ranking->loading =
        ObjectOf(*Picture("Loading", root, "GUIUtils/LoadingWheel", {0, 0}, {100, 100}));
    ranking->tournamentHeader = ObjectOf(*Label("TournamentHeader", root, {0, 300}, {700, 40}));
    ranking->globalHeader = ObjectOf(*Label("GlobalHeader", root, {0, 300}, {700, 40}));
    // The global ranking's header shows the ranks screen.
    Action("RanksButton", ranking->globalHeader, "#arena_ranks", {-250, 0}, *ranking,
           [ranks] {
               if (GameObject* screen = ranks.Get())
                   screen->SetActive(true);
           },
           {160, 50});
    auto tabs = UIFactory::CreateRect("Tabs", root, {760, 70});
    Place(tabs, {0, 350});
    const Ref<ArenaRanking> handle(*ranking);
    // The outer lambda captures by reference and is used only inside this function. The press
    // handler it creates outlives the function, so that one copies the Ref and the member pointer.
    auto press = [&](const char* name, const char* label, float x, void (ArenaRanking::*call)()) {
        auto tab = Tab(tabs, name, label, x);
        tab->ownButton->onClick.AddPersistentListener(*ranking, [handle, call] {
            if (ArenaRanking* r = handle.Get())
                (r->*call)();
        });
        ranking->tabButtons.push_back(tab);
    };
    // The order of these three calls sets the index of each button, and PrepareShowRanking
    // compares that index with the values of EArenaTournamentType. A new tab has to keep both in
    // step.
    press("Current", "#arena_current_tournament", -240, &ArenaRanking::GetCurrentRanking);
    press("Previous", "#arena_previous_tournament", 0, &ArenaRanking::GetPreviousRanking);
    press("Global", "#arena_global_ranking", 240, &ArenaRanking::GetGlobalRanking);
    auto content = UIFactory::CreateStretched("Content", root);
    // Holds the list, the separator and the own line, so one switch hides them together while a
    // reply is awaited. The loading wheel lies outside it and can show meanwhile.
    ranking->content = content;
    Ref<ScrollRect> scroll;
    Ref<GameObject> scrollObject;
    auto list = List(content, {0, -20}, {720, 560}, &scroll, &scrollObject);
    ranking->transformToAddItems = Ref<Transform>(list->GetTransform());
    ranking->adjustHeightFromGridLayout = HeightOf(list);
    // The scroll object's rectangle and not the content's: UpdateScrollView moves its lower anchor
    // up to make room for the own line.
    ranking->scrollRectTransform = Ref<RectTransform>(*UIFactory::RectOf(scrollObject));
    auto controller = scrollObject->AddComponent<ScrollRectController>();
    controller->scrollRect = scroll;
    controller->contentPanel = Ref<RectTransform>(*UIFactory::RectOf(list));
    ranking->m_scrollRectController = controller;
    ranking->separatorImage =
        ObjectOf(*Picture("Separator", content, "GUI/Arena/separator", {0, -300}, {720, 6}));
    auto own = UIFactory::CreateRect("OwnLine", content, {720, 80});
    Place(own, {0, -340});
    BuildRankingLine(*own);
    // BuildRankingLine has just renamed the object to the template's name, so the own name is put
    // back.
    own->SetName("OwnLine");
    // Made here and not taken from the pool, so ClearPreviousData does not touch it; ShowRanking
    // resets and refills it with each ranking.
    ranking->arenaRankingRowOwnCharacter = own->GetComponent<ArenaRankingRowManager>();
    auto end = UIFactory::CreateRect("EndDate", root, {300, 40});
    Place(end, {250, 300});
    ranking->currentEndDateGO = end;
    auto countdownText = Label("Countdown", end, {0, 0}, {300, 40});
    auto countdown = end->AddComponent<Countdown>();
    countdown->countdownText = countdownText;
    ranking->currentEndDateCountdown = countdown;
    // Hidden until a current tournament reports a positive time left. It lies outside the content,
    // so ShowRanking hides and shows it separately.
    end->SetActive(false);
    Action("InfoButton", root, "?", {340, 300}, *ranking,
           [handle] {
               if (ArenaRanking* r = handle.Get())
                   r->OnInfoButtonPress();
           },
           {60, 60});
    // The entries are kept as localization keys; OnInfoButtonPress passes the list on to the info
    // box together with the same title key.
    ranking->infoBox = {{EInfoBoxTextType::TITLE_TEXT, "#arena_ranking_info_title", {}, false},
                        {EInfoBoxTextType::INFO_TEXT, "#arena_ranking_info", {}, true}};
    return ranking;
}

// The page gets a reference back to the screen, which is why the screen must exist before its
// pages are built.
Ref<ArenaAttack> BuildAttack(const Ref<GameObject>& window, ArenaModeScreen& screen) {
    auto root = UIFactory::CreateRect("Attack", window, {760, 760});
    root->SetActive(false);
    auto attack = root->AddComponent<ArenaAttack>();
    attack->arenaModeScreen = Ref<ArenaModeScreen>(screen);
    attack->loading =
        ObjectOf(*Picture("Loading", root, "GUIUtils/LoadingWheel", {0, 0}, {100, 100}));
    auto list = List(root, {0, 40}, {720, 560});
    // Two parents up from the content is the scroll object, so info covers the entire list view.
    // This relies on the nesting that List creates.
    attack->info = Ref<GameObject>(list->GetTransform().GetParent()->GetParent()->GetGameObject());
    attack->transformToAddItems = Ref<Transform>(list->GetTransform());
    attack->adjustHeightLayoutController = HeightOf(list);
    const Ref<ArenaAttack> handle(*attack);
    attack->refreshButton =
        Action("RefreshButton", root, "#refresh", {-150, -320}, *attack, [handle] {
            if (ArenaAttack* a = handle.Get())
                a->OnPressRefreshPayButton();
        });
    // Takes the same place as the paid refresh button and starts hidden, so the two must not be
    // shown together.
    attack->rewardVideoRefreshButton =
        Action("VideoRefreshButton", root, "#refresh_video", {-150, -320}, *attack, [handle] {
            if (ArenaAttack* a = handle.Get())
                a->OnRewardVideoPress();
        });
    attack->rewardVideoRefreshButton->GetGameObject().SetActive(false);
    attack->freeText = ObjectOf(*Label("FreeText", root, {100, -300}, {200, 40}));
    attack->newListText = ObjectOf(*Label("NewListText", root, {-150, -270}, {260, 40}));
    attack->maxRefreshNumberText = ObjectOf(*Label("MaxRefreshText", root, {100, -340}, {300, 40}));
    attack->maxRefreshNumberText->SetActive(false);
    attack->currencyAmountRefreshNoMembers = Amount("Price", root, {100, -320});
    // Two handles on one object: the component is for setting the price, the object for showing or
    // hiding it.
    attack->currencyAmount = ObjectOf(*attack->currencyAmountRefreshNoMembers);
    auto countdownText = Label("AutoRefresh", root, {250, 340}, {200, 40});
    // The countdown sits on the label it writes to, so hiding that object hides the text as well.
    auto countdown = countdownText->GetGameObject().AddComponent<Countdown>();
    countdown->countdownText = countdownText;
    attack->autoUpdateListCountdown = countdown;
    return attack;
}

Ref<ArenaLog> BuildLog(const Ref<GameObject>& window) {
    auto root = UIFactory::CreateRect("Log", window, {760, 760});
    root->SetActive(false);
    auto log = root->AddComponent<ArenaLog>();
    log->loading = ObjectOf(*Picture("Loading", root, "GUIUtils/LoadingWheel", {0, 0}, {100, 100}));
    auto list = List(root, {0, 0}, {720, 680});
    // The same climb from content to scroll object as in BuildAttack, resting on the same nesting.
    log->info = Ref<GameObject>(list->GetTransform().GetParent()->GetParent()->GetGameObject());
    log->transformToAddItems = Ref<Transform>(list->GetTransform());
    return log;
}

// tileTemplate is left empty here, so ArenaProtector uses the stackable item tile;
// shopTileTemplate keeps its default, the key that RegisterTemplates ties to BuildShopTile.
Ref<ArenaProtector> BuildProtector(const Ref<GameObject>& window) {
    auto root = UIFactory::CreateRect("Protection", window, {760, 760});
    root->SetActive(false);
    auto protector = root->AddComponent<ArenaProtector>();
    auto grid = UIFactory::CreateRect("Grid", root, {720, 400});
    Place(grid, {0, -100});
    auto layout = grid->AddComponent<GridLayoutGroup>();
    layout->cellSize = {160, 160};
    protector->consumablesGrid = Ref<Transform>(grid->GetTransform());
    protector->lootIndicator = MakeLootIndicator(root, {0, 250});
    return protector;
}

}  // namespace

// Ties each key to the function that builds its template. The pages name only the keys, so the
// registration must be done before a page first asks for a row or tile, and Build therefore begins
// with it.
void ArenaScreens::RegisterTemplates() {
    Prefabs::Register(ArenaAttack::K_ROW_TEMPLATE, BuildAttackRow);
    Prefabs::Register(ArenaLog::K_ROW_TEMPLATE, BuildLogRow);
    Prefabs::Register(ArenaRanking::K_ROW_TEMPLATE, BuildRankingLine);
    Prefabs::Register(ArenaProtector::K_SHOP_TILE, BuildShopTile);
}

Ref<ArenaTournamentShortcut> ArenaScreens::BuildTournamentShortcut(const Ref<GameObject>& home) {
    auto root = UIFactory::CreateRect("ArenaTournamentShortcut", home, {360, 260});
    // Upper left of the home page: above the member chest, left of the quests
    // widget, below the bars and the chat preview.
    Place(root, {-700, 150});
    // Made inactive: the fields are set before it asks for the tournament.
    root->SetActive(false);
    auto shortcut = root->AddComponent<ArenaTournamentShortcut>();
    const Ref<ArenaTournamentShortcut> handle(*shortcut);

    auto active =
        UIFactory::CreateButton("Active", root, "GUI/Arena/tournament_shortcut", "", {360, 260});
    active->onClick.AddPersistentListener(*shortcut, [handle] {
        if (ArenaTournamentShortcut* s = handle.Get())
            s->OnShortcutPressed();
    });
    const Ref<GameObject> face = ObjectOf(*active);
    // The open and the locked face are siblings under the root, so one can be switched without the
    // other. The countdown is part of the open face and vanishes with it.
    shortcut->shortcutButtonActive = face;
    UIFactory::CreateLabel("Title", face, "#arena_current_tournament", {0, 100}, {340, 44}, 28);
    shortcut->topPlayerPositionText = Label("TopPosition", face, {-130, 45}, {70, 40});
    shortcut->topPlayerNameText = Label("TopName", face, {40, 45}, {260, 40});
    shortcut->playerPositionText = Label("PlayerPosition", face, {-130, 0}, {70, 40});
    shortcut->playerNameText = Label("PlayerName", face, {40, 0}, {260, 40});
    auto end = UIFactory::CreateRect("EndDate", face, {320, 40});
    Place(end, {0, -80});
    shortcut->endDateGO = end;
    auto countdownText = Label("Countdown", end, {0, 0}, {320, 40});
    auto countdown = end->AddComponent<Countdown>();
    countdown->countdownText = countdownText;
    shortcut->endDateCountdown = countdown;
    end->SetActive(false);

    // Below the arena level: a face that takes no press, with the level asked for.
    auto locked = UIFactory::CreateImage("Inactive", root, "GUI/Arena/tournament_shortcut_locked",
                                         {360, 260});
    const Ref<GameObject> lockedFace = ObjectOf(*locked);
    shortcut->shortcutButtonInactive = lockedFace;
    shortcut->lockedText = Label("LockedText", lockedFace, {0, 0}, {340, 44});
    // Until the shortcut decides otherwise, the open face is on and the locked one off.
    lockedFace->SetActive(false);

    // Must stay the last step: from here the shortcut runs and expects its texts, faces and
    // countdown to be set.
    root->SetActive(true);
    return shortcut;
}

// The order matters: the templates come first, the screen before the attack page that points back
// to it, and the ranks pop-up before the rankings page whose button opens it. The arena's root is
// not switched on here, so the caller has to activate the screen when it is wanted.
ArenaScreens::Objects ArenaScreens::Build(const Ref<ScreenTypeInfo>& previous,
                                          const Ref<GameObject>& opponentPivot) {
    RegisterTemplates();
    auto canvas = UIFactory::CreateCanvas("ArenaCanvas", K_ARENA_ORDER);
    Ref<GameObject> root(canvas->GetGameObject());
    // Made inactive: the fields are set before it wakes.
    root->SetActive(false);
    auto info = root->AddComponent<ScreenTypeInfo>();
    info->screenType = EScreenType::BASE_SCREEN;
    info->previousScreen = previous;
    auto screen = root->AddComponent<ArenaModeScreen>();
    screen->screenInfo = info;
    screen->ownRectTransform = Ref<RectTransform>(*UIFactory::RectOf(root));

    auto window = UIFactory::CreateRect("Window", root, {780, 900});
    if (RectTransform* rect = UIFactory::RectOf(window)) {
        // Under the bars the window keeps the band between the top menu with
        // the player panel (down to about 320) and the bottom menu (from
        // -410): its tabs and pages, 835 high, are drawn smaller and centred
        // in it, or the bars above would take their taps.
        rect->SetAnchors({0.0f, 0.0f}, {0.42f, K_WINDOW_TOP_ANCHOR});
        screen->window = Ref<RectTransform>(*rect);
    }
    // Scaling the window shrinks the tab bar and the pages inside it together, so positions within
    // it stay in unscaled units: the bar at 420 ends up about 353 above the window's centre.
    window->GetTransform().SetLocalScale({K_WINDOW_SCALE, K_WINDOW_SCALE, 1.0f});
    auto tabBar = UIFactory::CreateRect("Tabs", window, {760, 70});
    Place(tabBar, {0, 420});
    auto tabs = tabBar->AddComponent<TabsSystem>();
    tabs->putTabButtonTopWhenSelected = false;
    screen->tabsSystem = tabs;

    Objects out;
    out.screen = screen;
    out.ranks = BuildRanks();
    out.ranking = BuildRanking(window, Ref<GameObject>(out.ranks->GetGameObject()));
    auto attack = BuildAttack(window, *screen);
    auto log = BuildLog(window);
    auto protector = BuildProtector(window);
    screen->arenaAttack = attack;
    screen->arenaLog = log;
    screen->protectorTab = ObjectOf(*protector);
    const Ref<TabsSystem> tabsHandle(*tabs);
    const char* names[] = {"RankingTab", "AttackTab", "LogTab", "ProtectionTab"};
    const char* labels[] = {"#arena_rankings", "#arena_opponents", "#arena_log",
                            "#arena_protection"};
    // Must follow the order of names and labels above, because one index picks the button's name,
    // its label and its page.
    std::vector<Ref<TabSection>> sections = {Ref<TabSection>(*out.ranking),
                                             Ref<TabSection>(*attack), Ref<TabSection>(*log),
                                             Ref<TabSection>(*protector)};
    for (int i = 0; i < 4; ++i) {
        // The step of 190 puts the four buttons at -285, -95, 95 and 285, evenly around the middle
        // of the bar.
        auto tab = Tab(tabBar, names[i], labels[i], -285.0f + 190.0f * static_cast<float>(i));
        tab->ownButton->onClick.AddPersistentListener(*tabs, [tabsHandle, i] {
            if (TabsSystem* t = tabsHandle.Get())
                t->SetButtonAsSelected(i);
        });
        // Button and page are added in the same pass, so an index means the same tab in both lists
        // and in SetButtonAsSelected.
        tabs->tabButtons.push_back(tab);
        tabs->sections.push_back(sections[static_cast<size_t>(i)]);
    }

    const Ref<ArenaModeScreen> handle(*screen);
    // Placed under the root and not in the window, so it keeps its place and size when the window
    // is moved or scaled.
    auto toggle = Action("OpenCloseButton", root, "", {420, 0}, *screen,
                         [handle] {
                             if (ArenaModeScreen* s = handle.Get())
                                 s->ToggleWindowExpand();
                         },
                         {60, 120});
    screen->openCloseButtonIconRectTransform = Ref<Transform>(
        Picture("Icon", ObjectOf(*toggle), "GUI/Arena/arrow", {0, 0}, {40, 40})->GetTransform());

    auto fightGroup = UIFactory::CreateRect("FightGroup", root, {320, 160});
    Place(fightGroup, {600, -380});
    // One group over the button and its cost lets both fade together. The object itself starts
    // switched off below, so fading it has no visible effect until it is activated.
    screen->fightButtonCanvasGroup = fightGroup->AddComponent<CanvasGroup>();
    Action("FightButton", fightGroup, "#FIGHT", {0, 20}, *screen, [handle] {
        if (ArenaModeScreen* s = handle.Get())
            s->OnFightButtonPressed();
    });
    screen->buttonCurrencyAmount = Amount("Cost", fightGroup, {0, -50});
    fightGroup->SetActive(false);

    auto vs = UIFactory::CreateRect("VS", root, {400, 200});
    screen->VSCanvasGroup = vs->AddComponent<CanvasGroup>();
    // Alpha 0 keeps the picture invisible while its object stays active, so showing it takes a
    // change of alpha and not an activation.
    screen->VSCanvasGroup->SetAlpha(0.0f);
    Picture("VSImage", vs, "GUI/Arena/vs", {0, 0}, {300, 200});
    screen->canvasGroups.push_back(Ref<CanvasGroup>(*root->AddComponent<CanvasGroup>()));

    screen->selectEnemyText = ObjectOf(*Label("SelectEnemyText", root, {600, 0}, {500, 60}, 32));
    screen->loadingEnemyText = Label("LoadingEnemyText", root, {600, -60}, {400, 44});
    screen->loadingWheel =
        Ref<Transform>(Picture("LoadingWheel", root, "GUIUtils/LoadingWheel", {600, 40}, {80, 80})
                           ->GetTransform());
    auto icons = UIFactory::CreateRect("ItemIcons", root, {90, 600});
    Place(icons, {880, 0});
    for (int i = 0; i < K_ITEM_ICONS; ++i) screen->_rewardIcons.push_back(MakeItemIcon(icons, i));

    // Built last and placed under the given pivot, not under the canvas, so switching the arena's
    // root does not by itself switch the opponent.
    screen->enemy = MakeOpponent(opponentPivot);
    return out;
}

}  // namespace Korvane
