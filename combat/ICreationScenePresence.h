#pragma once
// The character-creation scene as the fighter sees it. The creation scene
// sits above the fight engine: it registers itself while it lives; no
// instance means no creation scene.

#include <memory>

namespace Platform::Anim {
class AnimatorController;
}

namespace Korvane {

class ICreationScenePresence {
public:
    enum class ETutorialSection : int { CINEMATIC = 0, CUSTOMIZATION = 1, FIGHT = 2 };

    static ICreationScenePresence* GetInstance() { return s_instance; }
    static void SetInstance(ICreationScenePresence* instance) { s_instance = instance; }

    virtual ETutorialSection CurrentTutorialSection() const = 0;
    virtual bool IsFightActive() const = 0;
    virtual std::shared_ptr<const Platform::Anim::AnimatorController> TutorialPlayerAnimator()
        const = 0;
    virtual std::shared_ptr<const Platform::Anim::AnimatorController> TutorialEnemyAnimator()
        const = 0;

protected:
    ~ICreationScenePresence() = default;

private:
    static inline ICreationScenePresence* s_instance = nullptr;
};

}  // namespace Korvane
