/*
 * Fills a map's title from a localization key built on its id: id 12 looks up "#map_name_12".
 */
#include "progression/data/MapData.h"

#include "foundation/localization/LocalizationManager.h"

namespace Korvane {

void MapData::UpdateTexts() {
    m_title = Localization::LocalizationManager::GetLocalizedValue("#map_name_" +
                                                                   std::to_string(m_excelId));
}

}  // namespace Korvane
