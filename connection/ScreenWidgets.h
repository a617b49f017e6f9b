#pragma once
// Small builders shared by the connection layer's own screens (recovery,
// start-up side screens, notices), so each screen's Create reads as its
// layout. Nothing here is a screen itself.

#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "platform/core/GameObject.h"
#include "platform/ui/InputField.h"

namespace Platform {
class Button;
class Canvas;
class Text;
}  // namespace Platform

namespace Korvane::ScreenWidgets {

// A centred panel image of that size at a position below parent.
Platform::Ref<Platform::GameObject> Panel(const Platform::Ref<Platform::GameObject>& parent,
                                          std::string name, glm::vec2 size, glm::vec2 at = {0, 0});
// A centred text; key is shown localized (and follows language changes).
Platform::Ref<Platform::Text> Label(const Platform::Ref<Platform::GameObject>& parent,
                                    std::string name, std::string key, int fontSize, glm::vec2 size,
                                    glm::vec2 at);
// A button with a localized label that runs onClick while owner lives.
Platform::Ref<Platform::Button> ActionButton(const Platform::Ref<Platform::GameObject>& parent,
                                             std::string name, std::string sprite, std::string key,
                                             glm::vec2 at, Platform::Component& owner,
                                             std::function<void()> onClick,
                                             glm::vec2 size = {320, 100});
// A one-line input field with its text child "Text".
Platform::Ref<Platform::InputField> Input(const Platform::Ref<Platform::GameObject>& parent,
                                          std::string name, glm::vec2 at,
                                          Platform::InputField::ContentType type,
                                          glm::vec2 size = {700, 90});
// A full-screen root canvas drawn at order, with a dimmed background that
// takes every touch meant for what is below.
Platform::Ref<Platform::Canvas> ScreenCanvas(
    std::string name, int order, const Platform::Ref<Platform::GameObject>& parent = {});

}  // namespace Korvane::ScreenWidgets
