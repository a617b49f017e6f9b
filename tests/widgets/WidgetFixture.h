#pragma once
// The widget tests' fixture: the UI fixture (manual clock, clean event
// system, 1920 x 1080 screen) with a canvas, and helpers to press, move and
// release a finger on a widget as the event system sees it.

#include <string>

#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"
#include "tests/ui/UITestSupport.h"

namespace Korvane::Testing {

class WidgetFixture : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = Platform::Ref<Platform::GameObject>(
            Platform::UIFactory::CreateCanvas("Canvas")->GetGameObject());
    }

    static glm::vec2 CentreOf(const Platform::Ref<Platform::GameObject>& object) {
        Platform::Canvas::ForceUpdateCanvases();
        return Platform::UIFactory::RectOf(object)->GetScreenRect().Center();
    }
    // Moves the finger in frames of 1/60 s, a step of `step` pixels each.
    void Drag(glm::vec2 from, glm::vec2 to, int frames) {
        for (int i = 1; i <= frames; ++i) {
            Platform::EventSystem::PointerMove(from + (to - from) * (float(i) / float(frames)));
            Step();
        }
    }

    Platform::Ref<Platform::GameObject> canvas;
};

// Counts warnings and errors while it lives.
class LogCount {
public:
    LogCount() {
        m_hook = Platform::Log::AddHook(
            [this](Platform::LogLevel level, std::string_view tag, std::string_view message) {
                if (level >= Platform::LogLevel::Warning)
                    m_lines += std::string(tag) + ": " + std::string(message) + "\n";
            });
    }
    ~LogCount() { Platform::Log::RemoveHook(m_hook); }
    LogCount(const LogCount&) = delete;
    LogCount& operator=(const LogCount&) = delete;
    bool Contains(std::string_view part) const { return m_lines.find(part) != std::string::npos; }
    const std::string& Lines() const { return m_lines; }

private:
    int m_hook = 0;
    std::string m_lines;
};

}  // namespace Korvane::Testing
