#pragma once
// The tutorial's narrator: speaks a list of localized sentences in a speech
// bubble, with one of three mood pictures, a press on the screen moving to
// the next one. The bubble's animation drives the cycle: its events fill the
// bubble (UpdateCurrentSentence), allow one press (EnableScreenPress), play
// the voice (PlaySound) and close the speech (OnCloseAnimation).
//
// GetInstance never returns null: with no live narrator a bare one answers.

#include <string>
#include <vector>

#include "foundation/data/GlobalInfo.h"
#include "platform/core/Component.h"
#include "platform/ui/UIEvent.h"

namespace Platform {
namespace Anim {
class Animator;
}
class Canvas;
class Image;
class Text;
}  // namespace Platform

namespace Korvane {

enum class EAnnouncerMood : int { NORMAL = 0, FIGHT = 1, UPSET = 2 };

enum class ESpeechType : int {
    NONE = 0,
    SELECT_CLASS = 1,
    MENU_FIGHT_BUTTON_FIRST = 2,
    CAMPAIGN_MODE = 3,
    CAMPAIGN_CHAPTER_AND_MAP = 4,
    CAMPAIGN_NODE_AND_FIGHT = 5,
    INVENTORY = 6,
    SELECT_ARMOR = 7,
    EQUIP_ARMOR = 8,
    AFTER_EQUIP_ARMOR = 9,
    INVENTORY_AND_MELT_GLOVES = 10,
    MELT_REMINDER = 11,
    IMPROVE_WEAPON = 12,
    SHOP_CHEST = 13,
    OPEN_CHEST = 14,
    ENTER_ARENA = 15,
    MENU_FIGHT_BUTTON_SECOND = 16,
    VILLAGE = 17,
    VILLAGE_BUILDING_INFO = 18,
    TALENT_POINT = 19,
    ARENA_PROTECTORS = 20,
    LOSE_COMBAT = 21,
    QUESTS = 22,
    TOWER_EVENT = 23,
};

struct AnnouncerSentence {
    // A "#" localization key; "@1" and "@2" take the values.
    std::string literal;
    std::vector<EServerConstants> values;
    // Sprite key of the sentence's picture; empty for none.
    std::string image;
    EAnnouncerMood mood = EAnnouncerMood::NORMAL;

    // The sentence's text: two values at most, more give an empty text.
    std::string Text() const;
};

struct AnnouncerSpeech {
    ESpeechType speechType = ESpeechType::NONE;
    std::vector<AnnouncerSentence> sentences;
    Platform::UIEvent<> OnEnd;
};

// The argument of a scene-bound SaySentences call.
class AnnouncerSpeechTypeContainer : public Platform::Component {
public:
    ESpeechType announcerSpeechType = ESpeechType::NONE;
};

class Announcer : public Platform::Component {
public:
    static Announcer* GetInstance();

    // Set in the scene.
    Platform::Ref<Platform::Canvas> ownCanvas;
    Platform::Ref<Platform::Text> textBubble;
    Platform::Ref<Platform::Text> textBubbleWithImage;
    Platform::Ref<Platform::Image> textBubbleImage;
    Platform::Ref<Platform::Anim::Animator> animator;
    Platform::Ref<Platform::GameObject> imageNormal, imageFight, imageUpset;
    std::vector<AnnouncerSpeech> announcerSpeeches;

    Platform::UIEvent<> OnEndSentences;
    std::vector<AnnouncerSentence> sentences;
    int currentSentenceIndex = -1;
    bool canPressScreen = false;

    // Loads the first speech of that type (none: the last one stays) and starts it.
    void SaySentences(const AnnouncerSpeechTypeContainer& container);
    void ShowNextSentence();
    // Called by the bubble animation's events.
    void UpdateCurrentSentence();
    void EnableScreenPress();
    void PlaySound();
    void OnCloseAnimation();
    // Bound to a full-screen press area.
    void OnPressScreen();

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Korvane
