#pragma once
// Shorthands for scene and template builders: a UI object with its
// rectangle, and the usual widgets (text, image, button with a label) with
// sensible defaults, so a builder reads as the layout it makes.
//
//   auto canvas = UIFactory::CreateCanvas("Popups", 50);
//   auto panel  = UIFactory::CreateImage("Panel", canvas, "GUI/Panel", {900, 500});
//   auto title  = UIFactory::CreateText("Title", panel, "#INFO", 44);
//   auto ok     = UIFactory::CreateButton("OK", panel, "GUI/ButtonBlue", "#OK", {300, 90});

#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "platform/core/GameObject.h"
#include "platform/ui/UITypes.h"

namespace Platform {

class Button;
class Canvas;
class Component;
class Image;
class RectTransform;
class Text;

namespace UIFactory {

// A game object with a RectTransform (centred, of that size) below parent.
Ref<GameObject> CreateRect(std::string name, const Ref<GameObject>& parent,
                           glm::vec2 size = {100, 100});
// The same, stretched over the whole parent.
Ref<GameObject> CreateStretched(std::string name, const Ref<GameObject>& parent);
// A root canvas covering the screen (or a nested one when parent is given).
Ref<Canvas> CreateCanvas(std::string name, int sortingOrder = 0,
                         const Ref<GameObject>& parent = {});
Ref<Text> CreateText(std::string name, const Ref<GameObject>& parent, std::string text,
                     int fontSize = 32, glm::vec2 size = {400, 60});
Ref<Image> CreateImage(std::string name, const Ref<GameObject>& parent, std::string sprite,
                       glm::vec2 size = {100, 100}, Color color = Colors::White);
// An image with a Button and a stretched child text "Text" (not a raycast target).
Ref<Button> CreateButton(std::string name, const Ref<GameObject>& parent, std::string sprite,
                         std::string label, glm::vec2 size = {300, 90});

// Called for every text made here whose text starts with '#' (a key the
// layers above resolve into the shown text); an empty hook removes it.
using TextKeyHook = std::function<void(Text& text)>;
void SetTextKeyHook(TextKeyHook hook);

RectTransform* RectOf(const Ref<GameObject>& object);
// The component's own object.
Ref<GameObject> ObjectOf(Component& component);
// Moves the object's rectangle to at (its anchored position); nothing without one.
void Place(const Ref<GameObject>& object, glm::vec2 at);

// Builders' pieces placed where they go: a text and an image that never take
// a press, and a labelled button whose press calls onClick for as long as
// owner lives.
Ref<Text> CreateLabel(std::string name, const Ref<GameObject>& parent, std::string text,
                      glm::vec2 at, glm::vec2 size, int fontSize);
Ref<Image> CreatePicture(std::string name, const Ref<GameObject>& parent, std::string sprite,
                         glm::vec2 at, glm::vec2 size);
Ref<Button> CreateAction(std::string name, const Ref<GameObject>& parent, std::string sprite,
                         std::string label, glm::vec2 at, glm::vec2 size, Component& owner,
                         std::function<void()> onClick);

}  // namespace UIFactory
}  // namespace Platform
