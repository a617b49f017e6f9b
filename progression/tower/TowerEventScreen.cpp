/*
 * Builds the whole tower screen in code: the header, the tower picture, four tabbed pages and the
 * participants pop-up, with the components' references wired by hand. RegisterTemplates ties text
 * keys to the builder functions for rows, days and floor pieces, and Build calls it first because
 * it makes a ranking row from such a key itself. The objects are put together under an inactive
 * root, so components have their references before they wake. Tab buttons, pages and sections are
 * lists in one shared order, and the tab system is initialized last, when they are full.
 */
#include "progression/tower/TowerEventScreen.h"

#include <string>

#include "fight/FightLoaderTowerEvent.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/AdjustHeightFromGridLayoutGroup.h"
#include "foundation/ui/AdjustHeightOfVerticalLayout.h"
#include "foundation/ui/ContentFitterRefresh.h"
#include "foundation/ui/Countdown.h"
#include "foundation/ui/GradientColor.h"
#include "foundation/ui/PopUpUI.h"
#include "foundation/ui/ProgressBar.h"
#include "foundation/ui/ScreenTypeInfo.h"
#include "foundation/ui/ScrollRectController.h"
#include "foundation/ui/TabButton.h"
#include "foundation/ui/TabsSystem.h"
#include "foundation/ui/TargetLocalPositionMovement.h"
#include "items/CharacterClassIcon.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Prefabs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "progression/campaign/MultipleSelectionIcon.h"
#include "progression/tower/RoomParticipantsPopUp.h"
#include "progression/tower/TowerEventCommonInfo.h"
#include "progression/tower/TowerEventLog.h"
#include "progression/tower/TowerEventLogDay.h"
#include "progression/tower/TowerEventLogRow.h"
#include "progression/tower/TowerEventMyGame.h"
#include "progression/tower/TowerEventMyGameRow.h"
#include "progression/tower/TowerEventRanking.h"
#include "progression/tower/TowerEventRankingRow.h"
#include "progression/tower/TowerEventRooms.h"
#include "progression/tower/TowerEventRoomsRow.h"
#include "progression/tower/TowerEventScene.h"
#include "progression/tower/TowerEventSceneFloor.h"
#include "progression/tower/TowerEventTowerMoveCollider.h"
#include "progression/tower/TowerEventUI.h"

namespace Korvane {
namespace {

using namespace Platform;

// Build hands these keys to the pages and RegisterTemplates registers the builders under them. The
// two sides meet only through this text, so a key must be the same in both.
constexpr const char* K_FLOOR_ROW = "Tower/FloorRow";
constexpr const char* K_ROOM_ROW = "Tower/RoomRow";
constexpr const char* K_LOG_ROW = "Tower/LogRow";
constexpr const char* K_LOG_DAY = "Tower/LogDay";
constexpr const char* K_RANKING_ROW = "Tower/RankingRow";
// Counts the templates both where they are registered and where the scene is given their keys.
// TowerEventScene takes at most eight in turn, so a higher number here alone would leave the extra
// ones unused.
constexpr int K_FLOOR_TEMPLATES = 8;
// Also the cell height of the room and log grids, which keeps a row and its cell the same size.
constexpr float K_ROW_HEIGHT = 120.0f;

// A "#" key as the player reads it; other labels as written.
std::string Loc(const char* label) {
    // The label must not be null. An empty one is allowed: its first character is the terminator,
    // so it comes back empty.
    return label[0] == '#' ? Localization::LocalizationManager::GetLocalizedValue(label)
                           : std::string(label);
}

using UIFactory::ObjectOf;
using UIFactory::Place;

// The text starts empty, to be filled by the component that gets the label. A label with fixed
// words needs SetText afterwards, as the death blow title does.
Ref<Text> Label(const char* name, const Ref<GameObject>& parent, glm::vec2 at,
                glm::vec2 size = {300, 44}, int fontSize = 26) {
    return UIFactory::CreateLabel(name, parent, "", at, size, fontSize);
}

// Owner is deduced from the object and from the method pointer, and both must give the same class.
// For a method inherited from a base, the caller casts the object to that base first.
template <class Owner>
Ref<Button> Press(const char* name, const Ref<GameObject>& parent, const char* label, glm::vec2 at,
                  Owner& owner, void (Owner::*press)(), glm::vec2 size = {180, 70}) {
    auto button = UIFactory::CreateButton(name, parent, "GUIUtils/ButtonBlue", Loc(label), size);
    Place(ObjectOf(*button), at);
    // The click holds a Ref and tests it, so a press after the owner is gone does nothing.
    const Ref<Owner> self(owner);
    button->onClick.AddPersistentListener(owner, [self, press] {
        if (Owner* o = self.Get())
            (o->*press)();
    });
    return button;
}

// The countdown sits on the same object as the text it writes to, so switching that object off
// hides both.
Ref<Countdown> MakeCountdown(const char* name, const Ref<GameObject>& parent, glm::vec2 at) {
    auto text = Label(name, parent, at, {200, 44});
    auto countdown = text->GetGameObject().AddComponent<Countdown>();
    countdown->countdownText = text;
    return countdown;
}

Ref<MultipleSelectionIcon> Icon(const char* name, const Ref<GameObject>& parent, glm::vec2 at,
                                std::vector<std::string> sprites) {
    auto image = UIFactory::CreateImage(name, parent, "", {50, 50});
    // The picture takes no touches, so it can't catch a press meant for a button beneath it.
    image->SetRaycastTarget(false);
    Place(ObjectOf(*image), at);
    auto icon = image->GetGameObject().AddComponent<MultipleSelectionIcon>();
    icon->m_image = image;
    icon->m_sprites = std::move(sprites);
    return icon;
}

Ref<CharacterClassIcon> ClassIcon(const Ref<GameObject>& parent, glm::vec2 at) {
    auto image = UIFactory::CreateImage("ClassIcon", parent, "", {50, 50});
    image->SetRaycastTarget(false);
    Place(ObjectOf(*image), at);
    auto icon = image->GetGameObject().AddComponent<CharacterClassIcon>();
    icon->m_classImage = image;
    icon->m_classSprites = {"GUI/Classes/knight", "GUI/Classes/warrior", "GUI/Classes/assassin"};
    return icon;
}

// Made of a fixed back and a fill inside it. The returned component sits on the back, so hiding
// its object hides the fill too.
Ref<ProgressBar> Bar(const char* name, const Ref<GameObject>& parent, glm::vec2 at) {
    auto back = UIFactory::CreateImage(name, parent, "GUI/ProgressBack", {240, 20});
    back->SetRaycastTarget(false);
    Place(ObjectOf(*back), at);
    // The size is zero because the stretched anchors decide it: at a share of 0.5 the fill covers
    // half of the back.
    auto fill = UIFactory::CreateImage("Fill", ObjectOf(*back), "GUI/ProgressFill", {0, 0});
    fill->SetRaycastTarget(false);
    fill->GetRectTransform()->Stretch();
    auto bar = back->GetGameObject().AddComponent<ProgressBar>();
    bar->fillRectTransform = Ref<RectTransform>(*fill->GetRectTransform());
    // Filled by its maximum anchor: 0 empty, 1 full.
    bar->fillLimits = {0.0f, 1.0f};
    return bar;
}

// Starts hidden, for pictures that stand for a state such as selected, completed or locked; the
// component that gets it shows it when the state applies.
Ref<GameObject> Marker(const char* name, const Ref<GameObject>& parent, const char* sprite,
                       glm::vec2 at, glm::vec2 size = {60, 60}) {
    auto image = UIFactory::CreateImage(name, parent, sprite, size);
    image->SetRaycastTarget(false);
    Place(ObjectOf(*image), at);
    Ref<GameObject> object = ObjectOf(*image);
    object->SetActive(false);
    return object;
}

// What every tower row shows.
void BaseRow(GameObject& root, TowerEventRow& row) {
    // The handle that the helpers below take as parent. The row component must already be on this
    // root, since the caller passes it in.
    const Ref<GameObject> self(root);
    if (RectTransform* rect = RectTransform::Require(root))
        rect->SetSizeDelta({900, K_ROW_HEIGHT});
    root.AddComponent<Image>()->SetSprite("GUI/Tower/RowBackground");
    // Made before the icons and texts, so it is drawn beneath them and doesn't cover the row's
    // content when shown.
    row.selectedRow =
        Marker("Selected", self, "GUI/Tower/RowSelected", {0, 0}, {900, K_ROW_HEIGHT});
    row.typeIcon = Icon("TypeIcon", self, {-400, 20},
                        {"GUI/Tower/title_henchman", "GUI/Tower/title_squad_leader",
                         "GUI/Tower/title_boss", "GUI/Tower/title_crypt_keeper"});
    row.difficultyIcon = Icon("DifficultyIcon", self, {-400, -30},
                              {"GUI/Difficulty/fair", "GUI/Difficulty/challenging",
                               "GUI/Difficulty/impossible", "GUI/Difficulty/none"});
    row.classIcon = ClassIcon(self, {-340, 20});
    row.floorText = Label("Floor", self, {-250, 20}, {120, 44}, 34);
    row.pointsText = Label("Points", self, {-250, -30}, {120, 44});
    row.ownerText = Label("Owner", self, {-60, 30}, {260, 44});
    // Both bars take the same place, because SetBaseValues shows one and hides the other by
    // isCryptKeeper. The crypt keeper's starts hidden to match the flag's default.
    row.enemyHpBar = Bar("EnemyHp", self, {-60, -30});
    row.cryptKeeperHpBar = Bar("CryptKeeperHp", self, {-60, -30});
    row.cryptKeeperHpBar->GetGameObject().SetActive(false);
}

// The component is added before BaseRow runs, since BaseRow writes its parts straight into the
// row's fields.
void BuildFloorRow(GameObject& root) {
    auto row = root.AddComponent<TowerEventMyGameRow>();
    BaseRow(root, *row);
    const Ref<GameObject> self(root);
    row->rectTransform = Ref<RectTransform>(*RectTransform::Require(root));
    row->completedGO = Marker("Completed", self, "GUI/Tower/Completed", {300, 0});
    row->lockGO = Marker("Lock", self, "GUI/Tower/Lock", {300, 0});
    row->energyCostText = Label("EnergyCost", self, {180, 0}, {100, 44});
    row->fightButton = ObjectOf(*Press("FightButton", self, "#FIGHT", {340, 0}, *row,
                                       &TowerEventMyGameRow::OnFightNoRoomPressed));
    row->fightButton->SetActive(false);
}

// Takes the row instead of adding it because it serves two uses: the pooled rows of the rooms page
// and the player's own room on the floors page.
void FillRoomRow(GameObject& root, TowerEventRoomsRow& row) {
    BaseRow(root, row);
    const Ref<GameObject> self(root);
    row.energyCostText = Label("EnergyCost", self, {150, 30}, {100, 44});
    row.participantsText = Label("Participants", self, {150, -30}, {200, 44});
    row.completedGO = Marker("Completed", self, "GUI/Tower/Completed", {340, 0});
    row.fightButton = ObjectOf(*Press("FightButton", self, "#FIGHT", {340, 20}, row,
                                      &TowerEventRoomsRow::OnFightRoomPressed));
    // Has no click handler, as it only tells that somebody is fighting. It takes the fight
    // button's place, and SetValues shows at most one of the two.
    auto busy = UIFactory::CreateButton("BusyButton", self, "GUIUtils/ButtonGrey",
                                        Loc("#tower_room_busy"), {180, 70});
    Place(ObjectOf(*busy), {340, 20});
    row.busyButton = ObjectOf(*busy);
    row.busyButton->SetActive(false);
    row.currentCharacterText = Label("CurrentCharacter", self, {340, -40}, {200, 36}, 22);
    row.currentCharacterTimeLeftCountdown =
        MakeCountdown("CurrentCharacterTimeLeft", self, {150, 0});
    // A holder around the countdown, so SetValues can hide the time of a finished room by
    // switching off one object.
    auto left = UIFactory::CreateRect("TimeLeft", self, {200, 44});
    Place(left, {-60, 0});
    row.timeLeft = left;
    row.timeLeftCountdown = MakeCountdown("Countdown", left, {0, 0});
    const Ref<TowerEventRoomsRow> rowRef(row);
    // Lets the row turn to completed when its own clock runs out, without waiting for a map. The
    // Ref covers a row that is gone by then.
    row.timeLeftCountdown->OnEndCountdown.AddPersistentListener(row, [rowRef] {
        if (TowerEventRoomsRow* r = rowRef.Get())
            r->SetRoomTimeFinished();
    });
    // Kept as a Button, where the row's other buttons are kept as objects, because the row also
    // has to make this one unpressable.
    row.publishButton = Press("PublishButton", self, "#tower_publish_room", {150, -30}, row,
                              &TowerEventRoomsRow::OnPublishRoomPressed, {160, 50});
    row.participantsButton =
        ObjectOf(*Press("ParticipantsButton", self, "#participants", {-250, -30}, row,
                        &TowerEventRoomsRow::OnParticipantsPressed, {120, 50}));
}

// The pooled form: isMyGameRoom stays false, so the publish button hides at the first SetValues.
void BuildRoomRow(GameObject& root) {
    FillRoomRow(root, *root.AddComponent<TowerEventRoomsRow>());
}

void BuildLogRow(GameObject& root) {
    auto row = root.AddComponent<TowerEventLogRow>();
    BaseRow(root, *row);
    const Ref<GameObject> self(root);
    row->participantsText = Label("Participants", self, {150, 30}, {200, 44});
    row->ownPointsText = Label("OwnPoints", self, {150, -30}, {240, 44});
    // Both marks start hidden in the same place, so they would cover each other if shown together.
    row->victoryGO = Marker("Victory", self, "GUI/Tower/Victory", {340, 0});
    row->defeatGO = Marker("Defeat", self, "GUI/Tower/Defeat", {340, 0});
    Press("ParticipantsButton", self, "#participants", {-250, -30}, *row,
          &TowerEventLogRow::OnParticipantsPressed, {120, 50});
}

// The root itself is the button: background, Button and TowerEventLogDay sit on one object, and
// the whole 100 by 100 square takes the press.
void BuildLogDay(GameObject& root) {
    auto day = root.AddComponent<TowerEventLogDay>();
    const Ref<GameObject> self(root);
    if (RectTransform* rect = RectTransform::Require(root))
        rect->SetSizeDelta({100, 100});
    root.AddComponent<Image>()->SetSprite("GUI/Tower/DayButton");
    auto button = root.AddComponent<Button>();
    day->dayButton = button;
    const Ref<TowerEventLogDay> dayRef(day);
    button->onClick.AddPersistentListener(*day, [dayRef] {
        if (TowerEventLogDay* d = dayRef.Get())
            d->OnDayPress();
    });
    day->dayText = Label("Day", self, {0, 0}, {100, 60}, 34);
    day->dayTextGradientColor = day->dayText->GetGameObject().AddComponent<GradientColor>();
    // Added now but switched off, so the day's number keeps its plain colour until the gradient is
    // enabled.
    day->dayTextGradientColor->SetEnabled(false);
    // At 110 against the button's 100, the frame stands out by 5 on each side.
    day->selectedFrame = Marker("SelectedFrame", self, "GUI/Tower/DayFrame", {0, 0}, {110, 110});
}

// Serves the ranking list and also the player's own row, which Build makes from the same key. The
// height of 80 has to agree with the cell given to the ranking grid.
void BuildRankingRow(GameObject& root) {
    auto row = root.AddComponent<TowerEventRankingRow>();
    const Ref<GameObject> self(root);
    if (RectTransform* rect = RectTransform::Require(root))
        rect->SetSizeDelta({900, 80});
    root.AddComponent<Image>()->SetSprite("GUI/Tower/RankingRow");
    row->selectedImage = Marker("Selected", self, "GUI/Tower/RowSelected", {0, 0}, {900, 80});
    row->positionText = Label("Position", self, {-380, 0}, {100, 44});
    row->classIcon = ClassIcon(self, {-300, 0});
    row->nameText = Label("Name", self, {-80, 0}, {340, 44});
    row->scoreText = Label("Score", self, {200, 0}, {160, 44});
    row->runesText = Label("Runes", self, {360, 0}, {100, 44});
    row->runesImage = Marker("RunesImage", self, "GUI/Currencies/runes", {420, 0}, {40, 40});
}

// The index must equal the number in the template's key. TowerEventScene uses it to give a piece
// back to the pool it came from, so a wrong one would put pieces into another template's pool.
void BuildFloorPiece(GameObject& root, int index) {
    auto piece = root.AddComponent<TowerEventSceneFloor>();
    piece->index = index;
    piece->sprite = "Tower/floor_" + std::to_string(index);
    auto glow = GameObject::Create("Glow");
    glow->GetTransform().SetParent(&root.GetTransform(), false);
    // The glow waits for SetValues, which compares the achieved level with the floor.
    glow->SetActive(false);
    piece->particles = glow;
}

// The nested objects of a scrolling list: scroll holds viewport, and viewport holds the content
// that moves. Pages and helpers need them separately.
struct ListParts {
    Ref<GameObject> scroll;
    Ref<GameObject> viewport;
    Ref<GameObject> content;
};

// The list scrolls one way only, as horizontal switches the vertical direction off. It adds no
// layout group; the caller puts a vertical, horizontal or grid one on the content.
ListParts MakeList(const Ref<GameObject>& page, glm::vec2 size, bool horizontal = false) {
    ListParts parts;
    parts.scroll = UIFactory::CreateRect("Scroll", page, size);
    auto scrollRect = parts.scroll->AddComponent<ScrollRect>();
    scrollRect->SetHorizontal(horizontal);
    scrollRect->SetVertical(!horizontal);
    parts.viewport = UIFactory::CreateStretched("Viewport", parts.scroll);
    // Begins at the size of the view. It has to become longer than the view before there is
    // anything to scroll.
    parts.content = UIFactory::CreateRect("Content", parts.viewport, size);
    scrollRect->SetViewport(UIFactory::RectOf(parts.viewport));
    scrollRect->SetContent(UIFactory::RectOf(parts.content));
    return parts;
}

// Expects a list from MakeList, since it looks up the ScrollRect that was added to the scroll
// object there.
Ref<ScrollRectController> Controller(const ListParts& list) {
    auto controller = list.scroll->AddComponent<ScrollRectController>();
    controller->scrollRect = list.scroll->GetComponent<ScrollRect>();
    controller->contentPanel = Ref<RectTransform>(*UIFactory::RectOf(list.content));
    controller->viewPortRectTransform = Ref<RectTransform>(*UIFactory::RectOf(list.viewport));
    controller->snapOnEnable = ScrollRectController::Dimesion2D::Default;
    return controller;
}

// The grid gives its children the cell's size, so cell should match the row template: 900 by 120
// for rooms and logs, 900 by 80 for the ranking. The height helper works on the same content
// object as the grid.
Ref<AdjustHeightFromGridLayoutGroup> Grid(const Ref<GameObject>& content, glm::vec2 cell) {
    auto grid = content->AddComponent<GridLayoutGroup>();
    grid->cellSize = cell;
    auto adjust = content->AddComponent<AdjustHeightFromGridLayoutGroup>();
    adjust->transform = Ref<RectTransform>(*UIFactory::RectOf(content));
    adjust->gridLayoutGroup = grid;
    return adjust;
}

// Left active, unlike a Marker or a Notice, so the wheel is there from the moment its page opens.
Ref<GameObject> Loading(const Ref<GameObject>& page) {
    auto image = UIFactory::CreateImage("Loading", page, "GUIUtils/LoadingWheel", {100, 100});
    return ObjectOf(*image);
}

// The words are looked up once, while the screen is built, and the object stays hidden until its
// page has reason to show it.
Ref<GameObject> Notice(const char* name, const Ref<GameObject>& page, const char* key) {
    auto text = UIFactory::CreateText(name, page, Loc(key), 32, {700, 60});
    Ref<GameObject> object = ObjectOf(*text);
    object->SetActive(false);
    return object;
}

}  // namespace

// Registering stores the builders without running them; a row's objects appear when its key is
// instantiated.
void TowerEventScreen::RegisterTemplates() {
    Prefabs::Register(K_FLOOR_ROW, BuildFloorRow);
    Prefabs::Register(K_ROOM_ROW, BuildRoomRow);
    Prefabs::Register(K_LOG_ROW, BuildLogRow);
    Prefabs::Register(K_LOG_DAY, BuildLogDay);
    Prefabs::Register(K_RANKING_ROW, BuildRankingRow);
    // The lambda copies i, because it runs long after the loop has ended. Each of the templates 0
    // to 7 thus keeps its own number.
    for (int i = 0; i < K_FLOOR_TEMPLATES; ++i)
        Prefabs::Register("Tower/Floor" + std::to_string(i),
                          [i](GameObject& root) { BuildFloorPiece(root, i); });
}

// Previous is stored as the screen to go back to. The result is complete but inactive: nothing
// here switches the root on.
Ref<TowerEventUI> TowerEventScreen::Build(const Ref<ScreenTypeInfo>& previous) {
    RegisterTemplates();
    // Complete before any Awake, as a scene's objects are.
    ConstructionScope scope;
    auto canvas = UIFactory::CreateCanvas("TowerEventCanvas", K_ORDER);
    const Ref<GameObject> root = ObjectOf(*canvas);
    // Switched off before any component is added, so the unfinished screen is neither shown nor
    // enabled.
    root->SetActive(false);
    auto info = root->AddComponent<ScreenTypeInfo>();
    info->screenType = EScreenType::BASE_SCREEN;
    info->previousScreen = previous;
    auto screen = root->AddComponent<TowerEventUI>();
    screen->towerEventGO = root;
    screen->screenInfo = info;
    screen->fightLoader = root->AddComponent<FightLoaderTowerEvent>();
    // The first child of the canvas, so everything made later is drawn over it. The size of zero
    // is replaced by the stretch.
    UIFactory::CreateImage("Background", root, "GUI/Tower/Background", {0, 0})
        ->GetRectTransform()
        ->Stretch();
    auto close = UIFactory::CreateButton("CloseButton", root, "GUI/CloseButton", "X", {80, 80});
    Place(ObjectOf(*close), {880, 480});
    // Only asks for the close and needs nothing from the screen, so no Ref is captured.
    close->onClick.AddPersistentListener(*screen, [] { ScreenContract::RequestClose(); });

    // The header.
    auto headerObject = UIFactory::CreateRect("Header", root, {1800, 160});
    Place(headerObject, {0, 400});
    auto header = headerObject->AddComponent<TowerEventCommonInfo>();
    header->towerEventUI = screen;
    header->titleText = Label("Title", headerObject, {-600, 40}, {500, 60}, 40);
    // Groups the day's number and its countdown, so the header can show or hide them as one.
    auto dayInfo = UIFactory::CreateRect("DayInfo", headerObject, {400, 100});
    Place(dayInfo, {-150, 0});
    header->dayInfo = dayInfo;
    header->currentDayText = Label("Day", dayInfo, {0, 25}, {200, 44});
    header->dayEndTimeCountdown = MakeCountdown("DayEndCountdown", dayInfo, {0, -25});
    header->dayEndTimeCountdown->GetGameObject().SetActive(false);
    header->levelAchievedText = Label("LevelAchieved", headerObject, {150, 40}, {160, 44});
    header->dayScore = Label("DayScore", headerObject, {350, 40}, {160, 44});
    header->totalScore = Label("TotalScore", headerObject, {350, -20}, {160, 44});
    header->rankingPosition = Label("Ranking", headerObject, {550, 40}, {160, 44});
    header->finishedText = Notice("Finished", headerObject, "#tower_event_finished");
    Press("InfoButton", headerObject, "i", {800, 40}, *header,
          &TowerEventCommonInfo::OnInfoButtonPress, {70, 70});
    screen->towerEventCommonInfo = header;

    // The tower picture.
    auto towerObject = UIFactory::CreateRect("Tower", root, {500, 800});
    Place(towerObject, {-650, -80});
    auto tower = towerObject->AddComponent<TowerEventScene>();
    for (int i = 0; i < K_FLOOR_TEMPLATES; ++i)
        tower->towerFloorVariant.push_back("Tower/Floor" + std::to_string(i));
    // The pieces hang from a root of their own, so the glide moves the stack while the tower
    // object stays where it is. The background layers are attached to the tower object instead,
    // which keeps them out of that movement.
    auto towerRoot = GameObject::Create("TowerRoot");
    towerRoot->GetTransform().SetParent(&towerObject->GetTransform(), false);
    tower->towerToMove = towerRoot;
    tower->towerMovement = towerRoot->AddComponent<TargetLocalPositionMovement>();
    // Base and roof are made once and live as long as the screen. FillTowerFloors places them at
    // each rebuild, so the roof moves up or down with the number of floors.
    auto base = GameObject::Create("Base")->AddComponent<TowerEventSceneFloor>();
    base->sprite = "Tower/floor_base";
    base->GetTransform().SetParent(&towerRoot->GetTransform(), false);
    tower->towerFloorBase = base;
    auto top = GameObject::Create("Roof")->AddComponent<TowerEventSceneFloor>();
    top->sprite = "Tower/floor_top";
    top->GetTransform().SetParent(&towerRoot->GetTransform(), false);
    tower->towerFloorTop = top;
    struct Layer {
        const char* name;
        // A pointer to a member of the scene, so that one loop can fill three different fields.
        Ref<TargetLocalPositionMovement> TowerEventScene::*mover;
        float lowest;
        float highest;
    };
    // The ranges make the difference in speed: for the same share of the climb the mountains have
    // 6 units to travel, the fog 4 and the sky 2.
    for (const Layer& layer : {Layer{"Mountains", &TowerEventScene::mountainsMovement, -6.0f, 0.0f},
                               Layer{"Fog", &TowerEventScene::fogMovement, -4.0f, 0.0f},
                               Layer{"Sky", &TowerEventScene::skyMovement, -2.0f, 0.0f}}) {
        auto object = GameObject::Create(layer.name);
        object->GetTransform().SetParent(&towerObject->GetTransform(), false);
        auto mover = object->AddComponent<TargetLocalPositionMovement>();
        mover->minY = layer.lowest;
        mover->maxY = layer.highest;
        (*tower).*layer.mover = mover;
    }
    // Belongs to the interface, not to the tower. Only its position counts, as the point that
    // MoveTowerToFloor brings the tower under.
    tower->middleScreenPoint = UIFactory::CreateRect("MiddlePoint", root, {10, 10});
    screen->towerEventScene = tower;

    // The tab bar and its four pages.
    auto tabsObject = UIFactory::CreateRect("Tabs", root, {1100, 90});
    Place(tabsObject, {200, 280});
    tabsObject->AddComponent<HorizontalLayoutGroup>()->spacing = 10;
    // Sits on the root and not on the tab bar, so it is apart from both the buttons and the pages
    // it switches.
    auto tabs = root->AddComponent<TabsSystem>();
    screen->tabsSystem = tabs;
    auto pages = UIFactory::CreateRect("Pages", root, {1100, 700});
    Place(pages, {200, -120});
    // Names, labels, pageObjects, tabButtons and sections share one order: floors 0, rooms 1, log
    // 2, ranking 3. A new page must go to the same place in each of them, and the loop's count of
    // 4 must grow with it.
    const char* names[] = {"Floors", "Rooms", "Log", "Ranking"};
    const char* labels[] = {"#my_tower", "#tower_rooms", "#tower_log", "#tower_ranking"};
    std::vector<Ref<GameObject>> pageObjects;
    for (int i = 0; i < 4; ++i) {
        auto button = UIFactory::CreateButton(std::string(names[i]) + "Tab", tabsObject, "GUI/Tab",
                                              Loc(labels[i]), {260, 90});
        auto tab = button->GetGameObject().AddComponent<TabButton>();
        tab->ownButton = button;
        const Ref<TabsSystem> tabsRef = tabs;
        // The button's number is copied into the click, so the Log tab goes on selecting 2 after
        // the loop.
        button->onClick.AddPersistentListener(*tab, [tabsRef, i] {
            if (TabsSystem* t = tabsRef.Get())
                t->SetButtonAsSelected(i);
        });
        tabs->tabButtons.push_back(tab);
        auto page = UIFactory::CreateRect(names[i], pages, {1100, 700});
        // The pages lie on top of each other in the same area, so they all start off and selecting
        // a tab decides which one is seen.
        page->SetActive(false);
        pageObjects.push_back(page);
    }

    // Own floors.
    const Ref<GameObject>& floorsPage = pageObjects[0];
    // The page is held by reference into pageObjects here and in the three blocks below, so that
    // vector must not grow from this point on.
    auto floors = floorsPage->AddComponent<TowerEventMyGame>();
    floors->towerEventUI = screen;
    floors->rowTemplate = K_FLOOR_ROW;
    floors->loading = Loading(floorsPage);
    const ListParts floorList = MakeList(floorsPage, {1000, 680});
    floors->info = floorList.scroll;
    floors->transformToAddItems = floorList.content;
    // The page gets the view's and the content's rectangles both, so it can compare the content's
    // position with the part that is visible.
    floors->viewPortRect = Ref<RectTransform>(*UIFactory::RectOf(floorList.viewport));
    floors->verticalLayoutRect = Ref<RectTransform>(*UIFactory::RectOf(floorList.content));
    // One layout group is shared by the page and by the height helper, so both work with the same
    // spacing of 10.
    auto vertical = floorList.content->AddComponent<VerticalLayoutGroup>();
    vertical->spacing = 10;
    floors->verticalLayoutGroup = vertical;
    auto adjust = floorList.content->AddComponent<AdjustHeightOfVerticalLayout>();
    adjust->transform = floors->verticalLayoutRect;
    adjust->verticalLayoutGroup = vertical;
    floors->adjustHeightOfVerticalLayout = adjust;
    // The spacers are children of the same layout as the rows, so any height given to them shifts
    // the rows. Both start at 0 and add only the layout's spacing.
    floors->layoutTopRect = Ref<RectTransform>(
        *UIFactory::RectOf(UIFactory::CreateRect("TopSpacer", floorList.content, {900, 0})));
    floors->layoutBotRect = Ref<RectTransform>(
        *UIFactory::RectOf(UIFactory::CreateRect("BottomSpacer", floorList.content, {900, 0})));
    auto myRoomObject = UIFactory::CreateRect("MyRoom", floorsPage, {900, K_ROW_HEIGHT});
    auto myRoom = myRoomObject->AddComponent<TowerEventRoomsRow>();
    // Has to be set before the first SetValues, which chooses between the publish and participants
    // buttons by it. It also makes the end of the room's time reset this page.
    myRoom->isMyGameRoom = true;
    FillRoomRow(*myRoomObject, *myRoom);
    // Off until the page has a room of the player's to show.
    myRoomObject->SetActive(false);
    floors->myGameRoomRow = myRoom;
    auto moveArea = UIFactory::CreateRect("MoveArea", floorsPage, {1000, 20});
    auto collider = moveArea->AddComponent<TowerEventTowerMoveCollider>();
    collider->towerEventUI = screen;
    collider->watchedList = floorList.content;
    // The screen and its pages refer to each other, which is how a row gets from its towerEventUI
    // to another page or to the pop-up.
    screen->towerEventMyGame = floors;
    // The place in sections is the tab's number, so the floors must be pushed first.
    tabs->sections.push_back(floors);

    // Rooms.
    const Ref<GameObject>& roomsPage = pageObjects[1];
    auto rooms = roomsPage->AddComponent<TowerEventRooms>();
    rooms->towerEventUI = screen;
    rooms->rowTemplate = K_ROOM_ROW;
    rooms->loading = Loading(roomsPage);
    const ListParts roomList = MakeList(roomsPage, {1000, 680});
    rooms->info = roomList.scroll;
    rooms->transformToAddItems = roomList.content;
    rooms->adjustHeightLayoutController = Grid(roomList.content, {900, K_ROW_HEIGHT});
    // Lies on the page beside the list, so it neither scrolls with the rows nor takes a cell in
    // their grid.
    rooms->noRoomsAvailableText = Notice("NoRooms", roomsPage, "#tower_no_rooms");
    screen->towerEventRooms = rooms;
    tabs->sections.push_back(rooms);

    // Log.
    const Ref<GameObject>& logPage = pageObjects[2];
    auto log = logPage->AddComponent<TowerEventLog>();
    log->towerEventUI = screen;
    log->dayTemplate = K_LOG_DAY;
    log->rowTemplate = K_LOG_ROW;
    log->loading = Loading(logPage);
    auto logInfo = UIFactory::CreateRect("Info", logPage, {1100, 700});
    // A holder around the days, the score and the rows, where the other pages give their single
    // scroll object, because the log has two lists.
    log->info = logInfo;
    auto daysObject = UIFactory::CreateRect("Days", logInfo, {1000, 110});
    Place(daysObject, {0, 290});
    // The one list that runs sideways, 110 high to leave room for the selected frame around a day.
    const ListParts dayList = MakeList(daysObject, {1000, 110}, true);
    dayList.content->AddComponent<HorizontalLayoutGroup>()->spacing = 10;
    log->logDayTransformToAddItems = dayList.content;
    // Gives the log a way to scroll the row of days from code; the ranking list gets one for the
    // same use.
    log->logDaysScrollController = Controller(dayList);
    log->totalScoreText = Label("TotalScore", logInfo, {0, 210}, {1000, 50});
    auto rowsObject = UIFactory::CreateRect("Rows", logInfo, {1000, 500});
    Place(rowsObject, {0, -60});
    const ListParts logList = MakeList(rowsObject, {1000, 500});
    log->logRowTransformToAddItems = logList.content;
    log->adjustHeightFromGridLayout = Grid(logList.content, {900, K_ROW_HEIGHT});
    // A child of the info holder, unlike the rooms page's notice, so it is hidden whenever that
    // holder is.
    log->noRoomsAvailableText = Notice("NoRooms", logInfo, "#tower_no_rooms");
    screen->towerEventLog = log;
    tabs->sections.push_back(log);

    // Ranking.
    const Ref<GameObject>& rankingPage = pageObjects[3];
    auto ranking = rankingPage->AddComponent<TowerEventRanking>();
    ranking->towerEventUI = screen;
    ranking->rowTemplate = K_RANKING_ROW;
    ranking->loading = Loading(rankingPage);
    const ListParts rankingList = MakeList(rankingPage, {1000, 680});
    ranking->info = rankingList.scroll;
    ranking->transformToAddItems = rankingList.content;
    ranking->m_scrollRectController = Controller(rankingList);
    ranking->adjustHeightFromGridLayout = Grid(rankingList.content, {900, 80});
    ranking->scrollRectTransform = Ref<RectTransform>(*UIFactory::RectOf(rankingList.scroll));
    ranking->separatorImage =
        Marker("Separator", rankingPage, "GUI/Tower/Separator", {0, -250}, {1000, 6});
    // Made from the list's own template, so the player's row looks like the others. It stands at
    // -300 on the page itself and stays in view while the list scrolls.
    auto ownObject = Prefabs::Instantiate(K_RANKING_ROW, &rankingPage->GetTransform());
    ownObject->SetName("OwnRow");
    Place(ownObject, {0, -300});
    ownObject->SetActive(false);
    ranking->towerRankingRowOwnCharacter = ownObject->GetComponent<TowerEventRankingRow>();
    screen->towerEventRanking = ranking;
    tabs->sections.push_back(ranking);

    // The participants pop-up.
    auto popUpObject = UIFactory::CreateImage("ParticipantsPopUp", root, "GUI/Panel", {700, 600});
    // The pop-up is a child of the canvas root and not of a page, so changing tabs doesn't hide
    // it.
    Ref<GameObject> popUpRoot = ObjectOf(*popUpObject);
    auto popUp = popUpRoot->AddComponent<RoomParticipantsPopUp>();
    auto popUpInfo = popUpRoot->AddComponent<ScreenTypeInfo>();
    popUpInfo->screenType = EScreenType::POP_UP;
    popUp->screenInfo = popUpInfo;
    popUp->roomOwnerText = Label("Owner", popUpRoot, {0, 240}, {600, 50}, 32);
    // Kept as an object so that the title can be hidden when there is no winner to name. Its words
    // never change, so they are set once here.
    popUp->deathBlowByTitle = ObjectOf(*Label("DeathBlowByTitle", popUpRoot, {0, 180}, {600, 44}));
    popUp->deathBlowByTitle->GetComponent<Text>()->SetText(Loc("#tower_death_blow_by"));
    popUp->deathBlowByText = Label("DeathBlowBy", popUpRoot, {0, 130}, {600, 44});
    popUp->roomParticipantsText = Label("Participants", popUpRoot, {0, -60}, {600, 320});
    popUp->contentFitterRefresh = popUpRoot->AddComponent<ContentFitterRefresh>();
    // Close belongs to PopUpUI. Without the cast, Press would deduce two different classes for
    // Owner and the call would not compile.
    Press("CloseButton", popUpRoot, "X", {300, 260}, static_cast<PopUpUI&>(*popUp), &PopUpUI::Close,
          {70, 70});
    popUpRoot->SetActive(false);
    screen->roomParticipantsPopUp = popUp;

    // Drawn over the pages' lists, which run on past their views: the tabs,
    // the close button, then the pop-up over everything.
    tabsObject->GetTransform().SetAsLastSibling();
    close->GetTransform().SetAsLastSibling();
    popUpRoot->GetTransform().SetAsLastSibling();
    // Needs the tab buttons and the sections complete and in matching order, so it can't be moved
    // up among the pages.
    tabs->Initialize();
    return screen;
}

}  // namespace Korvane
