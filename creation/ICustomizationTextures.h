#pragma once
// The creation model's texture work as the creation scene drives it: the
// model's texture generation controller and its eight generators (head,
// head normal, torso, torso normal, hands, legs, hair, beard), each call
// named as the generator's own. The creation scene holds one; the scene
// builder gives it the model's real controller, tests a recorder.
//
// Awaitable calls complete with false when the step failed (a missing
// generator, a layer that cannot load): the caller ends its operation there.

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "foundation/data/ItemEnums.h"
#include "platform/core/Task.h"

namespace Korvane {

enum class ETexGen : int {
    HEAD = 0,
    HEAD_NORMAL = 1,
    TORSO = 2,
    TORSO_NORMAL = 3,
    HANDS = 4,
    LEGS = 5,
    HAIR = 6,
    BEARD = 7
};

class ICustomizationTextures {
public:
    virtual ~ICustomizationTextures() = default;

    // The controller.
    virtual void InstantiateTextures() = 0;
    virtual Platform::Task<bool> AssignRenderTextures() = 0;
    virtual Platform::Task<bool> RenderCustomizedTextures() = 0;

    // The generators. HasComposer: the generator's m_characterComposer is set.
    virtual bool HasComposer(ETexGen generator) const = 0;
    virtual Platform::Task<bool> SetSkin(ETexGen generator, EObjectSlot slot, float african,
                                         float asian, float caucasian) = 0;
    virtual Platform::Task<bool> Render(ETexGen generator) = 0;
    virtual Platform::Task<bool> SetHair(int index, float white, float red, float blonde,
                                         float black) = 0;
    virtual Platform::Task<bool> SetBeard(ETexGen generator, int index, bool normal, float white,
                                          float red, float blonde, float black) = 0;
    virtual Platform::Task<bool> SetEyebrows(ETexGen generator, int index, bool normal, float white,
                                             float red, float blonde, float black) = 0;
    virtual void SetEyes(const glm::vec4& color) = 0;
    virtual Platform::Task<bool> RenderEyes() = 0;
    virtual void SetFaceScar(ETexGen generator, int index, bool normal) = 0;
    virtual void SetFacePaint(int index) = 0;
    virtual void SetTorsoScar(ETexGen generator, int index, bool normal) = 0;
    virtual void SetTorsoPaint(int index) = 0;
    virtual Platform::Task<bool> SetWrinkles(ETexGen generator, bool normal, float value) = 0;
    virtual Platform::Task<bool> RenderHead(ETexGen generator) = 0;
    virtual Platform::Task<bool> RenderTorso(ETexGen generator) = 0;
    // Hides the layers of those texture tags ("BEARD_WHITE", ...).
    virtual void DisableTag(ETexGen generator, const std::vector<std::string>& tags) = 0;
    // The beard generator's object and camera on.
    virtual void EnableBeard() = 0;
    // The beard generator's camera off and its object inactive.
    virtual void DisableBeard() = 0;
    virtual void SetLastBeardIndex(ETexGen generator, int index) = 0;
};

// Texture work that paints nothing and always succeeds: the creation scene's
// stand-in while the model has no texture controller.
class NoCustomizationTextures : public ICustomizationTextures {
public:
    void InstantiateTextures() override {}
    Platform::Task<bool> AssignRenderTextures() override { co_return true; }
    Platform::Task<bool> RenderCustomizedTextures() override { co_return true; }
    bool HasComposer(ETexGen) const override { return false; }
    Platform::Task<bool> SetSkin(ETexGen, EObjectSlot, float, float, float) override {
        co_return true;
    }
    Platform::Task<bool> Render(ETexGen) override { co_return true; }
    Platform::Task<bool> SetHair(int, float, float, float, float) override { co_return true; }
    Platform::Task<bool> SetBeard(ETexGen, int, bool, float, float, float, float) override {
        co_return true;
    }
    Platform::Task<bool> SetEyebrows(ETexGen, int, bool, float, float, float, float) override {
        co_return true;
    }
    void SetEyes(const glm::vec4&) override {}
    Platform::Task<bool> RenderEyes() override { co_return true; }
    void SetFaceScar(ETexGen, int, bool) override {}
    void SetFacePaint(int) override {}
    void SetTorsoScar(ETexGen, int, bool) override {}
    void SetTorsoPaint(int) override {}
    Platform::Task<bool> SetWrinkles(ETexGen, bool, float) override { co_return true; }
    Platform::Task<bool> RenderHead(ETexGen) override { co_return true; }
    Platform::Task<bool> RenderTorso(ETexGen) override { co_return true; }
    void DisableTag(ETexGen, const std::vector<std::string>&) override {}
    void EnableBeard() override {}
    void DisableBeard() override {}
    void SetLastBeardIndex(ETexGen, int) override {}
};

}  // namespace Korvane
