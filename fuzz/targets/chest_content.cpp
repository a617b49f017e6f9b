// A chest's contents as the shop and the chest show receive them: filled
// from the wire list, then every pick the screens make, which must stay
// inside what was sent (or -1).

#include <cstdlib>

#include "fuzz/FuzzClient.h"
#include "fuzz/FuzzTarget.h"
#include "items/data/ChestContent.h"

using Korvane::ChestContent;

namespace {

bool Sent(const ChestContent& content, int evolution) {
    if (evolution == -1)
        return true;
    for (const auto& pool : content.Pools)
        for (const int id : pool.Sack.ItemsEvolutionsId)
            if (id == evolution)
                return true;
    return false;
}

}  // namespace

KORVANE_FUZZ_TARGET(chest_content) {
    Korvane::Fuzz::Client::Get();
    const auto value = Korvane::Fuzz::ParseJson(Korvane::Fuzz::AsText(data, size));
    if (!value)
        return 0;
    ChestContent content;
    (void)content.Fill(*value);
    // A second list replaces the first whole or not at all.
    ChestContent again = content;
    (void)again.Fill(*value);
    if (again.Pools.size() != content.Pools.size())
        std::abort();

    const int pools = static_cast<int>(content.Pools.size());
    if (!Sent(content, content.GetRandomItemEvolution()))
        std::abort();
    for (int i = -1; i <= pools && i < 64; ++i)
        if (!Sent(content, content.GetRandomItemEvolutionOfPool(i)))
            std::abort();
    for (int access : {-1, 0, 1, 7, 1 << 30}) {
        const int pool = content.GetPoolFromAccessNumber(access);
        if (pool < -1 || pool >= pools || (pools > 0 && pool == -1))
            std::abort();
    }
    return 0;
}
