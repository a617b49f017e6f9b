#pragma once
// Sizes its own rectangle to what its content asks for (the texts, images or
// layout group on the same object): a list's content grows with its rows, a
// label's background with its text.

#include "platform/ui/Layout.h"

namespace Platform {

class ContentSizeFitter : public Component, public ILayoutSelfController, public ILayoutFields {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    void WriteLayoutFields(Bytes& out) const override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fit(Axis axis, FitMode mode);
};

}  // namespace Platform
