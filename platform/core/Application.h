#pragma once
// The application as the phone's operating system sees it: focus, pause
// (going to the background) and quit, device and screen facts, and the
// services that leave the app (a web page, a new mail), which here are
// recorded and logged instead.
//
//   Application::RaisePause(true);     // a test sends the app to the background
//   Application::Quit();               // ends the run at the end of this frame
//   Application::OpenUrl("https://..."); EXPECT_EQ(Application::OpenedUrls().back(), ...);
//
// Focus and pause go at once to every active, enabled component
// (OnApplicationFocus / OnApplicationPause) and then to the events. Quit is
// delivered at the end of the frame: OnApplicationQuit, the Quitting event,
// and the key/value store is saved; IsQuitting() then tells the loop to stop.
// Everything resets with Engine::Init.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"

namespace Platform::Application {

void RaiseFocus(bool hasFocus);
void RaisePause(bool paused);
bool IsFocused();
bool IsPaused();
Event<bool>& FocusChanged();
Event<bool>& PauseChanged();

void Quit();
bool IsQuitRequested();
// True once the quit was delivered; the frame loop stops.
bool IsQuitting();
Event<>& Quitting();

// The system language as an English name ("English", "German", ...), from the
// environment's locale unless set; "English" for the C locale, "Unknown" for
// a language without a name here.
std::string SystemLanguage();
void SetSystemLanguage(std::string language);
// The name for an ISO 639-1 code or a locale ("de", "pt_BR.UTF-8").
std::string LanguageNameFromLocale(std::string_view locale);

std::string DeviceModel();
void SetDeviceModel(std::string model);
// Stable for this machine and never the raw machine id (a salted hash of
// it), else a random id kept in the data folder.
std::string DeviceUniqueIdentifier();
void SetDeviceUniqueIdentifier(std::string id);

// A landscape phone screen unless set.
int ScreenWidth();
int ScreenHeight();
float ScreenDpi();
void SetScreen(int width, int height, float dpi);

std::string PersistentDataPath();

// Recorded, and logged with secret query values hidden.
void OpenUrl(std::string_view url);
// A "mailto:" URL with the parts percent-encoded, through OpenUrl.
void OpenMail(std::string_view to, std::string_view subject, std::string_view body);
const std::vector<std::string>& OpenedUrls();
void ClearOpenedUrls();

// The system clipboard (in memory here).
void SetClipboardText(std::string text);
const std::string& ClipboardText();

}  // namespace Platform::Application
