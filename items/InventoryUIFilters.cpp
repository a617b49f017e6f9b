// The inventory's filters: the armour filters (slot and class) and the
// weapon filters (kind and hands), and which tiles they let through.

#include <algorithm>

#include "items/InventoryUI.h"

namespace Korvane {
namespace {

// How many active filters name one of the tile's two classifications.
template <class Filter>
int Matches(const std::vector<Filter>& filters, std::string_view first, std::string_view second) {
    // Compares by name, so a filter works only if its name is spelled like that of the tile's kind
    // or class in the other enum. A filter adds at most one, even if both classifications carry
    // its name.
    int matches = 0;
    for (Filter filter : filters) {
        const std::string_view name = NameOf(filter);
        if (name == first || name == second)
            ++matches;
    }
    return matches;
}

// Both groups active: the tile must match one of each; one group: any one.
template <class Filter>
bool Shows(const std::vector<Filter>& filters, size_t allFilters, bool firstGroupActive,
           bool secondGroupActive, std::string_view first, std::string_view second) {
    // No filter and a full set mean the same: everything is shown.
    if (filters.empty() || filters.size() >= allFilters)
        return true;
    const int matches = Matches(filters, first, second);
    // A tile has one name in each group, so two matches mean one from each. With KNIGHT, WARRIOR
    // and HEAD active, a warrior's helmet scores 2 and shows, while a warrior's chest piece scores
    // 1 and stays hidden. This holds only while the list has no duplicates, as a filter listed
    // twice would count twice.
    if (firstGroupActive && secondGroupActive)
        return matches >= 2;
    return matches >= 1;
}

}  // namespace

// Tells the groups apart by enum order: values up to ASSASSIN are classes, those after it up to
// HANDS are slots. A new filter has to be placed inside its group's range, since a value beyond
// HANDS sets neither group.
bool InventoryUI::ShowsUnderArmorFilters(EInventoryArmor kind, EInventoryItemClass itemClass,
                                         const std::vector<EInventoryArmorFilter>& filters) {
    bool classGroup = false;
    bool slotGroup = false;
    for (EInventoryArmorFilter filter : filters) {
        const int value = static_cast<int>(filter);
        if (value <= static_cast<int>(EInventoryArmorFilter::ASSASSIN))
            classGroup = true;
        else if (value <= static_cast<int>(EInventoryArmorFilter::HANDS))
            slotGroup = true;
    }
    // Seven is the full set: the three classes and four slots that AddAllArmorFilters adds.
    return Shows(filters, 7, classGroup, slotGroup, NameOf(itemClass), NameOf(kind));
}

// Names the two hand filters outright, so the enum's order does not matter here. NONE belongs to
// neither group, though it still counts towards the list's size.
bool InventoryUI::ShowsUnderWeaponFilters(EInventoryWeapon kind, EInventoryWeaponClass hands,
                                          const std::vector<EInventoryWeaponFilter>& filters) {
    bool kindGroup = false;
    bool handGroup = false;
    for (EInventoryWeaponFilter filter : filters) {
        if (filter == EInventoryWeaponFilter::ONE_HANDED ||
            filter == EInventoryWeaponFilter::TWO_HANDED)
            handGroup = true;
        else if (filter != EInventoryWeaponFilter::NONE)
            kindGroup = true;
    }
    return Shows(filters, 8, kindGroup, handGroup, NameOf(kind), NameOf(hands));
}

// A filter already present ends the call, which keeps the list free of the duplicates that would
// upset the match count and saves a new layout.
void InventoryUI::AddArmorFilter(EInventoryArmorFilter filter) {
    if (std::find(m_currentArmorFilters.begin(), m_currentArmorFilters.end(), filter) !=
        m_currentArmorFilters.end())
        return;
    m_currentArmorFilters.push_back(filter);
    UpdateContent(false, EInventoryTab::NONE);
}

// Removing a filter that is not active changes nothing and lays nothing out.
void InventoryUI::RemoveArmorFilter(EInventoryArmorFilter filter) {
    auto found = std::find(m_currentArmorFilters.begin(), m_currentArmorFilters.end(), filter);
    if (found == m_currentArmorFilters.end())
        return;
    m_currentArmorFilters.erase(found);
    UpdateContent(false, EInventoryTab::NONE);
}

// Hammers are filtered with the swords' button: no tile is of kind HAMMERS,
// so it only changes how many filters are active.
void InventoryUI::AddWeaponFilter(EInventoryWeaponFilter filter) {
    // No early return here: for SWORDS the call must still go on to HAMMERS when the swords are
    // already active. The recursion stops after that one step, because HAMMERS brings nothing else
    // along.
    if (std::find(m_currentWeaponFilters.begin(), m_currentWeaponFilters.end(), filter) ==
        m_currentWeaponFilters.end()) {
        m_currentWeaponFilters.push_back(filter);
        UpdateContent(false, EInventoryTab::NONE);
    }
    if (filter == EInventoryWeaponFilter::SWORDS)
        AddWeaponFilter(EInventoryWeaponFilter::HAMMERS);
}

// Mirrors the adding: HAMMERS leaves with SWORDS even if SWORDS itself was not in the list.
void InventoryUI::RemoveWeaponFilter(EInventoryWeaponFilter filter) {
    auto found = std::find(m_currentWeaponFilters.begin(), m_currentWeaponFilters.end(), filter);
    if (found != m_currentWeaponFilters.end()) {
        m_currentWeaponFilters.erase(found);
        UpdateContent(false, EInventoryTab::NONE);
    }
    if (filter == EInventoryWeaponFilter::SWORDS)
        RemoveWeaponFilter(EInventoryWeaponFilter::HAMMERS);
}

// Maps a message name to its method. The number is cast to both enums up front, and the name
// decides which one is used. An unknown name returns false and changes nothing.
bool InventoryUI::ReceiveFilterMessage(std::string_view name, int filter) {
    const auto armor = static_cast<EInventoryArmorFilter>(filter);
    const auto weapon = static_cast<EInventoryWeaponFilter>(filter);
    if (name == "AddArmorFilter")
        AddArmorFilter(armor);
    else if (name == "RemoveArmorFilter")
        RemoveArmorFilter(armor);
    else if (name == "AddWeaponFilter")
        AddWeaponFilter(weapon);
    else if (name == "RemoveWeaponFilter")
        RemoveWeaponFilter(weapon);
    else
        return false;
    return true;
}

// Goes through AddArmorFilter, so filters already active are skipped and each new one lays the
// grid out. The resulting full set hides no armour.
void InventoryUI::AddAllArmorFilters() {
    for (EInventoryArmorFilter filter :
         {EInventoryArmorFilter::KNIGHT, EInventoryArmorFilter::WARRIOR,
          EInventoryArmorFilter::ASSASSIN, EInventoryArmorFilter::HANDS,
          EInventoryArmorFilter::HEAD, EInventoryArmorFilter::LEGS, EInventoryArmorFilter::TORSO})
        AddArmorFilter(filter);
}

// Leaves none of the seven active, which shows the same tiles as having them all.
void InventoryUI::RemoveAllArmorFilters() {
    for (EInventoryArmorFilter filter :
         {EInventoryArmorFilter::KNIGHT, EInventoryArmorFilter::WARRIOR,
          EInventoryArmorFilter::ASSASSIN, EInventoryArmorFilter::HANDS,
          EInventoryArmorFilter::HEAD, EInventoryArmorFilter::LEGS, EInventoryArmorFilter::TORSO})
        RemoveArmorFilter(filter);
}

}  // namespace Korvane
