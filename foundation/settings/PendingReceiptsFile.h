#pragma once
// The file of purchase receipts (and web-payment order numbers) that the game
// server has not confirmed yet: "prnvbsy.bin" in the persistent data folder.
//
// These receipts stand for money already paid, so the file is never
// truncated in place: each change writes the whole set to a temporary file,
// flushes it and renames it over the old one, so a crash leaves the old set or
// the new one. A damaged file is moved aside (kept for support, never deleted)
// and reported; a failed write is reported to the caller.
//
// Format, plain text, one receipt per line:
//   korvane-pending-receipts 1
//   <number of receipts>
//   <receipt>            (backslash, line feed and carriage return escaped
//   ...                   as \\, \n and \r)
// An empty file is a set not written yet.

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace Korvane {

class PendingReceiptsFile {
public:
    static constexpr const char* kFileName = "prnvbsy.bin";

    using Receipts = std::set<std::string>;

    enum class EReadStatus {
        OK,          // a set was read (it may be empty)
        ABSENT,      // no file
        EMPTY,       // an empty file: no set written yet
        DAMAGED,     // not a set this client wrote
        UNREADABLE,  // present but cannot be read
    };
    struct ReadResult {
        EReadStatus status = EReadStatus::ABSENT;
        Receipts receipts;
    };

    static std::string Encode(const Receipts& receipts);
    // Nothing for text that is not a whole, well-formed set.
    static std::optional<Receipts> Decode(std::string_view bytes);

    static ReadResult Read(const std::filesystem::path& file);
    static bool Write(const std::filesystem::path& file, const Receipts& receipts);

    // Adds or removes one receipt and writes the set. A damaged file is moved
    // aside first and the set starts empty. False when the file could not be
    // read, kept aside or written; the file is then unchanged.
    static bool Add(const std::filesystem::path& file, std::string_view receipt);
    static bool Remove(const std::filesystem::path& file, std::string_view receipt);
    // The set; nothing when there is none yet (an absent file is created
    // empty), when the file is damaged (moved aside) or unreadable.
    static std::optional<Receipts> ReadAll(const std::filesystem::path& file);
};

}  // namespace Korvane
