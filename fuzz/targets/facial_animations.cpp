// The face animations asset ("Singletons/FacialAnimationDatabase") as the
// fighter's face loads it, then indexed and asked for each kind and a known
// identifier, the way the face picks what to play.

#include <fstream>
#include <system_error>

#include "combat/FacialAnimationDatabase.h"
#include "fuzz/FuzzClient.h"
#include "fuzz/FuzzTarget.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"

using Korvane::FacialAnimationDatabase;

KORVANE_FUZZ_TARGET(facial_animations) {
    Korvane::Fuzz::Client& client = Korvane::Fuzz::Client::Get();
    const std::filesystem::path root = Korvane::Fuzz::ScratchFolder() / "face-assets";
    std::filesystem::create_directories(root / "Singletons");
    {
        std::ofstream out(root / "Singletons" / "FacialAnimationDatabase.json",
                          std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const std::filesystem::path savedRoot = Platform::Assets::Root();
    Platform::Assets::SetRoot(root);
    if (auto database = FacialAnimationDatabase::CreateFromAsset()) {
        database->Initialize();
        for (int kind = 0;
             kind <= static_cast<int>(FacialAnimationDatabase::EAnimationType::VICTORY); ++kind) {
            const auto type = static_cast<FacialAnimationDatabase::EAnimationType>(kind);
            if (auto curve = database->GetRandomAnimationOfType(type))
                (void)database->GetAnimationWithIdentifier(curve->m_id);
        }
        Platform::Destroy(database->GetGameObject());
    }
    Platform::Assets::SetRoot(savedRoot);
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    // The next frame takes the object away.
    client.Reset();
    return 0;
}
