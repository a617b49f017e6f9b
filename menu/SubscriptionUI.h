#pragma once
// The membership offer as the gates open it (the village, the quests, the
// arena's loot), and the forced wait it shows instead of an ad that could not
// be shown. Least version until the offer screen is built: Show activates
// the root object and counts; the wait counts its enabling.

#include "platform/core/Component.h"

namespace Korvane {

class SubscriptionUI : public Platform::Component {
public:
    // Shown by Show; the component's own object when unset.
    Platform::Ref<Platform::GameObject> rootObject;

    void Show();
    int ShownCount() const { return m_shown; }

private:
    int m_shown = 0;
};

class SubscriptionUiRewardAd : public Platform::Component {
public:
    int EnabledCount() const { return m_enabled; }

protected:
    void OnEnable() override;

private:
    int m_enabled = 0;
};

}  // namespace Korvane
