#pragma once
// One upgrade level of one talent, as "s_update_talent_upgrade_definitions"
// sends it. The talents screen builds its descriptions from these numbers; the
// learned list names upgrades by their `Id`.

#include <memory>
#include <string>

namespace Korvane {

class TalentDef;

class TalentUpgradeDef {
public:
    struct Fields {
        std::string id;
        int excelId = -1;
        int talentDefinitionExcelId = -1;
        int upgrade = 0;
        std::string requirement;
        std::string effect;
        float value1 = 0.0f;
        float value2 = 0.0f;
        float cooldown = 0.0f;
        float duration = 0.0f;
        float initialCharge = 0.0f;
    };

    // The empty marker returned when no upgrade matches.
    explicit TalentUpgradeDef(bool isEmpty);
    // The talent is looked up once, here (the empty talent when it is missing).
    TalentUpgradeDef(const Fields& fields, const std::shared_ptr<TalentDef>& associatedTalent);

    bool IsEmpty() const { return m_isEmpty; }
    const std::string& Id() const { return m_id; }
    int ExcelId() const { return m_excelId; }
    int TalentDefinitionExcelId() const { return m_talentDefinitionExcelId; }
    // The level this upgrade gives, numbered from 1.
    int Upgrade() const { return m_upgrade; }
    // Suffix of the localization key of the requirement line.
    const std::string& Requirement() const { return m_requirement; }
    // Effect name; suffix of the localization key of the description.
    const std::string& Effect() const { return m_effect; }
    float Value1() const { return m_value1; }
    float Value2() const { return m_value2; }
    float Cooldown() const { return m_cooldown; }
    float Duration() const { return m_duration; }
    // A fraction: 0.25 is 25 %.
    float InitialCharge() const { return m_initialCharge; }

    // The talent this upgrade belongs to. The talent owns its upgrades, so the
    // link back is weak: once a new definitions message has replaced the
    // talent, the empty talent is returned.
    std::shared_ptr<TalentDef> AssociatedTalent() const;

    // The talent of the talent table under talentExcelId; a new empty talent
    // when it is not there.
    static std::shared_ptr<TalentDef> GetTalentDefinitionAssociated(int talentExcelId,
                                                                    int upgradeExcelId);

private:
    bool m_isEmpty = false;
    std::string m_id;
    int m_excelId = -1;
    int m_talentDefinitionExcelId = -1;
    int m_upgrade = 0;
    std::string m_requirement;
    std::string m_effect;
    float m_value1 = 0.0f;
    float m_value2 = 0.0f;
    float m_cooldown = 0.0f;
    float m_duration = 0.0f;
    float m_initialCharge = 0.0f;
    std::weak_ptr<TalentDef> m_associatedTalent;
};

}  // namespace Korvane
