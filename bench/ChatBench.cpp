// Live channel messages into the menu's chat window: each one routed,
// formatted into a pooled line (the oldest released past 200 kept) and
// previewed, as the server's events raise them. Run 10,000 times; the
// counters tell the lines shown and the instances ever made.

#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/UISetup.h"
#include "menu/chat/ChatScene.h"
#include "menu/chat/ChatUI.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

using namespace Korvane;
using Json = nlohmann::ordered_json;

namespace {

// Builds the chat window, announces one channel, then raises a message event per round through the
// same CoreManager events. What is timed is the whole Invoke call plus the making of a new id.
void BM_LiveChannelMessage(benchmark::State& state) {
    Platform::Log::SetConsoleEnabled(false);
    Platform::Engine::Init({std::make_unique<Platform::ManualClock>()});
    Localization::LocalizationManager::LoadHelperEnglishLanguage();
    Localization::LocalizationManager::LoadLanguage(Localization::Language::English);
    UISetup::Install();
    // The sender below is "ann", so the messages are not the player's own.
    CharacterManager::Player.CharacterId = "me";
    {
        auto root = Platform::GameObject::Create("Menu");
        auto refs = root->AddComponent<SceneReferences>();
        Platform::Ref<ChatUI> chat = ChatScene::Build(*refs);
        Platform::Engine::Step(1.0 / 60.0);
        // Announces the channel before any message is raised; its id, "english", is the one the
        // messages carry in channel_id.
        CoreManager::OnChatConversationsReceived.Invoke(
            Json{{"channels", Json::array({{{"id", "english"}, {"name", "English"}}})}});

        // Made once and reused: only message_id changes from round to round, so building the other
        // fields is not measured.
        Json message = {{"message_id", ""},
                        {"channel_id", "english"},
                        {"character_id", "ann"},
                        {"character_name", "Ann#1234"},
                        {"character_rank", "4"},
                        {"date", "1767000000"},
                        {"message", "a line of chat <b>with</b> some markup, about 60 chars"}};
        int64_t n = 0;
        for (auto _ : state) {
            // The increment comes first, so the ids run m1, m2 up to m10000 and no two messages in
            // a run share one.
            message["message_id"] = "m" + std::to_string(++n);
            CoreManager::OnChatChannelMessageReceived.Invoke(message, EConversationType::CHANNEL);
        }
        state.SetItemsProcessed(state.iterations());
        // Both counters are read once after the last message, while the window still exists.
        state.counters["shown_lines"] = static_cast<double>(chat->ShownLineCount());
        state.counters["free_lines"] = static_cast<double>(chat->chatLinesPool->FreeCount());
    }
    // Undoes the set-up in reverse order, after the scope above has let go of its references to
    // the chat.
    UISetup::Uninstall();
    Localization::LocalizationManager::Shutdown();
    Platform::Engine::Shutdown();
}
// The round count is fixed, so the line counters always describe the same number of messages. With
// 200 lines kept, 10,000 messages leave the window full for nearly the whole run.
BENCHMARK(BM_LiveChannelMessage)->Iterations(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
