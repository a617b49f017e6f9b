#pragma once
// What a chest may give, as the server describes it: a list of pools, each
// drawing NumAccess of the chest's items from its sack of item evolutions.
// The shop's chest slots, the members' chest and the chest-opening show fill
// one from the wire list and pick example items from it; the server alone
// decides what a chest really gives.
//
//   [{"num_access": 2, "items": [{"item_id": 301, "number": 1}, ...]}, ...]

#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Korvane {

class ChestSack {
public:
    ChestSack() = default;

    // Parallel lists in wire order.
    std::vector<int> ItemsEvolutionsId;
    std::vector<int> Numbers;

    // A uniform pick of ItemsEvolutionsId, -1 when empty.
    int GetRandomItemEvolution() const;

    // Every "item_id" and "number" read as a whole number; false (sack left
    // as it was) on a missing key or a value that is not one.
    bool Fill(const nlohmann::ordered_json& items);
};

class ChestPool {
public:
    int NumAccess = 0;
    ChestSack Sack;

    int GetRandomItemEvolution() const { return Sack.GetRandomItemEvolution(); }

    // "num_access" and "items"; false on anything unreadable.
    bool Fill(const nlohmann::ordered_json& values);
};

class ChestContent {
public:
    std::vector<ChestPool> Pools;

    // Replaces Pools only when the whole list reads; otherwise keeps the
    // previous pools, logs and returns false, so a bad pool never leaves a
    // chest half-filled.
    bool Fill(const nlohmann::ordered_json& chestContent);

    // Uniform over the pools, then over the chosen pool's items (neither
    // NumAccess nor the numbers weigh); -1 with no pools or an empty sack.
    int GetRandomItemEvolution() const;
    // The pick of one pool; -1 for an index outside the pools.
    int GetRandomItemEvolutionOfPool(int poolIndex) const;

    // The pool the 0-based accessNumber-th received item is drawn from: the
    // first at which the running sum of NumAccess exceeds it, else the last
    // (-1 with no pools).
    int GetPoolFromAccessNumber(int accessNumber) const;
};

}  // namespace Korvane
