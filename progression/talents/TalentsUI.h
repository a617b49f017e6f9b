#pragma once
// The talents screen: the talent tree of the player's class, a button per
// talent with its level, the points left, and a marker counting the spent
// points towards the next tier. Tapping a talent opens its detail panel.
// Upgrades and resets are petitions to the server: nothing changes here
// until the server's point counts and learned list arrive.
//
//   talents->Show(true);
//   talents->InitializeTalents();     // what the inventory's talents button does

#include <string>
#include <vector>

#include "foundation/ui/UI.h"
#include "platform/ui/UITypes.h"

namespace Platform {
class Canvas;
class Text;
}  // namespace Platform

namespace Korvane {

class ScreenTypeInfo;
class TalentButton;
class TalentDetailUI;

class TalentsUI : public UI {
public:
    static constexpr float K_MARKER_OFFSET = 220.0f;
    static constexpr float K_MARKER_TOP = -50.0f;

    // Set by the scene.
    Platform::Ref<Platform::Canvas> m_canvas;
    Platform::Ref<Platform::GameObject> m_knightPath;
    Platform::Ref<Platform::GameObject> m_warriorPath;
    Platform::Ref<Platform::GameObject> m_roguePath;
    std::vector<Platform::Ref<TalentButton>> m_knightTalentButtons;
    std::vector<Platform::Ref<TalentButton>> m_warriorTalentButtons;
    std::vector<Platform::Ref<TalentButton>> m_assassinTalentButtons;
    Platform::Ref<Platform::Text> m_skillPointsLeftText;
    Platform::Ref<Platform::Text> m_knightMarker;
    Platform::Ref<Platform::Text> m_warriorMarker;
    Platform::Ref<Platform::Text> m_assassinMarker;
    Platform::Ref<Platform::Text> m_title;
    Platform::Ref<TalentDetailUI> m_talentDetailUI;
    Platform::Color m_talentNormalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Platform::Color m_talentMidWayColor{0.4f, 0.9f, 0.4f, 1.0f};
    Platform::Color m_talentMaxedOutColor{1.0f, 0.75f, 0.2f, 1.0f};
    Platform::Ref<ScreenTypeInfo> screenInfo;

    std::vector<int> listMarker{-1, 5, 9, 14, 20, 27, 35};
    Platform::Ref<TalentButton> m_lastTalentButton;
    bool m_talentsChanged = false;

    // The tier marker for S spent points: the tier index, the target and
    // whether the marker shows at all.
    struct Marker {
        int index = 0;
        int target = 0;
        bool shown = true;
        float height = 0.0f;
        std::string text;
    };
    Marker ComputeMarker(int spentPoints) const;
    int GetMarkerIndex(int spentPoints) const;
    // "#ONE_SKILL_POINT_LEFT" or "#SKILL_POINTS_LEFT" with the count.
    static std::string PointsLeftText(int availablePoints);

    void Show(bool flag);
    void InitializeTalents();
    void ApplyAndSavePlayer(bool save);
    void UpdateInfo();
    void UpdateAvailablePoints();
    void SetMarkers();
    void TalentButtonPressed(TalentButton& button);
    void GetCharacter(TalentButton& button);
    void CloseTalentDetail();
    void OnResetButtonPressed();
#ifdef KORVANE_DEBUG
    // A point on this client only, for trying the screen out.
    void OnAddTalentPointButtonPressed();
#endif
    // The buttons of the class's tree.
    const std::vector<Platform::Ref<TalentButton>>& ClassButtons() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void RefreshDetail();

    int m_loadedListener = 0;
    int m_pointsListener = 0;
    int m_spentListener = 0;
    int m_savedListener = 0;
};

}  // namespace Korvane
