#include "progression/data/MapData.h"

namespace Korvane {

namespace {
// TODO(localization): the localization manager lands next to this.
std::string Localize(const std::string& key) {
    return key;
}
}  // namespace

void MapData::UpdateTexts() {
    m_title = Localize("#map_name_" + std::to_string(m_excelId));
}

}  // namespace Korvane
