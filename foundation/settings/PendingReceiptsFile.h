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
// Each entry keeps, beside the receipt, the store it was bought in, the
// account (user id) that bought it and whether it is paid: a web order is
// recorded before its payment, so an order paid while the client was gone is
// not lost, and is sent only once paid.
//
// Format, plain text, one entry per line:
//   korvane-pending-receipts 2
//   <number of entries>
//   <receipt>\t<store>\t<account>\t<state>   (backslash, tab, line feed and
//   ...                                    carriage return escaped as \\,
//                                          \t, \n and \r; state "paid" or
//                                          "awaiting_payment")
// Version 1, which earlier clients wrote, is read too: one receipt a line, no
// store and no account (the next account that signs in takes them), paid.
// An empty file is a set not written yet.

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane {

class PendingReceiptsFile {
public:
    static constexpr const char* kFileName = "prnvbsy.bin";

    using Receipts = std::set<std::string>;

    enum class EEntryState {
        PAID,              // a store receipt or a paid web order: to be sent
        AWAITING_PAYMENT,  // a web order not paid yet: to be polled, never sent
    };
    struct Entry {
        std::string receipt;
        std::string store;    // "" when unknown (version 1): the store of the moment
        std::string account;  // "" when unknown (version 1): the next account
        EEntryState state = EEntryState::PAID;
        bool operator==(const Entry&) const = default;
    };
    // Ordered by receipt, one entry a receipt.
    using Entries = std::vector<Entry>;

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
        Entries entries;
    };

    // Version 1 (kept to make files of the earlier format in tests).
    static std::string Encode(const Receipts& receipts);
    static std::string EncodeEntries(const Entries& entries);
    // Nothing for text that is not a whole, well-formed set of either version.
    static std::optional<Receipts> Decode(std::string_view bytes);
    static std::optional<Entries> DecodeEntries(std::string_view bytes);

    static ReadResult Read(const std::filesystem::path& file);
    static bool Write(const std::filesystem::path& file, const Entries& entries);

    // Adds or removes one receipt and writes the set. A damaged file is moved
    // aside first and the set starts empty. False when the file could not be
    // read, kept aside or written; the file is then unchanged.
    static bool Add(const std::filesystem::path& file, std::string_view receipt);
    static bool Remove(const std::filesystem::path& file, std::string_view receipt);
    // Adds the entry. A receipt already recorded keeps the store and account
    // it was first recorded under (an account only if it had none, as in the
    // earlier format); only its state changes.
    static bool Put(const std::filesystem::path& file, const Entry& entry);
    // The entries; nothing on the same terms as ReadAll.
    static std::optional<Entries> ReadEntries(const std::filesystem::path& file);
    // The set; nothing when there is none yet (an absent file is created
    // empty), when the file is damaged (moved aside) or unreadable.
    static std::optional<Receipts> ReadAll(const std::filesystem::path& file);
};

}  // namespace Korvane
