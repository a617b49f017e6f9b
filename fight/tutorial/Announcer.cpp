/*
 * Plays one speech at a time as a cycle between this code and the bubble's animation. SaySentences
 * copies the chosen speech into sentences and OnEndSentences, and ShowNextSentence fires an
 * animator trigger. The animation's events then call back to fill the bubble and permit a press.
 * An accepted press moves on by one sentence; past the last one the bubble is told to hide, and
 * OnCloseAnimation runs the end event.
 */
#include "fight/tutorial/Announcer.h"

#include <nlohmann/json.hpp>

#include "foundation/localization/LocalizationManager.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/ui/SetShown.h"
#include "foundation/util/TextReplace.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Korvane {
namespace {

Platform::Ref<Announcer>& Registered() {
    static Platform::Ref<Announcer> instance;
    return instance;
}

}  // namespace

std::string AnnouncerSentence::Text() const {
    if (values.size() > 2)
        return "";
    std::string text = Localization::LocalizationManager::GetLocalizedValue(literal);
    const GlobalInfo& info = GlobalInfo::GetInstance();
    // The first value goes in before "@2" is looked for. With a single value, an "@2" in the
    // sentence stays as it is.
    if (!values.empty())
        ReplaceAll(text, "@1", info.GetStringFromConstant(values[0]));
    if (values.size() == 2)
        ReplaceAll(text, "@2", info.GetStringFromConstant(values[1]));
    return text;
}

Announcer* Announcer::GetInstance() {
    // The registered narrator is looked up on each call, so one that wakes later takes over from
    // the bare one, which is made once and kept.
    if (Announcer* live = Registered().Get())
        return live;
    static Announcer* const bare = new Announcer();
    return bare;
}

void Announcer::Awake() {
    if (!Registered().Get())
        Registered() = Platform::Ref<Announcer>(*this);
}

void Announcer::OnDestroy() {
    if (Registered().Get() == this)
        Registered().Reset();
}

void Announcer::SaySentences(const AnnouncerSpeechTypeContainer& container) {
    if (Platform::Canvas* canvas = ownCanvas.Get())
        canvas->SetEnabled(true);
    // ShowNextSentence counts up before it reads, so -1 makes the first sentence index 0.
    currentSentenceIndex = -1;
    for (const AnnouncerSpeech& speech : announcerSpeeches) {
        if (speech.speechType != container.announcerSpeechType)
            continue;
        sentences = speech.sentences;
        OnEndSentences = speech.OnEnd;
        break;
    }
    Platform::Trace::Emit("announcer",
                          {{"speech", static_cast<int>(container.announcerSpeechType)}});
    ShowNextSentence();
}

void Announcer::ShowNextSentence() {
    // With two sentences, the calls after SaySentences give index 0 and 1 with "Show", then 2 with
    // "Hide". An empty list hides at once.
    ++currentSentenceIndex;
    const bool more = currentSentenceIndex < static_cast<int>(sentences.size());
    if (Platform::Anim::Animator* bubble = animator.Get())
        bubble->SetTrigger(more ? "Show" : "Hide");
}

void Announcer::UpdateCurrentSentence() {
    if (currentSentenceIndex < 0 || currentSentenceIndex >= static_cast<int>(sentences.size()))
        return;
    const AnnouncerSentence& sentence = sentences[static_cast<size_t>(currentSentenceIndex)];
    const std::string text = sentence.Text();
    const bool withImage = !sentence.image.empty();
    SetShown(textBubble, !withImage);
    SetShown(textBubbleWithImage, withImage);
    SetShown(textBubbleImage, withImage);
    if (withImage) {
        if (Platform::Text* bubble = textBubbleWithImage.Get())
            bubble->SetText(text);
        if (Platform::Image* picture = textBubbleImage.Get())
            picture->SetSprite(sentence.image);
    } else if (Platform::Text* bubble = textBubble.Get()) {
        bubble->SetText(text);
    }
    SetShown(imageNormal, sentence.mood == EAnnouncerMood::NORMAL);
    SetShown(imageFight, sentence.mood == EAnnouncerMood::FIGHT);
    SetShown(imageUpset, sentence.mood == EAnnouncerMood::UPSET);
    Platform::Trace::Emit("announcer", {{"sentence", currentSentenceIndex}, {"text", text}});
}

void Announcer::EnableScreenPress() {
    canPressScreen = true;
}

void Announcer::PlaySound() {
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayFX("UI_ANNOUNCER", false, 1.0f, EVolumeType::GUI);
}

void Announcer::OnCloseAnimation() {
    if (Platform::Canvas* canvas = ownCanvas.Get())
        canvas->SetEnabled(false);
    // The canvas is already off and the event is copied, because a listener may start the next
    // speech, which turns the canvas on and replaces OnEndSentences.
    const Platform::UIEvent<> end = OnEndSentences;
    end.Invoke();
}

void Announcer::OnPressScreen() {
    if (!canPressScreen)
        return;
    // Cleared first, so further presses do nothing until EnableScreenPress runs again.
    canPressScreen = false;
    ShowNextSentence();
}

}  // namespace Korvane
