/*
 * Expands a table of picture families into asset keys and, in Awake, starts a background load for
 * each key that exists, counting the rest for a single debug line.
 */
#include "foundation/scenes/Initializer.h"

#include "platform/core/AssetLoader.h"
#include "platform/core/Log.h"

namespace Korvane {

const std::vector<Initializer::Family>& Initializer::Families() {
    // Both ends of a range are included, so 0 to 4 gives five pictures. A range that runs past the
    // shipped files costs only an existence check per extra key.
    static const std::vector<Family> families = {
        {"GUI Previews/", "gui_fightmenu_0", 1, 4},
        {"GUI Previews/", "gui_campaignNode_0", 0, 4},
        {"GUI Previews/StoreItems/", "gui_store_item_", 0, 22},
        {"GUI Previews/", "gui_chest_slot_bg_", 1, 5},
        {"GUI Previews/", "gui_store_chest_0", 1, 5},
        {"GUI Previews/Portraits/", "enemy_portrait_", 0, 149},
        {"GUI Previews/", "gui_screen_combat_tuto_0", 1, 3},
        {"GUI Previews/Quests/", "quests_image_", 0, 39},
    };
    return families;
}

std::vector<std::string> Initializer::PictureKeys() {
    std::vector<std::string> keys;
    for (const auto& family : Families()) {
        // The number is not padded; a leading zero belongs to the prefix: "gui_fightmenu_0" with 1
        // gives "GUI Previews/gui_fightmenu_01.png".
        for (int n = family.first; n <= family.last; ++n)
            keys.push_back(std::string(family.folder) + family.prefix + std::to_string(n) + ".png");
    }
    return keys;
}

void Initializer::Awake() {
    size_t missing = 0;
    for (const auto& key : PictureKeys()) {
        // A picture that is not shipped would only make a warning per key.
        if (!Platform::AssetLoader::Exists(key)) {
            ++missing;
            continue;
        }
        // Fire and forget: the read is what warms the device's file cache.
        Platform::AssetLoader::LoadBytesAsync(key);
    }
    if (missing) {
        Platform::Log::Debug("Initializer",
                             std::to_string(missing) + " interface pictures are not shipped");
    }
}

}  // namespace Korvane
