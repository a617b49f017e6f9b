#pragma once
// The arena's attack log tab: the player's recent fights as attacker and
// defender, one pooled row each. Rows are kept in a list rather than keyed
// by age, so two fights of the same age both show and both go back to the
// pool.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ui/ServerFilledInfoSection.h"

namespace Korvane {

class ArenaLogRow;
template <class T>
class GameObjectPool;

class ArenaLog : public ServerFilledInfoSection {
public:
    static constexpr const char* K_ROW_TEMPLATE = "Arena/LogRow";
    static constexpr int K_POOL_ROWS = 20;

    ArenaLog();
    ~ArenaLog() override;

    std::string rowTemplate = K_ROW_TEMPLATE;
    // The rows shown, in display order.
    std::vector<Platform::Ref<ArenaLogRow>> currentItems;
    Platform::Ref<Platform::Transform> transformToAddItems;
    bool rowsLoaded = false;

    void AskServerForInfo() override;
    void ClearPreviousData() override;
    void FillInfo(const Json& info, const std::string& tag) override;

    size_t FreeRows() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    GameObjectPool<ArenaLogRow>& Pool();

    std::unique_ptr<GameObjectPool<ArenaLogRow>> arenaLogRowPool;
    int m_listListener = 0;
};

}  // namespace Korvane
