#pragma once
// The base of what a canvas draws (texts, images): a colour, whether touches
// can hit it, and the tint that selectables cross-fade to show their state
// (normal, pressed, disabled...). The visible colour is colour x tint, with
// the alpha of the canvas groups above multiplied in.

#include "platform/core/Component.h"
#include "platform/ui/UITypes.h"

namespace Platform {

class RectTransform;

class Graphic : public Component {
public:
    Color GetColor() const { return m_color; }
    // Non-finite channels are refused; channels are clamped to 0..1.
    void SetColor(const Color& color);
    bool GetRaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool value) { m_raycastTarget = value; }

    // The state tint of a selectable (white when untouched); applied at once.
    Color GetTint() const { return m_tint; }
    void CrossFadeColor(const Color& tint);
    void CrossFadeAlpha(float alpha);

    // Colour x tint x canvas-group alpha.
    Color GetVisibleColor() const;
    RectTransform* GetRectTransform() const;

protected:
    void Awake() override;

private:
    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    Color m_tint{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_raycastTarget = true;
};

}  // namespace Platform
