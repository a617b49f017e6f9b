#pragma once
// The fight log: every blow, bleeding tick, special attack and roll of the
// running fight, in the order they happened, sent to the server as the "log"
// of the fight report ("c_send_combat_report"). One instance for the whole
// run; the fight data handler empties it when a new fight's data arrives, so
// each fight starts with an empty log even when the last one was never sent.
//
// For now only the list itself and its emptying; the combat engine adds the
// entry writers when it takes this class over.

#include <memory>

#include <nlohmann/json_fwd.hpp>

namespace Korvane {

class CombatActionsLogger {
public:
    using Json = nlohmann::ordered_json;

    // The single instance, made on first use; never null.
    static CombatActionsLogger* GetInstance();

    // Empties the list.
    void ClearAttacksList();
    // The entries, an array of maps; the fight HUD passes it to the report.
    Json& GetLogsList();

private:
    CombatActionsLogger();
    ~CombatActionsLogger();

    std::unique_ptr<Json> logsList;
};

}  // namespace Korvane
