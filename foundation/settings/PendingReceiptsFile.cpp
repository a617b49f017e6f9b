/*
 * Turns a set of receipts into text and back, and applies single changes to the set on disk. A
 * change goes through Change: Read classifies and decodes the file, a small lambda edits the
 * entries in memory, and Write replaces the file with the encoded result. Decoding is all or
 * nothing, so a caller gets a complete set or none. Find relies on entries sorted by receipt
 * without duplicates, which DecodeEntries establishes and the lambdas preserve. Nothing is cached
 * between calls; the file is the only shared state.
 */
#include "foundation/settings/PendingReceiptsFile.h"

#include <algorithm>
#include <charconv>

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/TextEscape.h"

namespace fs = std::filesystem;

namespace Korvane {
namespace {

constexpr const char* kTag = "PendingReceipts";
constexpr std::string_view kHeaderV1 = "korvane-pending-receipts 1";
constexpr std::string_view kHeaderV2 = "korvane-pending-receipts 2";
constexpr std::string_view kPaid = "paid";
constexpr std::string_view kAwaitingPayment = "awaiting_payment";

using Entry = PendingReceiptsFile::Entry;
using Entries = PendingReceiptsFile::Entries;
using EEntryState = PendingReceiptsFile::EEntryState;

// Undoes the escaping of one field. A raw tab, carriage return or line feed, an unknown escape or
// a lone backslash at the end gives nothing, and DecodeEntries then rejects the whole text. For
// example, the four characters a, backslash, t, b become a, tab, b.
std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n' || c == '\t')
            return std::nullopt;
        if (c != '\\') {
            out.push_back(c);
            continue;
        }
        // Steps onto the character after the backslash; without the check, a text ending in a
        // backslash would be read past its end.
        if (++i == text.size())
            return std::nullopt;
        switch (text[i]) {
            case '\\':
                out.push_back('\\');
                break;
            case 'n':
                out.push_back('\n');
                break;
            case 'r':
                out.push_back('\r');
                break;
            case 't':
                out.push_back('\t');
                break;
            default:
                return std::nullopt;
        }
    }
    return out;
}

// The next line without its line feed; nothing when no line feed is left
// (every line the writer makes ends with one).
std::optional<std::string_view> NextLine(std::string_view& text) {
    const size_t end = text.find('\n');
    if (end == std::string_view::npos)
        return std::nullopt;
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    return line;
}

// Without fields the whole line is one receipt, and the other members keep their defaults: no
// store, no account, PAID.
std::optional<Entry> DecodeEntry(std::string_view line, bool withFields) {
    Entry entry;
    if (!withFields) {
        auto receipt = Unescape(line);
        if (!receipt)
            return std::nullopt;
        entry.receipt = std::move(*receipt);
        return entry;
    }
    std::string_view fields[4];
    for (int i = 0; i < 4; ++i) {
        const size_t tab = line.find('\t');
        // Exactly three tabs are allowed: the first three fields must end at one and the fourth
        // must not contain one. A line with two tabs fails at i == 2, a line with four at i == 3.
        if ((tab == std::string_view::npos) != (i == 3))
            return std::nullopt;
        // For the last field tab is npos, so substr takes the rest of the line. Splitting comes
        // before unescaping, so an escaped tab inside a receipt does not start a new field.
        fields[i] = line.substr(0, tab);
        line.remove_prefix(i == 3 ? line.size() : tab + 1);
    }
    auto receipt = Unescape(fields[0]);
    auto store = Unescape(fields[1]);
    auto account = Unescape(fields[2]);
    if (!receipt || !store || !account)
        return std::nullopt;
    if (fields[3] == kPaid) {
        entry.state = EEntryState::PAID;
    } else if (fields[3] == kAwaitingPayment) {
        entry.state = EEntryState::AWAITING_PAYMENT;
    } else {
        return std::nullopt;
    }
    entry.receipt = std::move(*receipt);
    entry.store = std::move(*store);
    entry.account = std::move(*account);
    return entry;
}

PendingReceiptsFile::Receipts ReceiptsOf(const Entries& entries) {
    PendingReceiptsFile::Receipts out;
    for (const auto& entry : entries) out.insert(entry.receipt);
    return out;
}

// Reads the set, applies change to it and writes it back. Never writes over a
// set it could not read: an unreadable file refuses the change, a damaged one
// is kept aside first.
template <class Apply>
bool Change(const fs::path& file, Apply&& apply) {
    // Calls Read and not ReadEntries, because the cases need different treatment here and
    // ReadEntries returns nothing for all but one of them.
    auto read = PendingReceiptsFile::Read(file);
    switch (read.status) {
        case PendingReceiptsFile::EReadStatus::OK:
            break;
        case PendingReceiptsFile::EReadStatus::ABSENT:
        case PendingReceiptsFile::EReadStatus::EMPTY:
            read.entries.clear();
            break;
        case PendingReceiptsFile::EReadStatus::UNREADABLE:
            Platform::Log::Error(kTag, "cannot read " + file.string() + "; receipt not recorded");
            return false;
        case PendingReceiptsFile::EReadStatus::DAMAGED: {
            // Its receipts may still be recovered by hand; never write over them.
            auto aside = Platform::Files::MoveAside(file);
            if (!aside) {
                Platform::Log::Error(kTag, "damaged " + file.string() +
                                               " cannot be kept aside; receipt not recorded");
                return false;
            }
            Platform::Log::Error(
                kTag, "damaged receipts file kept as " + aside->string() + "; starting a new set");
            read.entries.clear();
            break;
        }
    }
    // Edits only the copy in memory. The set is written back even when apply had nothing to do, so
    // removing a receipt while the file is absent creates a file with a count of 0.
    apply(read.entries);
    if (!PendingReceiptsFile::Write(file, read.entries)) {
        Platform::Log::Error(kTag, "cannot write " + file.string() + "; set unchanged");
        return false;
    }
    return true;
}

// Binary search, so entries must be sorted by receipt. Returns the match or the place to insert:
// with "a" and "c" stored, "b" gives the position of "c", and "d" gives end(). Callers must check
// for end() and compare the receipt before treating the result as a match.
Entries::iterator Find(Entries& entries, std::string_view receipt) {
    return std::lower_bound(entries.begin(), entries.end(), receipt,
                            [](const Entry& e, std::string_view r) { return e.receipt < r; });
}

}  // namespace

std::string PendingReceiptsFile::Encode(const Receipts& receipts) {
    std::string out(kHeaderV1);
    out += '\n';
    // The count lets the decoder notice a text cut off exactly at a line end, which would
    // otherwise look complete.
    out += std::to_string(receipts.size());
    out += '\n';
    for (const auto& receipt : receipts) {
        out += Platform::EscapeText(receipt);
        out += '\n';
    }
    return out;
}

std::string PendingReceiptsFile::EncodeEntries(const Entries& entries) {
    std::string out(kHeaderV2);
    out += '\n';
    out += std::to_string(entries.size());
    out += '\n';
    // Escaping each text field leaves raw tabs and line feeds as separators only. The order is
    // that of the vector; the decoder sorts again.
    for (const auto& entry : entries) {
        out += Platform::EscapeText(entry.receipt);
        out += '\t';
        out += Platform::EscapeText(entry.store);
        out += '\t';
        out += Platform::EscapeText(entry.account);
        out += '\t';
        out += entry.state == EEntryState::PAID ? kPaid : kAwaitingPayment;
        out += '\n';
    }
    return out;
}

std::optional<PendingReceiptsFile::Receipts> PendingReceiptsFile::Decode(std::string_view bytes) {
    auto entries = DecodeEntries(bytes);
    if (!entries)
        return std::nullopt;
    return ReceiptsOf(*entries);
}

std::optional<PendingReceiptsFile::Entries> PendingReceiptsFile::DecodeEntries(
    std::string_view bytes) {
    auto header = NextLine(bytes);
    if (!header || (*header != kHeaderV1 && *header != kHeaderV2))
        return std::nullopt;
    const bool withFields = *header == kHeaderV2;
    auto countLine = NextLine(bytes);
    if (!countLine || countLine->empty())
        return std::nullopt;
    size_t count = 0;
    auto [end, ec] =
        std::from_chars(countLine->data(), countLine->data() + countLine->size(), count);
    // The number must fill the line and fit in size_t: "3x", " 3" and an overflowing value are all
    // rejected.
    if (ec != std::errc() || end != countLine->data() + countLine->size())
        return std::nullopt;
    // Each entry takes at least its line feed; a larger count is damage.
    if (count > bytes.size())
        return std::nullopt;
    Entries entries;
    for (size_t i = 0; i < count; ++i) {
        auto line = NextLine(bytes);
        if (!line)
            return std::nullopt;
        auto entry = DecodeEntry(*line, withFields);
        if (!entry)
            return std::nullopt;
        entries.push_back(std::move(*entry));
    }
    // Text left after the counted entries means that the count and the content disagree.
    if (!bytes.empty())
        return std::nullopt;
    // Find needs this order, whatever order the file had. It also puts equal receipts next to each
    // other for the duplicate check below.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.receipt < b.receipt; });
    for (size_t i = 1; i < entries.size(); ++i)
        if (entries[i].receipt == entries[i - 1].receipt)
            return std::nullopt;
    return entries;
}

PendingReceiptsFile::ReadResult PendingReceiptsFile::Read(const fs::path& file) {
    std::error_code ec;
    const auto status = fs::status(file, ec);
    // Tested before ec, because looking up a missing file may set an error code as well, and that
    // case must not end up as UNREADABLE.
    if (status.type() == fs::file_type::not_found)
        return {EReadStatus::ABSENT, {}, {}};
    if (ec || !fs::is_regular_file(status))
        return {EReadStatus::UNREADABLE, {}, {}};
    auto bytes = Platform::Files::ReadAll(file);
    if (!bytes)
        return {EReadStatus::UNREADABLE, {}, {}};
    // Has to come before decoding, which would reject an empty text for its missing header and so
    // report damage.
    if (bytes->empty())
        return {EReadStatus::EMPTY, {}, {}};
    auto entries = DecodeEntries(*bytes);
    if (!entries)
        return {EReadStatus::DAMAGED, {}, {}};
    // Built before the entries are moved into the result; afterwards there would be nothing left
    // to copy from.
    Receipts receipts = ReceiptsOf(*entries);
    return {EReadStatus::OK, std::move(receipts), std::move(*entries)};
}

bool PendingReceiptsFile::Write(const fs::path& file, const Entries& entries) {
    return Platform::Files::WriteAtomically(file, EncodeEntries(entries));
}

// A receipt already present is left as it is, with its store, account and state; use Put to change
// a state.
bool PendingReceiptsFile::Add(const fs::path& file, std::string_view receipt) {
    return Change(file, [receipt](Entries& entries) {
        auto at = Find(entries, receipt);
        if (at == entries.end() || at->receipt != receipt)
            entries.insert(at, Entry{std::string(receipt), {}, {}, EEntryState::PAID});
    });
}

// For example, an order stored as awaiting payment for account "u1" and put again as paid for "u2"
// becomes paid but stays with "u1".
bool PendingReceiptsFile::Put(const fs::path& file, const Entry& entry) {
    return Change(file, [&entry](Entries& entries) {
        auto at = Find(entries, entry.receipt);
        if (at != entries.end() && at->receipt == entry.receipt) {
            // The store it was bought in is what the server checks it against.
            if (at->account.empty())
                at->account = entry.account;
            at->state = entry.state;
        } else {
            entries.insert(at, entry);
        }
    });
}

// Removing a receipt that is not in the set counts as success, provided the file can be read and
// written.
bool PendingReceiptsFile::Remove(const fs::path& file, std::string_view receipt) {
    return Change(file, [receipt](Entries& entries) {
        auto at = Find(entries, receipt);
        if (at != entries.end() && at->receipt == receipt)
            entries.erase(at);
    });
}

std::optional<PendingReceiptsFile::Receipts> PendingReceiptsFile::ReadAll(const fs::path& file) {
    auto entries = ReadEntries(file);
    if (!entries)
        return std::nullopt;
    return ReceiptsOf(*entries);
}

// Reading can change the disk: an absent file is created empty, so the next call finds EMPTY, and
// a damaged one is moved away. A valid set with no entries is returned as an empty vector, which
// differs from nothing.
std::optional<PendingReceiptsFile::Entries> PendingReceiptsFile::ReadEntries(const fs::path& file) {
    auto read = Read(file);
    switch (read.status) {
        case EReadStatus::OK:
            return std::move(read.entries);
        case EReadStatus::EMPTY:
            return std::nullopt;
        case EReadStatus::ABSENT:
            if (!Platform::Files::WriteAtomically(file, "")) {
                Platform::Log::Error(kTag, "cannot create " + file.string());
            }
            return std::nullopt;
        case EReadStatus::UNREADABLE:
            Platform::Log::Error(kTag, "cannot read " + file.string());
            return std::nullopt;
        case EReadStatus::DAMAGED: {
            auto aside = Platform::Files::MoveAside(file);
            if (aside) {
                Platform::Log::Error(kTag, "damaged receipts file kept as " + aside->string());
            } else {
                Platform::Log::Error(
                    kTag, "damaged receipts file " + file.string() + " could not be moved aside");
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace Korvane
