#pragma once
// By-name messages to an object's components, for operations that scene data
// names (a cut's action, a button's binding): a component that takes them
// derives from MessageReceiver and answers the names it knows.
//
//   class Door : public Component, public MessageReceiver {
//       bool ReceiveMessage(std::string_view name) override {
//           if (name == "Open") { Open(); return true; }
//           return false;
//       }
//   };
//   SendMessage(*door, "Open");

#include <string_view>

namespace Platform {

class GameObject;

class MessageReceiver {
public:
    // True when the name was an operation of this component (it ran).
    virtual bool ReceiveMessage(std::string_view name) = 0;

protected:
    ~MessageReceiver() = default;
};

// To every enabled receiver on the object; true when one took it. A name no
// component knows is logged.
bool SendMessage(GameObject& object, std::string_view name);

}  // namespace Platform
