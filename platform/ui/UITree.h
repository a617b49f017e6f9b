#pragma once
// Reading and driving the UI from tests and tools, as a player would: find a
// widget by path or name, tap it, type into it, read what is on screen, and
// dump the visible tree (also to --trace).
//
//   UITree::Click("MessageBox/Box/Button");        // false, and logged, when it cannot be tapped
//   UITree::Type("Rename/Name", "Brakka");
//   UITree::ReadText("MessageBox/Box/Title");      // "ERROR"
//   UITree::VisibleTexts();                         // every text on screen, in draw order
//   UITree::Dump();
//     MessageBox/Box/Button Button "OK" active=1 interactable=1
//
// A path is matched against the end of an object's path ("Box/Button" finds
// "MessageBox/Box/Button"); with several matches the one drawn on top wins,
// so two stacked dialogs resolve to the one the player sees. Click taps the
// centre of the widget through the event system: it fails when the widget
// is hidden, covered by something drawn over it (an overlay, another
// dialog), or not interactable.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"

namespace Platform::UITree {

Ref<GameObject> Find(std::string_view path, bool includeInactive = false);
std::vector<Ref<GameObject>> FindAll(std::string_view path, bool includeInactive = false);
template <class T>
Ref<T> FindWidget(std::string_view path, bool includeInactive = false) {
    auto object = Find(path, includeInactive);
    return object ? object->GetComponent<T>() : Ref<T>{};
}

// Names from the root down, joined by '/'.
std::string PathOf(const GameObject& object);

bool Click(std::string_view path);
bool Click(GameObject& object);
// Empty when the object could be tapped now, else why not.
std::string WhyNotClickable(GameObject& object);

// Into the input field on (or below) the object at path.
bool Type(std::string_view path, std::string_view text);
bool Submit(std::string_view path);

// The text shown by the text or input field on (or below) the object; empty
// when there is none.
std::string ReadText(std::string_view path);
std::string ReadText(const GameObject& object);
// Every non-empty visible text, in draw order (below root when given).
std::vector<std::string> VisibleTexts();
std::vector<std::string> VisibleTexts(const GameObject& root);

// One line per object under a canvas: path, kind, text, active (shown to
// the player: active, every canvas above enabled, no group above faded to
// nothing), interactable, then the state fields of its widgets (UIState.h).
// The children of an inactive object are left out.
std::vector<std::string> DumpLines();
std::string Dump();
// One "ui_tree" trace line with the dump, when the trace is on.
void TraceDump(std::string_view reason);

}  // namespace Platform::UITree
