#pragma once
// The screen listing every arena rank, the player's marked. Opened by scene
// wiring only.

#include <vector>

#include "foundation/ui/UI.h"
#include "platform/core/Component.h"

namespace Platform {
class GameObject;
class Text;
}  // namespace Platform

namespace Korvane {

class RankIcon;
class ScreenTypeInfo;
class ScrollRectController;

class RankRow : public Platform::Component {
public:
    Platform::Ref<RankIcon> rankIcon;
    Platform::Ref<Platform::Text> rankName;
    Platform::Ref<Platform::GameObject> rowSelected;

    void ToggleRowSelected(bool value);
    void Initialize() {}
};

class RanksUI : public UI {
public:
    std::vector<Platform::Ref<RankRow>> rankRowList;
    // Its rank is the player's.
    Platform::Ref<RankIcon> rankIcon;
    Platform::Ref<ScrollRectController> m_scrollRectController;
    Platform::Ref<ScreenTypeInfo> screenInfo;

    void Close();

protected:
    void OnEnable() override;
};

}  // namespace Korvane
