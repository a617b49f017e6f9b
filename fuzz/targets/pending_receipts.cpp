// The pending purchase receipts file: decoded, and what decodes encodes back
// to the same set; then read, added to and removed from on disk the way the
// store flow does.

#include <cstdlib>
#include <fstream>
#include <system_error>

#include "foundation/settings/PendingReceiptsFile.h"
#include "fuzz/FuzzClient.h"
#include "fuzz/FuzzTarget.h"

using Korvane::PendingReceiptsFile;

// Checks the receipts format twice, first in memory and then through a file in a scratch folder.
// Both passes use the same raw input bytes, and a set that changes on the way aborts the run.
KORVANE_FUZZ_TARGET(pending_receipts) {
    const std::string_view bytes = Korvane::Fuzz::AsText(data, size);
    // Refused bytes skip this check. The decoded sets are compared rather than the bytes, so an
    // input need not be written exactly as Encode would write it.
    if (const auto receipts = PendingReceiptsFile::Decode(bytes)) {
        const auto again = PendingReceiptsFile::Decode(PendingReceiptsFile::Encode(*receipts));
        if (!again || *again != *receipts)
            std::abort();
    }

    Korvane::Fuzz::Client::Get();
    const std::filesystem::path folder = Korvane::Fuzz::ScratchFolder() / "receipts";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / PendingReceiptsFile::kFileName;
    {
        // The inner scope closes the stream, so the bytes are flushed before Read opens the file.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const PendingReceiptsFile::ReadResult read = PendingReceiptsFile::Read(file);
    if (read.status == PendingReceiptsFile::EReadStatus::OK && !read.receipts.empty()) {
        const std::string first = *read.receipts.begin();
        // Removal must come first: taking out one receipt and adding it back has to restore the
        // starting set.
        if (!PendingReceiptsFile::Remove(file, first) || !PendingReceiptsFile::Add(file, first))
            std::abort();
        const auto back = PendingReceiptsFile::ReadAll(file);
        if (!back || *back != read.receipts)
            std::abort();
    } else {
        (void)PendingReceiptsFile::Add(file, "receipt\n\\1");
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
