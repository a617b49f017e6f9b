#pragma once
// One opponent of the arena's opponents list: rank, level, coloured name,
// when it was last attacked, class and loot chips. A press chooses it (the
// tab loads it onto the VS stage); a press on the chosen row opens the
// player pop-up. While chosen, a "not available" answer marks it protected.

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UITypes.h"

namespace Platform {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Platform

namespace Korvane {

class ArenaAttack;
class CharacterClassIcon;
class Countdown;
class LootIndicator;
class RankIcon;

class ArenaAttackRow : public Platform::Component {
public:
    using Json = nlohmann::ordered_json;

    std::string CharacterId;
    // The name as the server sent it; the pop-up escapes and colours it itself.
    std::string CharacterName;
    Platform::Ref<RankIcon> rankIcon;
    Platform::Ref<Platform::Text> levelText;
    Platform::Ref<Platform::Text> characterName;
    Platform::Ref<Platform::Text> lastAttackedText;
    Platform::Ref<CharacterClassIcon> classIcon;
    Platform::Ref<LootIndicator> lootIndicator;
    Platform::Ref<Platform::Image> background;
    Platform::Ref<Platform::GameObject> frameSelected;
    Platform::Color selectedBackgroundColor{1.0f, 0.85f, 0.4f, 1.0f};
    Platform::Ref<ArenaAttack> arenaAttack;
    // Not driven by the row.
    Platform::Ref<Countdown> rageTimer;
    Platform::Ref<Platform::Image> protectedBackground;
    Platform::Ref<Platform::Image> loadingBackground;
    Platform::Ref<Platform::Button> button;
    bool isSelected = false;

    // A key missing from info leaves that part of the (pooled) row as it was.
    void SetValues(ArenaAttack& tab, const Json& info, bool isMember);
    void SetSelected(bool value);
    // Hours below a day, days up to five, then nothing.
    static std::string GetTextLastAttackedTime(int seconds);
    void OnPressRow();
    void UpdateEnemyNotAvailable();

protected:
    void OnDestroy() override;

private:
    void Unsubscribe();
    int m_notAvailableListener = 0;
};

}  // namespace Korvane
