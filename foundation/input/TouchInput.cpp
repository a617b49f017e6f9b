/*
 * Assigns screen touches to tracking slots and feeds their positions to the joysticks and the
 * tap-or-slide marker. Start builds the slots and begins reading; from then on Update first offers
 * new touches a slot through AddNewDrag, then lets UpdateSlots move or release the control behind
 * each busy slot. AddNewDrag just chooses the kind of control. The control is shown and placed at
 * the slot's first pass through UpdateSlots, so that order lets a touch act in the frame it began.
 */
#include "foundation/input/TouchInput.h"

#include "foundation/input/TouchJoystick.h"
#include "foundation/input/TouchTapOrSlide.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/ui/EventSystem.h"

namespace Korvane {

namespace {

// Set for the process before any reader exists.
const bool s_orderSet = [] {
    Platform::SetExecutionOrder<TouchInput>(TouchInput::K_EXECUTION_ORDER);
    return true;
}();

// Any other phase counts as lifted, so UpdateSlots lets go of a finger that is still listed but
// has ended.
bool IsHeld(Platform::ETouchPhase phase) {
    return phase == Platform::ETouchPhase::BEGAN || phase == Platform::ETouchPhase::MOVED ||
           phase == Platform::ETouchPhase::STATIONARY;
}

}  // namespace

// In this and the getters below a missing control reads as idle, zero or false, which is the
// standing answer for the right joystick with the controls built by CreateFightControls.
glm::vec2 TouchInput::GetLeftJoystick() const {
    return leftJoystick ? leftJoystick->GetJoystickDirection() : glm::vec2(0.0f);
}
glm::vec2 TouchInput::GetRightJoystick() const {
    return rightJoystick ? rightJoystick->GetJoystickDirection() : glm::vec2(0.0f);
}
bool TouchInput::IsLeftJoystickInDoubleTap() const {
    return leftJoystick && leftJoystick->IsInDoubleTap();
}
bool TouchInput::IsRightJoystickInDoubleTap() const {
    return rightJoystick && rightJoystick->IsInDoubleTap();
}
bool TouchInput::GetLeftJoystickSlideUp() const {
    return leftJoystick && leftJoystick->GetSlideUp();
}
bool TouchInput::GetRightJoystickSlideUp() const {
    return rightJoystick && rightJoystick->GetSlideUp();
}
glm::vec3 TouchInput::GetLeftJoystickSlideNormalizedVector() const {
    return leftJoystick ? leftJoystick->GetSlideNormalizedVector() : glm::vec3(0.0f);
}
glm::vec3 TouchInput::GetRightJoystickSlideNormalizedVector() const {
    return rightJoystick ? rightJoystick->GetSlideNormalizedVector() : glm::vec3(0.0f);
}
bool TouchInput::GetTapDown() const {
    return tapOrSlide && tapOrSlide->GetTapDown();
}
bool TouchInput::GetTapUp() const {
    return tapOrSlide && tapOrSlide->GetTapUp();
}
bool TouchInput::GetSlideUp() const {
    return tapOrSlide && tapOrSlide->GetSlideUp();
}
glm::vec3 TouchInput::GetSlideNormalizedVector() const {
    return tapOrSlide ? tapOrSlide->GetSlideNormalizedVector() : glm::vec3(0.0f);
}

void TouchInput::Start() {
    (void)s_orderSet;
    // Clamped before the conversion to size_t, where -1 would become a huge count. With 0 slots
    // every touch is ignored.
    const int slots = maxTouchesAtTheSameTime > 0 ? maxTouchesAtTheSameTime : 0;
    customTouches.assign(static_cast<size_t>(slots), CustomTouch{});
    // Comes after the slots exist, since StartReading may put touches already on the screen into
    // them.
    StartReading();
}

void TouchInput::Update() {
    // A pause leaves slots and controls as they stand, unlike StopReading, which clears them.
    if (!reading || readingPause)
        return;
    if (readTouches) {
        // A copy: adding never changes the platform's list, but stay safe.
        const std::vector<Platform::Touch> touches = Platform::Input::Touches();
        for (const Platform::Touch& t : touches)
            if (t.phase == Platform::ETouchPhase::BEGAN)
                HandleClickOrTouch(t.position, t.fingerId);
    } else if (Platform::Input::GetMouseButtonDown(0)) {
        AddNewDrag(CustomTouch::K_MOUSE_FINGER_ID, Platform::Input::MousePosition());
    }
    UpdateSlots(false);
}

void TouchInput::StartReading() {
    reading = true;
    // Frees the slots before touches are taken up below; a finger still holding an old slot would
    // otherwise be tracked twice.
    Reset();
    if (readTouches) {
        // Adopts fingers that were already down when reading began, as their BEGAN phase has
        // passed. A touch in its BEGAN phase is left out because Update takes those, and taking it
        // here as well would give one finger two slots.
        for (const Platform::Touch& t : Platform::Input::Touches())
            if (t.phase == Platform::ETouchPhase::MOVED ||
                t.phase == Platform::ETouchPhase::STATIONARY)
                AddNewDrag(t.fingerId, t.position);
    } else if (Platform::Input::GetMouseButton(0)) {
        AddNewDrag(CustomTouch::K_MOUSE_FINGER_ID, Platform::Input::MousePosition());
    }
}

void TouchInput::StopReading() {
    reading = false;
    Reset();
}

void TouchInput::FlushAndStopReading() {
    // Lets fingers that have lifted release their controls and frees the remaining slots; Reset
    // then hides whatever is still shown.
    UpdateSlots(true);
    reading = false;
    Reset();
}

// Frees the slots and releases the controls through their normal path, so a control in use may
// still report a tap or flick until its late step. It also sets the controls' sizes, so a changed
// screen height or radius takes effect at the next call.
void TouchInput::Reset() {
    for (CustomTouch& slot : customTouches) slot.reading = false;
    for (TouchJoystick* joystick : {leftJoystick.Get(), rightJoystick.Get()}) {
        if (!joystick)
            continue;
        joystick->ActivateJoystick(false);
        // A fraction of 0.1 on a screen 1080 pixels high gives a radius of 108.
        joystick->SetJoystickSize(joystickRadiusIHP);
    }
    if (TouchTapOrSlide* marker = tapOrSlide.Get()) {
        marker->Activate(false);
        marker->SetSlideSize(slideRadiusIHP);
    }
}

void TouchInput::HandleClickOrTouch(glm::vec2 position, int fingerId) {
    AddNewDrag(fingerId, position);
}

TouchJoystick* TouchInput::JoystickOfSide(bool left) const {
    return left ? leftJoystick.Get() : rightJoystick.Get();
}

// Reserves the first free slot for a touch and picks what it drives, in falling priority:
// interface, joystick of its half, tap-or-slide marker. Nothing is shown yet.
void TouchInput::AddNewDrag(int fingerId, glm::vec2 position) {
    CustomTouch* slot = nullptr;
    for (CustomTouch& candidate : customTouches)
        if (!candidate.reading) {
            slot = &candidate;
            break;
        }
    // With all slots busy the touch is dropped; Update offers a touch just in its BEGAN phase, so
    // it is not picked up when a slot frees later.
    if (!slot)
        return;
    slot->type = ETouchType::NONE;
    if (Platform::EventSystem::RaycastTop(position))
        slot->type = ETouchType::GUI_EVENT_SYSTEM;
    // A screen 1920 wide splits at 960, and x = 960 itself belongs to the right half.
    slot->startsAtLeftSideOfScreen =
        position.x < static_cast<float>(Platform::Application::ScreenWidth()) * 0.5f;
    if (slot->type == ETouchType::NONE) {
        TouchJoystick* joystick = JoystickOfSide(slot->startsAtLeftSideOfScreen);
        // A joystick in use is left to its finger, so a second touch on the same half falls
        // through to the marker.
        if (joystick && !joystick->IsJoystickActive()) {
            slot->type = ETouchType::JOYSTICK;
            // Slots are reused, so the mark for "not placed yet" must be set again or UpdateSlots
            // would skip showing and placing the control.
            slot->initPosition = {-1.0f, -1.0f};
        }
    }
    if (slot->type == ETouchType::NONE && tapOrSlide && !tapOrSlide->IsTouchOrSlideShown()) {
        slot->type = ETouchType::TAP_OR_SLIDE;
        slot->initPosition = {-1.0f, -1.0f};
    }
    // A touch that found no free control leaves the slot unreserved for the next one.
    if (slot->type != ETouchType::NONE) {
        slot->dragFingerId = fingerId;
        slot->reading = true;
    }
}

// Follows each busy slot's finger and passes its position on, or releases the control once the
// finger is gone. With flush set, slots are freed even while their fingers are down, but the
// controls of those fingers are left for Reset to hide.
void TouchInput::UpdateSlots(bool flush) {
    for (CustomTouch& slot : customTouches) {
        if (!slot.reading)
            continue;
        glm::vec2 position{0.0f};
        // Presumed lifted until found held, so a finger that has vanished from the touch list also
        // releases its control.
        bool released = true;
        if (slot.dragFingerId == CustomTouch::K_MOUSE_FINGER_ID) {
            position = Platform::Input::MousePosition();
            released = Platform::Input::GetMouseButtonUp(0);
        } else {
            for (const Platform::Touch& t : Platform::Input::Touches())
                if (t.fingerId == slot.dragFingerId && IsHeld(t.phase)) {
                    position = t.position;
                    released = false;
                    break;
                }
        }
        // The side was fixed when the touch began, so a finger dragged across the middle keeps its
        // joystick.
        TouchJoystick* joystick = JoystickOfSide(slot.startsAtLeftSideOfScreen);
        if (released) {
            if (slot.type == ETouchType::TAP_OR_SLIDE && tapOrSlide)
                tapOrSlide->Activate(false);
            else if (slot.type == ETouchType::JOYSTICK && joystick)
                joystick->ActivateJoystick(false);
        }
        if (released || flush) {
            slot.reading = false;
            continue;
        }
        switch (slot.type) {
            case ETouchType::JOYSTICK:
                if (!joystick)
                    break;
                // Still negative on the slot's first pass. The base must be placed before
                // SetScreenNextPosition measures from it, which makes the first deflection zero.
                if (slot.initPosition.x < 0) {
                    slot.initPosition = position;
                    joystick->ActivateJoystick(true);
                    joystick->PlaceBase(position);
                }
                joystick->SetScreenNextPosition(position);
                break;
            case ETouchType::TAP_OR_SLIDE:
                if (!tapOrSlide)
                    break;
                if (slot.initPosition.x < 0) {
                    slot.initPosition = position;
                    // Must come before SetPosition, which ignores a hidden marker and takes its
                    // first position after activation as the slide's origin.
                    tapOrSlide->Activate(true);
                }
                tapOrSlide->SetPosition(position);
                break;
            default:
                break;
        }
    }
}

// Builds the object tree and links it to the components. Each visual is a child of the object that
// carries its component, so hiding the visual leaves that object's own active state alone.
Platform::Ref<TouchInput> TouchInput::CreateFightControls(Platform::GameObject* parent) {
    using Platform::GameObject;
    using Platform::Ref;
    Ref<GameObject> parentRef = parent ? Ref<GameObject>(parent) : Ref<GameObject>();
    auto root = GameObject::Create("TouchInput", parentRef);
    auto touch = root->AddComponent<TouchInput>();

    auto joystickObject = GameObject::Create("LeftJoystick", root);
    auto joystick = joystickObject->AddComponent<TouchJoystick>();
    auto visual = GameObject::Create("JoystickVisual", joystickObject);
    auto back = GameObject::Create("JoystickBack", visual);
    // A child of the base, so it follows PlaceBase and its local position is the deflection.
    auto front = GameObject::Create("JoystickFront", back);
    joystick->joystickObject = visual;
    joystick->joystickBack = Ref<Platform::Transform>(&back->GetTransform());
    joystick->joystickFront = Ref<Platform::Transform>(&front->GetTransform());
    joystick->joystickBackImageRectTransform = Ref<Platform::Transform>(&back->GetTransform());
    // IsJoystickActive reads this flag, so a hidden visual marks the joystick as free for a touch.
    visual->SetActive(false);

    auto markerObject = GameObject::Create("TapOrSlide", root);
    auto marker = markerObject->AddComponent<TouchTapOrSlide>();
    auto markerVisual = GameObject::Create("TapOrSlideVisual", markerObject);
    marker->tapOrSlideObject = markerVisual;
    markerVisual->SetActive(false);

    // The links must be in place when Reset runs, as that is where linked controls get their pixel
    // radii.
    touch->leftJoystick = joystick;
    touch->tapOrSlide = marker;
    return touch;
}

// Includes slots held by touches on the interface, which drive no control.
int TouchInput::TrackingCount() const {
    int count = 0;
    for (const CustomTouch& slot : customTouches)
        if (slot.reading)
            ++count;
    return count;
}

}  // namespace Korvane
