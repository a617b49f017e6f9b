#pragma once
// The lines of the arena rankings. A pooled line (ArenaRankingRowManager)
// holds one global and one tournament row; each row acts only for the reply
// kind it is set to show and hides itself for the other.

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "connection/EArenaRankingType.h"
#include "platform/core/Component.h"

namespace Platform {
class GameObject;
class Image;
class Text;
}  // namespace Platform

namespace Korvane {

class CharacterClassIcon;
class RankIcon;

class ArenaRankingRow : public Platform::Component {
public:
    using Json = nlohmann::ordered_json;

    std::string characterId;
    EArenaRankingType rankingType = EArenaRankingType::TOURNAMENT;
    Platform::Ref<Platform::GameObject> ownGO;
    Platform::Ref<Platform::GameObject> selectedImage;
    Platform::Ref<Platform::Text> positionText;
    Platform::Ref<Platform::Text> nameText;
    Platform::Ref<CharacterClassIcon> classIcon;
    Platform::Ref<Platform::Image> rankChangeImage;
    std::string rankUpSprite;
    std::string rankDownSprite;

    virtual void SetValues(const Json& info, EArenaRankingType arenaRankingType);
    virtual void ResetValues(EArenaRankingType arenaRankingType);

protected:
    // The part both rows share; false (own object hidden) for the other kind.
    bool SetCommonValues(const Json& info, EArenaRankingType kind);
    bool ResetCommonValues(EArenaRankingType kind);
};

class ArenaRankingRowGlobal : public ArenaRankingRow {
public:
    Platform::Ref<Platform::Text> ratingText;
    Platform::Ref<Platform::Text> rankText;
    Platform::Ref<RankIcon> rankIcon;

    void SetValues(const Json& info, EArenaRankingType arenaRankingType) override;
    void ResetValues(EArenaRankingType arenaRankingType) override;
};

class ArenaRankingRowTournament : public ArenaRankingRow {
public:
    Platform::Ref<Platform::Text> stolenMedalsText;
    Platform::Ref<Platform::Text> ratingText;

    void SetValues(const Json& info, EArenaRankingType arenaRankingType) override;
    void ResetValues(EArenaRankingType arenaRankingType) override;
};

class ArenaRankingRowManager : public Platform::Component {
public:
    using Json = nlohmann::ordered_json;

    // Not used.
    std::string position;
    std::vector<Platform::Ref<ArenaRankingRow>> arenaRankingRows;

    void SetValues(const Json& info, EArenaRankingType arenaRankingType);
    void ResetValues(EArenaRankingType arenaRankingType);
};

}  // namespace Korvane
