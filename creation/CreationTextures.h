#pragma once
// The creation model's texture work on its real texture generation
// controller: each call of the creation scene reaches the generator it
// names. The controller stands on its own object (destroyed with the scene)
// and paints into the model's composer; in the creation scene its targets
// stay live, so every edit shows at once.
//
// A call whose generator is missing, or whose generator fails, completes
// with false and is logged with the call and the generator.

#include <memory>
#include <string>
#include <vector>

#include "creation/ICustomizationTextures.h"
#include "platform/core/Object.h"

namespace Korvane {

class CustomizedTextureGenerator;
class FightCharacter;
class TextureGenerationController;

class CreationTextures : public ICustomizationTextures {
public:
    // A controller for the model's composer; none (every call false) without one.
    static std::shared_ptr<CreationTextures> For(FightCharacter* model);

    TextureGenerationController* Controller() const { return m_controller.Get(); }

    void InstantiateTextures() override;
    Platform::Task<bool> AssignRenderTextures() override;
    Platform::Task<bool> RenderCustomizedTextures() override;
    bool HasComposer(ETexGen generator) const override;
    Platform::Task<bool> SetSkin(ETexGen generator, EObjectSlot slot, float african, float asian,
                                 float caucasian) override;
    Platform::Task<bool> Render(ETexGen generator) override;
    Platform::Task<bool> SetHair(int index, float white, float red, float blonde,
                                 float black) override;
    Platform::Task<bool> SetBeard(ETexGen generator, int index, bool normal, float white, float red,
                                  float blonde, float black) override;
    Platform::Task<bool> SetEyebrows(ETexGen generator, int index, bool normal, float white,
                                     float red, float blonde, float black) override;
    void SetEyes(const glm::vec4& color) override;
    Platform::Task<bool> RenderEyes() override;
    void SetFaceScar(ETexGen generator, int index, bool normal) override;
    void SetFacePaint(int index) override;
    void SetTorsoScar(ETexGen generator, int index, bool normal) override;
    void SetTorsoPaint(int index) override;
    Platform::Task<bool> SetWrinkles(ETexGen generator, bool normal, float value) override;
    Platform::Task<bool> RenderHead(ETexGen generator) override;
    Platform::Task<bool> RenderTorso(ETexGen generator) override;
    void DisableTag(ETexGen generator, const std::vector<std::string>& tags) override;
    void EnableBeard() override;
    void DisableBeard() override;
    void SetLastBeardIndex(ETexGen generator, int index) override;

private:
    CustomizedTextureGenerator* Generator(ETexGen generator, const char* call) const;
    // Awaits the generator's step; false (logged) when it throws or its
    // generator went meanwhile.
    static Platform::Task<bool> Run(Platform::Task<void> step,
                                    Platform::Ref<Platform::Object> owner, std::string call);

    Platform::Ref<TextureGenerationController> m_controller;
};

}  // namespace Korvane
