// anim-graph: prints an animator controller as a readable graph.
//
//   anim-graph assets/Animators/FightSet0.json
//   anim-graph --key Animators/FightSet0 [--assets DIR]
//
// A controller the loader refuses prints its reason and exits with 1.

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Assets.h"
#include "platform/core/Files.h"
#include "tools/anim-graph/AnimGraph.h"

namespace {

// Returns the exit code 2 so that main can print the usage and leave in one statement; --help
// drops it and exits with 0.
int Usage() {
    std::cerr << "usage: anim-graph FILE.json\n"
                 "       anim-graph --key Animators/<Name> [--assets DIR]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string file, key, assets;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An option needs a value after it. As the last argument, "--key" fails this test and,
        // starting with '-', the file test too, so it ends in the usage text, as does a second
        // file name.
        if ((arg == "--key" || arg == "--assets") && i + 1 < argc) {
            (arg == "--key" ? key : assets) = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            Usage();
            return 0;
        } else if (!arg.empty() && arg[0] != '-' && file.empty()) {
            file = arg;
        } else {
            return Usage();
        }
    }
    // Equal means both given or both absent; exactly one source is accepted.
    if (file.empty() == key.empty())
        return Usage();

    std::shared_ptr<const Platform::Anim::AnimatorController> controller;
    if (!key.empty()) {
        // The root has to be set before Load, which looks the key up in the assets. With a plain
        // file, --assets is accepted but has no effect.
        if (!assets.empty())
            Platform::Assets::SetRoot(assets);
        controller = Platform::Anim::AnimatorController::Load(key);
    } else {
        const auto text = Platform::Files::ReadAll(file);
        if (!text) {
            std::cerr << "anim-graph: cannot read " << file << "\n";
            return 1;
        }
        controller = Platform::Anim::AnimatorController::Parse(*text, file);
    }
    if (!controller)
        return 1;  // the loader logged why
    std::cout << Korvane::Tools::FormatAnimatorGraph(*controller);
    return 0;
}
