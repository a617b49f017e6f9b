// The catalogue parsers: the first byte picks one, the rest is the list or
// map its subcommand carries.

#include "fight/data/TutorialFightData.h"
#include "foundation/data/CurrenciesDatabase.h"
#include "foundation/data/ItemDefinitionsDatabase.h"
#include "foundation/data/ItemEvolutionsDatabase.h"
#include "foundation/data/ItemTypesDatabase.h"
#include "fuzz/FuzzClient.h"
#include "fuzz/FuzzTarget.h"
#include "progression/data/CampaignDatabase.h"
#include "progression/data/TalentDatabase.h"
#include "progression/data/VillageBuildingsDatabase.h"

using namespace Korvane;

// Turns one fuzz input into one catalogue load. The remainder of the first byte selects a case,
// the remaining bytes are parsed as JSON, and the resulting value goes to static or singleton
// databases. Nothing is compared afterwards, so a run checks only that the parsers survive the
// value. Cases that depend on earlier data load it first from the same value.
KORVANE_FUZZ_TARGET(catalogue) {
    // Without a first byte there is no selector to read, and size - 1 below would not be a valid
    // length.
    if (size == 0)
        return 0;
    Fuzz::Client& client = Fuzz::Client::Get();
    if (auto value = Fuzz::ParseJson(Fuzz::AsText(data + 1, size - 1))) {
        // Bytes 0 to 9 map to their own case and 10 falls to the default; a first byte of 17 gives
        // 17 % 11 = 6, campaign data followed by progress.
        switch (data[0] % 11) {
            case 0:
                ItemTypesDatabase::AddTypes(*value);
                break;
            case 1:
                ItemDefinitionsDatabase::AddDefinitions(*value);
                break;
            case 2:
                ItemEvolutionsDatabase::AddEvolutions(*value);
                break;
            case 3:
                CurrenciesDatabase::AddCurrencies(*value);
                break;
            case 4:
                VillageBuildingsDatabase::AddVillageBuildings(*value);
                break;
            case 5:
                CampaignDatabase::GetInstance().SetData(*value);
                break;
            case 6:
                // Progress needs a campaign to apply to: the map's own.
                CampaignDatabase::GetInstance().SetData(*value);
                CampaignDatabase::GetInstance().SetupCampaignProgression(*value);
                break;
            case 7:
                TalentDatabase::GetInstance().ParseTalentDefinitions(*value);
                break;
            case 8:
                TalentDatabase::GetInstance().ParseTalentDefinitions(*value);
                TalentDatabase::GetInstance().ParseTalentUpgradeDefinitions(*value);
                break;
            case 9:
                // Talents build up in order: definitions, then upgrades, then the character's own.
                // One map feeds all three calls, so a useful input carries the keys of each.
                TalentDatabase::GetInstance().ParseTalentDefinitions(*value);
                TalentDatabase::GetInstance().ParseTalentUpgradeDefinitions(*value);
                TalentDatabase::GetInstance().LoadCharacterTalentsFromServer(*value);
                break;
            default:
                (void)TutorialFightData::Read(*value);
                break;
        }
    }
    // Reached whether or not the text parsed, so each input that has a selector byte ends with the
    // same reset.
    client.Reset();
    return 0;
}
