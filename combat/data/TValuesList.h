#pragma once
// One cyclic list of server values: the damage of each blow or the outcome of
// each chance roll, handed out one entry per occasion, in order, wrapping
// round to the start. The server decides these numbers; the fight only
// decides when it asks for the next one.

#include <vector>

namespace Korvane {

class TValuesList {
public:
    // What every reader gives when there is no value to hand out.
    static constexpr int K_NO_VALUE = -1;

    TValuesList() = default;
    explicit TValuesList(std::vector<int> list);

    // Stores a copy of the list; the position goes back to 0.
    void SetData(std::vector<int> list);
    const std::vector<int>& GetData() const { return m_list; }

    // The value at the position, then the position moves on. The wrap comes on
    // the read after the last value, so [a, b, c] yields a, b, c, a, ...
    // An empty list gives K_NO_VALUE.
    int GetNextValue();
    // Reads on until a value other than 0. A list of zeros is read once round
    // (from the position) and then 0 is returned; empty gives K_NO_VALUE.
    int GetNextNonZeroValue();
    // The value the next GetNextValue would give, without moving.
    int GetCurrentValue() const;
    int GetFirstValue() const;
    // One step on, back to 0 at the end.
    void IncrementIndex();

    int GetIndex() const { return m_index; }

private:
    std::vector<int> m_list;
    int m_index = 0;
};

}  // namespace Korvane
