#pragma once
// The root of what is drawn: every UI object below an enabled Canvas is on
// screen (headless here: nothing is drawn, but visibility, draw order and
// what a touch hits follow from it).
//
//   auto canvas = UIFactory::CreateCanvas("MenuCanvas", /*sortingOrder*/ 10);
//
// A root canvas covers the screen: its rectangle is the screen size and its
// world units are screen pixels, lower-left at (0, 0). Canvases with a higher
// sorting order are drawn over lower ones; a nested canvas draws with its
// parent's order unless it overrides the sorting. Disabling a Canvas hides
// its subtree without deactivating the objects.
//
// Layouts are rebuilt before a touch is resolved, before the UI tree is read
// and in a root canvas's LateUpdate when something in its hierarchy changed
// since its last rebuild (an object or component came or went, a rectangle,
// a text or a layout setting changed: GameObject::MarkHierarchyChanged), so
// a steady screen rebuilds nothing; ForceUpdateCanvases rebuilds them at
// once, as code does after filling a list.

#include <cstdint>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace Platform {

class Canvas : public Component {
public:
    int GetSortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }
    bool GetOverrideSorting() const { return m_overrideSorting; }
    void SetOverrideSorting(bool value) { m_overrideSorting = value; }

    bool IsRootCanvas() const;
    // The top canvas above (or this one).
    Canvas* GetRootCanvas() const;
    // The order this canvas draws with: its own for roots and overrides,
    // else the parent canvas's.
    int GetEffectiveSortingOrder() const;

    // The screen the root canvases cover; 1920 x 1080 until set.
    static glm::vec2 GetScreenSize();
    static void SetScreenSize(glm::vec2 size);

    // Rebuilds every layout and refreshes every rectangle of every canvas.
    static void ForceUpdateCanvases();

    // True when the object is active and no canvas above it (or on it) is
    // disabled, and there is a canvas at all.
    static bool IsVisible(const GameObject& object);
    // The nearest canvas above the object (or on it), or null.
    static Canvas* FindCanvasOf(const GameObject& object);

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void FitRootToScreen();

    int m_sortingOrder = 0;
    bool m_overrideSorting = false;
    // The hierarchy stamp and screen size of the last rebuild.
    uint64_t m_builtStamp = 0;
    uint64_t m_builtScreen = 0;
    bool m_built = false;
    // Whether it is a root canvas, as of that hierarchy stamp.
    uint64_t m_rootKnownAt = 0;
    bool m_rootKnown = false;
    bool m_isRoot = false;
};

}  // namespace Platform
