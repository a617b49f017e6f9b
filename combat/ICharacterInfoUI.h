#pragma once
// The main menu's character info canvas as the fight controller calls it on
// the way back to the menu. The canvas registers itself while it lives;
// with none registered the call is skipped.

namespace Korvane {

class ICharacterInfoUI {
public:
    static ICharacterInfoUI* GetInstance() { return s_instance; }
    static void SetInstance(ICharacterInfoUI* instance) { s_instance = instance; }

    virtual void ShowCanvas(bool show) = 0;

protected:
    ~ICharacterInfoUI() = default;

private:
    static inline ICharacterInfoUI* s_instance = nullptr;
};

}  // namespace Korvane
