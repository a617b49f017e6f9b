/*
 * Builds a complete fight in one call and leaves the stepping to the caller. SetUp first empties
 * the shared records and loads the item catalogues, then creates the ground and both fighters,
 * dresses them one after the other, and only then adds the combat controller and the sticks. A
 * failing stage stops it with false and a reason in refusal, keeping what was already built. The
 * records, catalogues and fight data are global, so TearDown has to empty them before other tests
 * rely on them.
 */
#pragma once
// Two fighters from the shipped template in a running fight: each dressed
// from its record through the character loader (a sword in the right hand,
// the bare body), with its capsule and body on a ground, root motion on,
// the fight controller settling their blows, and a scripted stick calling
// Move every frame. Shared by the duel test and the duel benchmark.
//
//   TemplateDuel duel;
//   if (!duel.SetUp(side, side, common)) FAIL() << duel.refusal;
//   for (...) Platform::Engine::Step(1.0 / 60.0);
//
// The engine must be running on a manual clock before SetUp.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "combat/CharacterParser.h"
#include "combat/CombatController.h"
#include "combat/FightCharacter.h"
#include "combat/FightCharacterController.h"
#include "combat/FighterComponentTypes.h"
#include "combat/data/CombatActionsLogger.h"
#include "combat/data/CombatDataManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/CustomizationDatabase.h"
#include "foundation/data/ItemDefinitionsDatabase.h"
#include "foundation/data/ItemTypesDatabase.h"
#include "foundation/sound/SoundManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/prefab/PrefabLoader.h"
#include "tests/blows/ScriptedStick.h"

namespace Korvane::Testing {

struct TemplateDuel {
    using Json = nlohmann::ordered_json;
    static constexpr double K_STEP = 1.0 / 60.0;
    // The fixture catalogue's iron sword.
    static constexpr int K_SWORD = 1006;

    // These point at components owned by their game objects, not by this struct. They are null
    // until SetUp gets to them, and after a refusal some may be set and others not.
    CombatController* combat = nullptr;
    FightCharacter* player = nullptr;
    FightCharacter* enemy = nullptr;
    std::string refusal;

    bool SetUp(const Json& playerSide, const Json& enemySide, const Json& common,
               float distance = 4.0f, uint32_t seed = 7) {
        const std::filesystem::path root(KORVANE_SOURCE_DIR);
        Platform::Assets::SetRoot(root / "assets");
        // Seeded before the fighters exist, so that random draws made during the set-up also
        // repeat for the same seed.
        Platform::Random::InitState(seed);
        RegisterFighterComponentTypes();
        Platform::Physics::ApplySettings("Settings/Physics");
        // Make appends to the global records, so a second duel would otherwise add its body items
        // to those of the first.
        CharacterManager::ResetForTesting();
        CharacterParser::ResetForTesting();
        if (!CustomizationDatabase::GetInstance())
            CustomizationDatabase::Create();
        CombatActionsLogger::GetInstance()->ClearAttacksList();
        if (!LoadCatalogues(root / "tools/game-server/fixtures/initial_data.json"))
            return Refuse("the item catalogues did not load");
        // Nested braces of key and value pairs become JSON objects here, so the three sides end up
        // under one "data" key.
        Json message = {
            {"data", {{"player", playerSide}, {"enemy", enemySide}, {"common", common}}}};
        if (!CombatDataManager::GetInstance()->SetData(message))
            return Refuse("fight data refused");

        auto ground = Platform::GameObject::Create("Ground");
        auto box = ground->AddComponent<Platform::BoxCollider>();
        // One unit high and centred at -0.5, the box has its top face at y = 0, the height at
        // which the enemy is placed.
        box->SetSize({200, 1, 200});
        box->SetCenter({0, -0.5f, 0});

        auto asset = Platform::PrefabLoader::Load("Prefabs/Fighter");
        if (!asset)
            return Refuse("no fighter template");
        player = Make(*asset, "Player", 0, CharacterManager::Player);
        enemy = Make(*asset, "Enemy", 1, CharacterManager::Enemy);
        if (!player || !enemy)
            return Refuse("the template has no fighter");
        // The default distance of 4 lies beyond the stick's reach of 1.3, so the fighters walk
        // towards each other before the first swing.
        enemy->GetTransform().SetPosition({0, 0, distance});
        enemy->GetTransform().SetEulerAngles({0, 180, 0});
        player->m_enemy = Platform::Ref<FightCharacter>(enemy);
        enemy->m_enemy = Platform::Ref<FightCharacter>(player);

        // The composers map their skeletons when they start.
        Platform::Engine::Step(K_STEP);
        for (FightCharacter* f : {player, enemy}) {
            // The loader refuses while it is busy, so each fighter is dressed to the end before
            // the next one is loaded.
            if (!CharacterParser::LoadCharacter(*f, nullptr))
                return Refuse("the character loader was busy");
            auto dressing = f->UpdateCharacter(true);
            // Dressing runs over frames, so the engine is stepped while waiting: at most 300
            // steps, 5 seconds of engine time. Running out of steps, ending without completing and
            // having no object in the right hand are all refused below.
            for (int i = 0; i < 300 && !dressing.IsDone(); ++i) Platform::Engine::Step(K_STEP);
            if (!dressing.IsCompleted() || !f->RightPObject())
                return Refuse(f->GetGameObject().GetName() + " was not dressed with its sword");
        }

        auto combatObject = Platform::GameObject::Create("CombatController");
        combat = combatObject->AddComponent<CombatController>().Get();
        combat->m_player = Platform::Ref<FightCharacter>(player);
        combat->m_enemy = Platform::Ref<FightCharacter>(enemy);
        // Over a billion, a count of received attacks that no duel reaches.
        combat->aiMaxAttacksReceivedToForceAttack = 1 << 30;
        combat->SetCombatActive(true);
        for (FightCharacter* f : {player, enemy}) {
            FightCharacter* other = f == player ? enemy : player;
            auto animator = f->GetComponent<Platform::Anim::Animator>();
            animator->SetApplyRootMotion(true);
            animator->SetBool("entrySkipped", true);
            f->GetComponent<FightCharacterController>()->SetEnemy(&other->GetTransform());
            f->GetGameObject().AddComponent<ScriptedStick>()->opponent =
                Platform::Ref<FightCharacter>(other);
            f->Init(true);
        }
        combat->SubscribeFighterEvents();
        // The fight's sounds are the fight flow's to load; a duel plays none.
        if (auto* sound = SoundManager::GetInstance())
            sound->K_SOUND_IS_ON = false;
        // Cleared a second time, so that the log starts with the duel and not with entries from
        // the set-up.
        CombatActionsLogger::GetInstance()->ClearAttacksList();
        return true;
    }

    // Records, catalogues and the fight's data back to empty.
    static void TearDown() {
        CombatActionsLogger::GetInstance()->ClearAttacksList();
        CombatDataManager::GetInstance()->ClearData();
        CharacterManager::ResetForTesting();
        ItemTypesDatabase::ResetForTesting();
        ItemDefinitionsDatabase::ResetForTesting();
    }

private:
    // Returns false in every case, so that SetUp can record the reason and leave in one statement.
    bool Refuse(std::string why) {
        refusal = std::move(why);
        return false;
    }

    // Gives a copy of the first subcommand with that name, in file order. If there is none, or the
    // fixture did not parse, it gives an empty object, and indexing that yields null instead of
    // throwing.
    static Json Subcommand(const Json& fixture, const std::string& command) {
        if (fixture.is_object() && fixture.contains("packs"))
            for (const Json& pack : fixture["packs"])
                for (const Json& sub : pack)
                    if (sub.value("command", "") == command)
                        return sub;
        return Json::object();
    }

    static bool LoadCatalogues(const std::filesystem::path& path) {
        std::ifstream in(path);
        // With exceptions turned off, a missing or malformed file gives a discarded value, which
        // Subcommand treats like a fixture without packs.
        const Json fixture = Json::parse(in, nullptr, false);
        ItemTypesDatabase::ResetForTesting();
        ItemDefinitionsDatabase::ResetForTesting();
        // The definitions are added only once the types were accepted.
        return ItemTypesDatabase::AddTypes(
                   Subcommand(fixture, "s_update_items_types")["items_types"]) &&
               ItemDefinitionsDatabase::AddDefinitions(
                   Subcommand(fixture, "s_update_items_definition")["items_definition"]);
    }

    static InventoryItemPtr Item(int definition, const std::string& id, bool shared) {
        auto def = ItemDefinitionsDatabase::Find(definition);
        if (!def)
            return nullptr;
        auto item = std::make_shared<InventoryItem>();
        item->ItemDefinition = def;
        item->ItemInfo.MongoId = id;
        item->ItemInfo.ExcelId = definition;
        item->ItemInfo.DefinitionExcelId = definition;
        item->IsSharedItem = shared;
        return item;
    }

    // The bare body as shared items, an owned sword in the right hand.
    static FightCharacter* Make(const Platform::PrefabAsset& asset, const std::string& name,
                                int index, CharacterData& record) {
        // Ids missing from the catalogue are skipped silently. A missing sword is not reported
        // here either; that is left to SetUp's check of the right hand.
        for (int id = 0; id <= 4; ++id)
            if (auto shared = Item(id, "shared-" + std::to_string(id), true))
                record.SharedItemsList.push_back(shared);
        const std::string swordId = name + "-sword";
        if (auto sword = Item(K_SWORD, swordId, false))
            record.InventoryDictionary()[swordId] = sword;
        // The same id has to be the item's MongoId, its inventory key and the equipped reference.
        // It is built from the fighter's name, such as "Player-sword", so the two swords stay
        // distinct.
        record.RHandEqObj = swordId;
        auto object = asset.Instantiate();
        FightCharacter* fighter = object ? object->GetComponent<FightCharacter>().Get() : nullptr;
        if (!fighter)
            return nullptr;
        object->SetName(name);
        fighter->m_characterIndex = index;
        // The fighter gets the address of CharacterManager's own record, filled above before the
        // template is instantiated.
        fighter->SetCharacterData(&record);
        return fighter;
    }
};

}  // namespace Korvane::Testing
