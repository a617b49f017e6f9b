/*
 * Uses the enumeration's integer value directly as an index, so the order of m_sprites must follow
 * the enumeration's values.
 */
#include "progression/campaign/MultipleSelectionIcon.h"

#include "platform/core/Log.h"
#include "platform/ui/Image.h"

namespace Korvane {

void MultipleSelectionIcon::Show(int index) {
    if (index < 0 || index >= static_cast<int>(m_sprites.size())) {
        Platform::Log::Warning("MultipleSelectionIcon", "no sprite for " + std::to_string(index));
        return;
    }
    // Kept even without a bound image, so ShownIndex still answers.
    m_shown = index;
    if (Platform::Image* image = m_image.Get())
        image->SetSprite(m_sprites[static_cast<size_t>(index)]);
}

}  // namespace Korvane
