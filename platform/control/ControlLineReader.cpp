/*
 * Cuts arriving bytes at newlines and carries an unfinished line from one Feed to the next. Feed
 * gathers text or, past the limit, drops it; Emit closes the line and resets both members for the
 * next one. Finish closes a last line that had no newline.
 */
#include "platform/control/ControlLineReader.h"

namespace Platform::Control {

void ControlLineReader::Emit(std::vector<ControlLine>& out) {
    if (m_skipping) {
        out.push_back(ControlLine{{}, true});
    } else {
        if (!m_partial.empty() && m_partial.back() == '\r')
            m_partial.pop_back();
        // Blank lines are spacing, not commands.
        if (m_partial.find_first_not_of(" \t") != std::string::npos)
            out.push_back(ControlLine{std::move(m_partial), false});
    }
    m_partial.clear();
    m_skipping = false;
}

void ControlLineReader::Feed(std::string_view bytes, std::vector<ControlLine>& out) {
    while (!bytes.empty()) {
        const std::size_t newline = bytes.find('\n');
        const std::string_view piece = bytes.substr(0, newline);
        if (!m_skipping) {
            // Tested before the append, so m_partial never holds more than 65536 bytes, a trailing
            // carriage return included.
            if (m_partial.size() + piece.size() > kMaxLineBytes) {
                m_skipping = true;
                m_partial.clear();
                m_partial.shrink_to_fit();
            } else {
                m_partial.append(piece);
            }
        }
        if (newline == std::string_view::npos)
            return;
        Emit(out);
        bytes.remove_prefix(newline + 1);
    }
}

void ControlLineReader::Finish(std::vector<ControlLine>& out) {
    if (m_skipping || !m_partial.empty())
        Emit(out);
}

}  // namespace Platform::Control
