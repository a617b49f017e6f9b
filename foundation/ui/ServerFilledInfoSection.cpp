/*
 * One flag, m_isInfoUpdated, steers the page: Show asks the server while it is false, InfoUpdated
 * sets it and fills the page, and ResetAndShow clears it to force a new request.
 */
#include "foundation/ui/ServerFilledInfoSection.h"

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace Korvane {

void ServerFilledInfoSection::Show(bool value) {
    if (value) {
        ShowObjectsDependingOnInfoUpdated();
        if (!m_isInfoUpdated) {
            ClearPreviousData();
            AskServerForInfo();
        }
    }
    GetGameObject().SetActive(value);
}

void ServerFilledInfoSection::ResetAndShow() {
    m_isInfoUpdated = false;
    Show(true);
}

void ServerFilledInfoSection::ShowObjectsDependingOnInfoUpdated() {
    if (Platform::GameObject* object = loading.Get())
        object->SetActive(!m_isInfoUpdated);
    if (Platform::GameObject* object = info.Get())
        object->SetActive(m_isInfoUpdated);
}

void ServerFilledInfoSection::InfoUpdated(const Json& replyInfo, const std::string& tag) {
    // Set before FillInfo, so a subclass already sees the page as filled there; on a first fill
    // the content object is switched on only after the rows are built.
    m_isInfoUpdated = true;
    FillInfo(replyInfo, tag);
    ShowObjectsDependingOnInfoUpdated();
}

void ServerFilledInfoSection::SetTransformValues(Platform::Transform& child,
                                                 Platform::Transform& parent) {
    child.SetParent(&parent, true);
    const glm::vec3 local = child.GetLocalPosition();
    // Keeping the world position can leave a depth offset from the new parent, so z is cleared.
    child.SetLocalPosition({local.x, local.y, 0.0f});
    child.SetLocalScale({1.0f, 1.0f, 1.0f});
}

}  // namespace Korvane
