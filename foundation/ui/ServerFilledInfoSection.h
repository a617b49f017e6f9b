#pragma once
// The base of the tab pages whose content comes from the server: the arena's
// attack and log lists, the quest slots, the tower-event pages, the forge,
// the shop's chests and consumables.
//
// Shown for the first time (or after ResetAndShow) a page clears what it
// showed, sends its request and shows its loading object; every reply of the
// event it listens to fills it again and swaps the loading object for the
// content, whether or not this page asked. Showing a filled page sends
// nothing. A reply that never comes leaves the loading object up; the
// command stream repeats the request, nothing times out here.
//
// A subclass attaches InfoUpdated to its reply event while enabled (detaching
// in OnDisable), sends its command from AskServerForInfo, builds its rows in
// FillInfo and removes them in ClearPreviousData.

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "foundation/ui/TabSection.h"
#include "platform/core/Object.h"

namespace Platform {
class GameObject;
class Transform;
}  // namespace Platform

namespace Korvane {

class ServerFilledInfoSection : public TabSection {
public:
    using Json = nlohmann::ordered_json;

    // Filled since the last reset; false at creation.
    bool IsInfoUpdated() const { return m_isInfoUpdated; }

    // Scene-set: shown while the reply is awaited, and the content.
    Platform::Ref<Platform::GameObject> loading;
    Platform::Ref<Platform::GameObject> info;

    // Showing asks the server only while the page is not filled; hiding never
    // asks and keeps the content.
    void Show(bool value) override;

    virtual void FillInfo(const Json& /*replyInfo*/, const std::string& /*tag*/) {}
    virtual void ClearPreviousData() {}
    virtual void AskServerForInfo() {}

    // Forgets the content and shows the page, so it asks afresh.
    void ResetAndShow();
    // The loading object exactly while not filled, the content exactly while filled.
    void ShowObjectsDependingOnInfoUpdated();
    // The reply handler subclasses attach to their event.
    void InfoUpdated(const Json& replyInfo, const std::string& tag);

    // Puts a new row under parent keeping its world position, flattens its
    // local z and resets its scale.
    static void SetTransformValues(Platform::Transform& child, Platform::Transform& parent);

private:
    bool m_isInfoUpdated = false;
};

}  // namespace Korvane
