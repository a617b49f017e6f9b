#pragma once
// The shop's chests tab: the server's sections, each a shortcut button on a
// bar and, in one vertical list, a title followed by the section's chest
// slots. Rows are pooled, never destroyed; a fresh answer replaces every
// section, and a slot's countdown end or a content's refresh asks again.
//
// The answer is server data: a section without a readable "section_id" or
// with one already shown is logged and skipped (its rows would otherwise be
// lost to the maps and never return to their pools).

#include <map>
#include <string>
#include <vector>

#include "foundation/ui/ServerFilledInfoSection.h"
#include "platform/core/Component.h"

namespace Platform {
class RectTransform;
class Text;
}  // namespace Platform

namespace Korvane {

class ScrollRectController;
class ShopChestsSectionSlot;
class ShopSectionChests;

class ShopChestsSectionTitle : public Platform::Component {
public:
    Platform::Ref<Platform::Text> text;

    void SetName(const std::string& literal);
    Platform::RectTransform* GetRectTransform() const;
};

class ShopChestsShortcutButton : public Platform::Component {
public:
    Platform::Ref<ShopSectionChests> shopSectionChests;
    int sectionId = 0;
    Platform::Ref<Platform::Text> text;

    void SetValues(ShopSectionChests* owner, int id, const std::string& literal);
    void OnButtonPressed();
};

class ShopChestsSectionContent : public Platform::Component {
public:
    using Json = nlohmann::ordered_json;
    using SlotPool = std::vector<Platform::Ref<ShopChestsSectionSlot>>;

    std::vector<Platform::Ref<ShopChestsSectionSlot>> slotsList;
    Platform::Ref<ShopSectionChests> shopSectionChests;

    void SetValues(ShopSectionChests* owner, const Json& slots, SlotPool& slotsPool);
    void ClearSlots(SlotPool& slotsPool);
    void SectionNeedsRefresh();
};

class ShopSectionChests : public ServerFilledInfoSection {
public:
    static constexpr int K_ROWS_AHEAD = 6;
    static constexpr int K_SLOTS_AHEAD = 18;
    static constexpr float K_SHORTCUT_SCROLL_SECONDS = 0.1f;

    Platform::Ref<Platform::GameObject> shortcuts;
    Platform::Ref<Platform::GameObject> contentVerticalLayout;
    Platform::Ref<ScrollRectController> scrollRectController;

    void AskServerForInfo() override;
    void FillInfo(const Json& replyInfo, const std::string& tag) override;
    void ClearPreviousData() override;
    void AddSection(int id, const std::string& literal, const Json& slots);
    void ScrollToSection(int id, float time);

    // A slot from the pool (made when it is empty), parked under parent.
    Platform::Ref<ShopChestsSectionSlot> TakeSlot(Platform::GameObject& parent);

    const std::map<int, Platform::Ref<ShopChestsSectionContent>>& Contents() const {
        return contentsById;
    }
    const std::map<int, Platform::Ref<ShopChestsShortcutButton>>& Shortcuts() const {
        return shortcutsById;
    }
    const std::map<int, Platform::Ref<ShopChestsSectionTitle>>& Titles() const {
        return titlesById;
    }
    size_t PooledSlots() const { return slotsPool.size(); }

    // The tab on root, with its bar and scroll list below it (the pools are
    // made when it first wakes).
    static Platform::Ref<ShopSectionChests> AddTo(const Platform::Ref<Platform::GameObject>& root);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Ref<ShopChestsShortcutButton> MakeShortcut();
    Platform::Ref<ShopChestsSectionTitle> MakeTitle();
    Platform::Ref<ShopChestsSectionContent> MakeContent();
    Platform::Ref<ShopChestsSectionSlot> MakeSlot(Platform::GameObject& parent);

    std::vector<Platform::Ref<ShopChestsShortcutButton>> shortcutPool;
    std::vector<Platform::Ref<ShopChestsSectionTitle>> titlePool;
    std::vector<Platform::Ref<ShopChestsSectionContent>> contentPool;
    ShopChestsSectionContent::SlotPool slotsPool;
    std::map<int, Platform::Ref<ShopChestsShortcutButton>> shortcutsById;
    std::map<int, Platform::Ref<ShopChestsSectionTitle>> titlesById;
    std::map<int, Platform::Ref<ShopChestsSectionContent>> contentsById;
    int m_made = 0;
    int m_listener = 0;
};

}  // namespace Korvane
