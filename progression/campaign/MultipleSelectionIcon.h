#pragma once
// An icon that shows one sprite of a list chosen by an enumeration value
// (class, enemy title, difficulty). A value outside the list is logged and
// leaves the icon as it was.

#include <string>
#include <vector>

#include "fight/ui/CombatEndExtras.h"
#include "foundation/data/EClass.h"
#include "platform/core/Component.h"
#include "progression/data/EEnemyTitle.h"

namespace Platform {
class Image;
}

namespace Korvane {

class MultipleSelectionIcon : public Platform::Component {
public:
    Platform::Ref<Platform::Image> m_image;
    std::vector<std::string> m_sprites;

    void Initialize(EClass value) { Show(static_cast<int>(value)); }
    void Initialize(EEnemyTitle value) { Show(static_cast<int>(value)); }
    void Initialize(EEnemyDifficulty value) { Show(static_cast<int>(value)); }

    int ShownIndex() const { return m_shown; }

private:
    void Show(int index);

    int m_shown = -1;
};

}  // namespace Korvane
