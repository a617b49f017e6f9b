// The cut sequencer against two fighters under a fight controller: which
// fighter, animator, weapon or object each object type reaches (WINNER and
// LOSER by the controller's winner flag, triggers only ever reaching the
// enemy for ENEMY), and which of a cut's sounds play (only while their cut
// is current and the sequence runs).

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "appearance/CharacterComposer.h"
#include "combat/CombatController.h"
#include "combat/FightCharacter.h"
#include "combat/FightCharacterController.h"
#include "combat/PickableObject.h"
#include "fight/CameraSequencer.h"
#include "foundation/sound/SoundManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/fx/Animation.h"
#include "platform/render/Camera.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace Korvane;
using Seq = CameraSequencer;
using Type = Seq::EObjectType;

// Builds camera cuts in code, runs them through a CameraSequencer and reads the outcome from the
// fighters, their weapons and the trace. The fixture's helpers make the fighters and cuts; Begin
// then enters the first cut, and small readers turn the state of both fighters into a string of
// names that a table can hold. Who won is read from the CombatController, so its flag has to be
// set before Begin. The sequencer keeps its cut index between runs, and a test that runs it again
// puts the index back to -1 first.
constexpr const char* K_CONTROLLER = R"({
    "name": "Cut",
    "parameters": [{"name": "Cheer", "type": "trigger"}],
    "layers": [{"name": "Base", "states": [
        {"name": "Idle", "length": 1.0, "loop": true},
        {"name": "Win", "length": 1.0, "loop": true}]}]
})";

class SequencerFightersTest : public Platform::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Platform::Assets::SetRoot(std::filesystem::path(KORVANE_SOURCE_DIR) / "assets");
        // The controller has no transitions, which the readers below count on: "Idle" is left only
        // by a cross-fade or Play, and a set "Cheer" trigger is consumed by nothing, so it stays
        // readable until it is reset.
        controllerAsset = Platform::Anim::AnimatorController::Parse(K_CONTROLLER, "cut");
        ASSERT_TRUE(controllerAsset);
        auto fightObject = Platform::GameObject::Create("CombatController");
        fight = fightObject->AddComponent<CombatController>().Get();
        // Only its winner flag is read here; its own start is not wanted.
        fight->SetEnabled(false);
        player = Fighter("Player", 0);
        enemy = Fighter("Enemy", 1);
        rig = Platform::GameObject::Create("Rig");
        sequencer = Platform::GameObject::Create("Sequencer")->AddComponent<CameraSequencer>();
        // The sequencer holds the fighters and their transforms in separate fields, and both pairs
        // have to be filled. The transforms are plain borrowed pointers.
        sequencer->m_player = Platform::Ref<FightCharacter>(player);
        sequencer->m_enemy = Platform::Ref<FightCharacter>(enemy);
        sequencer->m_playerTransform = &player->GetTransform();
        sequencer->m_enemyTransform = &enemy->GetTransform();
    }

    // Makes a fighter with its animator, composer and controller, and a weapon in the right hand.
    // Both fighters share one controller asset, while each animator keeps its own state. Index 0
    // is the player and 1 the enemy.
    FightCharacter* Fighter(const std::string& name, int index) {
        auto object = Platform::GameObject::Create(name);
        object->AddComponent<Platform::Anim::Animator>(controllerAsset);
        object->AddComponent<CharacterComposer>();
        auto* fighter = object->AddComponent<FightCharacter>().Get();
        fighter->m_characterIndex = index;
        object->AddComponent<FightCharacterController>();
        // The weapon is a child of the fighter and takes its name from it, such as "PlayerWeapon",
        // which is the name SwitchedOff reports.
        auto weapon = Platform::GameObject::Create(name + "Weapon", object);
        fighter->SetRightPObject(weapon->AddComponent<PickableObject>().Get());
        return fighter;
    }

    // Cameras start inactive under "Rig". That parent is the mark for a cut that leaves the camera
    // where it was, as opposed to one that detaches it or hangs it on a fighter.
    Platform::Ref<Platform::GameObject> Camera(const std::string& name) {
        auto object = Platform::GameObject::Create(name, &rig->GetTransform());
        object->AddComponent<Platform::Camera>();
        object->AddComponent<Platform::Animation>()->SetPlayAutomatically(false);
        object->SetActive(false);
        return object;
    }

    // The cut holds a single animation set, so the random choice among sets has one possible
    // result. Its length is that of the camera animation, given in seconds.
    Seq::TCameraCut Cut(float seconds) {
        Seq::TCameraCut cut;
        Seq::TAnimationSet set;
        // The counter gives each camera a name of its own.
        set.camera = Camera("Cam" + std::to_string(cameras++));
        set.cameraAnimation = {"clip", seconds, false};
        cut.randomAnimationSet.push_back(set);
        return cut;
    }

    // Starts the sequence by hand: the active flag is set first, then StepForward moves the index
    // on by one, from -1 to the first cut.
    void Begin() {
        sequencer->m_isSequenceActive = true;
        sequencer->StepForward();
    }

    // The animator is dereferenced unchecked, so the fighter must come from Fighter().
    static Platform::Anim::Animator& AnimatorOf(FightCharacter* fighter) {
        return *fighter->GetComponent<Platform::Anim::Animator>();
    }
    // "Player", "Enemy" or "" for the fighter whose animator fades to "Win".
    std::string FadedToWin() const {
        std::string who;
        for (FightCharacter* f : {player, enemy}) {
            const auto& a = AnimatorOf(f);
            // A fade may be finished or still under way when this is read, so the current and the
            // next state both count. If both fighters faded, the result is "PlayerEnemy", which
            // matches no case, so an extra target is caught too.
            if (a.GetCurrentAnimatorStateInfo(0).IsName("Win") ||
                a.GetNextAnimatorStateInfo(0).IsName("Win"))
                who += f->GetGameObject().GetName();
        }
        return who;
    }
    std::string Cheered() const {
        std::string who;
        for (FightCharacter* f : {player, enemy})
            if (AnimatorOf(f).GetBool("Cheer"))
                who += f->GetGameObject().GetName();
        return who;
    }
    // The objects the cut switched off.
    std::string SwitchedOff() const {
        std::string who;
        for (FightCharacter* f : {player, enemy}) {
            // ActiveSelf is the object's own flag and ignores its parents. A fighter switched off
            // therefore gives "Player" and not "PlayerPlayerWeapon", although the weapon hangs
            // under it.
            if (!f->GetGameObject().ActiveSelf())
                who += f->GetGameObject().GetName();
            if (!f->RightPObject()->GetGameObject().ActiveSelf())
                who += f->RightPObject()->GetGameObject().GetName();
        }
        return who;
    }

    std::shared_ptr<const Platform::Anim::AnimatorController> controllerAsset;
    CombatController* fight = nullptr;
    FightCharacter* player = nullptr;
    FightCharacter* enemy = nullptr;
    Platform::Ref<Platform::GameObject> rig;
    Platform::Ref<CameraSequencer> sequencer;
    int cameras = 0;
};

TEST_F(SequencerFightersTest, ObjectTypesReachTheirFighterByItem) {
    struct Case {
        Type type;
        bool winnerIsPlayer;
        // The camera's parent afterwards: a fighter, "Rig" (left alone) or "" (detached).
        const char* parent;
        const char* crossFade;
        const char* trigger;
        const char* activation;
    };
    // The trigger column is the odd one out. With WINNER and an enemy victory the camera, the fade
    // and the switch-off go to the enemy, but the trigger goes to the player. The weapon types
    // switch off the weapon object, leave the camera under the rig and fade nobody, and still
    // trigger the player. NONE detaches the camera and also triggers the player.
    const Case cases[] = {
        {Type::PLAYER, false, "Player", "Player", "Player", "Player"},
        {Type::ENEMY, true, "Enemy", "Enemy", "Enemy", "Enemy"},
        {Type::WINNER, true, "Player", "Player", "Player", "Player"},
        {Type::WINNER, false, "Enemy", "Enemy", "Player", "Enemy"},
        {Type::LOSER, true, "Enemy", "Enemy", "Player", "Enemy"},
        {Type::LOSER, false, "Player", "Player", "Player", "Player"},
        {Type::PLAYER_WEAPON, true, "Rig", "", "Player", "PlayerWeapon"},
        {Type::ENEMY_WEAPON, true, "Rig", "", "Player", "EnemyWeapon"},
        {Type::NONE, true, "", "", "Player", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " winner is player " +
                     std::to_string(c.winnerIsPlayer));
        // The cases share the fighters, so what the last case left behind has to be undone: an
        // object switched off, a "Win" state or a set trigger would be counted as the work of this
        // one.
        for (FightCharacter* f : {player, enemy}) {
            f->GetGameObject().SetActive(true);
            f->RightPObject()->GetGameObject().SetActive(true);
            AnimatorOf(f).Play("Idle", 0);
            AnimatorOf(f).ResetTrigger("Cheer");
        }
        fight->m_winnerIsPlayer = c.winnerIsPlayer;
        // Five seconds are far more than the few frames stepped below, so the cut stays current
        // during the checks.
        Seq::TCameraCut cut = Cut(5.0f);
        Seq::TAnimationSet& set = cut.randomAnimationSet[0];
        // The type under test goes into four places of the one cut: camera parent, cross-fade,
        // trigger and activation.
        set.cameraParent = c.type;
        set.listAnimatorCrossFades.push_back({c.type, "Win", 0.0f, 0, 0.0f});
        cut.otherObjectAnimationsByReference.push_back({c.type, "Cheer", 0.0f});
        Seq::TObjectActivation off;
        off.obj = c.type;
        off.activate = false;
        off.onStart = true;
        cut.objectsToActivate.push_back(off);
        // The list below receives a copy of the cut, but the copied reference still means the same
        // camera object, so this pointer shows what the sequencer does to it.
        Platform::GameObject* camera = set.camera.Get();
        sequencer->listCameraCuts = {cut};
        sequencer->m_sequenceIndex = -1;

        Begin();
        // Parent and fade are checked before any frame has passed: both have to be in place when
        // StepForward returns.
        const Platform::Transform* parent = camera->GetTransform().GetParent();
        EXPECT_EQ(parent ? parent->GetGameObject().GetName() : "", c.parent);
        EXPECT_EQ(FadedToWin(), c.crossFade);
        // The trigger is read one frame later than the parent and the fade, though its delay is 0.
        Step();
        EXPECT_EQ(Cheered(), c.trigger);
        // The activation is given three more frames before it is read.
        for (int frame = 0; frame < 3; ++frame) Step();
        EXPECT_EQ(SwitchedOff(), c.activation);
        // Ends the sequence and stops its routines, so that nothing still waiting in this case
        // acts on the next one.
        sequencer->EndSequence();
        sequencer->StopAllRoutines();
    }
}

TEST_F(SequencerFightersTest, SoundsPlayOnlyInTheirCutWhileTheSequenceRuns) {
    SoundManager* sound = SoundManager::GetInstance();
    ASSERT_NE(sound, nullptr);
    Platform::TraceCapture capture;
    // Gives the labels played so far, in order. It reads the capture from its start on each call,
    // so "SHOUT" is still in the list at the second check, and the capture has to be cleared
    // before the last part.
    auto played = [&] {
        std::vector<std::string> labels;
        for (const auto& line : capture.Lines("sound_play"))
            labels.push_back(nlohmann::json::parse(line).value("label", ""));
        return labels;
    };
    // Takes the cut by value and hands it back, so calls can be nested to put several sounds into
    // one cut.
    auto withSound = [](Seq::TCameraCut cut, const char* label, float delay) {
        Seq::TSound s;
        s.label = label;
        s.delay = delay;
        cut.sounds.push_back(s);
        return cut;
    };
    // The first cut's late sound comes after its cut is over; the second
    // cut's, after the sequence was ended (the skip button).
    sequencer->listCameraCuts = {withSound(withSound(Cut(0.5f), "SHOUT", 0.0f), "EVADE", 2.0f),
                                 withSound(Cut(5.0f), "DROP_SWORD", 1.0f)};
    // The sounds must be loaded first. A sound that stays silent because its data is missing would
    // prove nothing about the cut it belongs to. Sixty frames are the limit for the wait.
    auto loads = sequencer->LoadSounds();
    for (int frame = 0; frame < 60 && !loads.IsDone(); ++frame) Step();
    ASSERT_TRUE(loads.IsCompleted());
    for (const char* label : {"SHOUT", "EVADE", "DROP_SWORD"})
        ASSERT_TRUE(sound->GetSounds(label)->IsLoaded()) << label;

    Begin();
    Advance(0.2);
    EXPECT_EQ(played(), std::vector<std::string>{"SHOUT"});
    // Now at 0.8 s: the first cut ended at 0.5 s and the second is current. "EVADE" would be due
    // at 2.0 s and "DROP_SWORD" at 0.5 + 1.0 = 1.5 s, so both are still waiting.
    Advance(0.6);
    ASSERT_EQ(sequencer->m_sequenceIndex, 1);
    sequencer->EndSequence();
    // Runs on to 3.8 s, well past both due times, so either sound would have shown up by then.
    Advance(3.0);
    EXPECT_EQ(played(), std::vector<std::string>{"SHOUT"})
        << "a sound of a cut already left, or of an ended sequence, played";

    // The same delayed sound plays when its cut is still current.
    capture.Clear();
    sequencer->listCameraCuts = {withSound(Cut(5.0f), "DROP_SWORD", 1.0f)};
    // Back to before the first cut, so that Begin enters index 0 of the new list, which has a
    // single cut.
    sequencer->m_sequenceIndex = -1;
    Begin();
    // Past the delay of 1 s and well within the cut's 5 s.
    Advance(1.2);
    EXPECT_EQ(played(), std::vector<std::string>{"DROP_SWORD"});
}

}  // namespace
