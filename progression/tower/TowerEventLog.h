#pragma once
// The log page: a strip of day buttons (up to the chosen day enabled), and
// for the chosen day the points of the own tower and of other rooms with a
// row per room fight. A day reply for a day no longer chosen is dropped.

#include <map>
#include <memory>
#include <string>

#include "foundation/ui/ServerFilledInfoSection.h"
#include "platform/core/Routine.h"

namespace Platform {
class Text;
}

namespace Korvane {

class AdjustHeightFromGridLayoutGroup;
class ScrollRectController;
class TowerEventLogDay;
class TowerEventLogRow;
class TowerEventUI;
template <class T>
class GameObjectPool;

class TowerEventLog : public ServerFilledInfoSection {
public:
    static constexpr int K_POOL_SIZE = 10;
    // An event longer than a year is a server fault; the strip stops there.
    static constexpr int K_MAX_DAYS = 366;
    static constexpr int K_MAX_ROWS = 500;

    TowerEventLog();
    ~TowerEventLog() override;

    Platform::Ref<TowerEventUI> towerEventUI;
    std::string dayTemplate;
    std::string rowTemplate;
    std::map<std::string, Platform::Ref<TowerEventLogDay>> logDayCurrentItems;
    Platform::Ref<Platform::GameObject> logDayTransformToAddItems;
    Platform::Ref<ScrollRectController> logDaysScrollController;
    bool logDaysLoaded = false;
    std::map<std::string, Platform::Ref<TowerEventLogRow>> logRowCurrentItems;
    Platform::Ref<Platform::GameObject> logRowTransformToAddItems;
    Platform::Ref<AdjustHeightFromGridLayoutGroup> adjustHeightFromGridLayout;
    Platform::Ref<Platform::Text> totalScoreText;
    Platform::Ref<Platform::GameObject> noRoomsAvailableText;

    // The day asked for last (0: none).
    int RequestedDay() const { return m_requestedDay; }

    void AskServerForInfo() override;
    void FillInfo(const Json& info, const std::string& tag) override;
    void ClearPreviousData() override;
    void OnLogDayPressed(int day);
    void FillDayInfo(const Json& info);
    void ClearPreviousDayInfoData();
    Platform::Routine SnapLogDays(float percentage);
    Platform::Routine UpdateLogsRectHeight();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::unique_ptr<GameObjectPool<TowerEventLogDay>> m_dayPool;
    std::unique_ptr<GameObjectPool<TowerEventLogRow>> m_rowPool;
    int m_infoListener = 0;
    int m_dayListener = 0;
    int m_requestedDay = 0;
};

}  // namespace Korvane
