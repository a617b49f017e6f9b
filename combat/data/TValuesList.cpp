/*
 * Hands out a list's values in turn through one position, which the reads check against the list's
 * size before using it. GetNextValue leaves the position one past the end after the last value and
 * wraps only on the following read, so GetCurrentValue takes that state to mean the front.
 */
#include "combat/data/TValuesList.h"

#include <cstddef>
#include <utility>

namespace Korvane {

TValuesList::TValuesList(std::vector<int> list) : m_list(std::move(list)) {}

void TValuesList::SetData(std::vector<int> list) {
    m_list = std::move(list);
    m_index = 0;
}

int TValuesList::GetNextValue() {
    if (m_list.empty())
        return K_NO_VALUE;
    if (m_index < 0 || static_cast<std::size_t>(m_index) >= m_list.size())
        m_index = 0;
    return m_list[static_cast<std::size_t>(m_index++)];
}

int TValuesList::GetNextNonZeroValue() {
    if (m_list.empty())
        return K_NO_VALUE;
    // The bound stops a list of zeros from looping forever. With [0, 3, 0] and position 2, the
    // reads give 0, 0, 3.
    for (std::size_t read = 0; read < m_list.size(); ++read) {
        const int value = GetNextValue();
        if (value != 0)
            return value;
    }
    return 0;
}

int TValuesList::GetCurrentValue() const {
    if (m_list.empty())
        return K_NO_VALUE;
    if (m_index < 0 || static_cast<std::size_t>(m_index) >= m_list.size())
        return m_list.front();
    return m_list[static_cast<std::size_t>(m_index)];
}

int TValuesList::GetFirstValue() const {
    return m_list.empty() ? K_NO_VALUE : m_list.front();
}

void TValuesList::IncrementIndex() {
    if (m_list.empty()) {
        m_index = 0;
        return;
    }
    ++m_index;
    if (m_index < 0 || static_cast<std::size_t>(m_index) >= m_list.size())
        m_index = 0;
}

}  // namespace Korvane
