#pragma once
// The fight log: every blow, bleeding tick, special attack and its effects,
// reflect, dodge roll and rescue from death of the running fight, in the
// order they happened, sent to the server as the "log" of the fight report
// ("c_send_combat_report"). One instance for the whole run; the fight data
// handler empties it when a new fight's data arrives, so each fight starts
// with an empty log even when the last one was never sent.
//
// The entry layouts are a wire format: keys in a fixed order, the entry's own
// keys first, then the common ones (both fighters' hit points, the fight's
// game time, the entry number). Numbers mostly travel as decimal text with at
// most 7 significant digits ("12.5", "40", "1E+07").
//
// The common keys come from the running fight, which sits above this
// library: it registers an IFightReadings while it lives. With none
// registered no entry can be written; the writers log that and do nothing.
//
//   logger->SetFightReadings(this);            // fight controller, Awake
//   logger->SetRollConsumedLog(fighter->GetName());
//   logger->ClearFightReadings(this);          // OnDestroy

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json_fwd.hpp>

namespace Korvane {

class CombatActionsLogger {
public:
    using Json = nlohmann::ordered_json;

    enum class ELogType : int {
        ATTACK = 0,
        BLEEDING = 1,
        SKILL = 2,
        SKILL_EFFECT = 3,
        REFLECTED_DAMAGE = 4,
        ROLL = 5,
        CHEAT_DEATH = 6,
    };

    // What the common keys read of the running fight.
    class IFightReadings {
    public:
        // Hit points of the player's fighter (index 0) and of the opponent.
        virtual float PlayerHitPoints() const = 0;
        virtual float EnemyHitPoints() const = 0;
        // Seconds of game time since the fight's scenes loaded (scaled and
        // paused with the game, the intro included).
        virtual double TimeSinceCombatStart() const = 0;

    protected:
        ~IFightReadings() = default;
    };

    // One blow's numbers, as the attacker's current blow record holds them.
    struct TAttackValues {
        float attackId = 0;
        float damage = 0;
        bool isCritical = false;
        float skillsMultiplier = 1;
        float passivesMultiplier = 1;
        float totalMultiplier = 1;
        float bleedDamage = 0;
        float bleedDuration = 0;
    };

    // The single instance, made on first use; never null.
    static CombatActionsLogger* GetInstance();

    void SetFightReadings(IFightReadings* readings);
    // Clears only when readings is the one registered.
    void ClearFightReadings(const IFightReadings* readings);
    bool HasFightReadings() const { return m_readings != nullptr; }

    // Called with every entry once it is in the list (the fight's trace
    // follows the log); one listener, empty to remove it.
    using EntryListener = std::function<void(const Json& entry)>;
    void SetEntryListener(EntryListener listener);

    // Empties the list; the entry numbers keep counting.
    void ClearAttacksList();
    // The entries, an array of maps; the fight HUD passes it to the report.
    Json& GetLogsList();
    // The next entry's "log_id"; never reset during the run.
    int GetLogId() const { return logId; }

    // "ATTACK": a blow that passed the hit test and was not dodged.
    void SetAttackLog(std::string_view attacker, const TAttackValues& blow, float hitValue,
                      bool blocked, std::string_view skillUsed, std::string_view notes);
    // The same from any blow record with the fighter's field names
    // (attackId, damage, isCritical, skillsMultiplier, passivesMultiplier,
    // totalMultiplier, bleed.x total damage, bleed.y seconds).
    template <typename Blow>
    void SetAttackLog(std::string_view attacker, const Blow& blow, float hitValue, bool blocked,
                      std::string_view skillUsed, std::string_view notes) {
        SetAttackLog(attacker,
                     TAttackValues{blow.attackId, blow.damage, blow.isCritical,
                                   blow.skillsMultiplier, blow.passivesMultiplier,
                                   blow.totalMultiplier, blow.bleed.x, blow.bleed.y},
                     hitValue, blocked, skillUsed, notes);
    }

    // "BLEEDING": one tick, after its damage was applied.
    void SetBleedingLog(std::string_view attacker, float totalDamage, float totalDuration,
                        float tickDamage, float attackId, int tickId, float secondsBetweenTicks,
                        std::string_view notes);

    // "SKILL": a special attack used, by its name's value (TREMOR 0 ...
    // HEMORRHAGE 6); an enumeration or a record with m_name.
    void SetSkillUseLog(int skillName, std::string_view user);
    template <typename Skill>
    void SetSkillUseLog(const Skill& skill, std::string_view user) {
        if constexpr (std::is_enum_v<Skill>)
            SetSkillUseLog(static_cast<int>(skill), user);
        else
            SetSkillUseLog(static_cast<int>(skill.m_name), user);
    }

    // "SKILL_EFFECT": an effect (STUN 0, DAMAGE 1, PLAYER_STAT_INCREASE 2,
    // ENEMY_STAT_DECREASE 3, BLEEDING 4) starting or ending. value (decimal
    // text, empty for a stun) and duration are written only when it starts.
    void SetSkillEffectLog(int effect, std::string_view info, std::string_view subject, bool starts,
                           std::string_view value, float duration);
    template <typename Effect>
    requires std::is_enum_v<Effect>
    void SetSkillEffectLog(Effect effect, std::string_view info, std::string_view subject,
                           bool starts, std::string_view value, float duration) {
        SetSkillEffectLog(static_cast<int>(effect), info, subject, starts, value, duration);
    }

    // "REFLECTED_DAMAGE": subject is the blocking fighter's name as it is.
    void SetReflectedDamageLog(std::string_view subject, float blockedDamage,
                               float reflectedDamage);
    // "ROLL": a blow dodged by a roll.
    void SetRollConsumedLog(std::string_view user);
    // "CHEAT_DEATH": a killing blow left the fighter 1 hit point.
    void SetCheatDeathUsedLog(std::string_view user);

    // A float as the log writes it: general form, at most 7 significant
    // digits, "." as separator ("12.5", "40", "0.3333333", "1E+07").
    static std::string DecimalText(float value);

private:
    CombatActionsLogger();
    ~CombatActionsLogger();

    // Appends the common keys and the entry; false (logged) with no fight.
    bool AddCommonLogsToDic(Json& entry);
    void Append(Json&& entry);

    std::unique_ptr<Json> logsList;
    int logId = 0;
    IFightReadings* m_readings = nullptr;
    EntryListener m_entryListener;
};

}  // namespace Korvane
