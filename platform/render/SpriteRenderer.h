#pragma once
// Draws a sprite (by asset key) in the world, tinted by a colour, with a
// material like any renderer: every sprite renderer starts on the shared
// "Sprites-Default" material (shader "Sprites/Default") until given its own.
//
//   auto sprite = object->AddComponent<SpriteRenderer>();
//   sprite->SetSprite("GUI/Portrait");
//   sprite->SetMaterial(masked);

#include <memory>
#include <string>

#include "platform/render/Renderer.h"
#include "platform/ui/UITypes.h"

namespace Platform {

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer();

    const std::string& GetSprite() const { return m_sprite; }
    void SetSprite(std::string key) { m_sprite = std::move(key); }
    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }

    // The material every sprite renderer starts with.
    static std::shared_ptr<Material> DefaultMaterial();

private:
    std::string m_sprite;
    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace Platform
