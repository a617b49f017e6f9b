#include "foundation/settings/PendingReceiptsFile.h"

#include <charconv>

#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace Korvane {
namespace {

constexpr const char* kTag = "PendingReceipts";
constexpr std::string_view kHeader = "korvane-pending-receipts 1";

std::string Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n')
            return std::nullopt;
        if (c != '\\') {
            out.push_back(c);
            continue;
        }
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

bool Change(const fs::path& file, std::string_view receipt, bool add) {
    auto read = PendingReceiptsFile::Read(file);
    switch (read.status) {
        case PendingReceiptsFile::EReadStatus::OK:
            break;
        case PendingReceiptsFile::EReadStatus::ABSENT:
        case PendingReceiptsFile::EReadStatus::EMPTY:
            read.receipts.clear();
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
            read.receipts.clear();
            break;
        }
    }
    if (add) {
        read.receipts.emplace(receipt);
    } else {
        read.receipts.erase(std::string(receipt));
    }
    if (!PendingReceiptsFile::Write(file, read.receipts)) {
        Platform::Log::Error(kTag, "cannot write " + file.string() + "; set unchanged");
        return false;
    }
    return true;
}

}  // namespace

std::string PendingReceiptsFile::Encode(const Receipts& receipts) {
    std::string out(kHeader);
    out += '\n';
    out += std::to_string(receipts.size());
    out += '\n';
    for (const auto& receipt : receipts) {
        out += Escape(receipt);
        out += '\n';
    }
    return out;
}

std::optional<PendingReceiptsFile::Receipts> PendingReceiptsFile::Decode(std::string_view bytes) {
    auto header = NextLine(bytes);
    if (!header || *header != kHeader)
        return std::nullopt;
    auto countLine = NextLine(bytes);
    if (!countLine || countLine->empty())
        return std::nullopt;
    size_t count = 0;
    auto [end, ec] =
        std::from_chars(countLine->data(), countLine->data() + countLine->size(), count);
    if (ec != std::errc() || end != countLine->data() + countLine->size())
        return std::nullopt;
    // Each receipt takes at least its line feed; a larger count is damage.
    if (count > bytes.size())
        return std::nullopt;
    Receipts receipts;
    for (size_t i = 0; i < count; ++i) {
        auto line = NextLine(bytes);
        if (!line)
            return std::nullopt;
        auto receipt = Unescape(*line);
        if (!receipt || !receipts.insert(std::move(*receipt)).second)
            return std::nullopt;
    }
    if (!bytes.empty())
        return std::nullopt;
    return receipts;
}

PendingReceiptsFile::ReadResult PendingReceiptsFile::Read(const fs::path& file) {
    std::error_code ec;
    const auto status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found)
        return {EReadStatus::ABSENT, {}};
    if (ec || !fs::is_regular_file(status))
        return {EReadStatus::UNREADABLE, {}};
    auto bytes = Platform::Files::ReadAll(file);
    if (!bytes)
        return {EReadStatus::UNREADABLE, {}};
    if (bytes->empty())
        return {EReadStatus::EMPTY, {}};
    auto receipts = Decode(*bytes);
    if (!receipts)
        return {EReadStatus::DAMAGED, {}};
    return {EReadStatus::OK, std::move(*receipts)};
}

bool PendingReceiptsFile::Write(const fs::path& file, const Receipts& receipts) {
    return Platform::Files::WriteAtomically(file, Encode(receipts));
}

bool PendingReceiptsFile::Add(const fs::path& file, std::string_view receipt) {
    return Change(file, receipt, true);
}

bool PendingReceiptsFile::Remove(const fs::path& file, std::string_view receipt) {
    return Change(file, receipt, false);
}

std::optional<PendingReceiptsFile::Receipts> PendingReceiptsFile::ReadAll(const fs::path& file) {
    auto read = Read(file);
    switch (read.status) {
        case EReadStatus::OK:
            return std::move(read.receipts);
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
