/*
 * Update counts down in unscaled time and refreshes the frame rate at each interval, while the
 * triangle and vertex totals change only when GetObjectStats is called. Both write numbers through
 * Grouped and skip texts that are not set.
 */
#ifdef KORVANE_DEBUG

#include "menu/debug/DebugStatsWindow.h"

#include <cmath>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/ui/Text.h"

namespace Korvane {

std::string DebugStatsWindow::Grouped(long long value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    // Works from the right so that earlier positions stay valid: 1234567 gets a comma at 4, then
    // at 1, giving 1,234,567.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
    return value < 0 ? "-" + digits : digits;
}

void DebugStatsWindow::Update() {
    const float frame = Platform::Time::UnscaledDeltaTime();
    timeleft -= frame;
    if (timeleft > 0.0f)
        return;
    // Taken from this one frame, not averaged: 0.016 s gives 62. A zero-length frame shows 0
    // instead of dividing by zero.
    fps = frame > 0.0f ? std::floor(1.0f / frame) : 0.0f;
    if (Platform::Text* text = fpsText.Get())
        text->SetText(Grouped(static_cast<long long>(fps)) + " FPS");
    timeleft = updateInterval;
}

void DebugStatsWindow::GetObjectStats() {
    verts = 0;
    tris = 0;
    for (const Platform::Ref<Platform::MeshFilter>& filter :
         Platform::FindObjectsOfType<Platform::MeshFilter>()) {
        const std::shared_ptr<Platform::Mesh>& mesh = filter->GetSharedMesh();
        if (!mesh)
            continue;
        // Three indices make a triangle. A mesh shared by two filters counts twice.
        tris += static_cast<int>(mesh->GetTriangles().size() / 3);
        verts += mesh->GetVertexCount();
    }
    if (Platform::Text* text = fpsText.Get())
        text->SetText(Grouped(static_cast<long long>(fps)) + " fps");
    if (Platform::Text* text = trisText.Get())
        text->SetText(Grouped(tris) + " tris");
    if (Platform::Text* text = vertsText.Get())
        text->SetText(Grouped(verts) + " verts");
}

}  // namespace Korvane

#endif  // KORVANE_DEBUG
