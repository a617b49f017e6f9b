#pragma once
// The member chest widget of the main menu: a chest a member claims once its
// countdown ends. A player who is not a member sees the offer's way in; a
// member sees the countdown or the claim button. It asks the server for its
// record once at start and follows every "s_update_member_chest_info"; it
// keeps the notice of the next claimable chest scheduled.
//
// The record is server data: a key that does not read stops the fill there
// and leaves what was set; an "image" that does not parse leaves the picture.

#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <nlohmann/json_fwd.hpp>

#include "foundation/ui/ServerWait.h"
#include "items/data/ChestContent.h"
#include "platform/core/Component.h"
#include "platform/core/Task.h"

namespace Platform {
class Button;
class Image;
class Text;
namespace Anim {
class Animator;
}
}  // namespace Platform

namespace Korvane {

class Countdown;

class MemberChestUI : public Platform::Component {
public:
    using Json = nlohmann::ordered_json;

    Platform::Ref<Platform::GameObject> noMemberInfo;
    Platform::Ref<Platform::GameObject> memberInfo;
    Platform::Ref<Platform::GameObject> timeInfo;
    Platform::Ref<Platform::GameObject> memberLockedButton;
    Platform::Ref<Platform::Button> memberAvailableButton;
    Platform::Ref<Countdown> timeCountdown;
    Platform::Ref<Platform::Anim::Animator> anim;
    Platform::Ref<Platform::Text> text1;
    Platform::Ref<Platform::Text> text2;
    Platform::Ref<Platform::Image> chestImage;

    std::string chestInstanceId;
    int excel_id = 0;
    int numItems = 0;
    int itemsType = 0;
    int chestSpriteIndex = -1;
    int secondsToChestAvailable = 0;
    bool firstTimeMemberChest = false;
    std::unique_ptr<ChestContent> chestContent;
    bool isAvailableToClaim = false;

    static constexpr const char* K_ANIMATOR = "Animators/Menu/MemberChest";

    // The widget as the home page has it, under parent:
    //   "MemberChest/ClaimButton"      claims (a player who is not a member is asked)
    //   "MemberChest/LockedButton"     shown while the chest is not claimable
    //   "MemberChest/MoreInfoButton"   the chest's contents
    //   "MemberChest/NoMemberInfo/BeMemberButton"  asks, then the offer
    //   "MemberChest/MemberInfo/TimeInfo/Countdown"
    static Platform::Ref<MemberChestUI> Create(const Platform::Ref<Platform::GameObject>& parent,
                                               glm::vec2 at);

    // The trigger the animator was given last ("claim", "wait", "beMember").
    const std::string& LastTrigger() const { return m_lastTrigger; }

    void GetMemberChestInfo();
    void FillChestInfo(const Json& map);
    Platform::Task<void> SetChestImage(int index);
    void UpdateUIInfo();
    void UpdateAnimationState();
    void UpdateLocalNotification();
    void OnClaimButtonPress();
    void OnNoMemberButtonPress();
    void ShowSubscriptionScreen();
    void OnMoreInfoButtonPress();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void SetTrigger(const char* name);

    std::string m_lastTrigger;
    int m_listener = 0;
    // A claim sent: its button stays off until the record comes back or the
    // server refuses.
    ServerWait m_claimWait{"member_chest_claim"};
};

}  // namespace Korvane
