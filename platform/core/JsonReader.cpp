/*
 * Parses JSON text into the nlohmann tree in a single pass, and falls back to the library's own
 * parser whenever that pass declines. Parse calls TryParse, which runs a Reader over the text; the
 * Reader recurses through values and parks finished children on shared Scratch stacks until their
 * container closes and its exact size is known. Declining is no verdict on the text: malformed
 * input, deep nesting, repeated keys and out-of-range numbers all take that way out. The stacks
 * are thread-local and emptied after each attempt. Release goes the other way and takes a tree
 * apart from the bottom up.
 */
#include "platform/core/JsonReader.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace Platform {
namespace {

using Json = JsonReader::Json;

// Bytes a string cannot simply be copied over: its end, an escape, a control
// character (never allowed in a string) and the start of a multi-byte
// sequence (checked to be well-formed UTF-8).
constexpr std::array<bool, 256> kSpecial = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c) table[c] = c < 0x20 || c == '"' || c == '\\' || c >= 0x80;
    return table;
}();

bool IsSpecial(char c) {
    // char may be signed, and then byte 0xC3 would index the table at -61 without the cast.
    return kSpecial[static_cast<unsigned char>(c)];
}

// The first special byte at or after p, or end; eight bytes at a time.
const char* ScanPlain(const char* p, const char* end) {
    // The lowest flagged byte is the first one in memory only on a little-endian machine; others
    // use the byte loop alone.
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t kOnes = 0x0101010101010101ull;
        constexpr uint64_t kHighs = 0x8080808080808080ull;
        while (end - p >= 8) {
            uint64_t v;
            std::memcpy(&v, p, sizeof v);
            // The XOR turns a matching byte into 0, and (x - 1) & ~x sets the top bit of a zero
            // byte: 0x22 ^ 0x22 = 0, then 0xFF & 0xFF. In the same way, subtracting 0x20 flags
            // control characters, and v itself flags bytes from 0x80 up.
            const uint64_t quote = v ^ (kOnes * '"');
            const uint64_t slash = v ^ (kOnes * '\\');
            // A borrow only runs towards higher bytes, so the lowest flag is exact.
            const uint64_t flags = (((quote - kOnes) & ~quote) | ((slash - kOnes) & ~slash) |
                                    ((v - kOnes * 0x20) & ~v) | v) &
                                   kHighs;
            // The flag of byte k sits at bit 8k + 7, so a shift by 3 gives the byte: a lowest flag
            // at bit 23 means p + 2.
            if (flags)
                return p + (std::countr_zero(flags) >> 3);
            p += 8;
        }
    }
    while (p < end && !IsSpecial(*p)) ++p;
    return p;
}

bool IsContinuation(unsigned char c, unsigned char low = 0x80, unsigned char high = 0xBF) {
    return c >= low && c <= high;
}

// Length of the well-formed UTF-8 sequence at p (lead byte >= 0x80), 0 when
// it is not one: no overlong forms, no surrogates, nothing above U+10FFFF.
size_t Utf8Length(const char* p, const char* end) {
    // Reading past the end gives 0, which is no continuation byte, so a sequence cut off by the
    // end fails without separate length checks.
    const auto at = [&](size_t k) -> unsigned char {
        return p + k < end ? static_cast<unsigned char>(p[k]) : 0;
    };
    const unsigned char lead = at(0);
    // 0xC0 and 0xC1 could only encode values below 0x80, which are overlong, so they match no
    // branch and end at the final return 0.
    if (lead >= 0xC2 && lead <= 0xDF)
        return IsContinuation(at(1)) ? 2 : 0;
    // A second byte below 0xA0 would encode a value under U+0800, which fits in two bytes.
    if (lead == 0xE0)
        return IsContinuation(at(1), 0xA0) && IsContinuation(at(2)) ? 3 : 0;
    if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF)
        return IsContinuation(at(1)) && IsContinuation(at(2)) ? 3 : 0;
    // A second byte above 0x9F would land in the surrogates, U+D800 to U+DFFF.
    if (lead == 0xED)
        return IsContinuation(at(1), 0x80, 0x9F) && IsContinuation(at(2)) ? 3 : 0;
    // A second byte below 0x90 would give a value under U+10000, which fits in three bytes.
    if (lead == 0xF0)
        return IsContinuation(at(1), 0x90) && IsContinuation(at(2)) && IsContinuation(at(3)) ? 4
                                                                                             : 0;
    if (lead >= 0xF1 && lead <= 0xF3)
        return IsContinuation(at(1)) && IsContinuation(at(2)) && IsContinuation(at(3)) ? 4 : 0;
    // A second byte above 0x8F would pass U+10FFFF.
    if (lead == 0xF4)
        return IsContinuation(at(1), 0x80, 0x8F) && IsContinuation(at(2)) && IsContinuation(at(3))
                   ? 4
                   : 0;
    return 0;
}

// Expects a code point that is no surrogate and at most U+10FFFF; Escape makes sure of both.
// U+20AC, for example, becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool SameKey(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
}

// The elements and members of every open array and object, innermost last:
// each is moved into a container allocated once at its final size. Kept from
// one text to the next, so that a parse asks the allocator for nothing but
// the tree itself (a growing list would also make it merge every small block
// freed with the previous tree before it hands out the next).
struct Scratch {
    // Capacity limits in elements: 65536 for items, and 4096 for both members and slots.
    static constexpr size_t K_KEPT_ITEMS = size_t{1} << 16;
    static constexpr size_t K_KEPT_MEMBERS = size_t{1} << 12;

    std::vector<Json> items;
    std::vector<std::pair<std::string, Json>> members;
    std::vector<size_t> slots;

    // Empty again, and no longer holding what a huge text made it grow to.
    void Reset() {
        items.clear();
        members.clear();
        // clear() keeps the capacity; swapping with an empty vector is what gives the memory back.
        if (items.capacity() > K_KEPT_ITEMS)
            std::vector<Json>().swap(items);
        if (members.capacity() > K_KEPT_MEMBERS)
            std::vector<std::pair<std::string, Json>>().swap(members);
        if (slots.capacity() > K_KEPT_MEMBERS)
            std::vector<size_t>().swap(slots);
    }
};

// One pass over the text. Every false means "not taken here": the caller then
// asks the library's parser, which decides what the text is.
class Reader {
public:
    // Keeps only pointers and references, so the text and the scratch must outlive the reader.
    Reader(std::string_view text, Scratch& scratch)
        : m_p(text.data()),
          m_end(text.data() + text.size()),
          m_items(scratch.items),
          m_members(scratch.members),
          m_slots(scratch.slots) {}

    // The whole text must be one value: "1 2" is declined because the cursor is not at the end
    // after the 1, and empty text because Value finds nothing to read.
    bool Document(Json& out) {
        SkipSpace();
        if (!Value(out, 0))
            return false;
        SkipSpace();
        return m_p == m_end;
    }

private:
    void SkipSpace() {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t')) ++m_p;
    }

    // Does not look at what follows the word. "truex" matches here and is declined by the caller,
    // which finds the x where a separator or the end should be.
    bool Literal(std::string_view word) {
        if (static_cast<size_t>(m_end - m_p) < word.size() ||
            std::memcmp(m_p, word.data(), word.size()) != 0)
            return false;
        m_p += word.size();
        return true;
    }

    // Expects the cursor on the value's first byte, so callers skip spaces beforehand. depth
    // counts the containers around the value; Array and Object refuse to go past K_MAX_DEPTH,
    // which bounds the recursion. After a false, out may be half filled and must be dropped.
    bool Value(Json& out, int depth) {
        if (m_p == m_end)
            return false;
        switch (*m_p) {
            case '{':
                return Object(out, depth + 1);
            case '[':
                return Array(out, depth + 1);
            case '"':
                ++m_p;
                // Assigning the type creates an empty string inside the node, which String then
                // fills in place, without a temporary.
                out = Json::value_t::string;
                return String(out.get_ref<std::string&>());
            case 't':
                out = true;
                return Literal("true");
            case 'f':
                out = false;
                return Literal("false");
            case 'n':
                out = nullptr;
                return Literal("null");
            default:
                return Number(out);
        }
    }

    // m_p is just past the opening quote.
    bool String(std::string& out) {
        // A string with no special bytes is finished by this one assign and the closing quote.
        const char* plain = ScanPlain(m_p, m_end);
        out.assign(m_p, plain);
        m_p = plain;
        // At the top of each round the cursor stands on a special byte. Running out of text here
        // means the closing quote is absent, hence the false after the loop.
        while (m_p < m_end) {
            const unsigned char c = static_cast<unsigned char>(*m_p);
            if (c == '"') {
                ++m_p;
                return true;
            }
            if (c == '\\') {
                if (!Escape(out))
                    return false;
            } else if (c < 0x20) {
                return false;
            } else if (c >= 0x80) {
                const size_t length = Utf8Length(m_p, m_end);
                if (length == 0)
                    return false;
                out.append(m_p, length);
                m_p += length;
            }
            plain = ScanPlain(m_p, m_end);
            out.append(m_p, plain);
            m_p = plain;
        }
        return false;
    }

    // Reads four hex digits in either case, so "00e9" gives 233. The cursor is not put back on
    // failure, as a false abandons the whole pass.
    bool Hex4(uint32_t& out) {
        if (m_end - m_p < 4)
            return false;
        out = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = *m_p++;
            uint32_t digit;
            if (c >= '0' && c <= '9')
                digit = static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                digit = static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                digit = static_cast<uint32_t>(c - 'A' + 10);
            else
                return false;
            out = out * 16 + digit;
        }
        return true;
    }

    // m_p is at the backslash.
    bool Escape(std::string& out) {
        if (m_end - m_p < 2)
            return false;
        const char kind = m_p[1];
        m_p += 2;
        switch (kind) {
            case '"':
            case '\\':
            case '/':
                out += kind;
                return true;
            case 'b':
                out += '\b';
                return true;
            case 'f':
                out += '\f';
                return true;
            case 'n':
                out += '\n';
                return true;
            case 'r':
                out += '\r';
                return true;
            case 't':
                out += '\t';
                return true;
            case 'u':
                break;
            default:
                return false;
        }
        uint32_t cp;
        if (!Hex4(cp))
            return false;
        // A low surrogate cannot come first.
        if (cp >= 0xDC00 && cp <= 0xDFFF)
            return false;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            uint32_t low;
            if (m_end - m_p < 2 || m_p[0] != '\\' || m_p[1] != 'u')
                return false;
            m_p += 2;
            if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF)
                return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(out, cp);
        return true;
    }

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    // Needs at least one digit, which is what declines "1." and "1e+".
    bool Digits() {
        if (m_p == m_end || !IsDigit(*m_p))
            return false;
        while (m_p < m_end && IsDigit(*m_p)) ++m_p;
        return true;
    }

    // Integers as the library types them: unsigned without a sign, signed with
    // one, a float once they overflow 64 bits.
    bool Number(Json& out) {
        const char* start = m_p;
        const bool negative = *m_p == '-';
        if (negative)
            ++m_p;
        if (m_p == m_end)
            return false;
        uint64_t magnitude = 0;
        bool overflow = false;
        // A leading zero stands alone: "01" ends the number here and the caller declines on the 1
        // left over.
        if (*m_p == '0') {
            ++m_p;
        } else if (*m_p >= '1' && *m_p <= '9') {
            while (m_p < m_end && IsDigit(*m_p)) {
                const auto digit = static_cast<uint64_t>(*m_p - '0');
                // Tests magnitude * 10 + digit against the maximum without computing it. After
                // 1844674407370955161 a final 5 still fits and a 6 does not. Digits are still
                // consumed after an overflow, because the text is converted again as a double
                // below.
                if (magnitude > (UINT64_MAX - digit) / 10)
                    overflow = true;
                else
                    magnitude = magnitude * 10 + digit;
                ++m_p;
            }
        } else {
            return false;
        }
        bool whole = true;
        if (m_p < m_end && *m_p == '.') {
            ++m_p;
            if (!Digits())
                return false;
            whole = false;
        }
        if (m_p < m_end && (*m_p == 'e' || *m_p == 'E')) {
            ++m_p;
            if (m_p < m_end && (*m_p == '+' || *m_p == '-'))
                ++m_p;
            if (!Digits())
                return false;
            whole = false;
        }
        if (whole && !overflow) {
            if (!negative) {
                out = magnitude;
                return true;
            }
            // 2^63 has no positive int64_t form to negate, so it is mapped straight to INT64_MIN.
            // A larger negative magnitude falls through and becomes a double.
            constexpr uint64_t kLowest = uint64_t{1} << 63;
            if (magnitude <= kLowest) {
                out = magnitude == kLowest ? INT64_MIN : -static_cast<int64_t>(magnitude);
                return true;
            }
        }
        // Out of range (infinite, or too small to be told from zero) goes to
        // the library, which has its own answer for both.
        double value = 0;
        // Reads the original text again, sign included, and does not depend on the locale. It must
        // stop exactly where the scan above stopped.
        const auto [end, ec] = std::from_chars(start, m_p, value, std::chars_format::general);
        if (ec != std::errc() || end != m_p)
            return false;
        out = value;
        return true;
    }

    // Elements wait on the shared m_items stack from base upward. In [1,[2,3],4] the inner array
    // starts at base 1, takes 2 and 3 and cuts the stack back to 1; the outer one then adds the
    // inner array and 4 and closes with exactly three. A failure leaves the stack uncut, and
    // TryParse's Reset clears it.
    bool Array(Json& out, int depth) {
        ++m_p;
        if (depth > JsonReader::K_MAX_DEPTH)
            return false;
        const size_t base = m_items.size();
        SkipSpace();
        if (m_p < m_end && *m_p == ']') {
            ++m_p;
            out = Json::value_t::array;
            return true;
        }
        while (true) {
            // Parsed into a local because a nested array pushes onto m_items too and may
            // reallocate it, which would break a reference into the stack.
            Json item;
            if (!Value(item, depth))
                return false;
            m_items.push_back(std::move(item));
            SkipSpace();
            if (m_p == m_end)
                return false;
            if (*m_p == ']') {
                ++m_p;
                break;
            }
            if (*m_p != ',')
                return false;
            // A comma demands another value, so "[1,]" is declined when Value meets the bracket.
            ++m_p;
            SkipSpace();
        }
        out = Json::value_t::array;
        auto& array = out.get_ref<Json::array_t&>();
        array.reserve(m_items.size() - base);
        for (size_t k = base; k < m_items.size(); ++k) array.push_back(std::move(m_items[k]));
        m_items.resize(base);
        return true;
    }

    // Works like Array, with key and value pairs on m_members. Nested objects cut the stack back
    // to their own base before this one adds its next member.
    bool Object(Json& out, int depth) {
        ++m_p;
        if (depth > JsonReader::K_MAX_DEPTH)
            return false;
        const size_t base = m_members.size();
        SkipSpace();
        if (m_p < m_end && *m_p == '}') {
            ++m_p;
            out = Json::value_t::object;
            return true;
        }
        while (true) {
            // Also reached after a comma, so a trailing comma is declined here: the closing brace
            // is not a quote.
            if (m_p == m_end || *m_p != '"')
                return false;
            ++m_p;
            std::string key;
            if (!String(key))
                return false;
            SkipSpace();
            if (m_p == m_end || *m_p != ':')
                return false;
            ++m_p;
            SkipSpace();
            Json value;
            if (!Value(value, depth))
                return false;
            m_members.emplace_back(std::move(key), std::move(value));
            SkipSpace();
            if (m_p == m_end)
                return false;
            if (*m_p == '}') {
                ++m_p;
                break;
            }
            if (*m_p != ',')
                return false;
            ++m_p;
            SkipSpace();
        }
        // The library keeps a repeated key at its first place with its last
        // value; that rare case is left to it.
        if (HasRepeatedKey(base))
            return false;
        out = Json::value_t::object;
        auto& object = out.get_ref<Json::object_t&>();
        // Members are appended without any search for an equal key, so the repeated-key check has
        // to come first.
        object.reserve(m_members.size() - base);
        for (size_t k = base; k < m_members.size(); ++k)
            object.emplace_back(std::move(m_members[k].first), std::move(m_members[k].second));
        m_members.resize(base);
        return true;
    }

    bool HasRepeatedKey(size_t base) {
        const size_t count = m_members.size() - base;
        // Up to 12 members, comparing all pairs costs at most 66 comparisons and needs no table.
        if (count <= 12) {
            for (size_t i = base + 1; i < m_members.size(); ++i)
                for (size_t j = base; j < i; ++j)
                    if (SameKey(m_members[i].first, m_members[j].first))
                        return true;
            return false;
        }
        // Open addressing over indices + 1, at most half full.
        const size_t size = std::bit_ceil(count * 2);
        // With 13 members the size is bit_ceil(26) = 32. Zero marks a free slot. Nested objects
        // have finished their own checks by now, so one table serves every level.
        m_slots.assign(size, 0);
        for (size_t i = base; i < m_members.size(); ++i) {
            const std::string& key = m_members[i].first;
            // size is a power of two, so the mask acts as a modulo.
            size_t slot = std::hash<std::string_view>{}(key) & (size - 1);
            // Ends because at least half the slots are free.
            while (m_slots[slot] != 0) {
                if (SameKey(m_members[m_slots[slot] - 1].first, key))
                    return true;
                slot = (slot + 1) & (size - 1);
            }
            // Stored plus one so that member 0 is not taken for a free slot.
            m_slots[slot] = i + 1;
        }
        return false;
    }

    // The cursor only moves forward; no step backs up to try another reading.
    const char* m_p;
    const char* m_end;
    std::vector<Json>& m_items;
    std::vector<std::pair<std::string, Json>>& m_members;
    std::vector<size_t>& m_slots;
};

// Empties the deepest containers first, so when a container is cleared its children within the
// depth limit are already empty or plain values, leaving the library's destructor nothing nested
// to walk there.
void ReleaseChildren(Json& value, int depth) {
    // Past the depth limit the library's destructor takes the rest, as it
    // would have taken all of it.
    if (depth > JsonReader::K_MAX_DEPTH)
        return;
    if (value.is_array()) {
        auto& array = value.get_ref<Json::array_t&>();
        for (Json& child : array)
            if (child.is_structured())
                ReleaseChildren(child, depth + 1);
        array.clear();
    } else if (value.is_object()) {
        auto& object = value.get_ref<Json::object_t&>();
        for (auto& member : object)
            if (member.second.is_structured())
                ReleaseChildren(member.second, depth + 1);
        object.clear();
    }
}

}  // namespace

void JsonReader::Release(Json& value) {
    ReleaseChildren(value, 0);
    // Frees the root itself, which ReleaseChildren only emptied, and leaves the caller a null
    // value.
    value = nullptr;
}

bool JsonReader::TryParse(std::string_view text, Json& out) {
    thread_local Scratch scratch;
    Reader reader(text, scratch);
    // Parsed into a local so that out keeps its old value when the text is declined.
    Json value;
    const bool taken = reader.Document(value);
    // Must run after a failure as well, since a declined pass leaves unfinished elements on the
    // stacks.
    scratch.Reset();
    if (!taken)
        return false;
    out = std::move(value);
    return true;
}

Json JsonReader::Parse(std::string_view text) {
    Json value;
    if (TryParse(text, value))
        return value;
    // With exceptions off, malformed text comes back as a discarded value, which callers can test
    // with is_discarded().
    return Json::parse(text, nullptr, /*allow_exceptions=*/false);
}

}  // namespace Platform
