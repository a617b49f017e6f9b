/*
 * Builds the currency bar's object tree and assigns currencies to its three slots. BuildBar
 * creates the slots, each holding two counters under one blender, and stores references to them in
 * the component. SetLayout looks up the layout's lists, shows the bar and hands one list to each
 * blender. Amount updates take another path: they go straight to the counters in currencyScores,
 * and each counter decides whether the currency concerns it.
 */
#include "foundation/ui/CurrenciesUI.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Prefabs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace Korvane {
namespace {

using C = Currency;

// Counts on CloneTool having the highest number in Currency; a currency numbered above it would
// get no sprite name.
constexpr int K_CURRENCY_COUNT = static_cast<int>(Currency::CloneTool) + 1;
constexpr float K_SLOT_WIDTH = 300.0f;
constexpr float K_SLOT_PITCH = 90.0f;
constexpr float K_SLOT_MARGIN = 10.0f;

// The position in the list equals the currency number, which is how the counters index it: entry 2
// is the prefix followed by "2".
std::vector<std::string> SpritesNamed(const std::string& prefix) {
    std::vector<std::string> sprites;
    for (int i = 0; i < K_CURRENCY_COUNT; ++i) sprites.push_back(prefix + std::to_string(i));
    return sprites;
}

// Creates one counter below the slot: background with button, icon and amount, and timer. The
// score component is added last, when the parts it refers to exist.
Platform::Ref<CurrencyScore> BuildCounter(const std::string& name,
                                          const Platform::Ref<Platform::GameObject>& slot) {
    using namespace Platform;
    auto background = UIFactory::CreateImage(name, slot, "GUI/CurrencyBackground", {300, 80});
    auto object = Ref<GameObject>(background->GetGameObject());
    auto group = object->AddComponent<CanvasGroup>();
    auto button = object->AddComponent<Button>();

    auto amountObject = UIFactory::CreateRect("Amount", object, {300, 80});
    auto amount = amountObject->AddComponent<CurrencyAmount>();
    amount->currencyImage = UIFactory::CreateImage("Icon", amountObject, "", {64, 64});
    amount->amountText = UIFactory::CreateText("Text", amountObject, "0", 36, {200, 60});
    // The text lies over the button, so it must not take the clicks meant for it.
    amount->amountText->SetRaycastTarget(false);
    amount->currencySprites = SpritesNamed("GUI/Currencies/icon_");

    auto timerText = UIFactory::CreateText("Timer", object, "", 24, {160, 30});
    timerText->SetRaycastTarget(false);
    auto timerObject = Ref<GameObject>(timerText->GetGameObject());
    auto timer = timerObject->AddComponent<CurrencyTimer>();
    timer->text = timerText;

    auto score = object->AddComponent<CurrencyScore>();
    score->canvasGroup = group;
    score->currencyAmount = amount;
    score->currencyTimer = timer;
    score->backgroundImage = background;
    score->backgroundsByCurrency = SpritesNamed("GUI/Currencies/background_");
    // Score and timer refer to each other, so this link can only be set once both exist.
    timer->currencyScore = score;
    // The listener holds a Ref and checks it on each click, so it does nothing once the counter is
    // gone.
    button->onClick.AddPersistentListener(*score, [target = score] {
        if (auto* s = target.Get())
            s->OnButtonPressed();
    });
    return score;
}

void BuildBar(Platform::GameObject& root) {
    using namespace Platform;
    auto rootRef = Ref<GameObject>(root);
    auto rect = RectTransform::Require(root);
    // A column in the top right corner, clear of the top menu in the middle
    // and the player's panel on the left.
    rect->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    rect->SetPivot({1.0f, 1.0f});
    // 320 wide (300 plus a margin of 10 on both sides) and 270 high (three pitches of 90).
    rect->SetSizeDelta({K_SLOT_WIDTH + 2.0f * K_SLOT_MARGIN, 3.0f * K_SLOT_PITCH});
    auto bar = root.AddComponent<CurrenciesUI>();
    std::vector<Ref<CurrencyScoreBlender>> blenders;
    for (int i = 1; i <= 3; ++i) {
        auto slot = UIFactory::CreateRect("Slot" + std::to_string(i), rootRef, {300, 80});
        // Slots 1, 2 and 3 sit at y = 90, 0 and -90, so the first is on top.
        slot->GetComponent<RectTransform>()->SetAnchoredPosition({0.0f, (2 - i) * K_SLOT_PITCH});
        auto blender = slot->AddComponent<CurrencyScoreBlender>();
        blender->currencyScoreA = BuildCounter("CounterA", slot);
        blender->currencyScoreB = BuildCounter("CounterB", slot);
        // Both counters of a slot are listed, so an update reaches whichever of them shows the
        // currency.
        bar->currencyScores.push_back(blender->currencyScoreA);
        bar->currencyScores.push_back(blender->currencyScoreB);
        blenders.push_back(blender);
    }
    bar->currencyScoreBlender1 = blenders[0];
    bar->currencyScoreBlender2 = blenders[1];
    bar->currencyScoreBlender3 = blenders[2];
}

}  // namespace

void CurrenciesUI::RegisterTemplate() {
    // Repeated calls keep the template registered first.
    if (!Platform::Prefabs::Has(K_TEMPLATE))
        Platform::Prefabs::Register(std::string(K_TEMPLATE), BuildBar);
}

void CurrenciesUI::Awake() {
    Initialise();
}

void CurrenciesUI::Initialise() {
    // Runs once, from Awake or from an earlier SetLayout; a second run would empty lists already
    // in use.
    if (initialized)
        return;
    list1.clear();
    list2.clear();
    list3.clear();
    initialized = true;
}

// Every case returns exactly three lists, one per slot from top to bottom. SetLayout indexes them
// without checking the size, so a new case must do the same.
std::vector<std::vector<Currency>> CurrenciesUI::CurrenciesOf(EInfoButtonLayout layout) {
    switch (layout) {
        case EInfoButtonLayout::INVENTORY:
        case EInfoButtonLayout::VILLAGE:
            return {{C::Tharnite}, {C::Gold}, {C::Gems}};
        case EInfoButtonLayout::INVENTORY_CONSUMABLES:
        case EInfoButtonLayout::SHOP_CONSUMABLES:
            return {{C::Energy}, {C::Mana}, {C::Gems}};
        case EInfoButtonLayout::ARENA_MODE:
            return {{C::Mana}, {C::Medals}, {C::Gems}};
        case EInfoButtonLayout::SHOP_CHESTS:
        case EInfoButtonLayout::TREASURE_CRYPT:
            return {{C::Medals}, {C::Gold}, {C::Gems}};
        case EInfoButtonLayout::FORGE:
            return {{C::Gold}, {C::Runes}, {C::Gems}};
        case EInfoButtonLayout::NONE:
        case EInfoButtonLayout::MAIN_MENU:
        case EInfoButtonLayout::AFTER_CAMPAIGN_COMBAT:
        default:
            // Any value the table does not name (above 10 or below 0).
            return {{C::Energy}, {C::Gold}, {C::Gems}};
    }
}

void CurrenciesUI::SetLayout(EInfoButtonLayout layout) {
    if (!initialized)
        Initialise();
    // Returning here also skips Show, so a bar hidden in the meantime stays hidden when the same
    // layout is asked for again.
    if (layout == currentLayout)
        return;
    auto lists = CurrenciesOf(layout);
    list1 = lists[0];
    list2 = lists[1];
    list3 = lists[2];
    Show();
    if (auto* slot = currencyScoreBlender1.Get())
        slot->SetCurrenciesToShow(list1, false);
    if (auto* slot = currencyScoreBlender2.Get())
        slot->SetCurrenciesToShow(list2, false);
    if (auto* slot = currencyScoreBlender3.Get())
        slot->SetCurrenciesToShow(list3, false);
    // Recorded only after the slots have their lists, so GetCurrentLayout names the previous
    // layout until then.
    currentLayout = layout;
}

void CurrenciesUI::Show() {
    GetGameObject().SetActive(true);
}
void CurrenciesUI::Hide() {
    GetGameObject().SetActive(false);
}
bool CurrenciesUI::IsShown() const {
    // Reads the bar's own flag, so it can be true while a parent is inactive.
    return GetGameObject().ActiveSelf();
}

void CurrenciesUI::UpdateCurrency(Currency currency) {
    // Every counter is asked, since UpdateCurrencyText returns at once when it shows another
    // currency.
    for (const auto& ref : currencyScores) {
        if (auto* score = ref.Get())
            score->UpdateCurrencyText(currency, true, true);
    }
}

Platform::Task<void> CurrenciesUI::UpdateCurrencyWithDelay(Currency currency, int milliseconds) {
    // The amount is read after the wait, so changes made during the delay are included.
    co_await Platform::Tasks::Delay(milliseconds);
    UpdateCurrency(currency);
}

const std::vector<Currency>& CurrenciesUI::GetList(int slot) const {
    // Any number other than 1 or 2 gives the third list. The reference points into the bar, and
    // its contents change with the next new layout.
    return slot == 1 ? list1 : (slot == 2 ? list2 : list3);
}

glm::vec3 CurrenciesUI::GetCurrencyScorePosition(Currency currency) const {
    // The third slot is the fallback, and only the first currency of a list is compared. In the
    // FORGE layout Runes gives slot 2, while Gems and a currency not on the bar both give slot 3.
    // An unset slot gives the origin.
    const CurrencyScoreBlender* slot = currencyScoreBlender3.Get();
    if (!list1.empty() && list1.front() == currency) {
        slot = currencyScoreBlender1.Get();
    } else if (!list2.empty() && list2.front() == currency) {
        slot = currencyScoreBlender2.Get();
    }
    return slot ? slot->GetTransform().GetPosition() : glm::vec3(0.0f);
}

}  // namespace Korvane
