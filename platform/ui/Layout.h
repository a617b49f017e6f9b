#pragma once
// The layout protocol of the UI: elements report minimum, preferred and
// flexible sizes; controllers (layout groups, size fitters) set rectangles
// from them. A rebuild runs, over a subtree:
//   1. every element's horizontal input, children before parents
//   2. every controller's horizontal layout, parents before children
//      (a size fitter before the group on the same object)
//   3. and 4. the same for the vertical axis
// so a text's height can follow the width its group gave it.
//
//   LayoutRebuilder::ForceRebuildLayoutImmediate(*content);   // after filling a list
//   float w = LayoutUtility::GetPreferredSize(*rect, Axis::Horizontal);

#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "platform/core/Component.h"
#include "platform/ui/UITypes.h"

namespace Platform {

class RectTransform;

// Sizes a component reports for layout; a negative value means "no opinion".
class ILayoutElement {
public:
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float GetMinWidth() const { return -1.0f; }
    virtual float GetPreferredWidth() const { return -1.0f; }
    virtual float GetFlexibleWidth() const { return -1.0f; }
    virtual float GetMinHeight() const { return -1.0f; }
    virtual float GetPreferredHeight() const { return -1.0f; }
    virtual float GetFlexibleHeight() const { return -1.0f; }
    // The highest priority with an opinion wins; equal priorities take the larger value.
    virtual int GetLayoutPriority() const { return 0; }

protected:
    ~ILayoutElement() = default;
};

class ILayoutController {
public:
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;

protected:
    ~ILayoutController() = default;
};

// A controller that sizes its own rectangle (ContentSizeFitter): runs before
// the other controllers of its object.
class ILayoutSelfController : public ILayoutController {
protected:
    ~ILayoutSelfController() = default;
};

// An element that layout groups leave out.
class ILayoutIgnorer {
public:
    virtual bool IgnoreLayout() const = 0;

protected:
    ~ILayoutIgnorer() = default;
};

// Layout settings kept in plain fields (layout groups, layout elements, size
// fitters): writing one tells nobody, so while the component is enabled its
// fields are compared each frame with those last seen, and a change marks
// its hierarchy for a layout rebuild.
class ILayoutFields {
public:
    struct Bytes {
        std::array<unsigned char, 96> data{};
        size_t size = 0;
        template <class T>
        void Add(const T& value) {
            static_assert(std::is_trivially_copyable_v<T>);
            if (size + sizeof(T) <= data.size())
                std::memcpy(data.data() + size, &value, sizeof(T));
            size += sizeof(T);
        }
        bool operator==(const Bytes&) const = default;
    };
    virtual void WriteLayoutFields(Bytes& out) const = 0;

protected:
    ~ILayoutFields() = default;
};

// Overrides the sizes of its object for layout (priority 1 beats the
// object's texts and images).
class LayoutElement : public Component,
                      public ILayoutElement,
                      public ILayoutIgnorer,
                      public ILayoutFields {
public:
    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;
    int layoutPriority = 1;

    float GetMinWidth() const override { return minWidth; }
    float GetPreferredWidth() const override { return preferredWidth; }
    float GetFlexibleWidth() const override { return flexibleWidth; }
    float GetMinHeight() const override { return minHeight; }
    float GetPreferredHeight() const override { return preferredHeight; }
    float GetFlexibleHeight() const override { return flexibleHeight; }
    int GetLayoutPriority() const override { return layoutPriority; }
    bool IgnoreLayout() const override { return ignoreLayout; }
    void WriteLayoutFields(Bytes& out) const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

namespace LayoutUtility {
// The sizes an object's layout elements report (0 without any); preferred is
// at least min.
float GetMinSize(const RectTransform& rect, Axis axis);
float GetPreferredSize(const RectTransform& rect, Axis axis);
float GetFlexibleSize(const RectTransform& rect, Axis axis);
// True when an enabled ILayoutIgnorer on the object asks to be left out.
bool IsIgnored(const GameObject& object);
}  // namespace LayoutUtility

namespace LayoutRebuilder {
// Runs the four passes over the subtree of rect.
void ForceRebuildLayoutImmediate(RectTransform& rect);
void ForceRebuildLayoutImmediate(GameObject& root);

// Marks the hierarchy of the object for a rebuild (its root canvas rebuilds
// at the end of the frame, once).
void MarkLayoutForRebuild(GameObject& object);
// The field watch of ILayoutFields: from OnEnable to OnDisable.
void WatchFields(Component& component, const ILayoutFields& fields);
void UnwatchFields(const Component& component);
// Marks the hierarchies of the watched components whose fields changed.
void MarkChangedFields();
}  // namespace LayoutRebuilder

}  // namespace Platform
