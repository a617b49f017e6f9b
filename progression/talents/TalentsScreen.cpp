/*
 * Assembles the talents canvas, its three class trees, the detail panel and the separate reset
 * confirmation in code, and wires their buttons to the components. Build creates the TalentsUI
 * first, because each tree's buttons need a reference to it, then fills its fields as the parts
 * are made. The objects that carry screen components are made inactive before those components are
 * added, so that OnEnable does not run on half-filled fields. Build returns references to the
 * three components and leaves everything hidden; showing is up to the callers.
 */
#include "progression/talents/TalentsScreen.h"

#include <string>

#include "foundation/ui/GradientColor.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/ScreenTypeInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "progression/talents/ResetTalentsUI.h"
#include "progression/talents/TalentButton.h"
#include "progression/talents/TalentDetailUI.h"
#include "progression/talents/TalentsUI.h"

namespace Korvane {

namespace {

using Platform::GameObject;
using Platform::Ref;
namespace UIFactory = Platform::UIFactory;

constexpr int K_TALENTS_ORDER = 25;
// Higher than the talents canvas, so the confirmation lies over it when both are shown.
constexpr int K_RESET_ORDER = 28;

using UIFactory::Place;

// Labels share one 500 x 50 box; only the place, text and font size vary.
Ref<Platform::Text> Label(const char* name, const Ref<GameObject>& parent, glm::vec2 at,
                          std::string text = "", int size = 30) {
    return UIFactory::CreateLabel(name, parent, std::move(text), at, {500, 50}, size);
}

Ref<GameObject> Rect(const char* name, const Ref<GameObject>& parent, glm::vec2 at,
                     glm::vec2 size = {100, 100}) {
    auto rect = UIFactory::CreateRect(name, parent, size);
    Place(rect, at);
    return rect;
}

// Makes a 260 x 90 button and hands the callable over to its click event. The callers capture a
// Ref instead of a raw pointer, so a click after the component has gone does nothing.
template <class F>
Ref<Platform::Button> Action(const char* name, const Ref<GameObject>& parent, const char* label,
                             glm::vec2 at, F action) {
    auto button = UIFactory::CreateButton(name, parent, "GUI/Button", label, {260, 90});
    Place(Ref<GameObject>(button->GetGameObject()), at);
    button->onClick.AddListener(std::move(action));
    return button;
}

// Puts the screen type on the same object as the screen component, which later sends it along with
// SignalScreenShow.
Ref<ScreenTypeInfo> Info(GameObject& object, EScreenType type) {
    auto info = object.AddComponent<ScreenTypeInfo>();
    info->screenType = type;
    return info;
}

// A tree of six talents in two columns, its marker to the left.
Ref<GameObject> Tree(const char* name, const Ref<GameObject>& root, int firstId,
                     const Ref<TalentsUI>& screen, std::vector<Ref<TalentButton>>& buttons,
                     Ref<Platform::Text>& marker) {
    auto tree = Rect(name, root, {0, 0}, {1000, 1500});
    // Inactive before any button is added: TalentButton::OnEnable calls into m_screen, which is
    // set only after AddComponent. The tree also has to be activated separately from the canvas
    // root before its talents are seen.
    tree->SetActive(false);
    for (int i = 0; i < TalentsScreen::K_TALENTS_PER_TREE; ++i) {
        const int id = firstId + i;
        auto image = UIFactory::CreateButton("Talent" + std::to_string(id), tree,
                                             "Talents/Icon" + std::to_string(id), "", {140, 140});
        Ref<GameObject> object(image->GetGameObject());
        // Even indexes go left and odd ones right, and the integer division gives the row. Index 3
        // of the tree that starts at 101 is talent 104, at x 150 and y -160 - 220 x 1 = -380.
        Place(object,
              {i % 2 == 0 ? -150.0f : 150.0f, -160.0f - 220.0f * static_cast<float>(i / 2)});
        auto button = object->AddComponent<TalentButton>();
        button->m_talentID = id;
        button->m_screen = screen;
        button->m_upgradeText = Label("Level", object, {0, -90}, "", 26);
        // The icon is the button's own image, whose sprite the detail panel copies when it is
        // filled for this talent.
        button->m_talentIcon = object->GetComponent<Platform::Image>();
        Ref<TalentButton> self = button;
        image->onClick.AddListener([self] {
            if (TalentButton* b = self.Get())
                b->OnTalentButtonPressed();
        });
        // The list keeps the order of the ids, so an index into it is the id minus the tree's
        // first id.
        buttons.push_back(button);
    }
    // The marker text sits in a holder, so the two can be placed apart: the holder sets the
    // position in the tree and the text stays at its centre.
    auto holder = Rect("MarkerHolder", tree, {-420, -270}, {120, 60});
    marker = Label("Marker", holder, {0, 0}, "", 28);
    return tree;
}

// Builds the panel hidden and sets every reference that Fill uses. The upper texts hang on the
// panel itself and the lower ones on the bottom box, so hiding that one box at the maximum level
// removes the whole next-level half.
Ref<TalentDetailUI> Detail(const Ref<GameObject>& root) {
    auto panel = UIFactory::CreateImage("TalentDetail", root, "GUI/Panel", {1100, 900});
    Ref<GameObject> box(panel->GetGameObject());
    box->SetActive(false);
    auto detail = box->AddComponent<TalentDetailUI>();
    detail->screenInfo = Info(*box, EScreenType::POP_UP);
    // Starts at 570, the least width NameBackgroundWidth returns, so a fill can widen it but not
    // make it narrower.
    detail->m_talentNameBackground = Rect("NameBackground", box, {0, 390}, {570, 70});
    detail->m_talentNameText = Label("Name", detail->m_talentNameBackground, {0, 0}, "", 36);
    detail->m_talentImage = UIFactory::CreateImage("Image", box, "", {120, 120});
    Place(Ref<GameObject>(detail->m_talentImage->GetGameObject()), {-430, 230});
    detail->m_talentImageBottom = UIFactory::CreateImage("ImageBottom", box, "", {120, 120});
    Place(Ref<GameObject>(detail->m_talentImageBottom->GetGameObject()), {-430, -130});
    // Two alternatives: Fill shows the tall frame when there is a next level and the short top
    // frame when there is none.
    detail->m_topFrame = Rect("TopFrame", box, {0, 200}, {1000, 300});
    detail->m_frame = Rect("Frame", box, {0, 0}, {1000, 700});
    detail->m_bottomBox = Rect("BottomBox", box, {0, -160}, {1000, 300});
    detail->m_currentUpgradeText = Label("CurrentUpgrade", box, {-200, 300});
    detail->m_currentLevelDescription = Label("CurrentDescription", box, {100, 250});
    detail->m_effectUpperText = Label("EffectUpper", box, {100, 200});
    detail->m_requirementUpperText = Label("RequirementUpper", box, {100, 150});
    detail->m_castUpperText = Label("CastUpper", box, {100, 100});
    // The title is kept as an object, not as a text, because its wording is fixed and Fill only
    // shows or hides it.
    detail->m_initialChargeUpperTitle = Ref<GameObject>(
        Label("InitialChargeUpperTitle", box, {-100, 60}, "#initial_charge")->GetGameObject());
    detail->m_initialChargeUpperText = Label("InitialChargeUpper", box, {150, 60});
    detail->m_spellBookUpperIcon = Rect("SpellBookUpper", box, {-300, 100}, {60, 60});
    detail->m_nextUpgradeText = Label("NextUpgrade", detail->m_bottomBox, {-200, 120});
    detail->m_nextLevelDescription = Label("NextDescription", detail->m_bottomBox, {100, 70});
    detail->m_effectDownText = Label("EffectDown", detail->m_bottomBox, {100, 20});
    detail->m_requirementDownText = Label("RequirementDown", detail->m_bottomBox, {100, -30});
    detail->m_castDownText = Label("CastDown", detail->m_bottomBox, {100, -80});
    detail->m_initialChargeDownTitle = Ref<GameObject>(
        Label("InitialChargeDownTitle", detail->m_bottomBox, {-100, -120}, "#initial_charge")
            ->GetGameObject());
    detail->m_initialChargeDownText = Label("InitialChargeDown", detail->m_bottomBox, {150, -120});
    detail->m_spellBookDownIcon = Rect("SpellBookDown", detail->m_bottomBox, {-300, -80}, {60, 60});

    Ref<TalentDetailUI> self = detail;
    auto upgrade = Action("UpgradeButton", box, "#upgrade", {0, -370}, [self] {
        if (TalentDetailUI* d = self.Get())
            d->OnUpgradeButtonPressed();
    });
    detail->m_upgradeButton = upgrade;
    // The background image is taken from the button's object so that Fill can swap its sprite
    // between the active and inactive look.
    detail->m_upgradeButtonImage = upgrade->GetGameObject().GetComponent<Platform::Image>();
    // The gradient goes on the button's child named "Text". If there is no such child, the
    // reference stays empty and Fill passes null for it.
    if (auto* text = upgrade->GetGameObject().GetTransform().Find("Text"))
        detail->m_upgradeButtonText = text->GetGameObject().AddComponent<GradientColor>();
    auto close = UIFactory::CreateButton("CloseButton", box, "GUI/ButtonClose", "X", {90, 90});
    Place(Ref<GameObject>(close->GetGameObject()), {510, 410});
    close->onClick.AddListener([self] {
        if (TalentDetailUI* d = self.Get())
            d->OnCloseButtonPressed();
    });
    return detail;
}

// The confirmation has a canvas of its own instead of a place under the talents canvas, so it can
// be opened from the inventory while the talents screen is hidden.
Ref<ResetTalentsUI> Reset() {
    auto canvas = UIFactory::CreateCanvas("ResetTalentsCanvas", K_RESET_ORDER);
    Ref<GameObject> root(canvas->GetGameObject());
    // Hidden before the component is added, since ResetTalentsUI::OnEnable sends screenInfo, which
    // is set two steps later.
    root->SetActive(false);
    auto reset = root->AddComponent<ResetTalentsUI>();
    reset->screenInfo = Info(*root, EScreenType::POP_UP);
    Label("Question", root, {0, 100}, "#lore_scroll_talent", 36);
    Ref<ResetTalentsUI> self = reset;
    Action("ConfirmButton", root, "#YES", {-200, -100}, [self] {
        if (ResetTalentsUI* r = self.Get())
            r->TalentsReset();
    });
    // Declining only closes the screen; no petition is sent.
    Action("CloseButton", root, "#NO", {200, -100}, [self] {
        if (ResetTalentsUI* r = self.Get())
            r->Close();
    });
    return reset;
}

}  // namespace

TalentsScreen::Objects TalentsScreen::Build(SceneReferences* refs) {
    Objects out;
    auto canvas = UIFactory::CreateCanvas("TalentsCanvas", K_TALENTS_ORDER);
    Ref<GameObject> root(canvas->GetGameObject());
    // Comes before AddComponent for the same reason as in the trees, and keeps all the children
    // built below inactive in the scene.
    root->SetActive(false);
    auto screen = root->AddComponent<TalentsUI>();
    screen->m_canvas = canvas;
    screen->screenInfo = Info(*root, EScreenType::POP_UP);
    screen->m_title = Label("Title", root, {0, 480}, "", 44);
    screen->m_skillPointsLeftText = Label("PointsLeft", root, {0, 420});
    // Each call fills the button list and marker it is given by reference, and the first id sets
    // the range: 1 gives talents 1 to 6, 101 gives 101 to 106.
    screen->m_knightPath =
        Tree("KnightPath", root, 1, screen, screen->m_knightTalentButtons, screen->m_knightMarker);
    screen->m_warriorPath = Tree("WarriorPath", root, 101, screen, screen->m_warriorTalentButtons,
                                 screen->m_warriorMarker);
    // The rogue tree's buttons and marker go into the fields named after the assassin; both names
    // mean the same tree here.
    screen->m_roguePath = Tree("RoguePath", root, 201, screen, screen->m_assassinTalentButtons,
                               screen->m_assassinMarker);
    Ref<TalentsUI> self = screen;
    Action("ResetButton", root, "#reset", {700, -450}, [self] {
        if (TalentsUI* s = self.Get())
            s->OnResetButtonPressed();
    });
#ifdef KORVANE_DEBUG
    // Exists only in builds with KORVANE_DEBUG, 120 units above the reset button.
    Action("AddPointButton", root, "+1", {700, -330}, [self] {
        if (TalentsUI* s = self.Get())
            s->OnAddTalentPointButtonPressed();
    });
#endif
    // The panel is a child of the talents canvas, so it can be visible only while that canvas is
    // active.
    screen->m_talentDetailUI = Detail(root);
    out.screen = screen;
    out.detail = screen->m_talentDetailUI;
    // The confirmation is returned even without refs; with refs, the scene references hold it too.
    out.reset = Reset();
    if (refs)
        refs->resetTalentsUI = out.reset;
    return out;
}

}  // namespace Korvane
