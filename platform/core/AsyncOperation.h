#pragma once
// Progress of a scene load or unload that finishes over later frames.
//
//   auto op = SceneManager::LoadSceneAsync("menuScene");
//   op->SetAllowSceneActivation(false);        // hold at 0.9 behind a loading bar
//   ... bar.SetFill(op->Progress()) each frame ...
//   op->SetAllowSceneActivation(true);         // activates at the end of a frame
//   co_await op;                               // in a routine
//
// Progress runs 0..0.9 while loading and jumps to 1 when the scene is in.
// A failed operation (unknown scene) is done at once with Failed() true.

#include <functional>
#include <string>
#include <vector>

namespace Platform {

class AsyncOperation {
public:
    explicit AsyncOperation(std::string sceneName) : m_sceneName(std::move(sceneName)) {}

    const std::string& SceneName() const { return m_sceneName; }
    float Progress() const { return m_progress; }
    bool IsDone() const { return m_done; }
    bool Failed() const { return m_failed; }

    bool AllowSceneActivation() const { return m_allowActivation; }
    void SetAllowSceneActivation(bool allow) { m_allowActivation = allow; }

    // Called once when done; at once when already done.
    void OnCompleted(std::function<void()> callback);

    // Engine side.
    void SetProgress(float progress) { m_progress = progress; }
    void Complete(bool failed);

private:
    std::string m_sceneName;
    float m_progress = 0.0f;
    bool m_done = false;
    bool m_failed = false;
    bool m_allowActivation = true;
    std::vector<std::function<void()>> m_callbacks;
};

}  // namespace Platform
