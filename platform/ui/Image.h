#pragma once
// A picture on the canvas: a sprite by asset key, a colour, and a fill
// (how much of a filled image shows, for bars, timers and radial wipes).

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"

namespace Platform {

class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    Image() = default;
    explicit Image(std::string sprite) : m_sprite(std::move(sprite)) {}

    const std::string& GetSprite() const { return m_sprite; }
    void SetSprite(std::string sprite) { m_sprite = std::move(sprite); }
    // A sprite shown in place of the sprite while set (a button's pressed
    // look); empty shows the sprite again.
    const std::string& GetOverrideSprite() const { return m_overrideSprite; }
    void SetOverrideSprite(std::string sprite) { m_overrideSprite = std::move(sprite); }
    const std::string& GetActiveSprite() const {
        return m_overrideSprite.empty() ? m_sprite : m_overrideSprite;
    }
    Type GetType() const { return m_type; }
    void SetType(Type type) { m_type = type; }
    FillMethod GetFillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod method) { m_fillMethod = method; }
    float GetFillAmount() const { return m_fillAmount; }
    // Clamped to 0..1; a non-finite amount reads as 0.
    void SetFillAmount(float amount);
    int GetFillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(int origin) { m_fillOrigin = origin; }
    bool GetFillClockwise() const { return m_fillClockwise; }
    void SetFillClockwise(bool value) { m_fillClockwise = value; }
    bool GetPreserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool value) { m_preserveAspect = value; }
    // A material by asset key drawn in place of the default one (a greyed
    // look); empty is the default.
    const std::string& GetMaterial() const { return m_material; }
    void SetMaterial(std::string material) { m_material = std::move(material); }

    // Sprites carry no pixel size here, so an image has no layout opinion of its own.
    float GetMinWidth() const override { return 0.0f; }
    float GetMinHeight() const override { return 0.0f; }
    float GetPreferredWidth() const override { return 0.0f; }
    float GetPreferredHeight() const override { return 0.0f; }

private:
    std::string m_sprite;
    std::string m_overrideSprite;
    std::string m_material;
    Type m_type = Type::Simple;
    FillMethod m_fillMethod = FillMethod::Radial360;
    float m_fillAmount = 1.0f;
    int m_fillOrigin = 0;
    bool m_fillClockwise = true;
    bool m_preserveAspect = false;
};

}  // namespace Platform
