/*
 * Runs the choice of a class from opening to hand-over. Initialize clears the surrounding
 * interface, unlocks the buttons and calls ShowCanvas, which deals the panels to random places. A
 * class button goes through AskFor and, on yes, Confirm and SetClass, which locks the buttons and
 * passes the class to the main menu. Update meanwhile holds the fighter off screen while
 * m_offScreen is set and pulses the information buttons. Hide reverses the fighter's move and
 * reactivates the disabled objects, while the pictures load on their own from Awake.
 */
#include "creation/ClassSelectorUI.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <nlohmann/json.hpp>

#include "combat/FightCharacter.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/localization/Localized.h"
#include "foundation/ui/CurrenciesUI.h"
#include "foundation/ui/PopUpUI.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/YesNoBoxUI.h"
#include "menu/CharacterInfoUI.h"
#include "menu/MainMenuUI.h"
#include "platform/core/AssetLoader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "ClassSelectorUI";

// The menu's fighter: the one set in the scene, else the menu's own.
FightCharacter* Model(const Platform::Ref<FightCharacter>& set) {
    if (FightCharacter* model = set.Get())
        return model;
    const MainMenuUI* menu = MainMenuUI::GetInstance();
    // Null when neither exists, so callers have to test the result.
    return menu ? menu->GetMenuFighter() : nullptr;
}

// Runs from 0 up to length and back down, over a period of twice the length. With length 0.1 and t
// 0.13, r is 0.13 and the result is 0.1 - 0.03 = 0.07. A length of zero or less gives 0, which
// avoids the division by zero.
float PingPong(float t, float length) {
    if (!(length > 0))
        return 0;
    const float period = 2 * length;
    const float r = t - std::floor(t / period) * period;
    return length - std::fabs(r - length);
}

}  // namespace

std::string ClassSelectorUI::PictureKey(int index) {
    // The index counts from 0 and the file names from 1: index 0 gives "class_select_01.png". The
    // leading zero is fixed text, so the names have two digits only up to index 8.
    return "GUI Previews/class_select_0" + std::to_string(index + 1) + ".png";
}

void ClassSelectorUI::Awake() {
    LoadClassImages();
}

Platform::Task<void> ClassSelectorUI::LoadClassImages() {
    // The component can be destroyed while a picture loads, so this reference is tested after each
    // wait before any member is touched.
    const Platform::Ref<ClassSelectorUI> self(*this);
    for (size_t i = 0; i < classImages.size(); ++i) {
        const std::string key = PictureKey(static_cast<int>(i));
        const std::optional<std::string> bytes =
            co_await Platform::AssetLoader::LoadBytesAsync(key);
        if (!self)
            co_return;
        if (!bytes) {
            // The pictures after a failed one stay empty too.
            Platform::Log::Error(K_TAG, "class picture " + key + " did not load");
            co_return;
        }
        if (Platform::Image* image = classImages[i].Get())
            image->SetSprite(key);
    }
}

void ClassSelectorUI::Update() {
    // Repeated every frame, so a fighter that is replaced or moved while the selector is open goes
    // out of view too. Only x changes; Hide later resets the whole local position.
    if (m_offScreen)
        if (FightCharacter* model = Model(m_fightChar)) {
            glm::vec3 at = model->GetTransform().GetLocalPosition();
            at.x = K_OFF_SCREEN_X;
            model->GetTransform().SetLocalPosition(at);
        }
    InfoButtonsAnimation();
}

void ClassSelectorUI::InfoButtonsAnimation() {
    scalingTime = static_cast<float>(Platform::Time::TimeSinceLevelLoad());
    // With the default values the scale swings between 0.9 and 1.0 about every 1.33 seconds (0.2 /
    // 0.15). One second after the level load, 0.15 folds back to 0.05 and the scale is 0.95.
    const float p = PingPong(scalingTime * scalingSpeed, length);
    for (const auto& button : infoButtons)
        if (Platform::GameObject* object = button.Get())
            object->GetTransform().SetLocalScale({p + targetScale, p + targetScale, 0});
}

void ClassSelectorUI::Initialize() {
    if (SceneReferences* refs = SceneReferences::Instance())
        if (CurrenciesUI* bar = refs->currenciesUI.Get())
            bar->Hide();
    if (CharacterInfoUI* panel = CharacterInfoUI::GetInstance())
        panel->ShowCanvas(false);
    // Undoes the lock that SetClass left after an earlier choice.
    SetButtonsInteractable(true);
    for (const auto& object : m_gosToDisable)
        if (object)
            object->SetActive(false);
    m_offScreen = true;
    ShowCanvas(true);
    // Traced after ShowCanvas, so the recorded positions are the newly shuffled ones.
    Trace("Initialize");
}

void ClassSelectorUI::Hide() {
    ShowCanvas(false);
    // Activates every listed object, whatever its state was before Initialize.
    for (const auto& object : m_gosToDisable)
        if (object)
            object->SetActive(true);
    // Cleared along with the reset below; otherwise the next Update would push the fighter out
    // again.
    m_offScreen = false;
    if (FightCharacter* model = Model(m_fightChar))
        model->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    Trace("Hide");
}

bool ClassSelectorUI::IsShown() const {
    const Platform::Canvas* c = canvas.Get();
    // Hiding disables the canvas but leaves the object active, so the object's state alone would
    // not tell.
    return c && c->IsEnabled() && GetGameObject().ActiveInHierarchy();
}

void ClassSelectorUI::ShowCanvas(bool show) {
    // Done for hiding as well: visibility is the canvas's matter, and the object stays active.
    GetGameObject().SetActive(true);
    if (Platform::Canvas* c = canvas.Get())
        c->SetEnabled(show);
    if (!show)
        return;
    // Each place gets a key from 0 to 99; equal keys keep their order.
    std::vector<size_t> order(classHoldersPositions.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::vector<int> keys;
    for (size_t i = 0; i < order.size(); ++i) keys.push_back(Platform::Random::Range(0, 100));
    // Sorting the place indices by their keys gives the shuffle. Keys 40, 7, 40 give the order 1,
    // 0, 2: the first panel takes the second place, the second panel the first, and the third
    // keeps its own.
    std::stable_sort(order.begin(), order.end(),
                     [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });
    // Places are read while panels are being moved, so a place must not be a panel or a child of
    // one. Panels beyond the number of places stay where they are.
    for (size_t i = 0; i < classHolders.size() && i < order.size(); ++i) {
        Platform::Transform* holder = classHolders[i].Get();
        const Platform::Transform* place = classHoldersPositions[order[i]].Get();
        if (holder && place)
            holder->SetPosition(place->GetPosition());
    }
}

void ClassSelectorUI::AskFor(EClass charClass) {
    SceneReferences* refs = SceneReferences::Instance();
    YesNoBoxUI* box = refs ? refs->yesNoBox.Get() : nullptr;
    // Without the box nothing is chosen and the buttons stay usable.
    if (!box) {
        Platform::Log::Error(K_TAG, "no yes/no box to confirm the class with");
        return;
    }
    const Platform::Ref<ClassSelectorUI> self(*this);
    box->Show(
        Localized("#notice"),
        Localized("#confirm_select_class") + "\n" + Localized("#can_change_later"),
        [self, charClass] {
            if (ClassSelectorUI* selector = self.Get())
                selector->Confirm(charClass);
        },
        [] {});
}

void ClassSelectorUI::Confirm(EClass charClass) {
    // Stored first, because SetClass takes no argument and reads the class from this field.
    m_currentClassSelected = charClass;
    SetClass();
}

void ClassSelectorUI::SetClass() {
    // Locked before the menu gets the class, so a second press cannot send another one. The lock
    // also stays when there is no menu.
    SetButtonsInteractable(false);
    Platform::Trace::Emit(
        "class_selector",
        {{"call", "SetClass"}, {"class", std::string(ToName(m_currentClassSelected))}});
    if (MainMenuUI* menu = MainMenuUI::GetInstance())
        menu->SetClass(m_currentClassSelected);
    else
        Platform::Log::Error(K_TAG, "no main menu to take the class");
}

void ClassSelectorUI::SetButtonsInteractable(bool interactable) {
    for (const auto& button : m_buttons)
        if (Platform::Button* b = button.Get())
            b->SetInteractable(interactable);
}

void ClassSelectorUI::OnMoreInfoButtonPressed(const std::string& className) {
    ScreenContract::AnnounceShown(_moreInfoPopupScreenTypeInfo);
    if (Platform::GameObject* window = moreInfoWindow.Get())
        window->SetActive(true);
    // Each text's index is part of its localization key: className "knight" would give
    // "#information_knight_0" for the first text, so className has to match the spelling used in
    // the keys.
    for (size_t i = 0; i < moreInfoTexts.size(); ++i)
        if (Platform::Text* text = moreInfoTexts[i].Get())
            text->SetText(Localized("#information_" + className + "_" + std::to_string(i)));
}

void ClassSelectorUI::Trace(const char* call) const {
    nlohmann::ordered_json order = nlohmann::ordered_json::array();
    for (const auto& holder : classHolders)
        order.push_back(holder ? holder->GetPosition().x : 0.0f);
    Platform::Trace::Emit("class_selector", {{"call", call}, {"holders_x", order}});
}

}  // namespace Korvane
