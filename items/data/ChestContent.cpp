/*
 * Reads a chest's pools from JSON and draws random item ids from them. Filling goes from content
 * to pool to sack, and each level reads into locals first and moves them in only when everything
 * was readable, so a failed Fill leaves the old contents whole. The draws return -1 when there is
 * nothing to draw from.
 */
#include "items/data/ChestContent.h"

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/data/WholeInt.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "platform/core/Random.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "ChestContent";

}  // namespace

int ChestSack::GetRandomItemEvolution() const {
    if (ItemsEvolutionsId.empty())
        return -1;
    // Each entry is equally likely, so an id listed twice comes up twice as often; Numbers plays
    // no part.
    return ItemsEvolutionsId[static_cast<size_t>(
        Platform::Random::Range(0, static_cast<int>(ItemsEvolutionsId.size())))];
}

bool ChestSack::Fill(const nlohmann::ordered_json& items) {
    if (!items.is_array())
        return false;
    std::vector<int> ids;
    std::vector<int> numbers;
    for (const auto& item : items) {
        const std::optional<int> id = WholeIntAt(item, "item_id");
        const std::optional<int> number = WholeIntAt(item, "number");
        // One bad entry rejects the whole list. Ids and numbers are added together, so both lists
        // stay equally long and match by index.
        if (!id || !number)
            return false;
        ids.push_back(*id);
        numbers.push_back(*number);
    }
    ItemsEvolutionsId = std::move(ids);
    Numbers = std::move(numbers);
    return true;
}

bool ChestPool::Fill(const nlohmann::ordered_json& values) {
    const std::optional<int> numAccess = WholeIntAt(values, "num_access");
    if (!numAccess)
        return false;
    ChestSack sack;
    // A pool without "items" is handed an empty map, which ChestSack::Fill refuses as no list; an
    // empty list is accepted.
    if (!sack.Fill(Platform::Loose::IsMap(values) && values.contains("items")
                       ? values.at("items")
                       : Platform::Loose::EmptyMap()))
        return false;
    NumAccess = *numAccess;
    Sack = std::move(sack);
    return true;
}

bool ChestContent::Fill(const nlohmann::ordered_json& chestContent) {
    if (!chestContent.is_array()) {
        Platform::Log::Warning(K_TAG, "chest contents are not a list; the chest keeps its pools");
        return false;
    }
    std::vector<ChestPool> pools;
    for (const auto& values : chestContent) {
        ChestPool pool;
        if (!pool.Fill(values)) {
            // Only good pools were added, so the size is the zero-based index of the bad one.
            Platform::Log::Warning(K_TAG, "chest pool " + std::to_string(pools.size()) +
                                              " is unreadable; the chest keeps its pools");
            return false;
        }
        pools.push_back(std::move(pool));
    }
    Pools = std::move(pools);
    return true;
}

int ChestContent::GetRandomItemEvolution() const {
    if (Pools.empty())
        return -1;
    // Pools are drawn evenly, without regard to NumAccess.
    return GetRandomItemEvolutionOfPool(Platform::Random::Range(0, static_cast<int>(Pools.size())));
}

int ChestContent::GetRandomItemEvolutionOfPool(int poolIndex) const {
    if (poolIndex < 0 || poolIndex >= static_cast<int>(Pools.size()))
        return -1;
    return Pools[static_cast<size_t>(poolIndex)].GetRandomItemEvolution();
}

// Walks the running total of NumAccess. With pools of 3 and 2, access numbers 0 to 2 give pool 0,
// 3 and 4 give pool 1, and higher ones stay on the last pool. Without pools the result is -1.
int ChestContent::GetPoolFromAccessNumber(int accessNumber) const {
    // Wider than int, so adding up large counts does not overflow.
    long long sum = 0;
    for (size_t i = 0; i < Pools.size(); ++i) {
        sum += Pools[i].NumAccess;
        if (sum > accessNumber)
            return static_cast<int>(i);
    }
    return static_cast<int>(Pools.size()) - 1;
}

}  // namespace Korvane
