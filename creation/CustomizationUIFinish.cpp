// The creation screen's finishing side: the confirmation and name pages,
// the record written, the look's wire form, the upload and its two replies,
// the back button and the printed values.

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "connection/ExistingCoreManager.h"
#include "creation/CustomizationUI.h"
#include "creation/ICustomizationTextures.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/CustomizationDatabase.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/scenes/LoadingManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/sound/EVolumeType.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/SetShown.h"
#include "foundation/util/EColor.h"
#include "foundation/util/Utils.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "platform/core/Trace.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace Korvane {
namespace {

// Takes a finished look from the confirmation to the server's answer. Confirming opens the name
// page or, once the tutorial is done, goes straight to the send. A send copies the screen's record
// into the player record, builds an ordered map from it, registers two reply handlers and then
// passes the map to the connection. A good reply loads the menu scene, a taken name frees the name
// page, and a wait that ends without an answer brings back the name page or the editing page. The
// ways a send can end share the handler numbers and the wait, so each also removes the handlers.
constexpr const char* K_TAG = "CustomizationUI";

// A missing input field reads as an empty name, so callers treat both as no name typed.
std::string TypedName(const Platform::InputField* input) {
    return input ? input->GetText() : std::string();
}
constexpr const char* K_NAME_PAGE_EVENT = "FTUE_Finalizar la customizacion visual del personaje";
constexpr const char* K_NAME_SENT_EVENT = "FTUE_Escribir el nombre del jugador";

// The text goes unchanged to the log and to analytics, where a changed constant would count as a
// different event.
void DesignEvent(const char* name) {
    Platform::Log::Info(K_TAG, name);
    Platform::Analytics::Instance().NewDesignEvent(name);
}

// Fixed decimals, halves away from zero, no "-0"; groups of three with ","
// when asked (the "n" form).
std::string Fixed(float value, int decimals, bool groups) {
    // Infinity and NaN have no integer form and the cast to long long below would be undefined for
    // them, so they become 0 first.
    if (!std::isfinite(value)) {
        Platform::Log::Warning(K_TAG, "a look value is not a number; sent as 0");
        value = 0;
    }
    const double scale = std::pow(10.0, decimals);
    // Rounds the magnitude in units of the last decimal, so both signs round alike: 0.125 with two
    // decimals gives 12.5, then 13 units, and -0.125 gives the same 13 with its sign put back
    // later.
    const double scaled = std::round(std::fabs(static_cast<double>(value)) * scale);
    const auto units = static_cast<long long>(scaled);
    const long long whole = units / static_cast<long long>(scale);
    const long long fraction = units % static_cast<long long>(scale);
    std::string digits = std::to_string(whole);
    // Inserting from the right keeps the positions further left valid: 1234567 gets a comma at 4,
    // then at 1, and becomes 1,234,567.
    if (groups)
        for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
            digits.insert(static_cast<size_t>(at), ",");
    // The sign depends on the rounded units as well as the input: -0.04 with one decimal rounds to
    // 0 units and comes out as 0.0.
    std::string out = (value < 0 && units != 0) ? "-" : "";
    out += digits;
    if (decimals > 0) {
        // As a number the fraction has lost its leading zeros, so they are put back: 0.05 with two
        // decimals leaves 5, padded to 05.
        std::string tail = std::to_string(fraction);
        out += "." + std::string(static_cast<size_t>(decimals) - tail.size(), '0') + tail;
    }
    return out;
}

}  // namespace

std::string CustomizationUI::FormatN2(float value) {
    return Fixed(value, 2, true);
}

// Positions lose precision here: (0.25, -0.87) becomes "(0.3, -0.9)", while the player record
// keeps the full values.
std::string CustomizationUI::FormatVector(glm::vec2 value) {
    return "(" + Fixed(value.x, 1, false) + ", " + Fixed(value.y, 1, false) + ")";
}

// ordered_json keeps insertion order, so the order of these assignments is the order sent. Style
// indices go as numbers, fractions and positions as text. An empty name is passed on as an empty
// string.
nlohmann::ordered_json CustomizationUI::BuildCustomizationMap(const CharacterCustomizableData& d,
                                                              const std::string& nameVisible) {
    nlohmann::ordered_json map = nlohmann::ordered_json::object();
    map["name_visible"] = nameVisible;
    map["beardIcon"] = d.FacialHairIndex;
    map["hairIcon"] = d.HairIndex;
    // The record holds the chin the other way round from the wire: 0.3 in the record is sent as
    // 0.70. SaveLocalCustomizationCharacterData makes the same turn, and the two must stay alike.
    map["slimChin"] = FormatN2(std::clamp(1.0f - d.SlimChinValue, 0.0f, 1.0f));
    map["eyeColor"] = FormatN2(d.EyeColorValue);
    map["raceTrianglePos"] = FormatVector({d.RaceThumbPos.x, d.RaceThumbPos.y});
    map["hairTrianglePos"] = FormatVector({d.HairColorThumbPos.x, d.HairColorThumbPos.y});
    map["hairWhitePos"] = FormatN2(d.WhiteHairColorValue);
    map["eyebrowsIcon"] = d.EyebrowsIndex;
    map["faceScarIcon"] = d.FaceScarsIndex;
    map["facePaintIcon"] = d.FacePaintIndex;
    map["torsoScarIcon"] = d.TorsoScarsIndex;
    map["torsoPaintIcon"] = d.TorsoPaintIndex;
    map["wrinkles"] = FormatN2(d.WrinklesValue);
    return map;
}

// Nothing is saved or sent yet; OnNoButtonPressed undoes this swap of pages and leaves the look as
// it was.
void CustomizationUI::OnFinishButtonPressed() {
    SetShown(m_customizationScreen01.Get(), false);
    SetShown(m_yesNoWindow.Get(), true);
}

void CustomizationUI::OnNoButtonPressed() {
    SetShown(m_yesNoWindow.Get(), false);
    SetShown(m_customizationScreen01.Get(), true);
}

// The back button goes away with the editing page and stays hidden on the name page; LookNotTaken
// shows it again when it returns to the editing page.
void CustomizationUI::OnConfirmAppearanceButtonPressed() {
    SetShown(m_customizationScreen01.Get(), false);
    SetShown(m_backButton, false);
    SetShown(m_yesNoWindow.Get(), false);
    // With the name page skipped the field may well be empty; false lets that through, where true
    // would end the press without sending.
    if (GameState::GetIsTutorialDone())
        OnSetNameButtonPressed(false);
    else
        ShowSelectNameWindow();
}

// The field is emptied when the page opens, so a name from an earlier visit is not carried over.
void CustomizationUI::ShowSelectNameWindow() {
    SetShown(m_customizationScreen02.Get(), true);
    if (Platform::InputField* input = m_nameInput.Get())
        input->SetText("");
    m_changesMade = true;
    m_customizationScreenIndex += 1;
    MoveMenuCamera(K_FACE_POINT, m_cameraAdaptationTime);
    Platform::Trace::Emit("creation_screen", {{"page", "name"}});
    DesignEvent(K_NAME_PAGE_EVENT);
}

// An empty name that is not allowed ends the press silently, before the page changes or the record
// is written.
void CustomizationUI::OnSetNameButtonPressed(bool nameCantBeEmpty) {
    const std::string name = TypedName(m_nameInput.Get());
    if (name.empty() && nameCantBeEmpty)
        return;
    // The waiting state comes before the send: it hides the button against a second press, and an
    // end reported during the send can still reset the page afterwards.
    ActivateLoadingNameButton(true);
    SaveLocalCustomizationCharacterData();
    UploadCustomizationCharacterData();
    DesignEvent(K_NAME_SENT_EVENT);
}

// Switches the page between typing and waiting. The button is the inverse of the wheel and text,
// and the input field gives up the focus for as long as the wait lasts.
void CustomizationUI::ActivateLoadingNameButton(bool active) {
    SetShown(m_setNameButton, !active);
    m_waitingAvailableCharacterName = active;
    SetShown(m_characterNameLoadingWheel.Get(), active);
    if (Platform::Text* text = m_characterNameLoadingText.Get())
        text->SetEnabled(active);
    if (Platform::InputField* input = m_nameInput.Get()) {
        if (active)
            input->DeactivateInputField();
        else
            input->ActivateInputField();
    }
}

// The screen's record may still be null, so it is set up before it is read. The floats are stored
// unrounded, unlike their two-decimal text on the wire.
void CustomizationUI::SaveLocalCustomizationCharacterData() {
    InitializeCustomizableData();
    const CharacterCustomizableData& d = *m_customizableData;
    CharacterData& player = CharacterManager::Player;
    // Without a typed name (the name page is skipped once the tutorial is done)
    // the server keeps the character's name, and so does the record.
    if (const std::string typed = TypedName(m_nameInput.Get()); !typed.empty())
        player.NameVisible = typed;
    player.Beard = d.FacialHairIndex;
    player.Hair = d.HairIndex;
    player.SlimChin = std::clamp(1.0f - d.SlimChinValue, 0.0f, 1.0f);
    player.EyeColor = d.EyeColorValue;
    player.RaceTrianglePos = {d.RaceThumbPos.x, d.RaceThumbPos.y};
    player.HairTrianglePos = {d.HairColorThumbPos.x, d.HairColorThumbPos.y};
    player.HairWhitePos = d.WhiteHairColorValue;
    player.Eyebrows = d.EyebrowsIndex;
    player.FaceScar = d.FaceScarsIndex;
    player.FacePaint = d.FacePaintIndex;
    player.TorsoScar = d.TorsoScarsIndex;
    player.TorsoPaint = d.TorsoPaintIndex;
    player.Wrinkles = d.WrinklesValue;
    // Starting values of the character. The right hand is not cleared with the other slots, since
    // CustomizeCharacterDone fills it from the reply.
    player.Level = 1;
    player.CharacterClass = EClass::NONE;
    player.LHandEqObj.clear();
    player.HelmEqObj.clear();
    player.ChestEqObj.clear();
    player.HandsEqObj.clear();
    player.FeetEqObj.clear();
}

// A number of 0 means no handler is registered. Resetting both makes a second call do nothing,
// which matters because several endings and OnDestroy come through here.
void CustomizationUI::RemoveReplyListeners() {
    if (m_doneListener)
        CoreManager::CustomizeCharacterDone.Remove(m_doneListener);
    if (m_takenListener)
        CoreManager::OnCharacterNameNotAvailable.Remove(m_takenListener);
    m_doneListener = 0;
    m_takenListener = 0;
}

void CustomizationUI::UploadCustomizationCharacterData() {
    InitializeCustomizableData();
    const nlohmann::ordered_json map =
        BuildCustomizationMap(*m_customizableData, TypedName(m_nameInput.Get()));
    // A second send replaces the listeners of the first: one answer each.
    RemoveReplyListeners();
    const Platform::Ref<CustomizationUI> self(*this);
    // Both handlers are in place before the map goes out, so an early reply finds them. They look
    // the screen up through the Ref, and a reply after its destruction does nothing.
    m_doneListener = CoreManager::CustomizeCharacterDone.Add([self](const CoreManager::Json& r) {
        if (CustomizationUI* screen = self.Get())
            screen->CustomizeCharacterDone(r);
    });
    m_takenListener = CoreManager::OnCharacterNameNotAvailable.Add([self] {
        if (CustomizationUI* screen = self.Get())
            screen->ShowCharacterNameNotAvailable();
    });
    m_lookWait.owner = Platform::Ref<Platform::Component>(*this);
    // ANSWER is left out because the two reply handlers deal with the page themselves; other
    // endings go to LookNotTaken.
    m_lookWait.onEnd = [self](ServerWait::EEnd end) {
        if (CustomizationUI* screen = self.Get(); screen && end != ServerWait::EEnd::ANSWER)
            screen->LookNotTaken();
    };
    // Without a connection nothing answers: the time-out gives the page back.
    m_lookWait.Again([&] {
        if (CoreManager* core = ExistingCoreManager())
            core->C_CustomizeCharacter(map);
        else
            Platform::Log::Error(K_TAG, "no connection to send the look on");
        return true;
    });
}

void CustomizationUI::LookNotTaken() {
    RemoveReplyListeners();
    // An active name page means the send came from there: the button and the field come back, and
    // the player can press again.
    if (m_customizationScreen02 && m_customizationScreen02->ActiveSelf()) {
        ActivateLoadingNameButton(false);
        return;
    }
    // Sent from the confirmation (no name page): the editing page again.
    m_waitingAvailableCharacterName = false;
    SetShown(m_characterNameLoadingWheel.Get(), false);
    // OnConfirmAppearanceButtonPressed hid the editing page and the back button together, so they
    // return together.
    SetShown(m_customizationScreen01.Get(), true);
    SetShown(m_backButton, true);
}

void CustomizationUI::CustomizeCharacterDone(const nlohmann::ordered_json& reply) {
    // A late one still counts: the server has the look.
    m_lookWait.Answer();
    RemoveReplyListeners();
    // The starting weapon is the server's choice, so it is taken from the reply.
    CharacterManager::Player.RHandEqObj = Platform::Loose::GetText(reply, "rHandEqObj");
    if (SoundManager* sound = SoundManager::GetInstance()) {
        // Stopping comes first; in the other order the new effect would be cut off too.
        sound->StopAllSounds();
        sound->PlayFX("UI_FIGHT_BUTTON", false, 1.0f, EVolumeType::GUI);
    }
    GameState::SetIsCharacterCustomized(true);
    Platform::Trace::Emit("creation_screen", {{"page", "done"}});
    if (LoadingManager* loading = LoadingManager::GetInstance())
        loading->LoadScene("menuScene");
    else
        Platform::Log::Error(K_TAG, "no loading manager to go to the menu");
}

// The wait's end handler ignores ANSWER, so the page is reset here. The typed name stays in the
// field for the player to change.
void CustomizationUI::ShowCharacterNameNotAvailable() {
    m_lookWait.Answer();
    RemoveReplyListeners();
    ActivateLoadingNameButton(false);
    using Localization::LocalizationManager;
    MessageBox::ShowMessageBox(LocalizationManager::GetLocalizedValue("#notice"),
                               LocalizationManager::GetLocalizedValue("#ERR_NAME_ALREADY_IN_USE"),
                               LocalizationManager::GetLocalizedValue("#OK"), EColor::BLUE);
}

// Back logs the player out; it does not step to an earlier page of this screen.
void CustomizationUI::OnBackButtonPressed() {
    if (ConnectionManager* manager = ConnectionManager::Instance())
        manager->Logout();
    else
        Platform::Log::Error(K_TAG, "no connection to log out of");
}

// Being const, it cannot set up a missing record and reads the database's player data in its
// place.
std::string CustomizationUI::PrintValues() const {
    const CharacterCustomizableData& d =
        m_customizableData ? *m_customizableData : CustomizationDatabase::Create().PlayerData;
    const Platform::Slider* chin = m_slimChinSlider.Get();
    const auto f = [](float v) { return Platform::Loose::FormatFloat(v); };
    // The slider shows the inverse of the record's chin, so 1 minus the stored value stands in
    // when there is no slider. The later lines bring their own line break, which leaves none at
    // the end.
    std::string out = f(chin ? chin->GetValue() : 1.0f - d.SlimChinValue);
    for (const std::string& line :
         {FormatN2(d.EyeColorValue), f(d.RaceThumbPos.x), f(d.RaceThumbPos.y),
          f(d.HairColorThumbPos.x), f(d.HairColorThumbPos.y), f(d.WhiteHairColorValue),
          FormatN2(d.WrinklesValue), std::to_string(d.HairIndex), std::to_string(d.FacialHairIndex),
          std::to_string(d.EyebrowsIndex), std::to_string(d.FaceScarsIndex),
          std::to_string(d.FacePaintIndex), std::to_string(d.TorsoScarsIndex),
          std::to_string(d.TorsoPaintIndex)})
        out += "\n" + line;
    return out;
}

void CustomizationUI::OnPrintValuesButtonClicked() {
    Platform::Log::Info(K_TAG, PrintValues());
}

void CustomizationUI::SetUpNameInput() {
    Platform::InputField* input = m_nameInput.Get();
    if (!input)
        return;
    const GlobalInfo& info = GlobalInfo::GetInstance();
    input->SetCharacterLimit(info.MaxCharacterNameLimit);
    // The refused characters are copied into the handler, so it does not refer back to GlobalInfo
    // while the player types.
    input->onValidateInput = [refused = info.NotValidNameCharacters](const std::string&, int,
                                                                     char32_t c) {
        return Utils::ValidateChar(refused, c);
    };
}

// The reply events belong to CoreManager and not to this screen, so its handlers have to be taken
// off when it goes.
void CustomizationUI::OnDestroy() {
    RemoveReplyListeners();
}

}  // namespace Korvane
