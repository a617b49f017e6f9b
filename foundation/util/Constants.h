#pragma once
// Fixed values shared by every subsystem: the game version and platform name,
// scene names, server and web addresses, rarity colours, level caps, texture
// sizes and notification channel ids.
//
// The server endpoints are deployment settings: their defaults come from the
// build (CMake cache variables KORVANE_SERVER_URL, KORVANE_STAGING_SERVER_URL,
// KORVANE_VERSION_URL, KORVANE_LOG_URL) and the executable's --server,
// --version-url and --log-url replace them at start-up. Everything else is
// fixed at build time.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

namespace Korvane {

struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;
};

struct Constants {
    static constexpr int GAME_VERSION = 30;
    static constexpr std::string_view K_PLATFORM_ANDROID = "android";
    static constexpr bool IS_GOOGLE_PLAY = true;

    // The socket endpoint in use (a URL with the Socket.IO path "/core/"):
    // production unless start-up chose staging by the version query.
    static const std::string& SOCKET_SERVER();
    static void SetSocketServer(std::string_view url);
    static const std::string& PRODUCTION_SOCKET_SERVER();
    static const std::string& STAGING_SOCKET_SERVER();
    // --server: replaces both socket endpoints and the one in use. A URL
    // without a path gets "/core/".
    static void SetServerUrl(std::string_view url);
    // The two socket endpoints of a deployment, each as SetServerUrl takes
    // it; the one in use becomes the production one.
    static void SetSocketServers(std::string_view production, std::string_view staging);
    // Bases of the version query ("/addresables") and of the connection-failure
    // report ("/log/can_not_connect").
    static const std::string& VERSION_URL();
    static void SetVersionUrl(std::string_view url);
    static const std::string& LOG_URL();
    static void SetLogUrl(std::string_view url);
    // Back to the build's defaults.
    static void ResetEndpoints();

    static constexpr std::string_view STORE_GOOGLE_PLAY_LINK =
        "https://store.korvane.example/apps/details?id=com.korvane.game";
    static constexpr std::string_view FEEDBACK_EMAIL = "support@korvane.example";
    static constexpr std::string_view PRIVACY_POLICY_LINK =
        "https://www.korvane.example/privacy.html";
    static constexpr std::string_view TERMS_OF_USE_LINK = "https://www.korvane.example/terms.html";

    static constexpr std::string_view K_MAIN_MENU_SCENE_NAME = "menuScene";
    static constexpr std::string_view K_COMBAT_SCENE_NAME = "combatLogic";
    static constexpr std::string_view K_TUTORIAL_SCENE_NAME = "tutorialLogic";
    static constexpr std::string_view K_LOADING_SCENE_NAME = "loading";
    static constexpr std::string_view K_CONNECTION_SCENE_NAME = "connection";
    static constexpr std::string_view K_TUTORIAL_ARENA_SCENE_NAME = "arena00";
    static constexpr std::array<std::string_view, 3> K_ARENA_SCENE_NAMES{"arena01", "arena02",
                                                                         "arena03"};

    static constexpr float VALUE_NOT_FOUND = -404.0f;

    static constexpr float K_COMBAT_SPEED_NORMAL = 1.0f;
    static constexpr float K_COMBAT_SPEED_FAST = 1.5f;
    static constexpr float K_COMBAT_SPEED_DOUBLE = 2.0f;

    static constexpr float K_SHADOW_DISTANCE_FASTEST = 15;
    static constexpr float K_SHADOW_DISTANCE_FANTASTIC = 155;

    // Item rarity colours, indexed by rarity minus 1 (1 common/junk .. 6 runic).
    static constexpr std::array<glm::vec4, 6> K_COLOR_RARITIES{
        glm::vec4(0.86f, 0.86f, 0.86f, 1.0f), glm::vec4(0.24f, 1.0f, 0.34f, 1.0f),
        glm::vec4(0.2f, 0.66f, 1.0f, 1.0f),   glm::vec4(0.89f, 0.38f, 1.0f, 1.0f),
        glm::vec4(1.0f, 0.6f, 0.18f, 1.0f),   glm::vec4(1.0f, 0.95f, 0.33f, 1.0f)};
    // The code part of player names ("#1234") is shown in this grey.
    static constexpr Color32 K_NAME_CODE_COLOR{195, 195, 195, 255};

    static constexpr int K_EMPTY_OBJECT_ID = 0;
    static constexpr int K_NAKED_HEAD_ID = 1;
    static constexpr int K_NAKED_CHEST_ID = 2;
    static constexpr int K_NAKED_FEET_ID = 3;
    static constexpr int K_NAKED_HANDS_ID = 4;

    static constexpr int K_MAX_LEVEL = 51;
    static constexpr int K_MAX_TALENT_POINTS = 131;
    // Experience by level index 0 to 29. The client shows the next-level
    // experience the server sends; it never computes levels from this table.
    static constexpr std::array<int, 30> K_EXP_NEEDED{
        0,      250,    1000,   2000,   4000,    7000,    10000,   14000,   19000,   25000,
        30000,  40000,  55000,  70000,  95000,   120000,  160000,  200000,  270000,  350000,
        450000, 580000, 740000, 940000, 1200000, 1500000, 2000000, 2600000, 3400000, 4500000};

    static constexpr std::string_view K_PREVIEWS_PATH = "GUI Previews/";
    static constexpr std::string_view K_PORTRAITS_PATH = "GUI Previews/Portraits/";
    static constexpr std::string_view K_CONSUMABLE_ITEMS = "GUI Previews/StoreItems/";
    static constexpr std::string_view K_VILLAGE_BUILDINGS = "GUI Previews/Buildings/";
    static constexpr std::string_view K_QUESTS = "GUI Previews/Quests/";

    static constexpr std::string_view ERR_EMAIL_ALREADY_IN_USE = "#ERR_EMAIL_ALREADY_IN_USE";
    static constexpr std::string_view ERR_EMAIL_NOT_VALID = "#ERR_EMAIL_NOT_VALID";
    static constexpr std::string_view UPDATED_EMAIL = "#UPDATED_EMAIL";

    static constexpr int EVENT_TYPE_TOWER = 0;

    static constexpr int GLOBAL_TEXTURE_SIZE = 256;
    static constexpr int HEAD_DIFFUSE_TEXTURE_SIZE = 512;
    static constexpr int HEAD_NORMAL_TEXTURE_SIZE = 512;
    static constexpr int TORSO_DIFFUSE_TEXTURE_SIZE = 512;
    static constexpr int TORSO_NORMAL_TEXTURE_SIZE = 512;
    static constexpr int HAIR_DIFFUSE_TEXTURE_SIZE = 256;
    static constexpr int BEARD_DIFFUSE_TEXTURE_SIZE = 256;

    static constexpr std::string_view ChestChannelId = "chest_channel";
    static constexpr std::string_view EnergyChannelId = "energy_channel";
    static constexpr std::string_view VillageChannelId = "village_channel";
    static constexpr std::string_view ArenaChannelId = "arena_channel";
    static constexpr std::string_view QuestsChannelId = "quests_channel";
    static constexpr std::string_view EventsChannelId = "event_channel";
};

}  // namespace Korvane
