#pragma once
// Widgets that tell their state in the UI tree dump. A component that
// implements IUIStateReporter appends " key=value" fields to its object's
// line, after the fields every line has:
//
//   Shop/Buy Button "Buy" active=1 interactable=0 cooldown=0.25/1
//
// Keys are single words; a value with spaces, quotes or an empty value is
// written quoted and escaped, numbers as short decimals ("0.25", "1").

#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/ui/UITypes.h"

namespace Platform {

class IUIStateReporter {
public:
    virtual void AppendUIState(std::string& line) const = 0;

protected:
    ~IUIStateReporter() = default;
};

namespace UIState {

void Field(std::string& line, std::string_view key, std::string_view value);
void Field(std::string& line, std::string_view key, const char* value);
void Field(std::string& line, std::string_view key, float value);
void Field(std::string& line, std::string_view key, int value);
void Field(std::string& line, std::string_view key, bool value);
// "(x,y)"
void Field(std::string& line, std::string_view key, glm::vec2 value);
// "#RRGGBBAA"
void ColorField(std::string& line, std::string_view key, const Color& value);

std::string Number(float value);
// "#RRGGBBAA"
std::string ColorText(const Color& value);

}  // namespace UIState
}  // namespace Platform
