#pragma once
// Splits the control channel's bytes into lines. A line longer than the
// limit is not kept: it is reported once as too long and the rest of it is
// skipped up to the next newline, so one huge line costs no memory and the
// commands after it still run.
//
//   ControlLineReader reader;
//   reader.Feed(bytes, lines);   // complete lines so far
//   reader.Finish(lines);        // end of input: a last line without newline

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Control {

struct ControlLine {
    std::string text;      // without the newline (and a carriage return before it)
    bool tooLong = false;  // text is empty then
};

class ControlLineReader {
public:
    static constexpr std::size_t kMaxLineBytes = 64 * 1024;

    void Feed(std::string_view bytes, std::vector<ControlLine>& out);
    void Finish(std::vector<ControlLine>& out);

private:
    void Emit(std::vector<ControlLine>& out);

    std::string m_partial;
    bool m_skipping = false;
};

}  // namespace Platform::Control
